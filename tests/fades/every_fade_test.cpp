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

struct StepCount {
  int fade, W, H, N;
};

const StepCount kStepCounts[] = {
    {1, 1024, 768, 385},
    {1, 1024, 767, 385},
    {2, 1024, 768, 513},
    {2, 1280, 1024, 641},
    {2, 768, 1024, 385},
    {3, 1024, 768, 513},
    {3, 1280, 1024, 641},
    {3, 768, 1024, 385},
    {4, 1024, 768, 769},
    {4, 1280, 1024, 1025},
    {4, 768, 1024, 1025},
    {5, 1024, 768, 826},
    {5, 1280, 1024, 826},
    {6, 1024, 768, 769},
    {6, 1280, 1024, 1025},
    {6, 768, 1024, 1025},
    {7, 1024, 768, 642},
    {7, 1023, 767, 640},
    {7, 1280, 1024, 821},
    {8, 1024, 768, 535},
    {8, 1280, 1024, 713},
    {8, 1920, 1080, 841},
    {8, 100, 80, 41},
    {9, 1024, 768, 613},
    {9, 1920, 1080, 1111},
    {10, 1024, 768, 826},
    {10, 1280, 1024, 826},
    {11, 1024, 768, 513},
    {11, 1280, 1024, 641},
    {11, 768, 1024, 385},
    {12, 1024, 768, 513},
    {12, 1280, 1024, 641},
    {12, 768, 1024, 385},
    {13, 1024, 768, 513},
    {13, 1280, 1024, 641},
    {13, 1025, 768, 513},
    {14, 1024, 768, 513},
    {14, 1280, 1024, 641},
    {14, 1025, 768, 513},
    // Lower than 318 pixels the jaw line is negative and truncates toward zero.
    {15, 1024, 768, 544},
    {15, 1280, 1024, 672},
    {15, 1024, 300, 310},
    {15, 1024, 317, 319},
    {16, 1024, 768, 901},
    {16, 1280, 1024, 901},
    {17, 1024, 768, 901},
    {17, 1280, 1024, 901},
    {18, 1024, 768, 577},
    {18, 1280, 1024, 769},
    {18, 768, 1024, 577},  // portrait: 3 x qw
    {19, 1024, 768, 449},
    {19, 1280, 1024, 577},
    {20, 1024, 768, 449},
    {20, 1280, 1024, 577},
    {21, 1024, 768, 483},
    {21, 1280, 1024, 604},
    {21, 768, 1024, 483},
    {22, 1024, 768, 513},
    {22, 1280, 1024, 641},
    {22, 768, 1024, 513},  // portrait: hh
    {23, 1024, 768, 483},
    {23, 1280, 1024, 611},
    {23, 1025, 769, 483},
    {23, 768, 1024, 483},
    {23, 120, 100, 31},  // portrait: wall phase qh; 120 x 100: no room
};

TEST(EveryFade, StepCounts) {
  for (const StepCount& c : kStepCounts) {
    EXPECT_EQ(testing::SetUpFade(c.fade, c.W, c.H).N, c.N)
        << "fade " << c.fade << " at " << c.W << "x" << c.H;
  }
  ExpectEveryFadeIn(kStepCounts, "step count");
}

// Pixels left open inside `area` after the last step: from `min` to `max` of them.
struct Open {
  canvas::Rect area;
  int min, max;
};

// One full run: after its last step nothing is open outside the (disjoint) strips.
struct Covered {
  int fade, W, H;
  std::vector<Open> open = {};
  std::uint32_t seed = 1;
};

const Covered kCovered[] = {
    {1, 64, 48},
    {1, 63, 47},
    {1, 47, 63},
    {1, 1024, 767},
    {2, 64, 48},
    {2, 65, 49},
    {3, 64, 48},  // the corner rectangles meet in the middle on an even width and height
    {4, 64, 48},
    {4, 65, 49},
    {5, 64, 48},
    {5, 63, 47},
    {6, 64, 48},
    {6, 63, 47},
    {7, 160, 120},
    {7, 161, 121},
    {7, 120, 160},
    {8, 480, 200, {}, 1},
    {8, 480, 200, {}, 2},
    {8, 480, 200, {}, 3},
    {8, 100, 80},
    {9, 200, 480, {}, 1},
    {9, 200, 480, {}, 2},
    {9, 200, 480, {}, 3},
    {10, 64, 48},
    {10, 63, 47},
    {11, 64, 48},
    {11, 160, 120},
    {11, 120, 160},
    {11, 65, 49, {{{0, 0, 65, 49}, 1, 65 * 49}}},  // an odd area is not closed
    {12, 64, 48},
    {13, 1024, 768},
    // An odd width keeps column 512, row 383 of the right half and row 384 of the left half;
    // an odd height only row hh = 384.
    {13,
     1025,
     768,
     {{{512, 0, 513, 768}, 768, 768},
      {{513, 383, 1025, 384}, 512, 512},
      {{0, 384, 512, 385}, 512, 512}}},
    {13, 1024, 769, {{{0, 384, 1024, 385}, 1024, 1024}}},
    {14, 1024, 768},
    {15, 1024, 768},
    {15, 641, 481},
    {15, 400, 300},
    {16, 1024, 768},
    // When W is not a multiple of 4 the four boxes stop short of the centre lines: on
    // 1366 x 768 (qw = 341) the upright and right-side boxes end at columns 681 and 684, so
    // columns 682 and 683 stay as they were.
    {16, 1366, 768, {{{682, 0, 684, 768}, 2 * 768, 2 * 768}}},
    {17, 1024, 768},
    {18, 1024, 768},
    {18, 768, 1024},
    {18, 1366, 768},
    // 1024 x 768: hw + hh even; 1026 x 768: odd; and a portrait screen. The pieces reach rows
    // 0 .. hh - 1 and H - hh .. H - 1, so an odd height keeps row hh open (fade 20's running
    // corners dip into it along the centre line); an odd width keeps column hw in fade 20,
    // whose pieces end at hw - 1 and W - hw, while fade 19's running corners meet on it.
    {19, 1024, 768},
    {19, 1026, 768},
    {19, 600, 800},
    {19, 1024, 769, {{{0, 384, 1024, 385}, 1024, 1024}}},
    {19, 1025, 768},
    {20, 1024, 768},
    {20, 1026, 768},
    {20, 600, 800},
    {20, 1024, 769, {{{0, 384, 1024, 385}, 512, 1024}}},
    {20, 1025, 768, {{{512, 0, 513, 768}, 768, 768}}},
    {21, 1024, 768},
    {21, 800, 600},
    {21, 1280, 1024},
    {22, 1024, 768},
    {22, 768, 1024},
    {23, 1024, 768},
    {23, 1025, 769},
    {23, 768, 1024},
};

TEST(EveryFade, CoveredInTheFadeColourAfterTheLastStep) {
  for (const Covered& c : kCovered) {
    const canvas::Bitmap b = testing::RunOver(c.fade, c.W, c.H, -1, c.seed);
    int in_strips = 0;
    for (const Open& o : c.open) {
      const int n = NotFadeColour(b, o.area.left, o.area.top, o.area.right, o.area.bottom).count;
      EXPECT_GE(n, o.min) << "fade " << c.fade << " at " << c.W << "x" << c.H;
      EXPECT_LE(n, o.max) << "fade " << c.fade << " at " << c.W << "x" << c.H;
      in_strips += n;
    }
    const testing::Uncovered all = NotFadeColour(b);
    EXPECT_EQ(all.count, in_strips) << "fade " << c.fade << " at " << c.W << "x" << c.H << " (seed "
                                    << c.seed << "): " << all.first;
  }
  ExpectEveryFadeIn(kCovered, "coverage run");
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
