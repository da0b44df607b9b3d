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
      // Everything but the far-out pixel and the copies crosses the small surface.
      const std::string name = d.name;
      if (name.find("far") == std::string::npos && name.find("copy") == std::string::npos) {
        EXPECT_TRUE(changed) << d.name << ", pen " << pen;
      }
    }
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
    Rect changed{};
    bool any = false;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x)
        if (b.Pixel(x, y) != before.Pixel(x, y)) {
          if (!any) changed = {x, y, x + 1, y + 1};
          changed = {std::min(changed.left, x), std::min(changed.top, y),
                     std::max(changed.right, x + 1), std::max(changed.bottom, y + 1)};
          any = true;
        }
    EXPECT_EQ(c.dirty(), changed) << "round " << round;
    EXPECT_EQ(c.TakeDirty(), changed);
    EXPECT_TRUE(c.TakeDirty().IsEmpty());
  }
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

}  // namespace
