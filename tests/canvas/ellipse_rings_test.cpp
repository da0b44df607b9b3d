// Three-pixel ellipse outlines: small ones pixel for pixel as the GDI draws them, and
// concentric ones whose radius changes by one per step (the shrinking circle fade) cover their
// whole area: no ring of pixels is left between two outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

// The picture as text: '#' pen, 'o' brush, '.' untouched.
std::vector<std::string> Picture(const canvas::Bitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) {
      const canvas::Colour c = b.Pixel(x, y);
      row += c == 0x0000FF ? '#' : c == 0x00FF00 ? 'o' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// As the GDI (Wine's) draws them: the one-pixel outline's steps each stroked with the pen, so
// the outline is thicker where it runs diagonally and not mirror-symmetric left to right; the
// brush fills what the one-pixel outline encloses.
TEST(EllipseRings, SmallOutlinesAsTheGdiDrawsThem) {
  struct Case {
    int w, h;
    bool clear;
    canvas::Rect box;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {14,
       8,
       false,
       {3, 1, 11, 7},
       {
           ".....######...",
           "...#########..",
           "..#########...",
           "..#####o####..",
           "..#####o####..",
           "..#########...",
           "...#########..",
           ".....######...",
       }},
      {22,
       15,
       true,
       {3, 1, 19, 14},
       {
           "........########......",
           "......############....",
           "....###############...",
           "...#######....######..",
           "..######.......####...",
           "..#####.........####..",
           "..####...........###..",
           "..###............###..",
           "..####...........###..",
           "..#####.........####..",
           "..######.......####...",
           "...#######....######..",
           "....###############...",
           "......############....",
           "........########......",
       }},
  };
  for (const Case& c : cases) {
    canvas::Bitmap b(c.w, c.h, 0xFFFFFF);
    canvas::BitmapCanvas canvas(b);
    canvas.SetPenColour(0x0000FF);
    canvas.SetBrushColour(0x00FF00);
    if (c.clear) canvas.SetBrushClear();
    canvas.SetPenWidth(3);
    canvas.Ellipse(c.box);
    EXPECT_EQ(Picture(b), c.picture) << c.w << "x" << c.h;
  }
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
