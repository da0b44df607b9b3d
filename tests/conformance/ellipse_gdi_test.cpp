// Ellipses against the Windows GDI: every box size up to 40, swapped corners, shapes
// outside the surface, large and concentric ones, with pen widths 1 and 3. Every case must
// match exactly.
//
// GDI's side is replayed three times and only pixels on which the replays agree are
// compared: Wine's ellipse fill leaves stray brush-coloured runs that change from one replay
// to the next. They have been seen on the rows a narrow tall ellipse's outline leaves out (its
// lost tips), running from the surface's left edge towards that ellipse or from its middle
// column on to the right, and in some runs the same in all replays. The grids and the single
// shapes know where each ellipse may paint and leave runs that leave those places out; our
// canvas must paint nothing there.
// Set TUNKEL_ELLIPSE_MEASURE=1 to print the differing pixels of every case.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/conformance/conformance.h"
#include "tests/conformance/script_text.h"

namespace {

using conformance::Colours;
using conformance::Text;

constexpr int kReplays = 3;
constexpr canvas::Colour kBrush = 0x00FF00;  // the brush colour conformance::Colours sets
constexpr canvas::Colour kBackground = 0xFFFFFF;

bool Measuring() {
  return std::getenv("TUNKEL_ELLIPSE_MEASURE") != nullptr;
}

using Cell = conformance::Area;

// Where an ellipse with corners (x1, y1), (x2, y2) may paint: its box, grown by the wider
// pen's reach and a pixel to spare.
Cell Reach(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2) - 2, std::min(y1, y2) - 2, std::max(x1, x2) + 2, std::max(y1, y2) + 2};
}

// Differing settled pixels per cell of the script's final picture; -1 entries on failure.
// Cases that give the reach of every shape leave Wine's stray runs out of the comparison, and
// our picture must keep to the background outside those places.
std::vector<std::int64_t> CellDifferences(const Text& t, const std::vector<Cell>& cells,
                                          const std::string& name,
                                          const std::vector<Cell>& reach = {}) {
  std::vector<std::int64_t> out(cells.size(), -1);
  canvas::Bitmap ours;
  conformance::SettledPicture gdi;
  std::string error;
  if (!conformance::OurPicture(t.str(), -1, ours, &error) ||
      !conformance::GdiSettledPicture(t.str(), -1, kReplays, gdi, &error, name)) {
    ADD_FAILURE() << name << ": " << error;
    return out;
  }
  if (!reach.empty()) {
    const std::int64_t marked = conformance::SettleStrayBrushRuns(gdi, kBrush, reach);
    // Always told: a failure's output, or a verbose run, shows whether Wine left such runs.
    if (marked > 0)
      std::printf("%s: %lld px of Wine's stray brush runs left out\n", name.c_str(),
                  static_cast<long long>(marked));
    EXPECT_EQ(conformance::CountOutsideReach(ours, kBackground, reach), 0) << name;
  }
  // The replays must agree on most of the picture, or there is little left to compare. Wine's
  // stray rows have been seen to unsettle 6 % of a grid, so the guard sits at a quarter.
  EXPECT_LT(gdi.unsettled_count * 4, std::int64_t{ours.Width()} * ours.Height()) << name;
  for (std::size_t i = 0; i < cells.size(); ++i)
    out[i] = conformance::CountSettledDifferences(ours, gdi, cells[i].l, cells[i].t, cells[i].r,
                                                  cells[i].b);
  return out;
}

// The stray-run filter leaves out whole brush runs that leave every reach, the part inside a
// reach included, and nothing else: not brush runs that keep inside, not other colours.
TEST(StrayBrushRuns, LeavesOutOnlyBrushRunsThatLeaveEveryReach) {
  conformance::SettledPicture gdi;
  gdi.picture = canvas::Bitmap(12, 3);
  gdi.unsettled.assign(12 * 3, false);
  const std::vector<Cell> reach = {{2, 0, 8, 3}};
  for (int x = 3; x < 6; ++x) gdi.picture.SetPixel(x, 0, kBrush);   // inside: a shape's fill
  for (int x = 5; x < 11; ++x) gdi.picture.SetPixel(x, 1, kBrush);  // leaves the reach
  for (int x = 0; x < 2; ++x) gdi.picture.SetPixel(x, 2, kBrush);   // wholly outside
  gdi.picture.SetPixel(10, 2, 0x0000FF);                            // pen colour outside
  EXPECT_EQ(conformance::SettleStrayBrushRuns(gdi, kBrush, reach), 8);
  EXPECT_EQ(gdi.unsettled_count, 8);
  const canvas::Bitmap ours(12, 3);
  EXPECT_EQ(conformance::CountSettledDifferences(ours, gdi, 0, 0, 12, 1), 3);
  EXPECT_EQ(conformance::CountSettledDifferences(ours, gdi, 0, 1, 12, 3), 1);
  EXPECT_EQ(conformance::CountOutsideReach(gdi.picture, kBackground, reach), 6);
  EXPECT_EQ(conformance::CountOutsideReach(ours, kBackground, reach), 0);
}

// Ellipses of every box size from 0 to 40 in both axes, one script per height.
class GdiEllipseSizes : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(GdiEllipseSizes, EveryBoxUpTo40) {
  TUNKEL_REQUIRE_GDI();
  const auto [pen, clear] = GetParam();
  constexpr int kN = 40, kCell = kN + 8;
  int exact = 0;
  for (int h = 0; h <= kN; ++h) {
    Text t = Colours(kCell * (kN + 1), kCell);
    t.Op("pen_width", pen);
    if (clear) t.Add("brush_clear");
    std::vector<Cell> cells, reach;
    for (int w = 0; w <= kN; ++w) {
      t.Op("ellipse", w * kCell + 4, 4, w * kCell + 4 + w, 4 + h);
      cells.push_back({w * kCell, 0, (w + 1) * kCell, kCell});
      reach.push_back(Reach(w * kCell + 4, 4, w * kCell + 4 + w, 4 + h));
    }
    const std::string name =
        "ellipse-p" + std::to_string(pen) + (clear ? "c" : "s") + "-h" + std::to_string(h);
    const auto diff = CellDifferences(t, cells, name, reach);
    if (Measuring()) {
      std::printf("    {");
      for (int w = 0; w <= kN; ++w) std::printf("%s%lld", w ? ", " : "", (long long)diff[w]);
      std::printf("},  // h = %d\n", h);
    }
    for (int w = 0; w <= kN; ++w) {
      EXPECT_EQ(diff[w], 0) << "ellipse " << w << " x " << h << ", pen " << pen
                            << (clear ? ", clear brush" : ", solid brush");
      exact += diff[w] == 0;
    }
  }
  RecordProperty("exact_boxes", exact);
  std::printf("pen %d, %s brush: %d of %d boxes match exactly\n", pen, clear ? "clear" : "solid",
              exact, (kN + 1) * (kN + 1));
}

INSTANTIATE_TEST_SUITE_P(PenAndBrush, GdiEllipseSizes,
                         ::testing::Combine(::testing::Values(1, 3), ::testing::Bool()));

// Swapped corners draw the same ellipse as ordered ones, here and in the GDI.
TEST(GdiEllipses, SwappedCornersAsOrdered) {
  TUNKEL_REQUIRE_GDI();
  constexpr int kN = 9, kCell = 48;
  for (const int pen : {1, 3})
    for (const bool clear : {false, true}) {
      Text t = Colours(4 * kCell * (kN + 1), kCell * (kN + 1));
      t.Op("pen_width", pen);
      if (clear) t.Add("brush_clear");
      std::vector<Cell> cells, reach;
      std::vector<std::pair<int, int>> sizes;
      for (int h = 0; h <= kN; ++h)
        for (int w = 0; w <= kN; ++w)
          for (int order = 0; order < 4; ++order) {
            const int x = (4 * w + order) * kCell + 4, y = h * kCell + 4;
            const int x1 = order & 1 ? x + w : x, x2 = order & 1 ? x : x + w;
            const int y1 = order & 2 ? y + h : y, y2 = order & 2 ? y : y + h;
            t.Op("ellipse", x1, y1, x2, y2);
            cells.push_back({x - 4, y - 4, x - 4 + kCell, y - 4 + kCell});
            reach.push_back(Reach(x1, y1, x2, y2));
            sizes.emplace_back(w, h);
          }
      const std::string name = "ellipse-swapped-p" + std::to_string(pen) + (clear ? "c" : "s");
      const auto diff = CellDifferences(t, cells, name, reach);
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto [w, h] = sizes[i];
        EXPECT_EQ(diff[i], 0) << name << ": ellipse " << w << " x " << h << ", corner order "
                              << i % 4;
      }
    }
}

// Single ellipses, each on its own surface.
struct Single {
  const char* name;
  int w, h;
  bool clear;
  int l, t, r, b;
};

constexpr Single kSingles[] = {
    {"corner-top-left", 64, 48, false, -10, -10, 5, 5},
    {"corner-bottom-right", 64, 48, false, 60, 40, 80, 60},
    {"wider-than-surface", 64, 48, false, -5, 10, 70, 20},
    {"taller-than-surface", 64, 48, false, 20, -3, 30, 51},
    {"beyond-bottom-right", 64, 48, false, 100, 100, 120, 120},
    {"beyond-top-left", 64, 48, false, -30, -30, -20, -20},
    {"around-surface", 64, 48, false, -1000, -1000, 1000, 1000},
    {"large", 400, 300, false, 10, 10, 390, 290},
    {"wide-past-sides", 400, 300, false, -200, 50, 600, 250},
    {"tall-past-top-bottom", 400, 300, false, 150, -1000, 250, 1300},
    {"huge-around", 400, 300, false, -5000, -5000, 5400, 5300},
    {"large-clear", 400, 300, true, 10, 10, 390, 290},
    {"screen-ring-past-corners", 1024, 768, true, -213, -160, 1236, 927},
    {"thumbnail-ring-past-corners", 96, 72, true, -19, -14, 114, 85},
};

TEST(GdiEllipses, SingleShapesInsideAndOutside) {
  TUNKEL_REQUIRE_GDI();
  for (const int pen : {1, 3}) {
    for (const Single& c : kSingles) {
      Text t = Colours(c.w, c.h);
      t.Op("pen_width", pen);
      if (c.clear) t.Add("brush_clear");
      t.Op("ellipse", c.l, c.t, c.r, c.b);
      const std::string name = std::string("ellipse-") + c.name + "-p" + std::to_string(pen);
      const auto diff = CellDifferences(t, {{0, 0, c.w, c.h}}, name, {Reach(c.l, c.t, c.r, c.b)});
      if (Measuring()) std::printf("%s: %lld\n", name.c_str(), (long long)diff[0]);
      EXPECT_EQ(diff[0], 0) << name;
    }
  }
}

// Narrow boxes up to 700 pixels high and flat ones up to 1,641 wide: the GDI's walk ends at
// the middle column, so a tall narrow ellipse loses its tips, and a flat one runs along its
// box's sides; the wider pen strokes that same outline. With the wider pen neighbours
// overlap, which both sides draw alike.
TEST(GdiEllipses, NarrowAndFlatBoxesBeyond40) {
  TUNKEL_REQUIRE_GDI();
  for (const int pen : {1, 3}) {
    Text narrow = Colours(1800, 720);
    narrow.Op("pen_width", pen).Add("brush_clear");
    for (int w = 1; w <= 8; ++w)
      for (int k = 0, h = 41; h < 700; ++k, h += 29) {
        const int x = (w - 1) * 220 + k * 9 + 2;
        narrow.Op("ellipse", x, 2, x + w, 2 + h);
      }
    Text flat = Colours(1800, 720);
    flat.Op("pen_width", pen).Add("brush_clear");
    for (int h = 1, y = 2; h <= 8; ++h)
      for (int w = 41; w < 1700; w += 300, y += h + 2) flat.Op("ellipse", 2, y, 2 + w, y + h);
    for (const auto& [t, kind] :
         {std::pair{narrow, "ellipse-narrow-p"}, std::pair{flat, "ellipse-flat-p"}}) {
      const std::string name = kind + std::to_string(pen);
      EXPECT_EQ(CellDifferences(t, {{0, 0, 1800, 720}}, name)[0], 0) << name;
    }
  }
}

// Concentric circles with the radius falling by one, as the shrinking circle fade draws them.
TEST(GdiEllipses, ConcentricSeries) {
  TUNKEL_REQUIRE_GDI();
  for (const int pen : {1, 3}) {
    Text t = Colours(400, 300);
    t.Op("pen_width", pen).Add("brush_clear");
    for (int r = 160; r > 0; r -= 1) t.Op("ellipse", 200 - r, 150 - r, 200 + r, 150 + r);
    const std::string name = "ellipse-concentric-p" + std::to_string(pen);
    const auto diff = CellDifferences(t, {{0, 0, 400, 300}}, name);
    if (Measuring()) std::printf("%s: %lld\n", name.c_str(), (long long)diff[0]);
    EXPECT_EQ(diff[0], 0) << name;
  }
}

}  // namespace
