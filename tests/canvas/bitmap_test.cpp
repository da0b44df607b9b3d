/*
 * Tests the bitmap's pixel storage and the BMP reader and writer, using BMP files built byte by
 * byte, so that the reader is checked against something other than the writer's own output. Two
 * builders lay out the headers and rows. The tests put the bytes in a work directory or decode
 * them straight from memory, then compare pixels as COLORREF (0x00BBGGRR), while the bitmap's rows
 * hold 0x00RRGGBB. Rejected input must also leave the target bitmap as it was. The last part
 * checks who owns the pixel memory as bitmaps are copied, moved and given another size.
 */
#include "canvas/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string WorkFile(const std::string& name) {
  return std::string(TUNKEL_TEST_WORK) + "/" + name;
}

// The stream is not checked here: a failed write shows up when the caller reads the file back. The
// work directory must exist already, since a stream creates no directories. Binary mode keeps
// Windows from turning a 0x0A byte into two.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A BMP file image with the given bit depth and row order, pixels as COLORREF.
std::vector<std::uint8_t> MakeBmp(int w, int h, int bpp, bool top_down,
                                  const std::vector<canvas::Colour>& px) {
  // BMP rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, and (9 + 3) &
  // ~3 gives 12.
  const int stride = (w * bpp / 8 + 3) & ~3;
  // The pixels start after a 14-byte file header and a 40-byte info header. Fields not set below
  // stay zero, among them the compression (0: none) and the row padding.
  std::vector<std::uint8_t> b(54 + stride * h, 0);
  auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<std::uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  // A negative height, stored as two's complement, marks the top row as the first in the file.
  put32(22, static_cast<std::uint32_t>(top_down ? -h : h));
  b[26] = 1;
  b[28] = static_cast<std::uint8_t>(bpp);
  for (int y = 0; y < h; ++y) {
    // The pixels in px run from the top row down, so a bottom-up file takes them mirrored: with h
    // = 2, row 0 goes to file row 1.
    const int file_row = top_down ? y : h - 1 - y;
    for (int x = 0; x < w; ++x) {
      const canvas::Colour c = px[y * w + x];
      std::uint8_t* p = &b[54 + file_row * stride + x * bpp / 8];
      p[0] = (c >> 16) & 0xFF;     // blue
      p[1] = (c >> 8) & 0xFF;      // green
      p[2] = c & 0xFF;             // red
      if (bpp == 32) p[3] = 0xAB;  // ignored
    }
  }
  return b;
}

// A BMP file image of w x 1 raw pixel values (bpp / 8 bytes each, little-endian) with the
// given info header size, compression and colour masks. The masks follow a 40-byte header
// and lie inside a larger one (from its byte 40 on, as in the V4 and V5 headers).
std::vector<std::uint8_t> MakeMaskedBmp(int bpp, std::uint32_t header, std::uint32_t compression,
                                        const std::vector<std::uint32_t>& masks,
                                        const std::vector<std::uint32_t>& raw) {
  const std::size_t w = raw.size();
  const std::size_t stride = (w * bpp / 8 + 3) & ~std::size_t{3};
  // Three masks after a 40-byte header put the pixels at 14 + 40 + 12 = 66. A 124-byte header
  // holds its masks itself, so there they start at 138.
  const std::size_t offset = 14 + header + (header == 40 ? 4 * masks.size() : 0);
  std::vector<std::uint8_t> b(offset + stride, 0);
  auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, static_cast<std::uint32_t>(b.size()), 4);
  put(10, static_cast<std::uint32_t>(offset), 4);
  put(14, header, 4);
  put(18, static_cast<std::uint32_t>(w), 4);
  put(22, 1, 4);
  put(26, 1, 2);
  put(28, static_cast<std::uint32_t>(bpp), 2);
  put(30, compression, 4);
  // Byte 54 is 14 + 40, which is right for both layouts: just behind a 40-byte header, or at byte
  // 40 of a larger one.
  for (std::size_t i = 0; i < masks.size(); ++i) put(54 + 4 * i, masks[i], 4);
  for (std::size_t x = 0; x < w; ++x) put(offset + x * bpp / 8, raw[x], bpp / 8);
  return b;
}

TEST(Bitmap, StoresNativeOrderAndSpeaksColorref) {
  // The fill is a COLORREF with red 0x33, green 0x22 and blue 0x11, so the stored word has red on
  // top: 0x332211.
  canvas::Bitmap b(3, 2, 0x112233);
  EXPECT_EQ(b.Row(1)[2], 0x332211u);
  b.SetPixel(1, 0, 0x0000FF);  // red
  EXPECT_EQ(b.Row(0)[1], 0xFF0000u);
  EXPECT_EQ(b.Pixel(1, 0), 0x0000FFu);
}

TEST(Bmp, WriteThenReadGivesThePictureBack) {
  // An odd width: every row carries padding.
  canvas::Bitmap b(5, 3);
  // The pixels all differ, so a swapped row or column shows. The largest is 4 * 0x10203 + 2 *
  // 0x405060 = 0x84A8CC, which fits in 24 bits.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      b.SetPixel(x, y, static_cast<canvas::Colour>(x * 0x10203 + y * 0x405060));
  const std::string path = WorkFile("roundtrip.bmp");
  ASSERT_TRUE(canvas::WriteBmp(path, b));
  canvas::Bitmap back;
  std::string error;
  ASSERT_TRUE(canvas::ReadBmp(path, back, &error)) << error;
  EXPECT_EQ(back, b);

  const std::vector<std::uint8_t> bytes = canvas::EncodeBmp(b);
  ASSERT_EQ(bytes.size(), 54u + 16u * 3u);  // 5 * 3 bytes padded to 16 per row
  EXPECT_EQ(bytes[28], 24);                 // bits per pixel
  EXPECT_EQ(bytes[22], 3);                  // positive height: bottom-up
  // The first stored row is the bottom one; its first pixel in blue, green, red order.
  const canvas::Colour c = b.Pixel(0, 2);
  EXPECT_EQ(bytes[54], (c >> 16) & 0xFF);
  EXPECT_EQ(bytes[56], c & 0xFF);
}

TEST(Bmp, Reads24And32BitBothRowOrders) {
  const std::vector<canvas::Colour> px = {0x0000FF, 0x00FF00, 0xFF0000,
                                          0x123456, 0xABCDEF, 0x000000};
  for (const int bpp : {24, 32})
    for (const bool top_down : {false, true}) {
      const std::string path =
          WorkFile("read" + std::to_string(bpp) + (top_down ? "t" : "b") + ".bmp");
      WriteBytes(path, MakeBmp(3, 2, bpp, top_down, px));
      canvas::Bitmap b;
      std::string error;
      ASSERT_TRUE(canvas::ReadBmp(path, b, &error)) << error;
      ASSERT_EQ(b.Width(), 3);
      ASSERT_EQ(b.Height(), 2);
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b.Pixel(i % 3, i / 3), px[i])
            << bpp << " bit, top_down " << top_down << ", " << i;
    }
}

TEST(Bmp, RejectsWhatItCannotRead) {
  // A good file of 54 + 4 * 12 = 102 bytes; each bad one below departs from it in one respect, so
  // that alone can be the cause of the rejection.
  std::vector<std::uint8_t> good = MakeBmp(4, 4, 24, false, std::vector<canvas::Colour>(16, 0));
  std::vector<std::uint8_t> not_bmp = good;
  not_bmp[0] = 'X';
  // The headers stay whole and still promise 4 rows, but the last stored row lacks 10 of its 12
  // bytes.
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 10);
  std::vector<std::uint8_t> bpp16 = good;
  bpp16[28] = 16;
  std::vector<std::uint8_t> compressed = good;
  compressed[30] = 1;
  // 30 bytes end just before the compression field, inside the info header.
  std::vector<std::uint8_t> short_header(good.begin(), good.begin() + 30);
  int i = 0;
  for (const auto& bytes : {not_bmp, truncated, bpp16, compressed, short_header}) {
    const std::string path = WorkFile("bad" + std::to_string(i++) + ".bmp");
    WriteBytes(path, bytes);
    // The 1 x 1 size differs from the file's 4 x 4, so a reader that resized before failing would
    // be noticed.
    canvas::Bitmap b(1, 1);
    std::string error;
    EXPECT_FALSE(canvas::ReadBmp(path, b, &error)) << path;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(b.Width(), 1) << "a failed read leaves the bitmap alone";
  }
  canvas::Bitmap b;
  EXPECT_FALSE(canvas::ReadBmp(WorkFile("no-such-file.bmp"), b));
  EXPECT_FALSE(canvas::WriteBmp(WorkFile("no-such-dir/x.bmp"), canvas::Bitmap(1, 1)));
}

// Colour masks say where red, green and blue lie in a 16- or 32-bit pixel; a channel of
// fewer than 8 bits repeats its bits downwards (full is 255), one of more keeps its top 8.
TEST(Bmp, ReadsColourMasks) {
  constexpr std::uint32_t kBitfields = 3, kAlphaBitfields = 6, kRgb = 0;
  const std::vector<std::uint32_t> red_low = {0x0000FF, 0x00FF00, 0xFF0000};
  struct Row {
    const char* what;
    int bpp;
    std::uint32_t header, compression;
    std::vector<std::uint32_t> masks, raw;
    std::vector<canvas::Colour> expected;
  };
  // In the 10-bit row, 0x000800FF has green 512 and blue 255; their top 8 bits are 128 and 63,
  // hence 0x3F8000. In 5-6-5, 0x8410 has red 16, which becomes 16 * 8 + 16 / 4 = 132 (0x84), and
  // green 32, which becomes 32 * 4 + 32 / 16 = 130 (0x82). The last row has the same raw pixel as
  // the V5 one but reads as 0x123456, because without bitfields red lies in the third byte.
  const Row rows[] = {
      {"32-bit, red in the low byte",
       32,
       40,
       kBitfields,
       red_low,
       {0xAB563412, 0x000000FF, 0x00FF0000},
       {0x563412, 0x0000FF, 0xFF0000}},
      {"32-bit, standard masks, top byte ignored",
       32,
       40,
       kBitfields,
       {0xFF0000, 0x00FF00, 0x0000FF},
       {0xAB563412},
       {0x123456}},
      {"32-bit, 10 bits per channel",
       32,
       40,
       kBitfields,
       {0x3FF00000, 0x000FFC00, 0x000003FF},
       {0x3FF00000, 0x000800FF},
       {0x0000FF, 0x3F8000}},
      {"16-bit, 5-6-5",
       16,
       40,
       kBitfields,
       {0xF800, 0x07E0, 0x001F},
       {0xF800, 0x07E0, 0x001F, 0x8410, 0x0000},
       {0x0000FF, 0x00FF00, 0xFF0000, 0x848284, 0x000000}},
      {"16-bit, 5-5-5, top bit ignored",
       16,
       40,
       kBitfields,
       {0x7C00, 0x03E0, 0x001F},
       {0xFC00, 0x03E0, 0x801F, 0x4210},
       {0x0000FF, 0x00FF00, 0xFF0000, 0x848484}},
      {"16-bit, 4-4-4-4 with alpha mask",
       16,
       40,
       kAlphaBitfields,
       {0x0F00, 0x00F0, 0x000F, 0xF000},
       {0xFF00, 0x0081},
       {0x0000FF, 0x118800}},
      {"V5 header, 32-bit, red in the low byte",
       32,
       124,
       kBitfields,
       {0x0000FF, 0x00FF00, 0xFF0000, 0xFF000000},
       {0x00563412},
       {0x563412}},
      {"V4 header, 32-bit, alpha bitfields",
       32,
       108,
       kAlphaBitfields,
       {0x0000FF, 0x00FF00, 0xFF0000, 0xFF000000},
       {0xFF0000FF},
       {0x0000FF}},
      {"V4 header, uncompressed: its masks do not count",
       32,
       108,
       kRgb,
       red_low,
       {0x00563412},
       {0x123456}},
  };
  int i = 0;
  for (const Row& r : rows) {
    const std::vector<std::uint8_t> bytes =
        MakeMaskedBmp(r.bpp, r.header, r.compression, r.masks, r.raw);
    const std::string path = WorkFile("masks" + std::to_string(i++) + ".bmp");
    WriteBytes(path, bytes);
    canvas::Bitmap b;
    std::string error;
    ASSERT_TRUE(canvas::ReadBmp(path, b, &error)) << r.what << ": " << error;
    ASSERT_EQ(b.Width(), static_cast<int>(r.expected.size())) << r.what;
    ASSERT_EQ(b.Height(), 1) << r.what;
    for (std::size_t x = 0; x < r.expected.size(); ++x)
      EXPECT_EQ(b.Pixel(static_cast<int>(x), 0), r.expected[x]) << r.what << ", pixel " << x;
    // Decoding the same bytes from memory must give the same picture as reading them from the
    // file.
    canvas::Bitmap decoded;
    ASSERT_TRUE(canvas::DecodeBmp(bytes, decoded, &error)) << r.what << ": " << error;
    EXPECT_EQ(decoded, b) << r.what;
  }
}

TEST(Bmp, RejectsMasksItCannotRead) {
  constexpr std::uint32_t kBitfields = 3;
  struct Row {
    const char* what;
    int bpp;
    std::vector<std::uint32_t> masks;
    std::size_t keep;  // bytes of the file kept; 0: all
    const char* reason;
  };
  // The gap row's 0xF0F0 shares no bit with its neighbours, so only the gap is wrong; 0x01FF00 has
  // no gap but shares bit 16 with red. The masks fill bytes 54 to 65, so keeping 62 bytes cuts off
  // the third one.
  const Row rows[] = {
      {"an empty mask", 32, {0xFF0000, 0, 0xFF}, 0, "mask"},
      {"a mask with a gap", 32, {0xFF0000, 0xF0F0, 0x0F}, 0, "mask"},
      {"overlapping masks", 32, {0xFF0000, 0x01FF00, 0xFF}, 0, "overlap"},
      {"16-bit, mask beyond 16 bits", 16, {0x1F0000, 0x07E0, 0x001F}, 0, "16 bits"},
      {"24-bit with masks", 24, {0xFF0000, 0xFF00, 0xFF}, 0, "compressed"},
      {"the file ends inside the masks", 32, {0xFF0000, 0xFF00, 0xFF}, 62, "truncated"},
  };
  for (const Row& r : rows) {
    std::vector<std::uint8_t> bytes = MakeMaskedBmp(r.bpp, 40, kBitfields, r.masks, {0, 0});
    if (r.keep) bytes.resize(r.keep);
    canvas::Bitmap b(1, 1);
    std::string error;
    EXPECT_FALSE(canvas::DecodeBmp(bytes, b, &error)) << r.what;
    // The message must contain the expected fragment, so a file turned down for some other reason
    // fails the test.
    EXPECT_NE(error.find(r.reason), std::string::npos) << r.what << ": " << error;
    EXPECT_EQ(b.Width(), 1) << r.what << ": a failed read leaves the bitmap alone";
  }
}

}  // namespace

namespace {

// Pixels in a buffer of the test's own, like a backend's shared memory; counts its owners.
class TestMemory : public canvas::PixelMemory {
 public:
  // The counter belongs to the test and must outlive this object, since the destructor lowers it.
  // The fill value lets the test see whether a bitmap wrote to the memory when it took it.
  TestMemory(std::size_t n, int* alive) : pixels_(n, 0x123456), alive_(alive) { ++*alive_; }
  ~TestMemory() override { --*alive_; }
  std::uint32_t* Pixels() override { return pixels_.data(); }

 private:
  std::vector<std::uint32_t> pixels_;
  int* alive_;
};

// A bitmap draws in the memory it was given and keeps it as long as it keeps its size; a
// copy of it, or a picture of another size, lives in memory of its own.
TEST(BitmapMemory, PixelsStayInTheGivenMemoryWhileTheSizeStays) {
  int alive = 0;
  {
    auto memory = std::make_unique<TestMemory>(6, &alive);
    // Fetched before the move below, which leaves the unique_ptr null.
    std::uint32_t* given = memory->Pixels();
    canvas::Bitmap b(3, 2, std::move(memory));
    EXPECT_EQ(b.Data(), given);
    EXPECT_EQ(b.Pixel(2, 1), canvas::FromNative(0x123456));  // nothing written
    b.SetPixel(1, 1, 0x0000FF);
    // Pixel (1, 1) of a bitmap 3 wide is word 1 * 3 + 1 = 4, and red is stored there in native
    // order.
    EXPECT_EQ(given[4], 0xFF0000u);

    canvas::Bitmap copy = b;
    EXPECT_EQ(copy.Memory(), nullptr);
    EXPECT_TRUE(copy == b);
    // Makes the copy differ from b, so the assignment below has a change to carry into the given
    // memory.
    copy.SetPixel(0, 0, 0);
    b = copy;  // same size: into the given memory
    EXPECT_EQ(b.Data(), given);
    EXPECT_EQ(given[0], 0u);

    canvas::Bitmap moved = std::move(b);
    EXPECT_EQ(moved.Data(), given);
    EXPECT_TRUE(b.Empty());
    // The move handed the memory over: the pointer is the same, and there is still one owner.
    EXPECT_EQ(alive, 1);
    moved = canvas::Bitmap(4, 4);  // another size: the memory goes
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(moved.Memory(), nullptr);
    EXPECT_EQ(moved.Pixel(3, 3), 0xFFFFFFu);
  }
  EXPECT_EQ(alive, 0);
  // With null memory the bitmap allocates its own, and its pixels are 0 here, unlike the white of
  // the plain 4 x 4 bitmap above.
  canvas::Bitmap none(2, 2, nullptr);
  EXPECT_EQ(none.Memory(), nullptr);
  EXPECT_EQ(none.Pixel(1, 1), 0u);
}

}  // namespace
