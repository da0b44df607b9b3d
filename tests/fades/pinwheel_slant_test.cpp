// Fade 13 (pinwheel) and fade 14 (slant).
#include <gtest/gtest.h>

#include "tests/fades/shape_log.h"

namespace fades {
namespace {

using shapes::FrameShapes;
using shapes::NotFadeColour;
using shapes::StepShapes;
using Lines = std::vector<std::string>;

TEST(PinwheelSlant, StepCountIsHalfWidthPlusOne) {
  for (int fade : {13, 14}) {
    EXPECT_EQ(shapes::SetUpFade(fade, 1024, 768).N, 513) << fade;
    EXPECT_EQ(shapes::SetUpFade(fade, 1280, 1024).N, 641) << fade;
    EXPECT_EQ(shapes::SetUpFade(fade, 1025, 768).N, 513) << fade;
  }
}

TEST(Pinwheel, QuartersGrowClockwise) {
  struct Case {
    int W, H, k;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {1024,
       768,
       100,
       {"rectangle (0, 0, 100, 384)", "rectangle (512, 0, 1024, 75)",
        "rectangle (924, 384, 1024, 768)", "rectangle (0, 693, 512, 768)"}},
      {1024,
       768,
       0,
       {"rectangle (0, 0, 0, 384)", "rectangle (512, 0, 1024, 0)",
        "rectangle (1024, 384, 1024, 768)", "rectangle (0, 768, 512, 768)"}},
      {1024,
       768,
       512,
       {"rectangle (0, 0, 512, 384)", "rectangle (512, 0, 1024, 384)",
        "rectangle (512, 384, 1024, 768)", "rectangle (0, 384, 512, 768)"}},
      {1025,
       768,
       512,
       {"rectangle (0, 0, 512, 384)", "rectangle (513, 0, 1025, 383)",
        "rectangle (513, 384, 1025, 768)", "rectangle (0, 385, 512, 768)"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepShapes(13, c.W, c.H, c.k), c.expected) << c.W << "x" << c.H << " k=" << c.k;
}

TEST(Pinwheel, EvenScreenCoveredOddSizesLeaveTheirMiddleLines) {
  EXPECT_EQ(NotFadeColour(shapes::RunOver(13, 1024, 768)).count, 0);
  // A step before the end the quarters are not yet closed.
  EXPECT_GT(NotFadeColour(shapes::RunOver(13, 1024, 768, 511)).count, 0);

  // 1025 x 768: column 512, row 383 of the right half and row 384 of the left half stay.
  const canvas::Bitmap odd_w = shapes::RunOver(13, 1025, 768);
  const auto open = NotFadeColour(odd_w);
  EXPECT_EQ(open.count, 768 + 512 + 512) << open.first;
  EXPECT_EQ(NotFadeColour(odd_w, 512, 0, 513, 768).count, 768);
  EXPECT_EQ(NotFadeColour(odd_w, 513, 383, 1025, 384).count, 512);
  EXPECT_EQ(NotFadeColour(odd_w, 0, 384, 512, 385).count, 512);

  // 1024 x 769: only row hh = 384 stays.
  const canvas::Bitmap odd_h = shapes::RunOver(13, 1024, 769);
  EXPECT_EQ(NotFadeColour(odd_h).count, 1024);
  EXPECT_EQ(NotFadeColour(odd_h, 0, 384, 1024, 385).count, 1024);
}

TEST(Pinwheel, Thumbnail) {
  EXPECT_EQ(FrameShapes(13, 1), (Lines{"rectangle (0, 0, 2, 36)", "rectangle (94, 36, 96, 72)",
                                       "rectangle (48, 0, 96, 1)", "rectangle (0, 71, 48, 72)"}));
  EXPECT_EQ(FrameShapes(13, 24), (Lines{"rectangle (0, 0, 48, 36)", "rectangle (48, 36, 96, 72)",
                                        "rectangle (48, 0, 96, 36)", "rectangle (0, 36, 48, 72)"}));
  EXPECT_EQ(NotFadeColour(shapes::ThumbnailAfter(13, 24), 0, 0, 96, 72).count, 0);
  EXPECT_GT(NotFadeColour(shapes::ThumbnailAfter(13, 23), 0, 0, 96, 72).count, 0);
}

TEST(Slant, TrianglesSlideInFromTheSides) {
  struct Case {
    int W, k;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {1024,
       0,
       {"polygon [(-1024, 0), (0, 0), (-1024, 768)]",
        "polygon [(2048, 0), (1024, 768), (2048, 768)]"}},
      {1024,
       1,
       {"polygon [(-1022, 0), (2, 0), (-1022, 768)]",
        "polygon [(2046, 0), (1022, 768), (2046, 768)]"}},
      {1024,
       100,
       {"polygon [(-824, 0), (200, 0), (-824, 768)]",
        "polygon [(1848, 0), (824, 768), (1848, 768)]"}},
      {1024,
       512,
       {"polygon [(0, 0), (1024, 0), (0, 768)]", "polygon [(1024, 0), (0, 768), (1024, 768)]"}},
      {1025,
       512,
       {"polygon [(-1, 0), (1024, 0), (-1, 768)]", "polygon [(1026, 0), (1, 768), (1026, 768)]"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepShapes(14, c.W, 768, c.k), c.expected) << c.W << " k=" << c.k;
}

TEST(Slant, FirstStepTouchesOnlyTheCornerPointsAndLastStepCovers) {
  // Step 0: both triangles lie outside but for their corners on the area's edge.
  const canvas::Bitmap first = shapes::RunOver(14, 1024, 768, 0);
  const auto open = NotFadeColour(first);
  EXPECT_GE(open.count, 1024 * 768 - 4);
  EXPECT_LT(open.count, 1024 * 768);
  EXPECT_EQ(NotFadeColour(shapes::RunOver(14, 1024, 768)).count, 0);
}

TEST(Slant, ThumbnailSlidesVertically) {
  EXPECT_EQ(FrameShapes(14, 5), (Lines{"polygon [(0, -57), (96, -57), (0, 15)]",
                                       "polygon [(96, 57), (0, 129), (96, 129)]"}));
  EXPECT_EQ(FrameShapes(14, 24),
            (Lines{"polygon [(0, 0), (96, 0), (0, 72)]", "polygon [(96, 0), (0, 72), (96, 72)]"}));
  EXPECT_EQ(NotFadeColour(shapes::ThumbnailAfter(14, 24), 0, 0, 96, 72).count, 0);
}

}  // namespace
}  // namespace fades
