// Fade 21 (eye).
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::FrameShapes;
using testing::Lines;
using testing::StepShapes;

// With a solid brush the lids of step 0, which reach past the screen on every side, would fill the
// picture at once. The clear brush leaves only outlines, and the area is covered by the rings that
// successive steps add.
TEST(Eye, EveryStepSetsClearBrushAndWidePenThenDrawsLidsAndPupil) {
  EXPECT_EQ(StepShapes(21, 1024, 768, 0),
            (Lines{"brush_clear", "pen_width 3", "ellipse (-213, -160, 1236, 927)",
                   "ellipse (510, 383, 513, 384)"}));
  // The lids' left edge is k - 213. At step 482, the last, lids and pupil share the columns 269 to
  // 754, while the pupil's rows 142 to 625 reach beyond the lids' 202 to 565, so no gap is left
  // between them.
  const std::vector<std::tuple<int, std::string, std::string>> cases = {
      {1, "ellipse (-212, -159, 1235, 926)", "ellipse (510, 382, 513, 385)"},
      {241, "ellipse (28, 21, 995, 746)", "ellipse (390, 262, 633, 505)"},
      {482, "ellipse (269, 202, 754, 565)", "ellipse (269, 142, 754, 625)"},
  };
  for (const auto& [k, lids, pupil] : cases) {
    const Lines step = StepShapes(21, 1024, 768, k);
    ASSERT_EQ(step.size(), 4u);
    EXPECT_EQ(step[2], lids) << k;
    EXPECT_EQ(step[3], pupil) << k;
  }
  // Portrait: the axes swap roles.
  const Lines portrait = StepShapes(21, 768, 1024, 0);
  EXPECT_EQ(portrait[2], "ellipse (-160, -213, 927, 1236)");
  // Only the lids have their coordinates swapped; the pupil still starts 3 wide and 1 high.
  EXPECT_EQ(portrait[3], "ellipse (382, 511, 385, 512)");
}

// The run is written out here because `RunOver` returns only the bitmap, and this test needs the
// canvas's brush and pen afterwards.
TEST(Eye, LeavesClearBrushAndWidePenBehind) {
  canvas::Bitmap b(64, 48);
  canvas::BitmapCanvas c(b);
  c.SetBrushAndPenColour(testing::kFadeColour);
  const fades::Run run = testing::SetUpFade(21, 64, 48);
  for (int k = 0; k < run.N; ++k) Step(run, k, c);
  EXPECT_TRUE(c.brush().clear);
  EXPECT_EQ(c.pen().width, 3);
}

// Halfway a ring between pupil and lids is still the picture.
TEST(Eye, HalfwayARingIsOpen) {
  const canvas::Bitmap half = testing::RunOver(21, 1024, 768, 241);
  EXPECT_EQ(half.Pixel(0, 0), testing::kFadeColour);
  EXPECT_EQ(half.Pixel(512, 384), testing::kFadeColour);
  // Column 712 lies between the pupil's right edge at 633 and the lids' at 995.
  EXPECT_NE(half.Pixel(512 + 200, 384), testing::kFadeColour);
}

TEST(Eye, Thumbnail) {
  EXPECT_EQ(FrameShapes(21, 1), (Lines{"brush_clear", "pen_width 3", "ellipse (-19, -14, 114, 85)",
                                       "ellipse (47, 35, 48, 36)"}));
  EXPECT_EQ(FrameShapes(21, 24), (Lines{"brush_clear", "pen_width 3", "ellipse (24, 18, 71, 53)",
                                        "ellipse (25, 13, 70, 58)"}));
  // Frame 0's fill and the next frame's colour start from a solid brush again: the frames
  // paint their rings, not the whole thumbnail.
  const canvas::Bitmap t = testing::ThumbnailAfter(21, 12);
  EXPECT_EQ(t.Pixel(0, 0), testing::kFadeColour);
  EXPECT_EQ(t.Pixel(48, 36), testing::kFadeColour);
  // Between frames 1 and 24 the pupil's right edge goes from 48 to 70 and the lids' from 114 to
  // 71, so midway column 68 is still in the open ring.
  EXPECT_EQ(t.Pixel(48 + 20, 36), kThumbnailBackground);
}

}  // namespace
}  // namespace fades
