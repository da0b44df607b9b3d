// Fade 15 (teeth).
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::FrameShapes;
using testing::Lines;
using testing::NotFadeColour;
using testing::StepShapes;

// The first column's six lines: upper tooth, its two extra pixels, lower piece, its two.
Lines FirstColumn(int W, int H, int k) {
  const Lines all = StepShapes(15, W, H, k);
  return Lines(all.begin(), all.begin() + 6);
}

TEST(Teeth, JawsAtFirstSecondAndLastStep) {
  EXPECT_EQ(FirstColumn(1024, 768, 0),
            (Lines{"polygon [(0, -319), (79, -2), (80, -2), (159, -319), (159, -544), (0, -544)]",
                   "set_pixel (79, -1)", "set_pixel (80, -1)",
                   "polygon [(0, 769), (79, 1086), (80, 1086), (159, 769), (159, 1311), (0, 1311)]",
                   "set_pixel (0, 768)", "set_pixel (159, 768)"}));
  const Lines second = FirstColumn(1024, 768, 1);
  EXPECT_EQ(second[1], "set_pixel (79, 0)");
  EXPECT_EQ(second[2], "set_pixel (80, 0)");
  EXPECT_EQ(second[4], "set_pixel (0, 767)");
  EXPECT_EQ(second[5], "set_pixel (159, 767)");
  EXPECT_EQ(FirstColumn(1024, 768, 543),
            (Lines{"polygon [(0, 224), (79, 541), (80, 541), (159, 224), (159, -1), (0, -1)]",
                   "set_pixel (79, 542)", "set_pixel (80, 542)",
                   "polygon [(0, 226), (79, 543), (80, 543), (159, 226), (159, 768), (0, 768)]",
                   "set_pixel (0, 225)", "set_pixel (159, 225)"}));
  EXPECT_EQ(FirstColumn(1024, 300, 309)[0],
            "polygon [(0, -10), (79, 307), (80, 307), (159, -10), (159, -1), (0, -1)]");
}

TEST(Teeth, OneColumnPer160PixelsPlusOne) {
  for (auto [W, columns] : {std::pair{1024, 7}, {1280, 9}, {159, 1}, {160, 2}}) {
    const Lines step = StepShapes(15, W, 768, 10);
    ASSERT_EQ(step.size(), 6u * columns) << W;
    const std::string last_x0 = std::to_string(160 * (columns - 1));
    EXPECT_EQ(step[6 * (columns - 1) + 4].rfind("set_pixel (" + last_x0 + ", ", 0), 0u)
        << step[6 * (columns - 1) + 4];
  }
}

TEST(Teeth, StepZeroLeavesThePictureAndTheJawsCloseOverTheMiddleLast) {
  EXPECT_EQ(NotFadeColour(testing::RunOver(15, 1024, 768, 0)).count, 1024 * 768);
  // Step 1 sets the tooth points' extra pixels in the top row and the lower corners' extra
  // pixels in row 767 first (in the fade colour).
  const canvas::Bitmap second = testing::RunOver(15, 1024, 768, 1);
  EXPECT_EQ(second.Pixel(79, 0), testing::kFadeColour);
  EXPECT_EQ(second.Pixel(80, 0), testing::kFadeColour);
  EXPECT_EQ(second.Pixel(0, 767), testing::kFadeColour);
  EXPECT_EQ(second.Pixel(159, 767), testing::kFadeColour);
  EXPECT_NE(second.Pixel(100, 300), testing::kFadeColour);

  // Forty steps before the end the jaws are still open along the middle.
  EXPECT_GT(NotFadeColour(testing::RunOver(15, 1024, 768, 503), 0, 383, 1024, 385).count, 0);
}

TEST(Teeth, ThumbnailUpperTeethAndShiftedMirroredLowerTeeth) {
  const Lines first = FrameShapes(15, 1);
  ASSERT_EQ(first.size(), 18u);  // nine columns, two teeth each
  EXPECT_EQ(first[0], "polygon [(0, -44), (11, -44), (11, -18), (6, 0), (5, 0), (0, -18)]");
  EXPECT_EQ(first[1], "polygon [(-6, 115), (5, 115), (5, 89), (0, 71), (-1, 71), (-6, 89)]");
  const Lines last = FrameShapes(15, 24);
  EXPECT_EQ(last[0], "polygon [(0, 0), (11, 0), (11, 26), (6, 44), (5, 44), (0, 26)]");
  EXPECT_EQ(last[1], "polygon [(-6, 71), (5, 71), (5, 45), (0, 27), (-1, 27), (-6, 45)]");
  EXPECT_EQ(last[16], "polygon [(96, 0), (107, 0), (107, 26), (102, 44), (101, 44), (96, 26)]");
  EXPECT_EQ(last[17], "polygon [(90, 71), (101, 71), (101, 45), (96, 27), (95, 27), (90, 45)]");

  // f = 24: upper blocks cover rows 0..26, lower blocks rows 45..71, and the points fill the
  // rows between (the thumbnail test over every fade).
  const canvas::Bitmap t = testing::ThumbnailAfter(15, 24);
  EXPECT_EQ(NotFadeColour(t, 0, 0, 96, 27).count, 0);
  EXPECT_EQ(NotFadeColour(t, 0, 45, 96, 72).count, 0);
  EXPECT_GT(NotFadeColour(testing::ThumbnailAfter(15, 23), 0, 27, 96, 45).count, 0);
}

}  // namespace
}  // namespace fades
