// Ellipses against the Windows GDI: every box size up to 40, swapped corners, shapes
// outside the surface, large and concentric ones, with pen widths 1 and 3.
#include <string>

#include "tests/conformance/conformance.h"
#include "tests/conformance/script_text.h"

namespace {

using conformance::Colours;
using conformance::EveryOp;
using conformance::Text;

TEST(GdiEllipses, SmallBoxesBothCornerOrdersAndOutside) {
  TUNKEL_REQUIRE_GDI();
  for (const bool clear : {false, true}) {
    constexpr int kN = 9, kCell = kN + 6;
    Text t = Colours(2 * kCell * (kN + 1), kCell * (kN + 1));
    if (clear) t.Add("brush_clear");
    for (int h = 0; h <= kN; ++h)
      for (int w = 0; w <= kN; ++w) {
        const int x = 2 * w * kCell + 3, y = h * kCell + 3;
        t.Op("ellipse", x, y, x + w, y + h).Op("ellipse", x + kCell + w, y + h, x + kCell, y);
      }
    EXPECT_TRUE(EveryOp(t, std::string("ellipse-small") + (clear ? "-clear" : "-solid")));
  }
  Text t = Colours(64, 48);
  t.Op("ellipse", -10, -10, 5, 5).Op("ellipse", 60, 40, 80, 60).Op("ellipse", -5, 10, 70, 20);
  t.Op("ellipse", 20, -3, 30, 51)
      .Op("ellipse", 100, 100, 120, 120)
      .Op("ellipse", -30, -30, -20, -20);
  t.Op("ellipse", -1000, -1000, 1000, 1000);
  EXPECT_TRUE(EveryOp(t, "ellipse-outside"));
}

// Ellipses of every box size from 0 to 40 in both axes, one script per height.
class GdiEllipseSizes : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(GdiEllipseSizes, EveryBoxUpTo40) {
  TUNKEL_REQUIRE_GDI();
  const auto [pen, clear] = GetParam();
  constexpr int kN = 40, kCell = kN + 8;
  for (int h = 0; h <= kN; ++h) {
    Text t = Colours(kCell * (kN + 1), kCell);
    t.Op("pen_width", pen);
    if (clear) t.Add("brush_clear");
    for (int w = 0; w <= kN; ++w) t.Op("ellipse", w * kCell + 4, 4, w * kCell + 4 + w, 4 + h);
    EXPECT_TRUE(EveryOp(
        t, "ellipse-p" + std::to_string(pen) + (clear ? "c" : "s") + "-h" + std::to_string(h)));
  }
}

INSTANTIATE_TEST_SUITE_P(PenAndBrush, GdiEllipseSizes,
                         ::testing::Combine(::testing::Values(1, 3), ::testing::Bool()));

TEST(GdiEllipses, LargeAndConcentric) {
  TUNKEL_REQUIRE_GDI();
  for (const int pen : {1, 3}) {
    Text t = Colours(400, 300);
    t.Op("pen_width", pen);
    t.Op("ellipse", 10, 10, 390, 290).Op("ellipse", -200, 50, 600, 250);
    t.Op("ellipse", 150, -1000, 250, 1300).Op("ellipse", -5000, -5000, 5400, 5300);
    t.Add("brush_clear");
    for (int r = 160; r > 0; r -= 1) t.Op("ellipse", 200 - r, 150 - r, 200 + r, 150 + r);
    EXPECT_TRUE(EveryOp(t, "ellipse-large-p" + std::to_string(pen)));
  }
}

}  // namespace
