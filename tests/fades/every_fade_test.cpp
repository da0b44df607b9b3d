// The properties every fade of the catalogue shares, as tables with rows for each fade: its
// step count at several sizes, and a picture covered in the fade colour after the last step
// (and a thumbnail after the last frame), but for the strips some fades leave open where
// their formulas stop short; those strips are pinned here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "fades/fade.h"
#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

using testing::NotFadeColour;

// Every catalogue fade must have a row in `table`.
template <class Row, std::size_t n>
void ExpectEveryFadeIn(const Row (&table)[n], const char* what) {
  for (const CatalogueRow& row : Catalogue()) {
    const bool listed =
        std::any_of(table, table + n, [&](const Row& r) { return r.fade == row.number; });
    EXPECT_TRUE(listed) << "fade " << row.number << " has no " << what;
  }
}

// The step count N of a run on a W x H screen.
struct Size {
  int W, H, N;
};

struct StepCounts {
  int fade;
  std::vector<Size> sizes;
};

const StepCounts kStepCounts[] = {
    {1, {{1024, 768, 385}, {1024, 767, 385}}},
    {2, {{1024, 768, 513}, {1280, 1024, 641}, {768, 1024, 385}}},
    {3, {{1024, 768, 513}, {1280, 1024, 641}, {768, 1024, 385}}},
    {4, {{1024, 768, 769}, {1280, 1024, 1025}, {768, 1024, 1025}}},
    {5, {{1024, 768, 826}, {1280, 1024, 826}}},
    {6, {{1024, 768, 769}, {1280, 1024, 1025}, {768, 1024, 1025}}},
    {7, {{1024, 768, 642}, {1023, 767, 640}, {1280, 1024, 821}}},
    {8, {{1024, 768, 535}, {1280, 1024, 713}, {1920, 1080, 841}, {100, 80, 41}}},
    {9, {{1024, 768, 613}, {1920, 1080, 1111}}},
    {10, {{1024, 768, 826}, {1280, 1024, 826}}},
    {11, {{1024, 768, 513}, {1280, 1024, 641}, {768, 1024, 385}}},
    {12, {{1024, 768, 513}, {1280, 1024, 641}, {768, 1024, 385}}},
    {13, {{1024, 768, 513}, {1280, 1024, 641}, {1025, 768, 513}}},
    {14, {{1024, 768, 513}, {1280, 1024, 641}, {1025, 768, 513}}},
    // Lower than 318 pixels the jaw line is negative and truncates toward zero.
    {15, {{1024, 768, 544}, {1280, 1024, 672}, {1024, 300, 310}, {1024, 317, 319}}},
    {16, {{1024, 768, 901}, {1280, 1024, 901}}},
    {17, {{1024, 768, 901}, {1280, 1024, 901}}},
    // Portrait: 3 x qw. Under 4 pixels high (wide in portrait) that is 0, and N is 1.
    {18,
     {{1024, 768, 577},
      {1280, 1024, 769},
      {768, 1024, 577},
      {1000, 3, 1},
      {3, 1000, 1},
      {1000, 4, 4}}},
    {19, {{1024, 768, 449}, {1280, 1024, 577}}},
    {20, {{1024, 768, 449}, {1280, 1024, 577}}},
    {21, {{1024, 768, 483}, {1280, 1024, 604}, {768, 1024, 483}}},
    {22, {{1024, 768, 513}, {1280, 1024, 641}, {768, 1024, 513}}},  // portrait: hh
    // Portrait: the wall phase is qh; 120 x 100 leaves no room. Up to 58 x 58 the formula
    // gives less than one step (7 x 5: -25), and the run has one; 59 x 59 gives 1 itself.
    {23,
     {{1024, 768, 483},
      {1280, 1024, 611},
      {1025, 769, 483},
      {768, 1024, 483},
      {120, 100, 31},
      {100, 100, 22},
      {58, 58, 1},
      {59, 59, 1},
      {7, 5, 1},
      {1, 1, 1}}},
};

TEST(EveryFade, StepCounts) {
  for (const StepCounts& c : kStepCounts) {
    for (const Size& s : c.sizes) {
      EXPECT_EQ(testing::SetUpFade(c.fade, s.W, s.H).N, s.N)
          << "fade " << c.fade << " at " << s.W << "x" << s.H;
    }
  }
  ExpectEveryFadeIn(kStepCounts, "step counts");
}

// Pixels left open inside `area` after the last step: from `min` to `max` of them.
struct Open {
  canvas::Rect area;
  int min, max;
};

// A full run on a W x H screen: after its last step nothing is open outside the (disjoint)
// strips.
struct FullRun {
  int W, H;
  std::vector<Open> open = {};
  std::uint32_t seed = 1;
};

struct Coverage {
  int fade;
  std::vector<FullRun> runs;
};

const Coverage kCoverage[] = {
    {1, {{64, 48}, {63, 47}, {47, 63}, {1024, 767}}},
    {2, {{64, 48}, {65, 49}}},
    {3, {{64, 48}}},  // the corner rectangles meet in the middle on an even width and height
    {4, {{64, 48}, {65, 49}}},
    {5, {{64, 48}, {63, 47}}},
    {6, {{64, 48}, {63, 47}}},
    {7, {{160, 120}, {161, 121}, {120, 160}}},
    {8, {{480, 200, {}, 1}, {480, 200, {}, 2}, {480, 200, {}, 3}, {100, 80}}},
    {9, {{200, 480, {}, 1}, {200, 480, {}, 2}, {200, 480, {}, 3}}},
    {10, {{64, 48}, {63, 47}}},
    // An odd area is not closed.
    {11, {{64, 48}, {160, 120}, {120, 160}, {65, 49, {{{0, 0, 65, 49}, 1, 65 * 49}}}}},
    {12, {{64, 48}}},
    // An odd width keeps column 512, row 383 of the right half and row 384 of the left half;
    // an odd height only row hh = 384.
    {13,
     {{1024, 768},
      {1025,
       768,
       {{{512, 0, 513, 768}, 768, 768},
        {{513, 383, 1025, 384}, 512, 512},
        {{0, 384, 512, 385}, 512, 512}}},
      {1024, 769, {{{0, 384, 1024, 385}, 1024, 1024}}}}},
    {14, {{1024, 768}}},
    {15, {{1024, 768}, {641, 481}, {400, 300}}},
    // When W is not a multiple of 4 the four boxes stop short of the centre lines: on
    // 1366 x 768 (qw = 341) the upright and right-side boxes end at columns 681 and 684, so
    // columns 682 and 683 stay as they were.
    {16, {{1024, 768}, {1366, 768, {{{682, 0, 684, 768}, 2 * 768, 2 * 768}}}}},
    {17, {{1024, 768}}},
    {18, {{1024, 768}, {768, 1024}, {1366, 768}}},
    // 1024 x 768: hw + hh even; 1026 x 768: odd; and a portrait screen. The pieces reach rows
    // 0 .. hh - 1 and H - hh .. H - 1, so an odd height keeps row hh open (fade 20's running
    // corners dip into it along the centre line); an odd width keeps column hw in fade 20,
    // whose pieces end at hw - 1 and W - hw, while fade 19's running corners meet on it.
    {19,
     {{1024, 768},
      {1026, 768},
      {600, 800},
      {1024, 769, {{{0, 384, 1024, 385}, 1024, 1024}}},
      {1025, 768}}},
    {20,
     {{1024, 768},
      {1026, 768},
      {600, 800},
      {1024, 769, {{{0, 384, 1024, 385}, 512, 1024}}},
      {1025, 768, {{{512, 0, 513, 768}, 768, 768}}}}},
    {21, {{1024, 768}, {800, 600}, {1280, 1024}}},
    {22, {{1024, 768}, {768, 1024}}},
    {23, {{1024, 768}, {1025, 769}, {768, 1024}}},
};

TEST(EveryFade, CoveredInTheFadeColourAfterTheLastStep) {
  for (const Coverage& c : kCoverage) {
    for (const FullRun& r : c.runs) {
      const canvas::Bitmap b = testing::RunOver(c.fade, r.W, r.H, -1, r.seed);
      int in_strips = 0;
      for (const Open& o : r.open) {
        const int n = NotFadeColour(b, o.area.left, o.area.top, o.area.right, o.area.bottom).count;
        EXPECT_GE(n, o.min) << "fade " << c.fade << " at " << r.W << "x" << r.H;
        EXPECT_LE(n, o.max) << "fade " << c.fade << " at " << r.W << "x" << r.H;
        in_strips += n;
      }
      const testing::Uncovered all = NotFadeColour(b);
      EXPECT_EQ(all.count, in_strips) << "fade " << c.fade << " at " << r.W << "x" << r.H
                                      << " (seed " << r.seed << "): " << all.first;
    }
  }
  ExpectEveryFadeIn(kCoverage, "coverage runs");
}

TEST(EveryFade, ThumbnailCoveredAfterTheLastFrame) {
  for (const CatalogueRow& row : Catalogue()) {
    const testing::Uncovered open =
        NotFadeColour(testing::ThumbnailAfter(row.number, kThumbnailFrames), 0, 0, kThumbnailWidth,
                      kThumbnailHeight);
    EXPECT_EQ(open.count, 0) << "fade " << row.number << ": " << open.first;
  }
}

}  // namespace
}  // namespace fades
