// Fade 6 (diamond) and fade 12 (Y).
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::FrameShapes;
using testing::Lines;
using testing::NotFadeColour;
using testing::StepShapes;

const std::string kLeftOntoRight = "copy_rect (95, 0, 47, 72) <- (0, 0, 48, 72)";
const std::string kTopOntoBottom = "copy_rect (0, 71, 96, 35) <- (0, 0, 96, 36)";

TEST(Diamond, LastStepTrianglesSpanTheArea) {
  EXPECT_EQ(StepShapes(6, 1024, 768, 768), (Lines{"polygon [(0, 0), (1024, 0), (0, 768)]",
                                                  "polygon [(0, 0), (1024, 0), (1024, 768)]",
                                                  "polygon [(0, 768), (1024, 768), (0, 0)]",
                                                  "polygon [(0, 768), (1024, 768), (1024, 0)]"}));
}

TEST(Diamond, HalfTimeLeavesTheDiamond) {
  // 64 x 48 after step hh = 24: the diamond (0, 24), (32, 0), (64, 24), (32, 48) is left.
  const canvas::Bitmap half = testing::RunOver(6, 64, 48, 24);
  for (auto [x, y] : {std::pair{32, 24}, {32, 2}, {32, 45}, {3, 24}, {60, 24}, {16, 14}})
    EXPECT_NE(half.Pixel(x, y), testing::kFadeColour) << x << "," << y;
  for (auto [x, y] : {std::pair{0, 0}, {5, 5}, {63, 0}, {58, 5}, {0, 47}, {63, 47}, {12, 40}})
    EXPECT_EQ(half.Pixel(x, y), testing::kFadeColour) << x << "," << y;
}

TEST(Diamond, ThumbnailIsOneTriangleMirroredTwice) {
  EXPECT_EQ(FrameShapes(6, 12),
            (Lines{"polygon [(0, -36), (96, -36), (0, 36)]", kLeftOntoRight, kTopOntoBottom}));
  // The mirrored picture is symmetric about both centre lines at every frame.
  for (int f : {5, 12, 19}) {
    const canvas::Bitmap t = testing::ThumbnailAfter(6, f);
    for (int y = 0; y < 72; ++y)
      for (int x = 0; x < 48; ++x) {
        ASSERT_EQ(t.Pixel(x, y), t.Pixel(95 - x, y)) << f << ": " << x << "," << y;
        ASSERT_EQ(t.Pixel(x, y % 36), t.Pixel(x, 71 - y % 36)) << f << ": " << x << "," << y;
      }
  }
}

TEST(YFade, WedgeAndSidePieces) {
  EXPECT_EQ(StepShapes(12, 1024, 768, 256),
            (Lines{"polygon [(512, 192), (0, -192), (1024, -192), (512, 192)]",
                   "polygon [(256, 384), (-256, 0), (-256, 768), (256, 768)]",
                   "polygon [(768, 384), (768, 768), (1280, 768), (1280, 0)]"}));
  // On an odd width the wedge's tip is two pixels wide (W - hw = hw + 1).
  EXPECT_EQ(StepShapes(12, 1023, 767, 511).front(),
            "polygon [(511, 383), (0, 0), (1023, 0), (512, 383)]");
}

TEST(YFade, StepZeroMarksColumnZeroAndTheBandNarrows) {
  const canvas::Bitmap start = testing::RunOver(12, 64, 48, 0);
  EXPECT_EQ(NotFadeColour(start, 0, 24, 1, 48).count, 0);
  // Beside it only the wedge's tip (hw, hh + b) = (32, 0) touches the area.
  EXPECT_EQ(start.Pixel(32, 0), testing::kFadeColour);
  EXPECT_EQ(NotFadeColour(start, 1, 0, 64, 48).count, 63 * 48 - 1);
  EXPECT_EQ(NotFadeColour(start, 0, 0, 1, 24).count, 24);
  // Midway the Y-shaped band is open: the stem below the centre and an arm near a corner.
  const canvas::Bitmap mid = testing::RunOver(12, 64, 48, 16);
  EXPECT_NE(mid.Pixel(32, 40), testing::kFadeColour);
  EXPECT_NE(mid.Pixel(32, 24), testing::kFadeColour);
  EXPECT_EQ(mid.Pixel(32, 2), testing::kFadeColour);
  EXPECT_EQ(mid.Pixel(2, 40), testing::kFadeColour);
}

TEST(YFade, ThumbnailLeftHalfMirrored) {
  EXPECT_EQ(FrameShapes(12, 24),
            (Lines{"polygon [(0, 0), (48, 0), (48, 36)]",
                   "polygon [(47, 72), (47, 36), (0, 0), (0, 72)]", kLeftOntoRight}));
}

}  // namespace
}  // namespace fades
