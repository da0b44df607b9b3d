#include "canvas/canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using canvas::Bitmap;
using canvas::BitmapCanvas;
using canvas::Canvas;
using canvas::Point;
using canvas::Rect;

constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;

// One drawing call with a name for messages.
struct Draw {
  const char* name;
  std::function<void(Canvas&)> run;
};

// Shapes at and beyond the ends of the coordinate range, with every pen width in use.
std::vector<Draw> ExtremeDraws() {
  return {
      {"fill everything",
       [](Canvas& c) {
         c.FillRect({kMin, kMin, kMax, kMax});
       }},
      {"frame everything",
       [](Canvas& c) {
         c.FrameRect({kMin, 3, kMax, kMax});
       }},
      {"rectangle everything",
       [](Canvas& c) {
         c.Rectangle({kMax, kMax, kMin, kMin});
       }},
      {"ellipse everything",
       [](Canvas& c) {
         c.Ellipse({kMin, kMin, kMax, kMax});
       }},
      {"ellipse far left",
       [](Canvas& c) {
         c.Ellipse({kMin, 0, kMin + 5, 10});
       }},
      {"line corner to corner",
       [](Canvas& c) {
         c.Polyline({{kMin, kMin}, {kMax, kMax}});
       }},
      {"line across",
       [](Canvas& c) {
         c.Polyline({{kMin, 7}, {kMax, 8}, {kMin, kMax}});
       }},
      {"steep line",
       [](Canvas& c) {
         c.Polyline({{3, kMin}, {4, kMax}});
       }},
      {"polygon everything",
       [](Canvas& c) {
         c.Polygon({{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}});
       }},
      {"thin polygon",
       [](Canvas& c) {
         c.Polygon({{kMin, 5}, {kMax, 6}, {kMax, 7}});
       }},
      {"pixel far out", [](Canvas& c) { c.SetPixel(kMin, kMax, 0); }},
      {"copy from far out",
       [](Canvas& c) {
         c.CopyRect({0, 0, 10, 10}, {kMin, kMin, kMax, kMax});
       }},
      {"copy to far out",
       [](Canvas& c) {
         c.CopyRect({kMax, kMax, kMin, kMin}, {0, 0, 5, 5});
       }},
  };
}

// Drawing is the same whatever the surface's size: a shape drawn on a small surface equals
// the top-left corner of the same shape drawn on a larger one, so clipping never moves or
// adds a pixel (and ASan sees any write outside).
TEST(CanvasClipping, ExtremeCoordinatesDrawOnlyTheVisiblePart) {
  for (const int pen : {1, 3}) {
    for (const Draw& d : ExtremeDraws()) {
      Bitmap small(23, 17, 0x808080), large(61, 47, 0x808080);
      BitmapCanvas cs(small), cl(large);
      for (BitmapCanvas* c : {&cs, &cl}) {
        c->SetPenWidth(pen);
        c->SetPenColour(0x0000FF);
        c->SetBrushColour(0x00FF00);
        d.run(*c);
      }
      bool changed = false;
      for (int y = 0; y < small.Height(); ++y)
        for (int x = 0; x < small.Width(); ++x) {
          ASSERT_EQ(small.Pixel(x, y), large.Pixel(x, y))
              << d.name << ", pen " << pen << " at " << x << "," << y;
          changed |= small.Pixel(x, y) != 0x808080;
        }
      // Everything but the far-out pixel and the copies crosses the small surface; lines and
      // polygons draw nothing with the wider pen.
      const std::string name = d.name;
      const bool lines =
          name.find("line") != std::string::npos || name.find("polygon") != std::string::npos;
      if (pen == 3 && lines) {
        EXPECT_FALSE(changed) << d.name << ", pen " << pen;
      } else if (name.find("far") == std::string::npos && name.find("copy") == std::string::npos) {
        EXPECT_TRUE(changed) << d.name << ", pen " << pen;
      }
    }
  }
}

// An ellipse clipped by a small surface anywhere on it is the same part of the ellipse drawn
// whole: the walk that stops once the rest of it lies off the surface keeps every pixel.
TEST(CanvasClipping, AnyWindowOfAnEllipseIsThatPartOfTheWholeOne) {
  std::mt19937 rng(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  constexpr int kW = 240, kH = 200;
  for (int round = 0; round < 400; ++round) {
    const int pen = round % 2 ? 3 : 1;
    const bool clear = round % 4 >= 2;
    const int bw = pick(0, 220), bh = pick(0, 180);
    const int l = pick(5, kW - 5 - bw), t = pick(5, kH - 5 - bh);
    const int ww = pick(1, 70), wh = pick(1, 70);
    const int ox = pick(0, kW - ww), oy = pick(0, kH - wh);
    Bitmap whole(kW, kH, 0xFFFFFF), part(ww, wh, 0xFFFFFF);
    BitmapCanvas cw(whole), cp(part);
    for (BitmapCanvas* c : {&cw, &cp}) {
      c->SetPenWidth(pen);
      c->SetPenColour(0x0000FF);
      c->SetBrushColour(0x00FF00);
      if (clear) c->SetBrushClear();
    }
    cw.Ellipse({l, t, l + bw, t + bh});
    cp.Ellipse({l - ox, t - oy, l + bw - ox, t + bh - oy});
    for (int y = 0; y < wh; ++y)
      for (int x = 0; x < ww; ++x)
        ASSERT_EQ(part.Pixel(x, y), whole.Pixel(ox + x, oy + y))
            << "box " << l << "," << t << " " << bw << "x" << bh << ", pen " << pen
            << (clear ? " clear" : " solid") << ", window " << ox << "," << oy << " " << ww << "x"
            << wh << " at " << x << "," << y;
  }
}

TEST(CanvasClipping, EmptySurfaceTakesEverything) {
  Bitmap empty;
  BitmapCanvas c(empty);
  for (const Draw& d : ExtremeDraws()) d.run(c);
  c.Polyline({{0, 0}, {5, 5}});
  c.CopyRect({0, 0, 5, 5}, {0, 0, 1, 1});
  EXPECT_TRUE(c.TakeDirty().IsEmpty());
}

// The bounding box of the pixels that differ between two bitmaps of one size (empty when none).
Rect ChangedBox(const Bitmap& a, const Bitmap& b) {
  Rect box{};
  bool any = false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) {
        box = any ? Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                         std::max(box.bottom, y + 1)}
                  : Rect{x, y, x + 1, y + 1};
        any = true;
      }
  return box;
}

// The dirty rectangle is the bounding box of the changed pixels (every shape here changes
// the pixels it touches), and TakeDirty starts afresh.
TEST(CanvasDirty, IsTheUnionOfTouchedPixels) {
  std::mt19937 rng(3);
  auto coord = [&](int size) { return static_cast<int>(rng() % (size + 40)) - 20; };
  for (int round = 0; round < 300; ++round) {
    Bitmap b(50, 40, 0xFFFFFF);
    BitmapCanvas c(b);
    c.SetPenColour(0x0000FF);
    c.SetBrushColour(0x00FF00);
    c.TakeDirty();
    const Bitmap before = b;
    switch (round % 6) {
      case 0:
        c.FillRect({coord(50), coord(40), coord(50), coord(40)});
        break;
      case 1:
        c.FrameRect({coord(50), coord(40), coord(50), coord(40)});
        break;
      case 2:
        c.Rectangle({coord(50), coord(40), coord(50), coord(40)});
        break;
      case 3:
        c.Ellipse({coord(50), coord(40), coord(50), coord(40)});
        break;
      case 4:
        c.Polyline({{coord(50), coord(40)}, {coord(50), coord(40)}, {coord(50), coord(40)}});
        break;
      case 5:
        c.Polygon({{coord(50), coord(40)}, {coord(50), coord(40)}, {coord(50), coord(40)}});
        break;
    }
    const Rect changed = ChangedBox(before, b);
    EXPECT_EQ(c.dirty(), changed) << "round " << round;
    EXPECT_EQ(c.TakeDirty(), changed);
    EXPECT_TRUE(c.TakeDirty().IsEmpty());
  }
}

// Shapes drawn again in one colour over what the canvas painted (as fades do at every step)
// mark only the pixels they change: a repeat marks nothing, a shape moved by a pixel marks
// the band it moved by, not its whole area.
TEST(CanvasDirty, RepaintsMarkOnlyWhatChanges) {
  Bitmap b(120, 90, 0xFFFFFF);
  BitmapCanvas c(b);
  c.SetBrushAndPenColour(0);
  // A jaw that comes down one row per step: a block with a V-shaped point.
  for (int s = -30; s < 20; ++s) {
    const Bitmap before = b;
    c.Polygon({{0, s}, {59, s + 40}, {60, s + 40}, {119, s}, {119, -100}, {0, -100}});
    EXPECT_EQ(c.TakeDirty(), ChangedBox(before, b)) << "step " << s;
    c.Polygon({{0, s}, {59, s + 40}, {60, s + 40}, {119, s}, {119, -100}, {0, -100}});
    EXPECT_TRUE(c.TakeDirty().IsEmpty()) << "step " << s;
  }
  // Any shapes, one colour, over what is there already.
  std::mt19937 rng(5);
  auto coord = [&](int size) { return static_cast<int>(rng() % (size + 40)) - 20; };
  for (int round = 0; round < 200; ++round) {
    const Bitmap before = b;
    const Rect r{coord(120), coord(90), coord(120), coord(90)};
    switch (round % 4) {
      case 0:
        c.FillRect(r);
        break;
      case 1:
        c.Ellipse(r);
        break;
      case 2:
        c.Polyline({{r.left, r.top}, {r.right, r.bottom}, {coord(120), coord(90)}});
        break;
      case 3:
        c.Polygon({{r.left, r.top}, {r.right, r.bottom}, {coord(120), coord(90)}});
        break;
    }
    EXPECT_EQ(c.TakeDirty().Bounds(), ChangedBox(before, b)) << "round " << round;
    if (round % 25 == 24) b.Fill(0xFFFFFF);  // a new picture now and then
  }
}

// A frame far larger than the slack of a merge is presented as its sides, not as its box.
TEST(CanvasDirty, ALargeFrameMarksItsSidesNotItsBox) {
  Bitmap b(1000, 800, 0xFFFFFF);
  BitmapCanvas c(b);
  c.SetBrushColour(0);
  const Bitmap before = b;
  c.FrameRect({10, 20, 990, 780});
  const canvas::DirtyRegion d = c.TakeDirty();
  EXPECT_EQ(d.Bounds(), ChangedBox(before, b));
  std::int64_t area = 0;
  for (const Rect& r : d.Rects()) area += std::int64_t{r.right - r.left} * (r.bottom - r.top);
  EXPECT_LE(area, 2 * (980 + 760));
}

TEST(CanvasDirty, UnionGrowsOverOperationsAndCopies) {
  Bitmap b(100, 80, 0xFFFFFF);
  BitmapCanvas c(b);
  c.SetPixel(10, 20, 0);
  c.SetPixel(30, 5, 0);
  EXPECT_EQ(c.TakeDirty(), (Rect{10, 5, 31, 21}));
  c.CopyRect({99, 0, 49, 80}, {0, 0, 50, 80});  // mirror: columns 50..99
  EXPECT_EQ(c.TakeDirty(), (Rect{50, 0, 100, 80}));
  c.MarkAllDirty();
  EXPECT_EQ(c.TakeDirty(), (Rect{0, 0, 100, 80}));
}

TEST(CanvasBrush, TakingAColourMakesAClearBrushSolid) {
  Bitmap b(30, 30, 0xFFFFFF);
  BitmapCanvas c(b);
  EXPECT_EQ(c.pen().colour, 0x000000u);
  EXPECT_EQ(c.pen().width, 1);
  EXPECT_EQ(c.brush().colour, 0xFFFFFFu);
  EXPECT_FALSE(c.brush().clear);

  c.SetBrushColour(0x00FF00);
  c.SetPenWidth(3);
  c.SetBrushClear();
  c.Ellipse({2, 2, 28, 28});
  EXPECT_EQ(b.Pixel(15, 15), 0xFFFFFFu) << "a clear brush leaves the inside";
  EXPECT_EQ(b.Pixel(15, 2), 0x000000u) << "the outline is drawn";
  c.FillRect({0, 0, 30, 30});
  EXPECT_EQ(b.Pixel(15, 15), 0xFFFFFFu) << "filling with a clear brush draws nothing";

  c.SetBrushColour(0x0000FF);
  EXPECT_FALSE(c.brush().clear);
  EXPECT_EQ(c.pen().width, 3) << "the pen width stays";
  c.Ellipse({2, 2, 28, 28});
  EXPECT_EQ(b.Pixel(15, 15), 0x0000FFu);
}

// The pens drawn with the GDI's pixels: the one-pixel pen (width 0 or 1) for everything, and
// width 3 for rectangles and ellipses. Any other combination draws nothing at all, a polygon's
// fill included.
TEST(CanvasPens, DrawsOnlyThePenWidthsItDrawsExactly) {
  const struct {
    const char* name;
    bool box;  // a rectangle or ellipse
    std::function<void(Canvas&)> run;
  } shapes[] = {
      {"polyline", false,
       [](Canvas& c) {
         c.Polyline({{2, 3}, {40, 30}, {5, 25}});
       }},
      {"polygon", false,
       [](Canvas& c) {
         c.Polygon({{2, 3}, {40, 30}, {5, 25}});
       }},
      {"rectangle", true,
       [](Canvas& c) {
         c.Rectangle({4, 5, 30, 20});
       }},
      {"ellipse", true,
       [](Canvas& c) {
         c.Ellipse({4, 5, 30, 20});
       }},
  };
  const Bitmap white(48, 36, 0xFFFFFF);
  for (const auto& shape : shapes) {
    Bitmap one_pixel = white;
    for (const int width : {1, 0, 2, 3, 4, 5, 1000, -1}) {
      Bitmap b = white;
      BitmapCanvas c(b);
      c.SetPenColour(0x0000FF);
      c.SetBrushColour(0x00FF00);
      c.SetPenWidth(width);
      shape.run(c);
      const bool drawn = width == 0 || width == 1 || (width == 3 && shape.box);
      EXPECT_EQ(b != white, drawn) << shape.name << ", pen " << width;
      EXPECT_EQ(c.TakeDirty().IsEmpty(), !drawn) << shape.name << ", pen " << width;
      if (width == 1) one_pixel = b;
      if (width == 0) {
        EXPECT_EQ(b, one_pixel) << shape.name << ": pen 0 is the one-pixel pen";
      }
    }
  }
}

// Drawing writes no more pixels than the part of the shape that shows: a pen 1000 pixels wide
// along a segment across a 32768 x 2 surface once stamped the whole pen at each of the
// segment's pixels, and the wide pens that do draw clip before they walk.
TEST(CanvasPens, WrittenPixelsAreBoundedByTheSurface) {
  const struct {
    const char* name;
    int w, h, pen;
    bool clear;
    std::function<void(Canvas&)> run;
  } cases[] = {
      {"pen 1000 polyline", 32768, 2, 1000, false,
       [](Canvas& c) {
         c.Polyline({{0, 0}, {32767, 1}});
       }},
      {"pen 1000 polygon", 32768, 2, 1000, true,
       [](Canvas& c) {
         c.Polygon({{-100000, 0}, {100000, 1}, {0, 100000}});
       }},
      {"pen 1000 ellipse", 97, 73, 1000, false,
       [](Canvas& c) {
         c.Ellipse({-100000, -100000, 100000, 100000});
       }},
      {"pen 3 rectangle around", 97, 73, 3, false,
       [](Canvas& c) {
         c.Rectangle({kMin, kMin, kMax, kMax});
       }},
      {"pen 3 rectangle across", 32768, 2, 3, false,
       [](Canvas& c) {
         c.Rectangle({-5, -1, 40000, 1});
       }},
      {"pen 3 ellipse around", 97, 73, 3, false,
       [](Canvas& c) {
         c.Ellipse({-3000000, -3000000, 3000000, 3000000});
       }},
      {"pen 3 ellipse edge", 97, 73, 3, true,
       [](Canvas& c) {
         c.Ellipse({-1000000, -20, 48576, 50});
       }},
      {"pen 3 ellipse beside", 97, 73, 3, false,
       [](Canvas& c) {
         c.Ellipse({200, -1000000, 1000000, 1000000});
       }},
  };
  for (const auto& k : cases) {
    Bitmap b(k.w, k.h, 0xFFFFFF);
    BitmapCanvas c(b);
    c.SetBrushColour(0x00FF00);
    if (k.clear) c.SetBrushClear();
    c.SetPenWidth(k.pen);
    k.run(c);
    EXPECT_LE(c.PixelsWritten(), 2 * std::int64_t{k.w} * k.h) << k.name;
  }
}

}  // namespace
