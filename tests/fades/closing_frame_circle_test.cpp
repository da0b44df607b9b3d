// Fade 1 (closing frame) and fade 7 (closing circle).
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::RecordedOp;

TEST(ClosingFrame, RingInsetKAndEmptyLastStep) {
  EXPECT_EQ(testing::StepOps(1, 1024, 768, 0),
            (std::vector<RecordedOp>{{"frame_rect", {0, 0, 1024, 768}}}));
  EXPECT_EQ(testing::StepOps(1, 1024, 768, 383),
            (std::vector<RecordedOp>{{"frame_rect", {383, 383, 641, 385}}}));
  EXPECT_EQ(testing::StepOps(1, 1024, 768, 384),
            (std::vector<RecordedOp>{{"frame_rect", {384, 384, 640, 384}}}));
}

// The area is covered after step N - 2 already; the last step's inverted or empty rectangle
// changes nothing. Odd and even sizes, landscape and portrait.
TEST(ClosingFrame, CoveredAfterTheLastRingThatSetsPixels) {
  for (auto [W, H] : {std::pair{64, 48}, {63, 47}, {47, 63}, {1024, 767}}) {
    const int N = (std::min(W, H) + 1) / 2 + 1;
    const canvas::Bitmap before_last = testing::RunOver(1, W, H, N - 2);
    EXPECT_EQ(testing::CountOther(before_last, testing::kFadeColour), 0) << W << "x" << H;
    EXPECT_EQ(testing::RunOver(1, W, H), before_last) << W << "x" << H;
  }
  // One step before that, the middle is still open.
  EXPECT_GT(testing::CountOther(testing::RunOver(1, 64, 48, 22), testing::kFadeColour), 0);
}

TEST(ClosingFrame, ThumbnailMiddleShrinksInProportion) {
  const std::vector<std::pair<int, canvas::Rect>> cases = {
      {1, {2, 1, 94, 71}}, {3, {6, 4, 90, 68}}, {24, {48, 36, 48, 36}}};
  for (const auto& [f, middle] : cases) {
    const auto ops = testing::FrameOps(1, f);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0], (RecordedOp{"fill_rect", {0, 0, 96, 72}}));
    EXPECT_EQ(ops[1],
              (RecordedOp{"fill_rect", {middle.left, middle.top, middle.right, middle.bottom}}))
        << "f = " << f;
  }
  const canvas::Bitmap t = testing::ThumbnailAt(1, 3);
  EXPECT_EQ(t.Pixel(5, 40), testing::kFadeColour);
  EXPECT_EQ(t.Pixel(6, 40), kThumbnailBackground);
  EXPECT_EQ(t.Pixel(40, 3), testing::kFadeColour);
  EXPECT_EQ(t.Pixel(40, 4), kThumbnailBackground);
  EXPECT_EQ(testing::CountOther(testing::ThumbnailAt(1, 24), testing::kFadeColour, 0, 0, 96, 72),
            0);
}

TEST(ClosingCircle, ClearBrushWidePenAndShrinkingRadius) {
  // 1024 x 768: N = 642, centre (512, 384); 1023 x 767: N = 640, centre (512, 384) too.
  EXPECT_EQ(testing::StepOps(7, 1024, 768, 0),
            (std::vector<RecordedOp>{
                {"brush_clear", {}}, {"pen_width", {3}}, {"ellipse", {-130, -258, 1154, 1026}}}));
  EXPECT_EQ(testing::StepOps(7, 1024, 768, 641).back(),
            (RecordedOp{"ellipse", {511, 383, 513, 385}}));
  EXPECT_EQ(testing::StepOps(7, 1023, 767, 0).back(),
            (RecordedOp{"ellipse", {-128, -256, 1152, 1024}}));
}

TEST(ClosingCircle, OverlappingOutlinesCoverEverything) {
  for (auto [W, H] : {std::pair{160, 120}, {161, 121}, {120, 160}}) {
    EXPECT_EQ(testing::CountOther(testing::RunOver(7, W, H), testing::kFadeColour), 0)
        << W << "x" << H;
  }
  // Step 0's circle (radius 102 around (80, 60)) lies beyond the corners (distance 100): its
  // three-pixel outline reaches only the two left corner pixels, as the GDI's does.
  EXPECT_EQ(testing::CountOther(testing::RunOver(7, 160, 120, 0), testing::kFadeColour),
            160 * 120 - 2);
}

TEST(ClosingCircle, ThumbnailCoversCornersFirstThenShrinksTheCircle) {
  const std::vector<std::pair<int, canvas::Rect>> cases = {{1, {2, -10, 94, 82}},
                                                           {12, {24, 12, 72, 60}}};
  for (const auto& [f, box] : cases) {
    const auto ops = testing::FrameOps(7, f);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0], (RecordedOp{"rectangle", {0, 0, 97, 73}}));
    EXPECT_EQ(ops[1], (RecordedOp{"ellipse", {box.left, box.top, box.right, box.bottom}}));
  }
  const canvas::Bitmap t = testing::ThumbnailAt(7, 1);
  EXPECT_EQ(t.Pixel(0, 0), testing::kFadeColour);
  EXPECT_EQ(t.Pixel(95, 71), testing::kFadeColour);
  EXPECT_EQ(t.Pixel(48, 36), kThumbnailBackground);
  // At f = 24 the circle's box is empty: the whole visible thumbnail is covered.
  EXPECT_EQ(testing::CountOther(testing::ThumbnailAt(7, 24), testing::kFadeColour, 0, 0, 96, 72),
            0);
}

}  // namespace
}  // namespace fades
