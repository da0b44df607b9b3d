#include "canvas/dirty_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "canvas/canvas.h"

namespace canvas {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
}  // namespace canvas

namespace {

using canvas::Bitmap;
using canvas::BitmapCanvas;
using canvas::DirtyRegion;
using canvas::Rect;

std::vector<Rect> Sorted(std::span<const Rect> rects) {
  std::vector<Rect> v(rects.begin(), rects.end());
  std::sort(v.begin(), v.end(), [](const Rect& a, const Rect& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return v;
}

bool Covered(const DirtyRegion& region, int x, int y) {
  for (const Rect& r : region.Rects()) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

struct MergeCase {
  const char* name;
  std::vector<Rect> added;
  std::vector<Rect> expected;  // sorted by top, then left
};

TEST(DirtyRegion, MergesWhatTouchesOrLiesCloseAndKeepsFarShapesApart) {
  const MergeCase cases[] = {
      {"pieces of one row", {{0, 0, 10, 1}, {10, 0, 20, 1}}, {{0, 0, 20, 1}}},
      {"a gap of 10 x 10", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 30, 10}}},
      {"inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
      {"overlapping", {{0, 0, 100, 100}, {20, 20, 120, 120}}, {{0, 0, 120, 120}}},
      // Their box would hold 5000 pixels neither covers.
      {"overlapping a quarter",
       {{0, 0, 100, 100}, {50, 50, 150, 150}},
       {{0, 0, 100, 100}, {50, 50, 150, 150}}},
      {"empty adds nothing", {{5, 5, 5, 9}, {3, 3, 1, 1}}, {}},
      {"far apart", {{0, 0, 10, 10}, {200, 200, 210, 210}}, {{0, 0, 10, 10}, {200, 200, 210, 210}}},
      // The sides of a closing frame meet at its corners; their box would be the screen.
      {"frame sides",
       {{0, 0, 1920, 1}, {0, 0, 1, 1080}, {1919, 0, 1920, 1080}, {0, 1079, 1920, 1080}},
       {{0, 0, 1920, 1}, {0, 0, 1, 1080}, {1919, 0, 1920, 1080}, {0, 1079, 1920, 1080}}},
      // Too far for each other, both close to what comes between them: one rectangle.
      {"a bridge", {{0, 0, 50, 50}, {200, 0, 250, 50}, {50, 0, 200, 50}}, {{0, 0, 250, 50}}},
  };
  for (const MergeCase& c : cases) {
    DirtyRegion region;
    for (const Rect& r : c.added) region.Add(r);
    const std::vector<Rect> got = Sorted(region.Rects());
    std::vector<Rect> want = c.expected;
    want = Sorted(want);
    EXPECT_EQ(got, want) << c.name;
  }
}

// One rectangle more than the list holds: the two that lie closest become one, the rest stay.
TEST(DirtyRegion, WhenFullTheClosestPairMerges) {
  DirtyRegion region;
  std::vector<Rect> added;
  for (int i = 0; i < DirtyRegion::kMaxRects; ++i) {
    added.push_back({i * 300, i * 300, i * 300 + 10, i * 300 + 10});
    region.Add(added.back());
  }
  ASSERT_EQ(region.Count(), DirtyRegion::kMaxRects);
  // Closer to the third rectangle than any two others lie, but beyond the merge slack.
  const Rect near_third{700, 700, 710, 710};
  ASSERT_GT(DirtyRegion::Waste(added[2], near_third), DirtyRegion::kMergeSlack);
  region.Add(near_third);
  EXPECT_EQ(region.Count(), DirtyRegion::kMaxRects);
  std::vector<Rect> want = added;
  want[2] = {600, 600, 710, 710};
  EXPECT_EQ(Sorted(region.Rects()), Sorted(want));
  EXPECT_EQ(region.Bounds(), (Rect{0, 0, 15 * 300 + 10, 15 * 300 + 10}));
}

TEST(DirtyRegion, EqualsARectangleOnlyWhenItIsExactlyThatOne) {
  DirtyRegion region;
  EXPECT_TRUE(region == Rect{});
  region.Add({1, 2, 3, 4});
  EXPECT_TRUE(region == (Rect{1, 2, 3, 4}));
  EXPECT_FALSE(region == (Rect{1, 2, 3, 5}));
  region.Add({500, 500, 501, 501});
  EXPECT_FALSE(region == (Rect{1, 2, 501, 501}));
  EXPECT_EQ(region.Bounds(), (Rect{1, 2, 501, 501}));
  region.Clear();
  EXPECT_TRUE(region.IsEmpty());
}

// Random rectangles, small ones and large ones: after every Add each added pixel lies in the
// region, the region stays inside the bitmap, and it never holds more than its limit.
TEST(DirtyRegion, CoversEverythingAddedWithinTheBitmapAndStaysShort) {
  constexpr int kW = 400, kH = 300;
  std::mt19937 rng(14);
  for (int round = 0; round < 40; ++round) {
    DirtyRegion region;
    std::vector<std::uint8_t> added(kW * kH, 0);
    for (int n = 0; n < 60; ++n) {
      const int big = rng() % 8 == 0 ? 200 : 12;
      const int l = static_cast<int>(rng() % kW), t = static_cast<int>(rng() % kH);
      const Rect r{l, t, std::min(kW, l + 1 + static_cast<int>(rng() % big)),
                   std::min(kH, t + 1 + static_cast<int>(rng() % big))};
      region.Add(r);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) added[y * kW + x] = 1;
      ASSERT_LE(region.Count(), DirtyRegion::kMaxRects);
      for (const Rect& d : region.Rects()) {
        ASSERT_FALSE(d.IsEmpty());
        ASSERT_TRUE(d.left >= 0 && d.top >= 0 && d.right <= kW && d.bottom <= kH);
      }
    }
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (added[y * kW + x]) {
          ASSERT_TRUE(Covered(region, x, y)) << x << "," << y;
        }
  }
}

// The canvas's region after several shapes holds every pixel they changed, and shapes far
// apart are presented apart.
TEST(CanvasDirty, RegionHoldsEveryChangedPixelOfSeveralShapes) {
  std::mt19937 rng(8);
  auto coord = [&](int size) { return static_cast<int>(rng() % (size + 40)) - 20; };
  for (int round = 0; round < 100; ++round) {
    Bitmap b(300, 200, 0xFFFFFF);
    BitmapCanvas c(b);
    c.SetBrushAndPenColour(0x000080);
    c.TakeDirty();
    const Bitmap before = b;
    for (int i = 0; i < 12; ++i) {
      const int x = coord(300), y = coord(200);
      switch (rng() % 4) {
        case 0:
          c.FillRect({x, y, x + coord(40), y + coord(40)});
          break;
        case 1:
          c.Ellipse({x, y, x + coord(60), y + coord(30)});
          break;
        case 2:
          c.Polyline({{x, y}, {coord(300), coord(200)}});
          break;
        default:
          c.SetPixel(x, y, 0x00FF00);
          break;
      }
    }
    const DirtyRegion d = c.TakeDirty();
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        if (b.Pixel(x, y) != before.Pixel(x, y)) {
          ASSERT_TRUE(Covered(d, x, y)) << round;
        }
  }
  Bitmap b(1000, 800, 0xFFFFFF);
  BitmapCanvas c(b);
  c.SetBrushColour(0);
  c.FillRect({10, 10, 20, 20});
  c.FillRect({900, 700, 910, 710});
  EXPECT_EQ(Sorted(c.TakeDirty().Rects()),
            (std::vector<Rect>{{10, 10, 20, 20}, {900, 700, 910, 710}}));
}

}  // namespace
