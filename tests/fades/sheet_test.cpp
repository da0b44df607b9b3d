// The thumbnail sheet layout and the thumbnail surface.
#include "fades/sheet.h"

#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

TEST(Sheet, CellFrameAndThumbnailPosition) {
  canvas::Bitmap sheet = NewSheet();
  ASSERT_EQ(sheet.Width(), 2938);
  ASSERT_EQ(sheet.Height(), 2264);
  EXPECT_EQ(testing::NotColour(sheet, 0xFF00FF).count, 0);

  // A thumbnail whose every pixel tells its own position, bigger than 96 x 72.
  canvas::Bitmap thumb(105, 105);
  for (int y = 0; y < 105; ++y)
    for (int x = 0; x < 105; ++x) thumb.SetPixel(x, y, static_cast<canvas::Colour>(y * 256 + x));
  PlaceOnSheet(sheet, 3, 5, thumb);  // x = 2 * 122 + 10 = 254, y = 4 * 98 + 10 = 402

  EXPECT_EQ((SheetCell(3, 5)), (canvas::Point{254, 402}));
  EXPECT_EQ((SheetCell(24, 23)), (canvas::Point{2816, 2166}));  // last cell ends at the edge
  for (int y = 402; y < 490; ++y)
    for (int x = 254; x < 366; ++x) {
      const bool inner = x >= 262 && x < 358 && y >= 410 && y < 482;
      const canvas::Colour want =
          inner ? static_cast<canvas::Colour>((y - 410) * 256 + (x - 262)) : 0xFFFFFF;
      ASSERT_EQ(sheet.Pixel(x, y), want) << x << "," << y;
    }
  // Magenta everywhere else (outside the cell).
  int changed = 0;
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) changed += sheet.Pixel(x, y) != 0xFF00FF;
  EXPECT_EQ(changed, 112 * 88);

  // The bottom right cell fits exactly.
  PlaceOnSheet(sheet, 24, 23, thumb);
  EXPECT_EQ(sheet.Pixel(2937, 2263), 0xFF00FF);
  EXPECT_EQ(sheet.Pixel(2927, 2253), 0xFFFFFF);
  EXPECT_EQ(sheet.Pixel(2919, 2245), static_cast<canvas::Colour>(71 * 256 + 95));
}

TEST(Sheet, ThumbnailSurfaceAsTheSettingsWindowMakesIt) {
  const canvas::Bitmap b = MakeThumbnailSurface();
  ASSERT_EQ(b.Width(), 105);
  ASSERT_EQ(b.Height(), 105);
  EXPECT_EQ(testing::NotColour(b, 0xFFC000, 0, 0, 96, 72).count, 0);
  EXPECT_EQ(testing::NotColour(b, 0xFFFFFF, 96, 0, 105, 105).count, 0);
  EXPECT_EQ(testing::NotColour(b, 0xFFFFFF, 0, 72, 96, 105).count, 0);
}

}  // namespace
}  // namespace fades
