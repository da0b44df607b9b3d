// Concentric three-pixel outlines whose radius changes by one per step (the shrinking
// circle fade) cover their whole area: no ring of pixels is left between two outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "canvas/canvas.h"

namespace {

// Draws outlines of radius from..to (step +1 or -1) around (cx, cy) with pen width 3 and a
// clear brush, as the fade does, and counts the pixels within radius (inner, outer) of the
// centre left uncovered.
int Gaps(int w, int h, int cx, int cy, int from, int to, int inner, int outer) {
  canvas::Bitmap b(w, h, 0xFFFFFF);
  canvas::BitmapCanvas c(b);
  c.SetPenColour(0x000000);
  c.SetBrushColour(0x000000);
  const int step = from < to ? 1 : -1;
  for (int r = from;; r += step) {
    c.SetBrushClear();
    c.SetPenWidth(3);
    c.Ellipse({cx - r, cy - r, cx + r, cy + r});
    if (r == to) break;
  }
  int gaps = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::int64_t dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
      if (d2 >= std::int64_t{inner} * inner && d2 <= std::int64_t{outer} * outer &&
          b.Pixel(x, y) != 0x000000)
        ++gaps;
    }
  return gaps;
}

TEST(EllipseRings, ShrinkingSeriesLeavesNoGap) {
  // Full screens of even and odd size, centred as the fade centres them; the series runs
  // from beyond the corners down to radius 1.
  for (const auto& [w, h] : {std::pair{320, 240}, std::pair{321, 239}, std::pair{96, 72}}) {
    const int cx = (w + 1) / 2, cy = (h + 1) / 2;
    const int n =
        2 + static_cast<int>(std::sqrt(double(w / 2) * (w / 2) + double(h / 2) * (h / 2)));
    EXPECT_EQ(Gaps(w, h, cx, cy, n, 1, 0, n - 2), 0) << w << "x" << h;
  }
}

TEST(EllipseRings, GrowingSeriesLeavesNoGap) {
  EXPECT_EQ(Gaps(200, 200, 100, 100, 1, 98, 0, 96), 0);
  EXPECT_EQ(Gaps(201, 151, 90, 70, 3, 120, 2, 68), 0);
}

}  // namespace
