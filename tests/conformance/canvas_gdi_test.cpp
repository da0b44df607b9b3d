// Our canvas against the Windows GDI, pixel for pixel: curated tables of primitives that
// show the rules, then seeded random scripts.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/conformance/conformance.h"
#include "tests/conformance/script_text.h"

namespace {

using conformance::Colours;
using conformance::EveryOp;
using conformance::Text;

TEST(GdiLines, EverySlopeFromOnePoint) {
  TUNKEL_REQUIRE_GDI();
  // Every (dx, dy) up to 12 in each direction: all octants and every tie between two pixels.
  constexpr int kN = 12, kCell = 2 * kN + 3;
  Text t(kCell * (2 * kN + 1), kCell * (2 * kN + 1));
  for (int dy = -kN; dy <= kN; ++dy)
    for (int dx = -kN; dx <= kN; ++dx) {
      const int x = (dx + kN) * kCell + kN + 1, y = (dy + kN) * kCell + kN + 1;
      t.Op("polyline", x, y, x + dx, y + dy);
    }
  EXPECT_TRUE(EveryOp(t, "lines-slopes"));
}

TEST(GdiLines, PolylinesClippedAtAnyDistance) {
  TUNKEL_REQUIRE_GDI();
  Text t(64, 48);
  // Wine's GDI overflows on extents beyond about 2^28, so its far lines stay within that.
  t.Op("polyline", -5, 3, 70, 40, 10, 60, -3, -4, 30, 20)  // joins, crossing every edge
      .Op("polyline", -100000000, -100000000, 100000000, 100000000)
      .Op("polyline", -100000000, 20, 100000000, 21)
      .Op("polyline", 17, -100000000, 18, 100000000)
      .Op("polyline", 200000000, 47, 100000000, 0)
      .Op("polyline", 63, 0, 63, 48)  // along the last column
      .Op("polyline", 0, 47, 64, 47)
      .Op("polyline", 100, 100, 200, 300)  // wholly outside
      .Op("polyline", 5, 5)                // one point: nothing
      .Op("polyline", 9, 9, 9, 9, 12, 9);  // a repeated point
  EXPECT_TRUE(EveryOp(t, "lines-clipped"));
}

TEST(GdiPolygons, SmallDegenerateAndSelfCrossing) {
  TUNKEL_REQUIRE_GDI();
  const std::vector<std::vector<int>> shapes = {
      {3, 3},                                // one point
      {2, 2, 8, 5},                          // two points
      {2, 2, 8, 5, 2, 2},                    // two points and back
      {1, 1, 5, 5, 9, 9},                    // collinear
      {4, 1, 4, 9, 4, 4},                    // vertical, folded back
      {1, 1, 9, 1, 9, 9, 1, 9},              // square
      {1, 1, 9, 9, 9, 1, 1, 9},              // bow tie
      {5, 0, 7, 9, 0, 3, 10, 3, 2, 9},       // star: the centre is outside (alternate)
      {0, 0, 10, 0, 10, 10, 5, 3, 0, 10},    // concave
      {1, 1, 9, 2, 9, 2, 9, 2, 4, 8},        // repeated middle points
      {1, 1, 9, 1, 9, 9, 1, 9, 1, 1, 1, 1},  // closing point repeated
      {0, 5, 5, 0, 10, 5, 5, 10},            // diamond
      {2, 0, 3, 10, 4, 0, 5, 10, 6, 0},      // zigzag
  };
  constexpr int kCell = 14;
  Text t = Colours(kCell * static_cast<int>(shapes.size()), 3 * kCell);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const int x = static_cast<int>(i) * kCell + 2;
    t.Points("polygon", shapes[i], x, 2);
    t.Add("brush_clear").Points("polygon", shapes[i], x, kCell + 2);
    t.Add("brush_colour 0x00FF00").Add("pen_colour 0x00FF00");
    t.Points("polygon", shapes[i], x, 2 * kCell + 2).Add("pen_colour 0x0000FF");
  }
  EXPECT_TRUE(EveryOp(t, "polygons-small"));
}

TEST(GdiPolygons, RandomSmallShapes) {
  TUNKEL_REQUIRE_GDI();
  std::mt19937 rng(7);
  constexpr int kCell = 26, kGrid = 12;
  Text t = Colours(kCell * kGrid, kCell * kGrid);
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      std::vector<int> xy;
      const int n = 3 + (i + j) % 5;
      for (int k = 0; k < 2 * n; ++k) xy.push_back(static_cast<int>(rng() % 23));
      t.Points("polygon", xy, i * kCell + 1, j * kCell + 1);
    }
  EXPECT_TRUE(EveryOp(t, "polygons-random-small"));
}

TEST(GdiPolygons, OutsideAndAlongTheBorder) {
  TUNKEL_REQUIRE_GDI();
  Text t = Colours(64, 48);
  t.Op("polygon", 0, 0, 50, 0, 50, -20, 0, -20)     // outside but for its edge on row 0
      .Op("polygon", 63, 5, 63, 40, 90, 40, 90, 5)  // along the last column
      .Op("polygon", 10, 47, 50, 47, 30, 90)        // along the last row
      .Op("polygon", -10, -10, -1, -10, -1, 60)     // wholly outside, next to column 0
      .Op("polygon", -100000, -100000, 100000, -50000, 30, 100000)  // covers the surface
      .Op("polygon", -1000000, 24, 1000000, 20, 1000000, 30)        // long thin wedge
      .Op("polygon", 200, 200, 300, 200, 250, 300);                 // far outside
  EXPECT_TRUE(EveryOp(t, "polygons-outside"));
}

// fill_rect keeps its rectangles ordered: an inverted one draws nothing by contract. The
// rectangle is drawn with each pen it takes: one pixel (widths 1 and 0) and three.
TEST(GdiRectangles, EverySmallSizeBothCornerOrders) {
  TUNKEL_REQUIRE_GDI();
  struct Kind {
    const char* op;
    int pen;
  };
  for (const auto& [op, pen] : {Kind{"fill_rect", 1}, Kind{"frame_rect", 1}, Kind{"rectangle", 1},
                                Kind{"rectangle", 0}, Kind{"rectangle", 3}}) {
    for (const bool clear : {false, true}) {
      constexpr int kN = 9, kCell = kN + 6;
      Text t = Colours(2 * kCell * (kN + 1), kCell * (kN + 1));
      if (pen != 1) t.Op("pen_width", pen);
      if (clear) t.Add("brush_clear");
      for (int h = 0; h <= kN; ++h)
        for (int w = 0; w <= kN; ++w)
          for (int swap = 0; swap < 2; ++swap) {
            if (swap && std::string(op) == "fill_rect") continue;
            const int x = (2 * w + swap) * kCell + 3, y = h * kCell + 3;
            if (swap)
              t.Op(op, x + w, y + h, x, y);
            else
              t.Op(op, x, y, x + w, y + h);
          }
      EXPECT_TRUE(
          EveryOp(t, std::string(op) + "-p" + std::to_string(pen) + (clear ? "-clear" : "-solid")));
    }
  }
}

TEST(GdiRectangles, MostlyOrWhollyOutside) {
  TUNKEL_REQUIRE_GDI();
  const int kMin = INT32_MIN, kMax = INT32_MAX;
  for (const auto& [op, pen] : {std::pair{"fill_rect", 1}, std::pair{"frame_rect", 1},
                                std::pair{"rectangle", 1}, std::pair{"rectangle", 3}}) {
    Text t = Colours(64, 48);
    t.Op("pen_width", pen);
    t.Op(op, -10, -10, 5, 5).Op(op, 60, 40, 80, 60).Op(op, -5, 10, 70, 20).Op(op, 20, -3, 30, 51);
    t.Op(op, 100, 100, 120, 120).Op(op, -30, -30, -20, -20).Op(op, -1000, -1000, 1000, 1000);
    t.Op(op, -1, -1, 65, 49).Op(op, -2, 5, 66, 9).Op(op, 64, 0, 70, 48);  // pen just inside
    t.Op(op, kMin / 2, kMin / 2, kMax / 2, kMax / 2);
    EXPECT_TRUE(EveryOp(t, std::string(op) + "-p" + std::to_string(pen) + "-outside"));
  }
}

// Pen width 0 is the GDI's one-pixel pen: lines of every slope, polygons, rectangles and
// ellipses as with width 1.
TEST(GdiPens, WidthZeroIsTheOnePixelPen) {
  TUNKEL_REQUIRE_GDI();
  constexpr int kN = 6, kCell = 2 * kN + 3;
  Text t = Colours(kCell * (2 * kN + 1), kCell * (2 * kN + 1) + 3 * kCell);
  t.Op("pen_width", 0);
  for (int dy = -kN; dy <= kN; ++dy)
    for (int dx = -kN; dx <= kN; ++dx) {
      const int x = (dx + kN) * kCell + kN + 1, y = (dy + kN) * kCell + kN + 1;
      t.Op("polyline", x, y, x + dx, y + dy);
    }
  const int y = (2 * kN + 1) * kCell;
  for (int i = 0; i <= 2 * kN; ++i) {
    const int x = i * kCell + 1;
    t.Op("polygon", x, y + 1, x + i, y + 12, x + 12, y + i);
    t.Op("rectangle", x, y + kCell, x + i, y + kCell + 12 - i);
    t.Op("ellipse", x, y + 2 * kCell, x + i, y + 2 * kCell + 12 - i);
  }
  EXPECT_TRUE(EveryOp(t, "pen-0"));
}

TEST(GdiPixels, SetPixelInsideAndOutside) {
  TUNKEL_REQUIRE_GDI();
  Text t(16, 8);
  const int kMin = INT32_MIN, kMax = INT32_MAX;
  t.Op("set_pixel", 0, 0, 0x123456).Op("set_pixel", 15, 7, 0xABCDEF).Op("set_pixel", 16, 0, 0);
  t.Op("set_pixel", -1, 3, 0).Op("set_pixel", kMin, kMax, 0).Op("set_pixel", 5, 8, 0);
  EXPECT_TRUE(EveryOp(t, "set-pixel"));
}

// A picture with something in every column and row, for the copies.
Text Picture(int w, int h, unsigned seed) {
  Text t(w, h);
  std::mt19937 rng(seed);
  for (int i = 0; i < 40; ++i) {
    t.Op("pen_colour", static_cast<int>(rng() % 0x1000000));
    t.Op("polyline", static_cast<int>(rng() % w), static_cast<int>(rng() % h),
         static_cast<int>(rng() % w), static_cast<int>(rng() % h));
  }
  t.Op("brush_colour", 0x00C0FF).Op("fill_rect", 0, 0, w / 3, h / 4);
  return t;
}

TEST(GdiCopy, ThumbnailMirrors) {
  TUNKEL_REQUIRE_GDI();
  Text t = Picture(96, 72, 1);
  t.Op("copy_rect", 95, 0, 47, 72, 0, 0, 48, 72);  // left onto right
  t.Op("copy_rect", 0, 71, 96, 35, 0, 0, 96, 36);  // top onto bottom
  EXPECT_TRUE(EveryOp(t, "copy-mirrors"));
}

TEST(GdiCopy, StretchesShrinksAndOverlaps) {
  TUNKEL_REQUIRE_GDI();
  const std::vector<std::vector<int>> copies = {
      {10, 10, 40, 30, 0, 0, 30, 20},      // overlapping, same size
      {0, 0, 96, 72, 10, 10, 40, 30},      // enlarge onto the whole surface
      {5, 5, 20, 17, 0, 0, 96, 72},        // shrink everything into a corner
      {60, 50, 37, 20, 3, 7, 50, 70},      // mirrored both ways and shrunk
      {0, 0, 7, 72, 90, 0, 96, 72},        // one column group enlarged
      {30, 30, 31, 31, 0, 0, 96, 72},      // everything onto one pixel
      {-20, -10, 50, 40, 20, 20, 60, 50},  // destination partly outside
      {47, 0, 95, 72, 48, 0, 0, 72},       // source given mirrored
      {10, 10, 10, 40, 0, 0, 5, 5},        // empty destination
  };
  for (std::size_t i = 0; i < copies.size(); ++i) {
    Text t = Picture(96, 72, static_cast<unsigned>(i) + 2);
    const auto& c = copies[i];
    t.Op("copy_rect", c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    EXPECT_TRUE(EveryOp(t, "copy-" + std::to_string(i)));
  }
}

// ---- Random scripts --------------------------------------------------------------------

class Random {
 public:
  explicit Random(unsigned seed) : rng_(seed) {}
  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  // A coordinate on an axis of the given size: mostly near the surface, sometimes far out.
  int Coord(int size, bool polygon) {
    // Wine's GDI overflows on extents beyond about 2^28: the far end stays within 10^8.
    static const int kReach[] = {2, 10, 100, 10000, 1000000, 100000000};
    // Wine fills polygons row by row over their whole extent: keep those within a million.
    const int reach = kReach[Below(polygon ? 5 : 6)];
    const std::int64_t v = -std::int64_t{reach} + Below(size) +
                           static_cast<std::int64_t>(rng_() % (2 * std::uint64_t(reach) + 1));
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  }
  int Colour() { return Below(4) == 0 ? 0 : static_cast<int>(rng_() % 0x1000000); }

 private:
  std::mt19937 rng_;
};

// With pens, rectangles and ellipses take a pen of width 0, 1 or 3 and lines one of width 0
// or 1: the widths the script format takes for them.
std::string RandomScript(unsigned seed, int ops, bool ellipses, int w, int h, bool pens = false) {
  Random r(seed);
  Text t(w, h);
  int pen = 1;
  auto take_pen = [&](bool box) {
    if (!pens) return;
    const int next = box ? (r.Below(2) == 0 ? 3 : r.Below(2)) : (pen == 3 ? r.Below(2) : pen);
    if (next != pen) t.Op("pen_width", pen = next);
  };
  for (int i = 0; i < ops; ++i) {
    const int op = r.Below(ellipses ? 13 : 12);
    if (op == 5 || op == 12) take_pen(true);
    if (op >= 6 && op <= 9) take_pen(false);
    switch (op) {
      case 0:
        t.Op("pen_colour", r.Colour());
        break;
      case 1:
        t.Op("brush_colour", r.Colour());
        break;
      case 2:
        t.Add(r.Below(3) == 0 ? "brush_clear" : "brush_colour " + std::to_string(r.Colour()));
        break;
      case 3: {  // ordered, as fill rectangles are by contract
        int l = r.Coord(w, false), t0 = r.Coord(h, false), rr = r.Coord(w, false),
            b = r.Coord(h, false);
        if (rr < l) std::swap(l, rr);
        if (b < t0) std::swap(t0, b);
        t.Op("fill_rect", l, t0, rr, b);
        break;
      }
      case 4:
        t.Op("frame_rect", r.Coord(w, false), r.Coord(h, false), r.Coord(w, false),
             r.Coord(h, false));
        break;
      case 5:
        t.Op("rectangle", r.Coord(w, false), r.Coord(h, false), r.Coord(w, false),
             r.Coord(h, false));
        break;
      case 6:
      case 7: {
        std::vector<int> xy;
        const int n = 1 + r.Below(6);
        for (int k = 0; k < n; ++k)
          xy.push_back(r.Coord(w, false)), xy.push_back(r.Coord(h, false));
        t.Points("polyline", xy, 0, 0);
        break;
      }
      case 8:
      case 9: {
        std::vector<int> xy;
        const int n = 1 + r.Below(7);
        for (int k = 0; k < n; ++k) xy.push_back(r.Coord(w, true)), xy.push_back(r.Coord(h, true));
        t.Points("polygon", xy, 0, 0);
        break;
      }
      case 10:
        t.Op("set_pixel", r.Below(w + 4) - 2, r.Below(h + 4) - 2, r.Colour());
        break;
      case 11: {  // sources inside the surface; destinations anywhere near it
        const int sl = r.Below(w), st = r.Below(h), sr = r.Below(w + 1), sb = r.Below(h + 1);
        t.Op("copy_rect", r.Below(w + 20) - 10, r.Below(h + 20) - 10, r.Below(w + 20) - 10,
             r.Below(h + 20) - 10, sl, st, sr, sb);
        break;
      }
      case 12:
        t.Op("ellipse", r.Coord(w, true) / 1000, r.Coord(h, true) / 1000, r.Coord(w, true) / 1000,
             r.Coord(h, true) / 1000);
        break;
    }
  }
  return t.str();
}

class GdiRandomScripts : public ::testing::TestWithParam<unsigned> {};

TEST_P(GdiRandomScripts, PixelIdentical) {
  TUNKEL_REQUIRE_GDI();
  const unsigned seed = GetParam();
  conformance::Options o;
  o.name = "random-" + std::to_string(seed);
  const std::string text = RandomScript(seed, 250, false, 96, 72);
  o.checkpoints = conformance::OperationLines(text);
  EXPECT_TRUE(conformance::MatchesGdi(text, o));
}

INSTANTIATE_TEST_SUITE_P(Seeds, GdiRandomScripts, ::testing::Range(1u, 17u));

class GdiRandomScriptsWithPens : public ::testing::TestWithParam<unsigned> {};

TEST_P(GdiRandomScriptsWithPens, PixelIdentical) {
  TUNKEL_REQUIRE_GDI();
  const unsigned seed = GetParam();
  conformance::Options o;
  o.name = "random-pens-" + std::to_string(seed);
  const std::string text = RandomScript(seed, 250, false, 96, 72, true);
  o.checkpoints = conformance::OperationLines(text);
  EXPECT_TRUE(conformance::MatchesGdi(text, o));
}

INSTANTIATE_TEST_SUITE_P(Seeds, GdiRandomScriptsWithPens, ::testing::Range(1u, 9u));

}  // namespace
