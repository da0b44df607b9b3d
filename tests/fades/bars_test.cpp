// Fades 8 and 9: bars with shuffled start delays.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::Lines;
using testing::NotFadeColour;

// Checks how fades 8 and 9 cut the screen into bars, delay them and draw them: fade 8 divides the
// width, fade 9 the height. The set-up tests read the BarCut in the run's state, with random
// numbers from a seed or from a scripted lambda. The drawing tests look at pixels, at the commands
// of one step and at thumbnail shapes.
struct CutCase {
  int fade, W, H, count, bar_size, offset;
};

TEST(Bars, CutIntoAnOddNumberOfBars) {
  const CutCase cases[] = {
      {8, 1024, 768, 7, 147, -2},   {9, 1024, 768, 5, 154, -1},  {8, 1280, 1024, 9, 143, -3},
      {8, 1920, 1080, 13, 148, -2}, {9, 1920, 1080, 7, 155, -2}, {8, 100, 80, 1, 101, 0},
  };
  for (const auto& c : cases) {
    const fades::Run run = testing::SetUpFade(c.fade, c.W, c.H, 3);
    const BarCut& s = std::get<BarCut>(run.state);
    EXPECT_EQ(s.count, c.count) << c.fade << " " << c.W << "x" << c.H;
    EXPECT_EQ(s.bar_size, c.bar_size) << c.fade << " " << c.W << "x" << c.H;
    // The bars together overrun the side they divide, and the surplus is halved with truncation: 7
    // x 147 = 1029 is 5 more than 1024, and -5 / 2 gives -2.
    EXPECT_EQ(s.offset, c.offset) << c.fade << " " << c.W << "x" << c.H;
    // The delays are a permutation of 0, -50, ..., with the last bar starting at once.
    std::vector<int> sorted = s.delays;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted.size(), static_cast<std::size_t>(c.count));
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(sorted[i], -50 * (c.count - 1 - i));
    EXPECT_EQ(s.delays.back(), 0);
  }
}

// C - 1 swaps, each of two draws random(C - 1) + 1 in this order.
TEST(Bars, ShuffleUsesTheDrawsInOrder) {
  // Taken in pairs and raised by one, the draws swap positions 1-6, 3-3, 2-4, 1-1, 5-6 and 4-1 of
  // a list that starts as -300, -250, ..., 0. Position 7 is out of reach, so the last bar keeps
  // delay 0.
  const std::vector<int> draws = {0, 5, 2, 2, 1, 3, 0, 0, 4, 5, 3, 0};
  std::size_t next = 0;
  std::vector<int> asked;
  const fades::Run run = fades::SetUp(8, 1024, 768, [&](int n) {
    asked.push_back(n);
    return draws.at(next++);
  });
  EXPECT_EQ(asked, std::vector<int>(12, 6));
  EXPECT_EQ(std::get<BarCut>(run.state).delays,
            (std::vector<int>{-250, -150, -200, -50, -300, -100, 0}));

  // A single bar draws nothing from the generator.
  int calls = 0;
  const fades::Run one = fades::SetUp(9, 300, 150, [&](int) { return ++calls, 0; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(std::get<BarCut>(one.state).delays, std::vector<int>{0});
  EXPECT_EQ(one.N, 151);
}

TEST(Bars, SameSeedSameRun) {
  const auto delays = [](std::uint32_t seed) {
    return std::get<BarCut>(testing::SetUpFade(8, 1920, 1080, seed).state).delays;
  };
  EXPECT_EQ(delays(42), delays(42));
  EXPECT_NE(delays(42), delays(43));
}

TEST(Bars, EveryBarMarksItsBorderRowFromStepZero) {
  const canvas::Bitmap b = testing::RunOver(8, 1024, 768, 0);
  // Bars 1, 3, 5, 7 stand on the bottom row, 2, 4, 6 hang from the top row.
  const int bar_of_x[] = {100, 200, 400, 500, 700, 800, 950};
  for (int i = 1; i <= 7; ++i) {
    const int x = bar_of_x[i - 1];
    const bool odd = i % 2 == 1;
    EXPECT_EQ(b.Pixel(x, odd ? 767 : 0), testing::kFadeColour) << "bar " << i;
    EXPECT_NE(b.Pixel(x, odd ? 0 : 767), testing::kFadeColour) << "bar " << i;
  }
  // The bounds 1024 and 767 are exclusive, so this counts rows 1 to 766, still untouched.
  EXPECT_EQ(NotFadeColour(b, 0, 1, 1024, 767).count, 1024 * 766);
}

TEST(Bars, MostDelayedBarSpansTheAreaAtTheLastStep) {
  const std::vector<int> d = std::get<BarCut>(testing::SetUpFade(8, 1024, 768, 5).state).delays;
  // With seven bars the longest delay is -50 x 6 = -300. i counts from 1, so odd bars rise from
  // the bottom row.
  const int i = static_cast<int>(std::find(d.begin(), d.end(), -300) - d.begin()) + 1;
  const int x1 = -2 + (i - 1) * 147, x2 = x1 + 147;
  // The seed must be the 5 used above, or the delays would belong to another run.
  const auto ops = testing::StepCommands(8, 1024, 768, 534, 5);
  ASSERT_EQ(ops.size(), 7u);
  EXPECT_EQ(ops[i - 1].op, canvas::script::Op::kPolygon);
  const std::vector<canvas::Point> expected =
      i % 2 == 1 ? std::vector<canvas::Point>{{x1, 767}, {x1, -1}, {x2, -1}, {x2, 767}}
                 : std::vector<canvas::Point>{{x1, 0}, {x1, 768}, {x2, 768}, {x2, 0}};
  EXPECT_EQ(ops[i - 1].Points(), expected);
}

TEST(Bars, ThumbnailsGrowTogether) {
  // In the 96 x 72 thumbnail no bar waits: frame 1 of 24 gives 72 / 24 = 3 rows. Bar 1 starts at
  // the top here, not at the bottom as on the full screen.
  const Lines v = testing::FrameShapes(8, 1);
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[0], "rectangle (0, 0, 12, 3)");
  EXPECT_EQ(v[1], "rectangle (12, 69, 24, 72)");
  EXPECT_EQ(v[7], "rectangle (84, 69, 96, 72)");
  const Lines h = testing::FrameShapes(9, 2);
  ASSERT_EQ(h.size(), 6u);
  EXPECT_EQ(h[0], "rectangle (0, 0, 8, 12)");
  EXPECT_EQ(h[5], "rectangle (88, 60, 96, 72)");
}

}  // namespace
}  // namespace fades
