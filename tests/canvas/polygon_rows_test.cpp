// A polygon kept rasterised (canvas/raster.h, PolygonRows) and drawn again at other places
// must write exactly what drawing it afresh writes there: interior, outline, clipping at the
// bitmap's edges and to a band of rows, in one colour or with pen and brush apart. A canvas
// that draws a shape many times (and so keeps it) must end with the picture of a canvas that
// draws every copy afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/raster.h"

namespace {

using canvas::Bitmap;
using canvas::BitmapCanvas;
using canvas::Point;
namespace raster = canvas::raster;

constexpr int kW = 97, kH = 61;

// A desktop-like pattern, so that every pixel a drawing writes shows.
Bitmap Pattern() {
  Bitmap b(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      b.SetPixel(x, y, static_cast<canvas::Colour>((x * 7 + y * 13) % 5 + 1));
  return b;
}

std::vector<Point> RandomPolygon(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Point> pts(static_cast<std::size_t>(pick(3, 12)));
  const int size = pick(0, 2) == 0 ? 8 : 70;  // small ones and ones wider than the bitmap
  for (Point& p : pts) p = {pick(-size / 2, size), pick(-size / 2, size)};
  if (pick(0, 3) == 0) pts[1].y = pts[0].y;  // horizontal edges
  if (pick(0, 3) == 0) pts[2].x = pts[1].x;  // vertical edges
  return pts;
}

std::string Describe(const std::vector<Point>& pts, Point at) {
  std::string s = "at " + std::to_string(at.x) + "," + std::to_string(at.y) + ":";
  for (const Point& p : pts) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  return s;
}

TEST(PolygonRows, AKeptShapeDrawsWhatDrawingItAfreshDrawsAnywhere) {
  std::mt19937 rng(20261219);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int shape = 0; shape < 300; ++shape) {
    const std::vector<Point> pts = RandomPolygon(rng);
    raster::PolygonRows kept;
    ASSERT_TRUE(kept.Build(pts));
    for (int copy = 0; copy < 6; ++copy) {
      const int dx = pick(-80, 110), dy = pick(-70, 80);
      std::vector<Point> moved = pts;
      for (Point& p : moved) p = {p.x + dx, p.y + dy};
      ASSERT_TRUE(kept.Matches(moved));
      const bool fill = pick(0, 3) != 0;
      const std::uint32_t brush = 0x00AA00, pen = pick(0, 1) ? brush : 0x0000BB;
      const int top = pick(0, 1) ? 0 : pick(0, kH), bottom = pick(0, 1) ? kH : pick(0, kH);
      Bitmap a = Pattern(), b = Pattern();
      raster::Surface sa(a, nullptr, top, bottom), sb(b, nullptr, top, bottom);
      kept.Draw(sa, moved[0], fill, brush, pen);
      if (fill) raster::FillPolygon(sb, moved, brush);
      raster::StrokePolyline(sb, moved, true, pen);
      ASSERT_TRUE(a == b) << Describe(moved, {dx, dy}) << " fill " << fill << " pen " << pen
                          << " rows " << top << ".." << bottom;
      const canvas::Rect ta = sa.touched(), tb = sb.touched();
      EXPECT_TRUE(ta.left == tb.left && ta.top == tb.top && ta.right == tb.right &&
                  ta.bottom == tb.bottom)
          << Describe(moved, {dx, dy});
    }
    // Another shape is not this one, moved or not.
    std::vector<Point> other = pts;
    other.back().x += 1;
    EXPECT_FALSE(kept.Matches(other));
    other = pts;
    other.pop_back();
    EXPECT_FALSE(kept.Matches(other));
  }
}

TEST(PolygonRows, ShapesTooLargeToKeepAreRefused) {
  raster::PolygonRows kept;
  EXPECT_FALSE(kept.Build(std::vector<Point>{{0, 0}, {10, INT32_MAX}, {20, 0}}));
  EXPECT_FALSE(kept.Build(std::vector<Point>{{INT32_MIN, 0}, {INT32_MAX, 5}, {0, 9}}));
  EXPECT_FALSE(kept.Matches(std::vector<Point>{{INT32_MIN, 0}, {INT32_MAX, 5}, {0, 9}}));
}

// Teeth as a fade draws them: many copies of two shapes per step, step after step, with the
// record of painted runs in play; against a canvas made anew for every polygon.
TEST(PolygonRows, ACanvasDrawingCopiesEndsWithThePictureOfFreshCanvases) {
  for (const bool one_colour : {true, false}) {
    Bitmap a = Pattern(), b = Pattern();
    BitmapCanvas kept(a);
    kept.SetBrushColour(0x101010);
    kept.SetPenColour(one_colour ? 0x101010 : 0x202020);
    for (int step = 0; step < 12; ++step) {
      for (int i = 0; i < 8; ++i) {
        const int x0 = 13 * i;
        for (const std::vector<Point>& pts : {std::vector<Point>{{x0, step},
                                                                 {x0 + 6, step + 20},
                                                                 {x0 + 12, step},
                                                                 {x0 + 12, step - 30},
                                                                 {x0, step - 30}},
                                              std::vector<Point>{{x0, kH - step},
                                                                 {x0 + 6, kH - 20 - step},
                                                                 {x0 + 12, kH - step},
                                                                 {x0 + 12, kH + 30 - step},
                                                                 {x0, kH + 30 - step}}}) {
          kept.Polygon(pts);
          BitmapCanvas fresh(b);
          fresh.SetBrushColour(0x101010);
          fresh.SetPenColour(one_colour ? 0x101010 : 0x202020);
          fresh.Polygon(pts);
        }
      }
      ASSERT_TRUE(a == b) << "step " << step << (one_colour ? " one colour" : " pen apart");
    }
  }
}

}  // namespace
