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

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A BMP file image with the given bit depth and row order, pixels as COLORREF.
std::vector<std::uint8_t> MakeBmp(int w, int h, int bpp, bool top_down,
                                  const std::vector<canvas::Colour>& px) {
  const int stride = (w * bpp / 8 + 3) & ~3;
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
  put32(22, static_cast<std::uint32_t>(top_down ? -h : h));
  b[26] = 1;
  b[28] = static_cast<std::uint8_t>(bpp);
  for (int y = 0; y < h; ++y) {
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

TEST(Bitmap, StoresNativeOrderAndSpeaksColorref) {
  canvas::Bitmap b(3, 2, 0x112233);
  EXPECT_EQ(b.Row(1)[2], 0x332211u);
  b.SetPixel(1, 0, 0x0000FF);  // red
  EXPECT_EQ(b.Row(0)[1], 0xFF0000u);
  EXPECT_EQ(b.Pixel(1, 0), 0x0000FFu);
}

TEST(Bmp, WriteThenReadGivesThePictureBack) {
  // An odd width: every row carries padding.
  canvas::Bitmap b(5, 3);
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
  std::vector<std::uint8_t> good = MakeBmp(4, 4, 24, false, std::vector<canvas::Colour>(16, 0));
  std::vector<std::uint8_t> not_bmp = good;
  not_bmp[0] = 'X';
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 10);
  std::vector<std::uint8_t> bpp16 = good;
  bpp16[28] = 16;
  std::vector<std::uint8_t> compressed = good;
  compressed[30] = 1;
  std::vector<std::uint8_t> short_header(good.begin(), good.begin() + 30);
  int i = 0;
  for (const auto& bytes : {not_bmp, truncated, bpp16, compressed, short_header}) {
    const std::string path = WorkFile("bad" + std::to_string(i++) + ".bmp");
    WriteBytes(path, bytes);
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

}  // namespace
