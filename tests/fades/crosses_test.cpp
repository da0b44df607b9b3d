// Fade 18 (dark X) and fade 22 (light X).
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::FrameShapes;
using testing::Lines;
using testing::StepShapes;

TEST(DarkX, BandsGrowFromTheCorners) {
  // Step 0 (X = Y = 1): folded back on itself at the corner.
  EXPECT_EQ(StepShapes(18, 1024, 768, 0)[0],
            "polygon [(0, 0), (127, 0), (0, -96), (0, 0), (-128, 0), (0, 95)]");
  // Step 383, the last of the bands, in all four corners in drawing order.
  EXPECT_EQ(
      StepShapes(18, 1024, 768, 383),
      (Lines{"polygon [(0, 0), (127, 0), (511, 287), (511, 383), (383, 383), (0, 95)]",
             "polygon [(1023, 767), (896, 767), (512, 480), (512, 384), (640, 384), (1023, 672)]",
             "polygon [(1023, 0), (896, 0), (512, 287), (512, 383), (640, 383), (1023, 95)]",
             "polygon [(0, 767), (127, 767), (511, 480), (511, 384), (383, 384), (0, 672)]"}));
}

TEST(DarkX, FansTurnAboutTheBandEnds) {
  const Lines first_fan = StepShapes(18, 1024, 768, 384);
  ASSERT_EQ(first_fan.size(), 8u);
  EXPECT_EQ(first_fan[0], "polygon [(128, 0), (129, 0), (511, 287)]");
  EXPECT_EQ(first_fan[1], "polygon [(0, 96), (0, 96), (383, 383)]");
  EXPECT_EQ(first_fan[2], "polygon [(895, 767), (894, 767), (512, 480)]");
  // Last step: u = 193 / 192, the free ends overshoot the centre lines.
  const Lines last = StepShapes(18, 1024, 768, 576);
  EXPECT_EQ(last[0], "polygon [(128, 0), (513, 0), (511, 287)]");
  EXPECT_EQ(last[1], "polygon [(0, 96), (0, 384), (383, 383)]");
}

// u is one extended-precision real per step and the coordinates are truncated products with
// it, which is not always the exact rational: on 640 x 480 (p = 120) step 62 has
// 240 x (63 / 240) just below 63, so Y = 62; step 122 gives 123, where a double u gives 122;
// step 302's top fan gives 125, where the exact value and a double u give 126.
TEST(DarkX, ProgressIsOneExtendedRealPerStep) {
  const Lines k62 = StepShapes(18, 640, 480, 62);
  EXPECT_EQ(k62[0], "polygon [(0, 0), (79, 0), (83, 1), (83, 61), (3, 61), (0, 59)]");
  const Lines k122 = StepShapes(18, 640, 480, 122);
  EXPECT_EQ(k122[0], "polygon [(0, 0), (79, 0), (163, 62), (163, 122), (83, 122), (0, 59)]");
  const Lines k302 = StepShapes(18, 640, 480, 302);
  EXPECT_EQ(k302[0], "polygon [(80, 0), (204, 0), (319, 179)]");
  EXPECT_EQ(k302[1], "polygon [(0, 60), (0, 153), (239, 239)]");
}

// Under 4 pixels high (wide in portrait) the phase length is 0: no bands, and the one step
// draws the fans closed (u = 1), landscape and portrait alike.
TEST(DarkX, WithoutABandPhaseTheOneStepClosesTheFans) {
  const Lines flat = StepShapes(18, 1000, 3, 0);
  ASSERT_EQ(flat.size(), 8u);
  EXPECT_EQ(flat[0], "polygon [(125, 0), (499, 0), (499, 0)]");
  EXPECT_EQ(flat[1], "polygon [(0, 0), (0, 0), (374, 0)]");
  EXPECT_EQ(flat[2], "polygon [(874, 2), (500, 2), (500, 2)]");
  const Lines narrow = StepShapes(18, 3, 1000, 0);
  ASSERT_EQ(narrow.size(), 8u);
  EXPECT_EQ(narrow[0], "polygon [(0, 0), (0, 0), (0, 374)]");
  EXPECT_EQ(narrow[1], "polygon [(0, 125), (0, 499), (0, 499)]");
}

// At the end of the bands the four wedges are open.
TEST(DarkX, WedgesOpenWhenTheBandsMeet) {
  const canvas::Bitmap x = testing::RunOver(18, 1024, 768, 383);
  EXPECT_EQ(x.Pixel(512, 383), testing::kFadeColour);  // the centre
  EXPECT_NE(x.Pixel(512, 100), testing::kFadeColour);  // top wedge
  EXPECT_NE(x.Pixel(100, 384), testing::kFadeColour);  // left wedge
}

TEST(DarkX, Thumbnail) {
  EXPECT_EQ(FrameShapes(18, 1)[0],
            "polygon [(-92, -69), (-80, -69), (3, -7), (3, 2), (-9, 2), (-92, -60)]");
  EXPECT_EQ(FrameShapes(18, 1)[1],
            "polygon [(187, 140), (175, 140), (92, 78), (92, 69), (104, 69), (187, 131)]");
  const Lines f13 = FrameShapes(18, 13);
  EXPECT_EQ(f13[0], "polygon [(12, 0), (14, 0), (47, 35)]");
  EXPECT_EQ(f13[1], "polygon [(0, 9), (0, 11), (47, 35)]");
  const Lines f24 = FrameShapes(18, 24);
  ASSERT_EQ(f24.size(), 8u);
  EXPECT_EQ(f24[0], "polygon [(12, 0), (47, 0), (47, 35)]");
  EXPECT_EQ(f24[1], "polygon [(0, 9), (0, 35), (47, 35)]");
  EXPECT_EQ(f24[7], "polygon [(0, 62), (0, 36), (47, 36)]");
}

TEST(LightX, SixteenTrianglesSlideInFromTheEdges) {
  struct Case {
    int k;
    std::string vertical, horizontal;
  };
  const std::vector<Case> cases = {
      {0, "polygon [(0, -384), (511, -384), (0, -1)]", "polygon [(-512, 0), (-512, 383), (-1, 0)]"},
      {256, "polygon [(0, -192), (511, -192), (0, 191)]",
       "polygon [(-256, 0), (-256, 383), (255, 0)]"},
      {512, "polygon [(0, 0), (511, 0), (0, 383)]", "polygon [(0, 0), (0, 383), (511, 0)]"},
  };
  for (const Case& c : cases) {
    const Lines step = StepShapes(22, 1024, 768, c.k);
    ASSERT_EQ(step.size(), 16u);
    EXPECT_EQ(step[0], c.vertical) << c.k;
    EXPECT_EQ(step[8], c.horizontal) << c.k;
  }
  // The replacements of one set, in order, at the last step.
  const Lines last = StepShapes(22, 1024, 768, 512);
  EXPECT_EQ(last[1], "polygon [(511, 0), (0, 0), (511, 383)]");
  EXPECT_EQ(last[3], "polygon [(1023, 0), (512, 0), (1023, 383)]");
  EXPECT_EQ(last[7], "polygon [(1023, 767), (512, 767), (1023, 384)]");
  EXPECT_EQ(last[9], "polygon [(0, 383), (0, 0), (511, 383)]");
  EXPECT_EQ(last[15], "polygon [(1023, 767), (1023, 384), (512, 767)]");
}

TEST(LightX, PortraitScalesTheHorizontalShift) {
  // 768 x 1024, k = 100: b = 100 - 512, a = 768 x 100 div 1024 - 384 = 75 - 384.
  const Lines step = StepShapes(22, 768, 1024, 100);
  EXPECT_EQ(step[0], "polygon [(0, -412), (383, -412), (0, 99)]");
  EXPECT_EQ(step[8], "polygon [(-309, 0), (-309, 511), (74, 0)]");
}

// Halfway the uncovered X runs along the diagonals through the centre.
TEST(LightX, HalfwayTheXIsOpen) {
  const canvas::Bitmap half = testing::RunOver(22, 1024, 768, 256);
  EXPECT_NE(half.Pixel(512, 384), testing::kFadeColour);
  EXPECT_NE(half.Pixel(256, 192), testing::kFadeColour);
  EXPECT_EQ(half.Pixel(512, 10), testing::kFadeColour);
}

TEST(LightX, Thumbnail) {
  const Lines first = FrameShapes(22, 1);
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(first[0], "polygon [(0, -35), (47, -35), (0, 0)]");
  EXPECT_EQ(first[8], "polygon [(-46, 0), (-46, 35), (1, 0)]");
  const Lines last = FrameShapes(22, 24);
  EXPECT_EQ(last[0], "polygon [(0, 0), (47, 0), (0, 35)]");
  EXPECT_EQ(last[15], "polygon [(95, 71), (95, 36), (48, 71)]");
}

}  // namespace
}  // namespace fades
