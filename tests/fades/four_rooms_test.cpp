// Fade 23 (four rooms).
#include <gtest/gtest.h>

#include <variant>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::FrameShapes;
using testing::Lines;
using testing::NotFadeColour;
using testing::StepShapes;

TEST(FourRooms, SetUpKeepsRoomsAndWallsThatFillTheArea) {
  struct Case {
    int W, H, hx, cw, hy, ch;
  };
  const std::vector<Case> cases = {
      {1024, 768, 452, 40, 324, 40},
      {1280, 1024, 580, 40, 452, 40},
      {1025, 769, 451, 41, 323, 41},  // odd differences lose one pixel of room
      {768, 1024, 324, 40, 452, 40},
      {120, 100, 0, 40, -10, 40},  // no room left; 100 - 120 is even and negative
  };
  const auto plan = [](int W, int H) {
    return std::get<FloorPlan>(testing::SetUpFade(23, W, H).state);
  };
  for (const Case& c : cases) {
    const FloorPlan p = plan(c.W, c.H);
    EXPECT_EQ(p.hx, c.hx) << c.W << "x" << c.H;
    EXPECT_EQ(p.cw, c.cw) << c.W << "x" << c.H;
    EXPECT_EQ(p.hy, c.hy) << c.W << "x" << c.H;
    EXPECT_EQ(p.ch, c.ch) << c.W << "x" << c.H;
  }
  for (int W = 120; W < 2000; W += 37) {
    const FloorPlan p = plan(W, W);
    EXPECT_EQ(3 * p.cw + 2 * p.hx, W) << W;
  }
}

TEST(FourRooms, WallsGrowFromTheEdges) {
  const Lines zero = StepShapes(23, 1024, 768, 0);
  ASSERT_EQ(zero.size(), 12u);
  EXPECT_EQ(zero[0], "polygon [(0, 0), (39, 0), (39, 0), (0, 0)]");
  const Lines one = StepShapes(23, 1024, 768, 1);
  EXPECT_EQ(one[0], "polygon [(0, 0), (39, 0), (39, 1), (0, 1)]");
  EXPECT_EQ(one[6], "polygon [(0, 0), (2, 0), (2, 39), (0, 39)]");
  EXPECT_EQ(StepShapes(23, 1024, 768, 100),
            (Lines{"polygon [(0, 0), (39, 0), (39, 150), (0, 150)]",
                   "polygon [(0, 767), (39, 767), (39, 617), (0, 617)]",
                   "polygon [(492, 0), (531, 0), (531, 150), (492, 150)]",
                   "polygon [(492, 767), (531, 767), (531, 617), (492, 617)]",
                   "polygon [(984, 0), (1023, 0), (1023, 150), (984, 150)]",
                   "polygon [(984, 767), (1023, 767), (1023, 617), (984, 617)]",
                   "polygon [(0, 0), (200, 0), (200, 39), (0, 39)]",
                   "polygon [(1023, 0), (823, 0), (823, 39), (1023, 39)]",
                   "polygon [(0, 364), (200, 364), (200, 403), (0, 403)]",
                   "polygon [(1023, 364), (823, 364), (823, 403), (1023, 403)]",
                   "polygon [(0, 728), (200, 728), (200, 767), (0, 767)]",
                   "polygon [(1023, 728), (823, 728), (823, 767), (1023, 767)]"}));
}

TEST(FourRooms, StepPDrawsFullWallsAndCollapsedBands) {
  const Lines p = StepShapes(23, 1024, 768, 256);
  ASSERT_EQ(p.size(), 20u);
  EXPECT_EQ(p[0], "polygon [(0, 0), (39, 0), (39, 384), (0, 384)]");
  EXPECT_EQ(p[6], "polygon [(0, 0), (512, 0), (512, 39), (0, 39)]");
  EXPECT_EQ(p[12], "polygon [(40, 0), (40, 0), (40, 767), (40, 767)]");
  EXPECT_EQ(p[13], "polygon [(491, 0), (491, 0), (491, 767), (491, 767)]");
  EXPECT_EQ(StepShapes(23, 1024, 768, 257).size(), 8u);  // rooms only from here
}

TEST(FourRooms, LastStepBandsMeetInEveryRoom) {
  EXPECT_EQ(StepShapes(23, 1024, 768, 482),
            (Lines{"polygon [(40, 0), (266, 0), (266, 767), (40, 767)]",
                   "polygon [(491, 0), (265, 0), (265, 767), (491, 767)]",
                   "polygon [(532, 0), (758, 0), (758, 767), (532, 767)]",
                   "polygon [(983, 0), (757, 0), (757, 767), (983, 767)]",
                   "polygon [(0, 40), (0, 209), (1023, 209), (1023, 40)]",
                   "polygon [(0, 363), (0, 194), (1023, 194), (1023, 363)]",
                   "polygon [(0, 404), (0, 573), (1023, 573), (1023, 404)]",
                   "polygon [(0, 727), (0, 558), (1023, 558), (1023, 727)]"}));
}

// After step p = 256 the walls stand, the rooms are still the picture.
TEST(FourRooms, WallGridInPlaceAtStepP) {
  const canvas::Bitmap walls = testing::RunOver(23, 1024, 768, 256);
  for (int x : {0, 39, 492, 531, 984, 1023}) EXPECT_EQ(walls.Pixel(x, 200), testing::kFadeColour);
  for (int y : {0, 39, 364, 403, 728, 767}) EXPECT_EQ(walls.Pixel(300, y), testing::kFadeColour);
  EXPECT_NE(walls.Pixel(250, 200), testing::kFadeColour);
  EXPECT_NE(walls.Pixel(750, 600), testing::kFadeColour);
}

TEST(FourRooms, Thumbnail) {
  const Lines first = FrameShapes(23, 1);
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(first[0], "polygon [(0, 0), (3, 0), (3, 6), (0, 6)]");
  EXPECT_EQ(first[1], "polygon [(0, 71), (3, 71), (3, 65), (0, 65)]");
  EXPECT_EQ(first[6], "polygon [(0, 0), (8, 0), (8, 3), (0, 3)]");
  EXPECT_EQ(first[11], "polygon [(95, 68), (87, 68), (87, 71), (95, 71)]");
  // The room bands reach the thumbnail's last row and column.
  const Lines seventh = FrameShapes(23, 7);
  ASSERT_EQ(seventh.size(), 8u);
  EXPECT_EQ(seventh[0], "polygon [(4, 0), (5, 0), (5, 71), (4, 71)]");
  EXPECT_EQ(seventh[4], "polygon [(0, 4), (0, 4), (95, 4), (95, 4)]");
  const Lines last = FrameShapes(23, 24);
  EXPECT_EQ(last[0], "polygon [(4, 0), (28, 0), (28, 71), (4, 71)]");
  EXPECT_EQ(last[3], "polygon [(91, 0), (67, 0), (67, 71), (91, 71)]");
  EXPECT_EQ(last[4], "polygon [(0, 4), (0, 17), (95, 17), (95, 4)]");
  EXPECT_EQ(last[7], "polygon [(0, 67), (0, 54), (95, 54), (95, 67)]");

  // Walls complete after frame 6. At f = 21 (g = 20) the bands of a room column, covering
  // columns 4..24 and 25..45 with their outlines, close the rooms.
  const canvas::Bitmap walls = testing::ThumbnailAfter(23, 6);
  EXPECT_EQ(NotFadeColour(walls, 46, 0, 50, 72).count, 0);
  EXPECT_EQ(NotFadeColour(walls, 0, 34, 96, 38).count, 0);
  EXPECT_GT(NotFadeColour(walls, 4, 4, 46, 34).count, 0);
  EXPECT_GT(NotFadeColour(testing::ThumbnailAfter(23, 20), 0, 0, 96, 72).count, 0);
  EXPECT_EQ(NotFadeColour(testing::ThumbnailAfter(23, 21), 0, 0, 96, 72).count, 0);
}

}  // namespace
}  // namespace fades
