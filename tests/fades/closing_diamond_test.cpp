// Fades 19 and 20 (closing diamond).
#include <gtest/gtest.h>

#include "tests/fades/shape_log.h"

namespace fades {
namespace {

using shapes::FrameShapes;
using shapes::NotFadeColour;
using shapes::StepShapes;
using Lines = std::vector<std::string>;

TEST(ClosingDiamond, StepCounts) {
  for (int fade : {19, 20}) {
    EXPECT_EQ(shapes::SetUpFade(fade, 1024, 768).N, 449);
    EXPECT_EQ(shapes::SetUpFade(fade, 1280, 1024).N, 577);
  }
}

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

TEST(ClosingDiamond, CoveredAtTheLastStepOnEvenAndOddSums) {
  // 1024 x 768: hw + hh even; 1026 x 768: odd; and a portrait screen.
  for (int fade : {19, 20}) {
    for (auto [W, H] : {std::pair{1024, 768}, {1026, 768}, {600, 800}}) {
      const auto open = NotFadeColour(shapes::RunOver(fade, W, H));
      EXPECT_EQ(open.count, 0) << fade << " " << W << "x" << H << ": " << open.first;
    }
    // The step before the last leaves the diamond's last pixels open at the centre.
    const auto before = NotFadeColour(shapes::RunOver(fade, 1024, 768, 447));
    EXPECT_GT(before.count, 0) << fade;
  }
}

// The pieces reach rows 0 .. hh - 1 and H - hh .. H - 1, so an odd height keeps row hh open
// (fade 20's running corners dip into it along the centre line); an odd width keeps column
// hw in fade 20, whose pieces end at hw - 1 and W - hw, while fade 19's running corners meet
// on that column.
TEST(ClosingDiamond, OddSizesKeepTheirMiddleLine) {
  for (int fade : {19, 20}) {
    const canvas::Bitmap odd_h = shapes::RunOver(fade, 1024, 769);
    EXPECT_EQ(NotFadeColour(odd_h, 0, 0, 1024, 384).count, 0) << fade;
    EXPECT_EQ(NotFadeColour(odd_h, 0, 385, 1024, 769).count, 0) << fade;
    EXPECT_GE(NotFadeColour(odd_h, 0, 384, 1024, 385).count, 512) << fade;
  }
  EXPECT_EQ(NotFadeColour(shapes::RunOver(19, 1024, 769), 0, 384, 1024, 385).count, 1024);
  EXPECT_EQ(NotFadeColour(shapes::RunOver(19, 1025, 768)).count, 0);
  const canvas::Bitmap odd_w = shapes::RunOver(20, 1025, 768);
  EXPECT_EQ(NotFadeColour(odd_w).count, 768);
  EXPECT_EQ(NotFadeColour(odd_w, 512, 0, 513, 768).count, 768);
}

TEST(ClosingDiamond, Thumbnail) {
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
  EXPECT_EQ(FrameShapes(19, 24)[1], "polygon [(46, 0), (95, 0), (95, 35), (47, 35)]");
  EXPECT_EQ(FrameShapes(20, 24)[3], "polygon [(95, 36), (95, 71), (48, 71), (48, 35)]");
  for (int fade : {19, 20}) {
    const auto open = NotFadeColour(shapes::ThumbnailAfter(fade, 24), 0, 0, 96, 72);
    EXPECT_EQ(open.count, 0) << fade << ": " << open.first;
  }
}

}  // namespace
}  // namespace fades
