// Fade 11: twelve pieces, three per quarter, meeting around the centre.
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::OpRecorder;
using testing::RecordedOp;
using Ops = std::vector<RecordedOp>;

TEST(Triangles, LastStepPiecesFanOutFromTheCentre) {
  const Ops ops = testing::StepOps(11, 1024, 768, 512);
  ASSERT_EQ(ops.size(), 12u);
  // Top left quarter: side piece A, corner piece B, top piece C.
  EXPECT_EQ(ops[0].args, OpRecorder::Flat({{0, 192}, {511, 383}, {0, 403}, {0, 403}}));
  EXPECT_EQ(ops[1].args, OpRecorder::Flat({{0, 0}, {275, 0}, {511, 383}, {0, 211}}));
  EXPECT_EQ(ops[2].args, OpRecorder::Flat({{256, 0}, {511, 383}, {531, 0}, {531, 0}}));
  // Bottom right, top right, bottom left: the points land next to (511, 383).
  const canvas::Point points[] = {{512, 384}, {512, 383}, {511, 384}};
  for (int q = 0; q < 3; ++q)
    for (int piece = 0; piece < 3; ++piece) {
      const auto& a = ops[3 + 3 * q + piece].args;
      const int at = piece == 1 ? 4 : 2;  // B's point is its third point, A's and C's second
      EXPECT_EQ((canvas::Point{a[at], a[at + 1]}), points[q]) << "quarter " << q + 2;
    }
  // Bottom right mirrors both coordinates of the side piece.
  EXPECT_EQ(ops[3].args, OpRecorder::Flat({{1023, 575}, {512, 384}, {1023, 364}, {1023, 364}}));
}

TEST(Triangles, StepsZeroAndOneAt1024x768) {
  const Ops zero = testing::StepOps(11, 1024, 768, 0);
  EXPECT_EQ(zero[0].args, OpRecorder::Flat({{-512, 192}, {-1, 383}, {-512, 403}, {-512, 403}}));
  EXPECT_EQ(zero[2].args, OpRecorder::Flat({{256, -384}, {511, -1}, {531, -384}, {531, -384}}));
  EXPECT_EQ(testing::StepOps(11, 1024, 768, 1)[0].args,
            OpRecorder::Flat({{-511, 192}, {0, 383}, {-511, 403}, {-511, 403}}));
  EXPECT_EQ(testing::CountOther(testing::RunOver(11, 64, 48, 0), testing::kFadeColour), 64 * 48);
}

TEST(Triangles, CoversAnEvenAreaButNotAnOddOne) {
  for (auto [W, H] : {std::pair{64, 48}, {160, 120}, {120, 160}})
    EXPECT_EQ(testing::CountOther(testing::RunOver(11, W, H), testing::kFadeColour), 0)
        << W << "x" << H;
  EXPECT_GT(testing::CountOther(testing::RunOver(11, 65, 49), testing::kFadeColour), 0);
}

TEST(Triangles, ThumbnailQuarterMirroredTwice) {
  EXPECT_EQ(testing::FrameOps(11, 1)[0].args,
            OpRecorder::Flat({{-46, -35}, {-23, -35}, {1, 0}, {-46, -18}}));
  EXPECT_EQ(testing::FrameOps(11, 24),
            (Ops{{"polygon", OpRecorder::Flat({{0, 0}, {23, 0}, {47, 35}, {0, 17}})},
                 {"polygon", OpRecorder::Flat({{24, 0}, {47, 0}, {47, 35}})},
                 {"polygon", OpRecorder::Flat({{0, 18}, {0, 35}, {47, 35}})},
                 {"copy_rect", {95, 0, 47, 72, 0, 0, 48, 72}},
                 {"copy_rect", {0, 71, 96, 35, 0, 0, 96, 36}}}));
  EXPECT_EQ(testing::CountOther(testing::ThumbnailAt(11, 24), testing::kFadeColour, 0, 0, 96, 72),
            0);
}

}  // namespace
}  // namespace fades
