// Fades 5 and 10: the two wipers.
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::Lines;
using testing::NotFadeColour;

struct SweepCase {
  int fade, k;
  std::string polygon;
};

// The free end's travel d = round(L x k / 825) decides both the point and the point count.
TEST(Wipers, FreeEndAlongTheEdgesAt1024x768) {
  const SweepCase cases[] = {
      {5, 1, "polygon [(1021, 768), (1024, 768), (1024, 384)]"},
      {5, 2, "polygon [(1017, 768), (1024, 768), (1024, 384)]"},
      {5, 300, "polygon [(0, 768), (1024, 768), (1024, 384)]"},
      {5, 301, "polygon [(0, 765), (0, 768), (1024, 768), (1024, 384)]"},
      {5, 525, "polygon [(0, 0), (0, 768), (1024, 768), (1024, 384)]"},
      {5, 526, "polygon [(3, 0), (0, 0), (0, 768), (1024, 768), (1024, 384)]"},
      {5, 825, "polygon [(1024, 0), (0, 0), (0, 768), (1024, 768), (1024, 384)]"},
      {10, 0, "polygon [(1024, 768), (1024, 768), (512, 768)]"},
      {10, 1, "polygon [(1024, 765), (1024, 768), (512, 768)]"},
      {10, 2, "polygon [(1024, 762), (1024, 768), (512, 768)]"},
      {10, 247, "polygon [(1024, 2), (1024, 768), (512, 768)]"},
      {10, 248, "polygon [(1022, 0), (1024, 0), (1024, 768), (512, 768)]"},
      {10, 825, "polygon [(0, 768), (0, 0), (1024, 0), (1024, 768), (512, 768)]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::StepShapes(c.fade, 1024, 768, c.k), (Lines{c.polygon}))
        << "fade " << c.fade << " k " << c.k;
  }
}

TEST(Wipers, ThumbnailFrames) {
  const SweepCase cases[] = {
      {5, 8, "polygon [(8, 72), (96, 72), (96, 36)]"},
      {5, 9, "polygon [(0, 69), (0, 72), (96, 72), (96, 36)]"},
      {5, 16, "polygon [(8, 0), (0, 0), (0, 72), (96, 72), (96, 36)]"},
      {10, 7, "polygon [(96, 2), (96, 72), (48, 72)]"},
      {10, 8, "polygon [(88, 0), (96, 0), (96, 72), (48, 72)]"},
      {10, 17, "polygon [(0, 2), (0, 0), (96, 0), (96, 72), (48, 72)]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::FrameShapes(c.fade, c.k), (Lines{c.polygon}))
        << "fade " << c.fade << " f " << c.k;
  }
}

// Step 0 collapses onto the edge outside the area.
TEST(Wipers, StepZeroDrawsNothingInside) {
  EXPECT_EQ(NotFadeColour(testing::RunOver(5, 64, 48, 0)).count, 64 * 48);
  EXPECT_EQ(NotFadeColour(testing::RunOver(10, 64, 48, 0)).count, 64 * 48);
}

}  // namespace
}  // namespace fades
