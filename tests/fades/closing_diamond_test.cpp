// Fades 19 and 20 (closing diamond).
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::FrameShapes;
using testing::Lines;
using testing::NotFadeColour;
using testing::StepShapes;

// Checks the four polygons that fades 19 and 20 draw in each step, in the order top left, top
// right, bottom left, bottom right. Each piece has two fixed corners and a running corner that
// makes one turn, at the centre row for fade 19 and at the centre column for fade 20. The tests
// follow that corner from the first step to the last, then in the thumbnail, where the turn is
// timed differently.
TEST(ClosingDiamond, StepZeroIsFourLinesAlongTheEdges) {
  EXPECT_EQ(StepShapes(19, 1024, 768, 0),
            (Lines{"polygon [(531, 0), (0, 0), (0, 0), (0, 0)]",
                   "polygon [(492, 0), (1023, 0), (1023, 0), (1023, 0)]",
                   "polygon [(531, 767), (0, 767), (0, 767), (0, 767)]",
                   "polygon [(492, 767), (1023, 767), (1023, 767), (1023, 767)]"}));
  EXPECT_EQ(StepShapes(20, 1024, 768, 0),
            (Lines{"polygon [(0, 383), (0, 0), (0, 0), (0, 0)]",
                   "polygon [(1023, 383), (1023, 0), (1023, 0), (1023, 0)]",
                   "polygon [(0, 384), (0, 767), (0, 767), (0, 767)]",
                   "polygon [(1023, 384), (1023, 767), (1023, 767), (1023, 767)]"}));
}

// The running corner of the top left piece: down the edge, then along the centre line.
TEST(ClosingDiamond, RunningCornerTurnsAtTheCentreLine) {
  struct Case {
    int fade, k, quarter;
    std::string piece;
  };
  // The corner moves two pixels a step. Fade 19 reaches row 382 at k = 191, is held at row 383
  // from k = 192, and then has gone 2 x (448 - 192) = 512 columns by k = 448. Fade 20 turns at k =
  // 256 instead, as its first leg is half the width.
  const std::vector<Case> cases = {
      {19, 100, 0, "polygon [(531, 0), (0, 0), (0, 200), (0, 200)]"},
      {19, 191, 0, "polygon [(531, 0), (0, 0), (0, 382), (0, 382)]"},
      {19, 192, 0, "polygon [(531, 0), (0, 0), (0, 383), (0, 383)]"},
      {19, 448, 0, "polygon [(531, 0), (0, 0), (0, 383), (512, 383)]"},
      {19, 448, 1, "polygon [(492, 0), (1023, 0), (1023, 383), (511, 383)]"},
      {20, 100, 0, "polygon [(0, 383), (0, 0), (200, 0), (200, 0)]"},
      {20, 255, 0, "polygon [(0, 383), (0, 0), (510, 0), (510, 0)]"},
      {20, 256, 0, "polygon [(0, 383), (0, 0), (511, 0), (511, 0)]"},
      {20, 384, 0, "polygon [(0, 383), (0, 0), (511, 0), (511, 256)]"},
      {20, 448, 0, "polygon [(0, 383), (0, 0), (511, 0), (511, 384)]"},
      {20, 448, 2, "polygon [(0, 384), (0, 767), (511, 767), (511, 383)]"},
  };
  for (const Case& c : cases) {
    const Lines step = StepShapes(c.fade, 1024, 768, c.k);
    ASSERT_EQ(step.size(), 4u);
    EXPECT_EQ(step[c.quarter], c.piece) << "fade " << c.fade << " k=" << c.k;
  }
}

// The step before the last leaves the diamond's last pixels open at the centre.
TEST(ClosingDiamond, OpenUntilTheLastStep) {
  for (int fade : {19, 20}) {
    // Step 448 is the last, since both legs together are 512 + 384 = 896 = 2 x 448 pixels; 447
    // stops one short.
    const auto before = NotFadeColour(testing::RunOver(fade, 1024, 768, 447));
    EXPECT_GT(before.count, 0) << fade;
  }
}

TEST(ClosingDiamond, Thumbnail) {
  // Here each leg takes 12 of the 24 frames, whatever its length: fade 19 moves 3 rows a frame,
  // then 4 columns, and fade 20 the other way round. Frames 12 and 13 lie on either side of the
  // turn.
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {19, 12, "polygon [(49, 0), (0, 0), (0, 36), (0, 36)]"},
      {19, 13, "polygon [(49, 0), (0, 0), (0, 35), (4, 35)]"},
      {19, 24, "polygon [(49, 0), (0, 0), (0, 35), (48, 35)]"},
      {20, 12, "polygon [(0, 35), (0, 0), (48, 0), (48, 0)]"},
      {20, 13, "polygon [(0, 35), (0, 0), (47, 0), (47, 3)]"},
      {20, 24, "polygon [(0, 35), (0, 0), (47, 0), (47, 36)]"},
  };
  for (const auto& [fade, f, piece] : cases) {
    const Lines frame = FrameShapes(fade, f);
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(frame[0], piece) << fade << " f=" << f;
  }
  // The right pieces mirror the left ones: x = 48 becomes 95 - 48 = 47, so the halves overlap at
  // the centre.
  EXPECT_EQ(FrameShapes(19, 24)[1], "polygon [(46, 0), (95, 0), (95, 35), (47, 35)]");
  EXPECT_EQ(FrameShapes(20, 24)[3], "polygon [(95, 36), (95, 71), (48, 71), (48, 35)]");
}

}  // namespace
}  // namespace fades
