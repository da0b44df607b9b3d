// A picture of W x H pixels, 32 bits each, in the native DIB order: 0x00RRGGBB per
// pixel, rows from top to bottom. The API speaks COLORREF (0x00BBGGRR) as the GDI does.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace canvas {

// COLORREF: red in the low byte, then green, then blue.
using Colour = std::uint32_t;

constexpr std::uint32_t ToNative(Colour c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr Colour FromNative(std::uint32_t p) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

// Memory for a bitmap's pixels that someone else provides: a backend's shared memory or DIB
// section, which the screen copy lands in and the window is presented from, so that a frame
// is held once.
class PixelMemory {
 public:
  virtual ~PixelMemory() = default;
  // Room for the bitmap's width x height pixels, rows one after the other without padding;
  // valid for the memory's life.
  virtual std::uint32_t* Pixels() = 0;
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Colour fill = 0xFFFFFF);
  // Pixels in `memory` (width x height of them), as they are: nothing is written. Null
  // memory, or a size of 0, gives a bitmap of its own memory, black.
  Bitmap(int width, int height, std::unique_ptr<PixelMemory> memory);
  // A copy keeps its pixels in memory of its own.
  Bitmap(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(const Bitmap& other);
  Bitmap& operator=(Bitmap&& other) noexcept;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Native pixels (0x00RRGGBB), row y starts at Row(y). Taking a pointer that can write
  // counts as a change (see Version).
  std::uint32_t* Row(int y) {
    ++version_;
    return data_ + static_cast<std::size_t>(y) * width_;
  }
  const std::uint32_t* Row(int y) const { return data_ + static_cast<std::size_t>(y) * width_; }
  std::uint32_t* Data() {
    ++version_;
    return data_;
  }
  const std::uint32_t* Data() const { return data_; }
  // The memory someone else provided for the pixels (nullptr: the bitmap's own).
  PixelMemory* Memory() const { return memory_.get(); }

  // COLORREF of one pixel; (x, y) must lie inside.
  Colour Pixel(int x, int y) const { return FromNative(Row(y)[x]); }
  void SetPixel(int x, int y, Colour c) { Row(y)[x] = ToNative(c); }

  void Fill(Colour c);
  // Same size and pixels.
  bool operator==(const Bitmap& other) const;

  // Grows whenever the pixels may have changed: any writable access, fill or assignment. A
  // canvas compares it with the value after its own last write to notice writes by others.
  std::uint64_t Version() const { return version_; }

 private:
  std::size_t Count() const { return static_cast<std::size_t>(width_) * height_; }
  // Takes other's size and pixels, leaving it empty.
  void TakeFrom(Bitmap& other) noexcept;

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;  // own memory, unless memory_ holds the pixels
  std::unique_ptr<PixelMemory> memory_;
  std::uint32_t* data_ = nullptr;  // the pixels: pixels_.data() or memory_->Pixels()
  std::uint64_t version_ = 0;
};

// BMP files: reads 24- and 32-bit uncompressed, and 16- and 32-bit with colour masks
// (BI_BITFIELDS, BI_ALPHABITFIELDS), bottom-up or top-down; writes 24-bit. On failure they
// return false and put a reason into *error (when given); a failed read leaves `out` alone.
bool ReadBmp(const std::string& path, Bitmap& out, std::string* error = nullptr);
// ReadBmp on a BMP file image in memory.
bool DecodeBmp(std::span<const std::uint8_t> bytes, Bitmap& out, std::string* error = nullptr);
bool WriteBmp(const std::string& path, const Bitmap& bitmap, std::string* error = nullptr);
// The 24-bit BMP file image of a bitmap, byte for byte as WriteBmp writes it.
std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap);

}  // namespace canvas
