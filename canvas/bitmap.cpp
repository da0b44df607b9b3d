/*
 * Holds a picture's 32-bit pixels and converts them to and from BMP files. A Bitmap reaches its
 * pixels through data_, which points either into its own vector pixels_ or into memory_ handed to
 * it, so each change of storage must set data_ again. Assignment, Fill and being moved from raise
 * version_, which marks the pixels as changed. ReadBmp and DecodeBmp both end in Decode, which
 * checks every header field before it builds a picture; WriteBmp stores what EncodeBmp lays out.
 */
#include "canvas/bitmap.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

namespace canvas {

// Negative sizes become 0. data_ is set last because it points into pixels_.
Bitmap::Bitmap(int width, int height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, ToNative(fill)),
      data_(pixels_.data()) {}

// Provided memory is taken over with whatever it holds and must have room for Count() pixels. With
// null memory or an empty size the bitmap falls back to its own zeroed vector, and memory_ stays
// null.
Bitmap::Bitmap(int width, int height, std::unique_ptr<PixelMemory> memory)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (memory != nullptr && Count() > 0) {
    memory_ = std::move(memory);
    data_ = memory_->Pixels();
  } else {
    pixels_.assign(Count(), 0);
    data_ = pixels_.data();
  }
}

// A copy always owns its pixels in a vector, even when the source sits in provided memory.
Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_),
      height_(other.height_),
      pixels_(other.data_, other.data_ + other.Count()),
      data_(pixels_.data()) {}

// Moves the storage without copying pixels and leaves other as a valid 0x0 bitmap. It does not
// raise this bitmap's own version_; move assignment does that itself.
void Bitmap::TakeFrom(Bitmap& other) noexcept {
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = std::move(other.pixels_);
  memory_ = std::move(other.memory_);
  // Read only after both moves: provided memory wins, otherwise the vector's buffer is used.
  data_ = memory_ != nullptr ? memory_->Pixels() : pixels_.data();
  other.width_ = other.height_ = 0;
  // A moved-from vector may hold anything, so it is emptied to agree with the 0x0 size.
  other.pixels_.clear();
  other.memory_.reset();
  other.data_ = nullptr;
  ++other.version_;
}

Bitmap::Bitmap(Bitmap&& other) noexcept {
  TakeFrom(other);
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) {
    if (memory_ != nullptr && width_ == other.width_ && height_ == other.height_) {
      // Same size: the pixels stay in the memory provided for them.
      std::copy(other.data_, other.data_ + other.Count(), data_);
    } else {
      // A different size does not fit the provided memory, so that is released and the bitmap goes
      // on with its own vector.
      memory_.reset();
      pixels_.assign(other.data_, other.data_ + other.Count());
      data_ = pixels_.data();
      width_ = other.width_;
      height_ = other.height_;
    }
  }
  // Raised even on self-assignment, which costs a needless repaint at worst.
  ++version_;
  return *this;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    // The old pixels go first, so the two are never held at once.
    pixels_ = {};
    memory_.reset();
    TakeFrom(other);
  }
  ++version_;
  return *this;
}

// Compares size and pixels only; where the pixels are stored and version_ play no part. The size
// test comes first, since std::equal reads Count() pixels from other.
bool Bitmap::operator==(const Bitmap& other) const {
  return width_ == other.width_ && height_ == other.height_ &&
         std::equal(data_, data_ + Count(), other.data_);
}

void Bitmap::Fill(Colour c) {
  ++version_;
  std::fill(data_, data_ + Count(), ToNative(c));
}

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

// BMP numbers are little-endian, so they are written byte by byte, whatever the machine's order.
// The caller makes sure the bytes exist.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = v & 0xFF;
  out[at + 1] = (v >> 8) & 0xFF;
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
}
std::uint32_t Get16(std::span<const std::uint8_t> in, std::size_t at) {
  return in[at] | (in[at + 1] << 8);
}
// The top byte is widened before its shift: as a plain int, a byte of 0x80 or more would be
// shifted into the sign bit.
std::uint32_t Get32(std::span<const std::uint8_t> in, std::size_t at) {
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) |
         (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

// Returns false so that a caller can report and leave in one statement; error may be null.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

constexpr std::uint32_t kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6;

// One colour channel of a masked pixel: the mask is a single run of adjacent bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;  // of the run's lowest bit
  int bits = 0;   // length of the run
};

// Mask 0xF800 gives shift 11 and 5 bits. Mask 0x0F0F has a first run of 4 but 8 bits set, so it is
// refused. Zero must go first, as its shift would be 32, too far for a 32-bit value.
bool MakeChannel(std::uint32_t mask, Channel& ch) {
  if (mask == 0) return false;
  ch.mask = mask;
  ch.shift = std::countr_zero(mask);
  ch.bits = std::countr_one(mask >> ch.shift);
  return ch.bits == std::popcount(mask);
}

// The channel's 8-bit value. A wider channel keeps its top 8 bits; a narrower one repeats its
// bits downwards, so that its full value is 255 (five bits v give v << 3 | v >> 2).
std::uint32_t Level(std::uint32_t pixel, const Channel& ch) {
  const std::uint32_t v = (pixel & ch.mask) >> ch.shift;
  if (ch.bits >= 8) return v >> (ch.bits - 8);
  std::uint32_t level = 0;
  int have = 0;
  // Five bits of value 22 become 22 << 5 | 22 = 726 with have = 10, and 726 >> 2 = 181. The loop
  // ends only because MakeChannel guarantees at least one bit.
  for (; have < 8; have += ch.bits) level = (level << ch.bits) | v;
  return level >> (have - 8);
}

bool Decode(std::span<const std::uint8_t> in, const std::string& name, Bitmap& out,
            std::string* error) {
  // The length is tested first; it covers all the fixed header fields read below.
  if (in.size() < kFileHeader + kInfoHeader || in[0] != 'B' || in[1] != 'M')
    return Fail(error, name + " is not a BMP file");
  const std::uint32_t offset = Get32(in, 10);
  const std::uint32_t header = Get32(in, 14);
  if (header < kInfoHeader) return Fail(error, name + ": unsupported BMP header");
  const std::int32_t w = static_cast<std::int32_t>(Get32(in, 18));
  const std::int32_t h_raw = static_cast<std::int32_t>(Get32(in, 22));
  const std::uint32_t bpp = Get16(in, 28);
  const std::uint32_t compression = Get32(in, 30);
  const bool masked = compression == kBiBitfields || compression == kBiAlphaBitfields;
  if (bpp == 16 && compression == kBiRgb)
    return Fail(error, name + ": 16-bit BMP files are read only with colour masks");
  if (bpp != 16 && bpp != 24 && bpp != 32)
    return Fail(error, name + ": only 16-, 24- and 32-bit BMP files are read");
  if (compression != kBiRgb && !(masked && bpp != 24))
    return Fail(error, name + ": compressed BMP files are not read");
  // INT32_MIN is ruled out before std::abs, which cannot represent its negation. A width above 0
  // also keeps the stride below from being 0.
  if (w <= 0 || h_raw == 0 || h_raw == INT32_MIN || w > 65536 || std::abs(h_raw) > 65536)
    return Fail(error, name + ": bad BMP size");

  // Red, green and blue: the masks of the file, or those of an uncompressed 32-bit file. The
  // masks follow a 40-byte header and sit at the same place inside the larger headers; an
  // alpha mask after them is not needed (the picture has no alpha).
  Channel red, green, blue;
  std::uint32_t masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  if (masked) {
    if (in.size() < kFileHeader + kInfoHeader + 12)
      return Fail(error, name + ": BMP file is truncated");
    for (int i = 0; i < 3; ++i) masks[i] = Get32(in, kFileHeader + kInfoHeader + 4 * i);
  }
  if (!MakeChannel(masks[0], red) || !MakeChannel(masks[1], green) || !MakeChannel(masks[2], blue))
    return Fail(error, name + ": a BMP colour mask is empty or not one run of adjacent bits");
  if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
    return Fail(error, name + ": BMP colour masks overlap");
  // A 16-bit pixel fills only the low half of the value given to Level.
  if (bpp == 16 && ((masks[0] | masks[1] | masks[2]) >> 16) != 0)
    return Fail(error, name + ": a BMP colour mask reaches beyond the 16 bits of a pixel");

  const bool top_down = h_raw < 0;
  const std::size_t h =
      static_cast<std::size_t>(top_down ? -static_cast<std::int64_t>(h_raw) : h_raw);
  const std::size_t bytes_pp = bpp / 8;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
  const std::size_t stride = (static_cast<std::size_t>(w) * bytes_pp + 3) & ~std::size_t{3};
  // Testing offset first keeps the subtraction from wrapping, and dividing avoids an overflowing
  // product. This comes before the bitmap is allocated, so a short file claiming a huge size costs
  // no memory.
  if (offset > in.size() || (in.size() - offset) / stride < h)
    return Fail(error, name + ": BMP file is truncated");
  // Blue, green, red in the first three bytes of a pixel, as the bitmap keeps them.
  const bool bytes_ordered =
      bpp == 24 || (masks[0] == 0xFF0000 && masks[1] == 0x00FF00 && masks[2] == 0x0000FF);
  Bitmap bmp(w, static_cast<int>(h));
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* src = in.data() + offset + y * stride;
    // A positive height means the last row comes first: with 3 rows, file row 0 goes to picture
    // row 2.
    std::uint32_t* row = bmp.Row(static_cast<int>(top_down ? y : h - 1 - y));
    for (std::size_t x = 0; x < static_cast<std::size_t>(w); ++x) {
      const std::uint8_t* p = src + x * bytes_pp;
      if (bytes_ordered) {
        row[x] = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
        continue;
      }
      std::uint32_t v = p[0] | (p[1] << 8);
      if (bpp == 32) v |= (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
      row[x] = (Level(v, red) << 16) | (Level(v, green) << 8) | Level(v, blue);
    }
  }
  // Reached only on success, so a failed read leaves out as it was. Being a move, it also replaces
  // any memory provided to out.
  out = std::move(bmp);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap) {
  const std::size_t w = bitmap.Width(), h = bitmap.Height();
  const std::size_t stride = (w * 3 + 3) & ~std::size_t{3};
  const std::size_t offset = kFileHeader + kInfoHeader;
  // The zeroes also serve as the row padding and the header fields not set below.
  std::vector<std::uint8_t> out(offset + stride * h, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, static_cast<std::uint32_t>(offset));
  Put32(out, 14, kInfoHeader);
  Put32(out, 18, static_cast<std::uint32_t>(w));
  Put32(out, 22, static_cast<std::uint32_t>(h));  // positive: bottom-up rows
  Put16(out, 26, 1);                              // planes
  Put16(out, 28, 24);                             // bits per pixel
  Put32(out, 30, 0);                              // BI_RGB
  Put32(out, 34, static_cast<std::uint32_t>(stride * h));
  Put32(out, 38, 2835);  // 72 dpi
  Put32(out, 42, 2835);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint32_t* row = bitmap.Row(static_cast<int>(h - 1 - y));
    std::uint8_t* dst = out.data() + offset + y * stride;
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      dst[3 * x] = p & 0xFF;              // blue
      dst[3 * x + 1] = (p >> 8) & 0xFF;   // green
      dst[3 * x + 2] = (p >> 16) & 0xFF;  // red
    }
  }
  return out;
}

// File names are UTF-8 on every platform (a narrow name would be read in the ANSI code page
// on Windows).
static std::filesystem::path FromUtf8(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

bool WriteBmp(const std::string& path, const Bitmap& bitmap, std::string* error) {
  const std::vector<std::uint8_t> bytes = EncodeBmp(bitmap);
  std::ofstream f(FromUtf8(path), std::ios::binary | std::ios::trunc);
  if (!f) return Fail(error, "cannot create " + path);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a full disk may show up only here; the stream is tested
  // afterwards.
  f.close();
  if (!f) return Fail(error, "cannot write " + path);
  return true;
}

bool ReadBmp(const std::string& path, Bitmap& out, std::string* error) {
  std::ifstream f(FromUtf8(path), std::ios::binary);
  if (!f) return Fail(error, "cannot open " + path);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> in((std::istreambuf_iterator<char>(f)),
                                     std::istreambuf_iterator<char>());
  return Decode(in, path, out, error);
}

bool DecodeBmp(std::span<const std::uint8_t> bytes, Bitmap& out, std::string* error) {
  return Decode(bytes, "the BMP data", out, error);
}

}  // namespace canvas
