// Fade 11: twelve pieces, three per quarter, meeting around the centre.
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::FrameShapes;
using testing::Lines;
using testing::NotFadeColour;
using testing::StepShapes;

TEST(Triangles, LastStepPiecesFanOutFromTheCentre) {
  const auto ops = testing::StepCommands(11, 1024, 768, 512);
  ASSERT_EQ(ops.size(), 12u);
  const Lines shapes = testing::LinesOf(ops);
  // Top left quarter: side piece A, corner piece B, top piece C.
  EXPECT_EQ(shapes[0], "polygon [(0, 192), (511, 383), (0, 403), (0, 403)]");
  EXPECT_EQ(shapes[1], "polygon [(0, 0), (275, 0), (511, 383), (0, 211)]");
  EXPECT_EQ(shapes[2], "polygon [(256, 0), (511, 383), (531, 0), (531, 0)]");
  // Bottom right, top right, bottom left: the points land next to (511, 383).
  const canvas::Point points[] = {{512, 384}, {512, 383}, {511, 384}};
  for (int q = 0; q < 3; ++q)
    for (int piece = 0; piece < 3; ++piece) {
      const std::vector<canvas::Point> p = ops[3 + 3 * q + piece].Points();
      const std::size_t at =
          piece == 1 ? 2 : 1;  // B's point is its third point, A's and C's second
      ASSERT_GT(p.size(), at);
      EXPECT_EQ(p[at], points[q]) << "quarter " << q + 2;
    }
  // Bottom right mirrors both coordinates of the side piece.
  EXPECT_EQ(shapes[3], "polygon [(1023, 575), (512, 384), (1023, 364), (1023, 364)]");
}

TEST(Triangles, StepsZeroAndOneAt1024x768) {
  const Lines zero = StepShapes(11, 1024, 768, 0);
  EXPECT_EQ(zero[0], "polygon [(-512, 192), (-1, 383), (-512, 403), (-512, 403)]");
  EXPECT_EQ(zero[2], "polygon [(256, -384), (511, -1), (531, -384), (531, -384)]");
  EXPECT_EQ(StepShapes(11, 1024, 768, 1)[0],
            "polygon [(-511, 192), (0, 383), (-511, 403), (-511, 403)]");
  EXPECT_EQ(NotFadeColour(testing::RunOver(11, 64, 48, 0)).count, 64 * 48);
}

TEST(Triangles, ThumbnailQuarterMirroredTwice) {
  EXPECT_EQ(FrameShapes(11, 1)[0], "polygon [(-46, -35), (-23, -35), (1, 0), (-46, -18)]");
  EXPECT_EQ(
      FrameShapes(11, 24),
      (Lines{"polygon [(0, 0), (23, 0), (47, 35), (0, 17)]", "polygon [(24, 0), (47, 0), (47, 35)]",
             "polygon [(0, 18), (0, 35), (47, 35)]", "copy_rect (95, 0, 47, 72) <- (0, 0, 48, 72)",
             "copy_rect (0, 71, 96, 35) <- (0, 0, 96, 36)"}));
}

}  // namespace
}  // namespace fades
