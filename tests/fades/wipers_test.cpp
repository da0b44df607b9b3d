// Fades 5 and 10: the two wipers.
#include <gtest/gtest.h>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::RecordedOp;
using P = std::initializer_list<canvas::Point>;

struct SweepCase {
  int fade, k;
  P polygon;
};

// The free end's travel d = round(L x k / 825) decides both the point and the point count.
TEST(Wipers, FreeEndAlongTheEdgesAt1024x768) {
  const SweepCase cases[] = {
      {5, 1, {{1021, 768}, {1024, 768}, {1024, 384}}},
      {5, 2, {{1017, 768}, {1024, 768}, {1024, 384}}},
      {5, 300, {{0, 768}, {1024, 768}, {1024, 384}}},
      {5, 301, {{0, 765}, {0, 768}, {1024, 768}, {1024, 384}}},
      {5, 525, {{0, 0}, {0, 768}, {1024, 768}, {1024, 384}}},
      {5, 526, {{3, 0}, {0, 0}, {0, 768}, {1024, 768}, {1024, 384}}},
      {5, 825, {{1024, 0}, {0, 0}, {0, 768}, {1024, 768}, {1024, 384}}},
      {10, 0, {{1024, 768}, {1024, 768}, {512, 768}}},
      {10, 1, {{1024, 765}, {1024, 768}, {512, 768}}},
      {10, 2, {{1024, 762}, {1024, 768}, {512, 768}}},
      {10, 247, {{1024, 2}, {1024, 768}, {512, 768}}},
      {10, 248, {{1022, 0}, {1024, 0}, {1024, 768}, {512, 768}}},
      {10, 825, {{0, 768}, {0, 0}, {1024, 0}, {1024, 768}, {512, 768}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::StepOps(c.fade, 1024, 768, c.k),
              (std::vector<RecordedOp>{{"polygon", testing::OpRecorder::Flat(c.polygon)}}))
        << "fade " << c.fade << " k " << c.k;
  }
}

TEST(Wipers, ThumbnailFrames) {
  const SweepCase cases[] = {
      {5, 8, {{8, 72}, {96, 72}, {96, 36}}},
      {5, 9, {{0, 69}, {0, 72}, {96, 72}, {96, 36}}},
      {5, 16, {{8, 0}, {0, 0}, {0, 72}, {96, 72}, {96, 36}}},
      {10, 7, {{96, 2}, {96, 72}, {48, 72}}},
      {10, 8, {{88, 0}, {96, 0}, {96, 72}, {48, 72}}},
      {10, 17, {{0, 2}, {0, 0}, {96, 0}, {96, 72}, {48, 72}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::FrameOps(c.fade, c.k),
              (std::vector<RecordedOp>{{"polygon", testing::OpRecorder::Flat(c.polygon)}}))
        << "fade " << c.fade << " f " << c.k;
  }
}

TEST(Wipers, SweptAreaCoversEverything) {
  for (int fade : {5, 10}) {
    for (auto [W, H] : {std::pair{64, 48}, {63, 47}})
      EXPECT_EQ(testing::CountOther(testing::RunOver(fade, W, H), testing::kFadeColour), 0)
          << "fade " << fade << " " << W << "x" << H;
    EXPECT_EQ(
        testing::CountOther(testing::ThumbnailAt(fade, 24), testing::kFadeColour, 0, 0, 96, 72), 0);
  }
  // Step 0 collapses onto the edge outside the area.
  EXPECT_EQ(testing::CountOther(testing::RunOver(5, 64, 48, 0), testing::kFadeColour), 64 * 48);
  EXPECT_EQ(testing::CountOther(testing::RunOver(10, 64, 48, 0), testing::kFadeColour), 64 * 48);
}

}  // namespace
}  // namespace fades
