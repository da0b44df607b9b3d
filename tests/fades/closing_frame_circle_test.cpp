// Fade 1 (closing frame) and fade 7 (closing circle).
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::Lines;
using testing::NotFadeColour;
using testing::StepShapes;

TEST(ClosingFrame, RingInsetKAndEmptyLastStep) {
  EXPECT_EQ(StepShapes(1, 1024, 768, 0), (Lines{"frame_rect (0, 0, 1024, 768)"}));
  EXPECT_EQ(StepShapes(1, 1024, 768, 383), (Lines{"frame_rect (383, 383, 641, 385)"}));
  EXPECT_EQ(StepShapes(1, 1024, 768, 384), (Lines{"frame_rect (384, 384, 640, 384)"}));
}

// The area is covered after step N - 2 already; the last step's inverted or empty rectangle
// changes nothing. Odd and even sizes, landscape and portrait.
TEST(ClosingFrame, CoveredAfterTheLastRingThatSetsPixels) {
  for (auto [W, H] : {std::pair{64, 48}, {63, 47}, {47, 63}, {1024, 767}}) {
    const int N = (std::min(W, H) + 1) / 2 + 1;
    const canvas::Bitmap before_last = testing::RunOver(1, W, H, N - 2);
    EXPECT_EQ(NotFadeColour(before_last).count, 0) << W << "x" << H;
    EXPECT_EQ(testing::RunOver(1, W, H), before_last) << W << "x" << H;
  }
  // One step before that, the middle is still open.
  EXPECT_GT(NotFadeColour(testing::RunOver(1, 64, 48, 22)).count, 0);
}

TEST(ClosingFrame, ThumbnailMiddleShrinksInProportion) {
  const std::vector<std::pair<int, std::string>> cases = {{1, "fill_rect (2, 1, 94, 71)"},
                                                          {3, "fill_rect (6, 4, 90, 68)"},
                                                          {24, "fill_rect (48, 36, 48, 36)"}};
  for (const auto& [f, middle] : cases) {
    EXPECT_EQ(testing::FrameShapes(1, f), (Lines{"fill_rect (0, 0, 96, 72)", middle}))
        << "f = " << f;
  }
  const canvas::Bitmap t = testing::ThumbnailAfter(1, 3);
  EXPECT_EQ(t.Pixel(5, 40), testing::kFadeColour);
  EXPECT_EQ(t.Pixel(6, 40), kThumbnailBackground);
  EXPECT_EQ(t.Pixel(40, 3), testing::kFadeColour);
  EXPECT_EQ(t.Pixel(40, 4), kThumbnailBackground);
}

TEST(ClosingCircle, ClearBrushWidePenAndShrinkingRadius) {
  // 1024 x 768: N = 642, centre (512, 384); 1023 x 767: N = 640, centre (512, 384) too.
  EXPECT_EQ(StepShapes(7, 1024, 768, 0),
            (Lines{"brush_clear", "pen_width 3", "ellipse (-130, -258, 1154, 1026)"}));
  EXPECT_EQ(StepShapes(7, 1024, 768, 641).back(), "ellipse (511, 383, 513, 385)");
  EXPECT_EQ(StepShapes(7, 1023, 767, 0).back(), "ellipse (-128, -256, 1152, 1024)");
}

// Step 0's circle (radius 102 around (80, 60)) lies beyond the corners (distance 100): its
// three-pixel outline reaches only the two left corner pixels, as the GDI's does.
TEST(ClosingCircle, StepZeroReachesOnlyTwoCornerPixels) {
  EXPECT_EQ(NotFadeColour(testing::RunOver(7, 160, 120, 0)).count, 160 * 120 - 2);
}

TEST(ClosingCircle, ThumbnailCoversCornersFirstThenShrinksTheCircle) {
  const std::vector<std::pair<int, std::string>> cases = {{1, "ellipse (2, -10, 94, 82)"},
                                                          {12, "ellipse (24, 12, 72, 60)"}};
  for (const auto& [f, circle] : cases)
    EXPECT_EQ(testing::FrameShapes(7, f), (Lines{"rectangle (0, 0, 97, 73)", circle})) << f;
  const canvas::Bitmap t = testing::ThumbnailAfter(7, 1);
  EXPECT_EQ(t.Pixel(0, 0), testing::kFadeColour);
  EXPECT_EQ(t.Pixel(95, 71), testing::kFadeColour);
  EXPECT_EQ(t.Pixel(48, 36), kThumbnailBackground);
}

}  // namespace
}  // namespace fades
