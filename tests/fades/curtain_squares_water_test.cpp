// Fades 2 (curtain), 3 (corner squares) and 4 (water).
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::FrameShapes;
using testing::Lines;
using testing::NotFadeColour;

// One row of the step table: step `k` of `fade` and the complete list of shapes it must draw, in
// drawing order.
struct StepCase {
  int fade, k;
  Lines shapes;
};

TEST(CurtainSquaresWater, StepsAt1024x768) {
  // For fades 2 and 4 the rows are the first and last steps. Fade 2 draws columns k and W - k, so
  // at k = 0 the second line lies at x = 1024, just past the last pixel column, and at k = 512
  // both lines coincide.
  const StepCase cases[] = {
      {2, 0, {"polyline [(0, 0), (0, 768)]", "polyline [(1024, 0), (1024, 768)]"}},
      {2, 512, {"polyline [(512, 0), (512, 768)]", "polyline [(512, 0), (512, 768)]"}},
      {3,
       100,
       {"fill_rect (0, 0, 100, 75)", "fill_rect (0, 693, 100, 768)", "fill_rect (924, 0, 1024, 75)",
        "fill_rect (924, 693, 1024, 768)"}},
      // 768 x 101 / 1024 = 75.75, truncated
      {3,
       101,
       {"fill_rect (0, 0, 101, 75)", "fill_rect (0, 693, 101, 768)", "fill_rect (923, 0, 1024, 75)",
        "fill_rect (923, 693, 1024, 768)"}},
      {3,
       512,
       {"fill_rect (0, 0, 512, 384)", "fill_rect (0, 384, 512, 768)",
        "fill_rect (512, 0, 1024, 384)", "fill_rect (512, 384, 1024, 768)"}},
      {4, 0, {"polyline [(0, 768), (1024, 768)]"}},
      {4, 768, {"polyline [(0, 0), (1024, 0)]"}},
  };
  // Each row sets up its own run and records step k alone, so no shape of an earlier step can hide
  // a missing one.
  for (const auto& c : cases)
    EXPECT_EQ(testing::StepShapes(c.fade, 1024, 768, c.k), c.shapes)
        << "fade " << c.fade << " k " << c.k;
}

TEST(CurtainSquaresWater, PartialProgressOnPixels) {
  // Curtain after step 10: columns 0..10 and W - 10..W - 1.
  const canvas::Bitmap curtain = testing::RunOver(2, 64, 48, 10);
  // The right side has one column fewer because its line of step 0 falls at x = 64, outside the
  // bitmap.
  EXPECT_EQ(NotFadeColour(curtain, 0, 0, 11, 48).count, 0);
  EXPECT_EQ(NotFadeColour(curtain, 54, 0, 64, 48).count, 0);
  EXPECT_EQ(NotFadeColour(curtain, 11, 0, 54, 48).count, 43 * 48);
  // Water after step 5: rows 43..47 (step 0 drew nothing).
  const canvas::Bitmap water = testing::RunOver(4, 64, 48, 5);
  EXPECT_EQ(NotFadeColour(water, 0, 43, 64, 48).count, 0);
  EXPECT_EQ(NotFadeColour(water, 0, 0, 64, 43).count, 64 * 43);
}

TEST(CurtainSquaresWater, Thumbnails) {
  EXPECT_EQ(FrameShapes(2, 24), (Lines{"fill_rect (0, 0, 48, 72)", "fill_rect (48, 0, 96, 72)"}));
  // Frame 1 of 24 gives 48 / 24 = 2 columns and 36 / 24 = 1.5 rows, truncated to 1; frame 2 gives
  // exactly 3 rows.
  EXPECT_EQ(FrameShapes(3, 1), (Lines{"fill_rect (0, 0, 2, 1)", "fill_rect (0, 71, 2, 72)",
                                      "fill_rect (94, 0, 96, 1)", "fill_rect (94, 71, 96, 72)"}));
  EXPECT_EQ(FrameShapes(3, 2).front(), "fill_rect (0, 0, 4, 3)");
  // 72 x 5 / 24 = 15 rows of water, so the top edge is at 72 - 15 = 57.
  EXPECT_EQ(FrameShapes(4, 5), (Lines{"fill_rect (0, 57, 96, 72)"}));
}

}  // namespace
}  // namespace fades
