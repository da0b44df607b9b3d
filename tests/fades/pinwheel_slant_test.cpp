// Fade 13 (pinwheel) and fade 14 (slant).
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::FrameShapes;
using testing::Lines;
using testing::NotFadeColour;
using testing::StepShapes;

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

// A step before the end the quarters are not yet closed.
TEST(Pinwheel, OpenUntilTheLastStep) {
  EXPECT_GT(NotFadeColour(testing::RunOver(13, 1024, 768, 511)).count, 0);
}

TEST(Pinwheel, Thumbnail) {
  EXPECT_EQ(FrameShapes(13, 1), (Lines{"rectangle (0, 0, 2, 36)", "rectangle (94, 36, 96, 72)",
                                       "rectangle (48, 0, 96, 1)", "rectangle (0, 71, 48, 72)"}));
  EXPECT_EQ(FrameShapes(13, 24), (Lines{"rectangle (0, 0, 48, 36)", "rectangle (48, 36, 96, 72)",
                                        "rectangle (48, 0, 96, 36)", "rectangle (0, 36, 48, 72)"}));
  EXPECT_GT(NotFadeColour(testing::ThumbnailAfter(13, 23), 0, 0, 96, 72).count, 0);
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

TEST(Slant, FirstStepTouchesOnlyTheCornerPoints) {
  // Step 0: both triangles lie outside but for their corners on the area's edge.
  const canvas::Bitmap first = testing::RunOver(14, 1024, 768, 0);
  const auto open = NotFadeColour(first);
  EXPECT_GE(open.count, 1024 * 768 - 4);
  EXPECT_LT(open.count, 1024 * 768);
}

TEST(Slant, ThumbnailSlidesVertically) {
  EXPECT_EQ(FrameShapes(14, 5), (Lines{"polygon [(0, -57), (96, -57), (0, 15)]",
                                       "polygon [(96, 57), (0, 129), (96, 129)]"}));
  EXPECT_EQ(FrameShapes(14, 24),
            (Lines{"polygon [(0, 0), (96, 0), (0, 72)]", "polygon [(96, 0), (0, 72), (96, 72)]"}));
}

}  // namespace
}  // namespace fades
