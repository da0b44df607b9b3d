// Fades 16 and 17 (four and eight curves).
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::FrameShapes;
using testing::Lines;
using testing::NotFadeColour;
using testing::StepShapes;

// The shapes come in half-turn pairs: the second is the first under (x, y) -> (1023 - x, 767 - y),
// and the fourth is the third under the same mapping. For example (255, 1) becomes (768, 766).
TEST(Curves, FourCurvesAtStepZeroInTheirPlacements) {
  EXPECT_EQ(StepShapes(16, 1024, 768, 0),
            (Lines{"polygon [(0, 0), (0, 1), (255, 1), (255, 0)]",
                   "polygon [(1023, 767), (1023, 766), (768, 766), (768, 767)]",
                   "polygon [(1023, 0), (1022, 0), (1022, 191), (1023, 191)]",
                   "polygon [(0, 767), (1, 767), (1, 576), (0, 576)]"}));
}

// Curve 1 of fade 16 at the first step of each phase, and nothing after the sixth.
TEST(Curves, OnePiecePerPhase) {
  // A phase is 150 steps long. Steps 149 and 899, the last of the first and sixth phases, are
  // listed too, so a phase boundary that is off by one shows: 149 must still give the first piece,
  // grown to row 191, and 150 must start the second.
  const std::vector<std::pair<int, std::string>> cases = {
      {149, "polygon [(0, 0), (0, 191), (255, 191), (255, 0)]"},
      {150, "polygon [(0, 192), (0, 193), (255, 192)]"},
      {300, "polygon [(0, 383), (1, 383), (255, 192)]"},
      {450, "polygon [(256, 383), (257, 383), (256, 192)]"},
      {600, "polygon [(511, 383), (511, 381), (256, 192)]"},
      {750, "polygon [(511, 191), (511, 189), (256, 189), (256, 191)]"},
      {899, "polygon [(511, 191), (511, 0), (256, 0), (256, 191)]"},
  };
  for (const auto& [k, curve1] : cases) {
    const Lines step = StepShapes(16, 1024, 768, k);
    // Stops the test before `step[0]` is read from an empty list.
    ASSERT_EQ(step.size(), 4u) << k;
    EXPECT_EQ(step[0], curve1) << "k = " << k;
  }
  // 900 is still a valid step, the last of the 901 in a run, but it has no piece to draw: 6 x 150
  // = 900 steps are used up by k = 899.
  EXPECT_TRUE(StepShapes(16, 1024, 768, 900).empty());
  EXPECT_TRUE(StepShapes(17, 1024, 768, 900).empty());
}

// Shapes 0 to 3 are the unshifted curves and 4 to 7 their shifted partners, in the same order.
// Shape 4 is shape 0 moved right by 256, and shape 6 is shape 2 moved down by 192.
TEST(Curves, EightCurvesShiftTheSecondCurveOfEachQuarter) {
  const Lines first = StepShapes(17, 1024, 768, 0);
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[0], "polygon [(0, 0), (0, 1), (127, 1), (127, 0)]");
  EXPECT_EQ(first[2], "polygon [(1023, 0), (1022, 0), (1022, 95), (1023, 95)]");
  EXPECT_EQ(first[4], "polygon [(256, 0), (256, 1), (383, 1), (383, 0)]");
  EXPECT_EQ(first[6], "polygon [(1023, 192), (1022, 192), (1022, 287), (1023, 287)]");
  // The half turn of shape 6, so its shift goes up instead of down: (1023, 192) becomes (0, 575).
  EXPECT_EQ(first[7], "polygon [(0, 575), (1, 575), (1, 480), (0, 480)]");
  EXPECT_EQ(StepShapes(17, 1024, 768, 899)[0],
            "polygon [(255, 191), (255, 0), (128, 0), (128, 191)]");
}

// Halfway through, the upper right cells are still open.
TEST(Curves, OpenHalfway) {
  for (int fade : {16, 17})
    EXPECT_GT(NotFadeColour(testing::RunOver(fade, 1024, 768, 450)).count, 0) << fade;
}

TEST(Curves, ThumbnailPiecesEverySecondFrameThenHalfTurnCopy) {
  // The destination runs backwards on both axes, from 95 down to 47 exclusive and from 71 down to
  // -1 exclusive, so source pixel (x, y) lands on (95 - x, 71 - y). An odd frame adds no piece,
  // and frame 1 has only this copy.
  EXPECT_EQ(FrameShapes(16, 1), (Lines{"copy_rect (95, 71, 47, -1) <- (0, 0, 48, 72)"}));
  EXPECT_EQ(FrameShapes(16, 2), (Lines{"polygon [(0, 0), (23, 0), (23, 8), (0, 8)]",
                                       "polygon [(0, 71), (0, 54), (11, 54), (11, 71)]",
                                       "copy_rect (95, 71, 47, -1) <- (0, 0, 48, 72)"}));
  const Lines last = FrameShapes(16, 24);
  // By frame 24 each of the two curves has 24 / 2 = 12 pieces, and a frame redraws all its pieces
  // so far: 2 x 12 plus the copy makes 25. Indices 0 to 11 are the first curve, 12 to 23 the
  // second.
  ASSERT_EQ(last.size(), 25u);
  EXPECT_EQ(last[11], "polygon [(47, 0), (24, 0), (24, 8), (47, 8)]");
  EXPECT_EQ(last[2], "polygon [(0, 18), (23, 18), (0, 26), (0, 18)]");
  EXPECT_EQ(last[6], "polygon [(35, 35), (24, 18), (24, 35), (35, 35)]");  // piece 7
  EXPECT_EQ(last[12], "polygon [(0, 71), (0, 54), (11, 54), (11, 71)]");
  EXPECT_EQ(last[17], "polygon [(47, 62), (24, 54), (47, 54), (47, 62)]");  // piece 6

  // Fade 17 copies every piece beside itself.
  EXPECT_EQ(FrameShapes(17, 2), (Lines{"polygon [(0, 0), (11, 0), (11, 8), (0, 8)]",
                                       "copy_rect (24, 0, 48, 36) <- (0, 0, 24, 36)",
                                       "polygon [(0, 71), (0, 63), (11, 63), (11, 71)]",
                                       "copy_rect (0, 36, 48, 54) <- (0, 54, 48, 72)",
                                       "copy_rect (95, 71, 47, -1) <- (0, 0, 48, 72)"}));
}

TEST(Curves, ThumbnailHalfTurnSymmetricAndOpenMidway) {
  for (int fade : {16, 17}) {
    const canvas::Bitmap mid = testing::ThumbnailAfter(fade, 13);
    // The bounds are needed because the surface is 105 x 105 and only its top left 96 x 72 is the
    // thumbnail.
    EXPECT_GT(NotFadeColour(mid, 0, 0, 96, 72).count, 0) << fade;
    for (int y = 0; y < 72; ++y)
      for (int x = 0; x < 96; ++x)
        ASSERT_EQ(mid.Pixel(x, y), mid.Pixel(95 - x, 71 - y)) << fade << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace fades
