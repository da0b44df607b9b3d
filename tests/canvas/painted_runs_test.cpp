// The canvas skips pixels it knows already hold their colour. These tests draw the same
// random operations twice, once on a canvas that keeps its record of painted runs and once
// with a new canvas for every operation (which knows nothing), and require the same picture
// after every step, also when the bitmap is written behind the canvas's back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/painted_runs.h"

namespace {

using canvas::Bitmap;
using canvas::BitmapCanvas;
using canvas::Canvas;
using canvas::Colour;
using canvas::Point;
using canvas::Rect;

constexpr int kW = 400, kH = 23;

struct Op {
  Op(std::string t, std::function<void(Canvas&)> d, std::function<void(Bitmap&)> p = nullptr)
      : text(std::move(t)), draw(std::move(d)), poke(std::move(p)) {}
  std::string text;
  std::function<void(Canvas&)> draw;  // on the canvas (pen and brush set by the op itself)
  std::function<void(Bitmap&)> poke;  // or straight into the bitmap
};

// Operations that overlap heavily in few colours, so that most spans meet known runs: whole
// shapes repainted, combs with more runs per row than the record holds, single pixels and
// copies inside runs, and writes that bypass the canvas.
Op RandomOp(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const Colour colours[] = {0x000000, 0x102030, 0xFFFFFF};
  const Colour pen = colours[pick(0, 2)], brush = colours[pick(0, 2)];
  // The wider pen draws rectangles and ellipses only; lines and polygons keep the one-pixel pen.
  const int width = pick(0, 3) == 0 ? 3 : 1;
  const bool clear = pick(0, 5) == 0;
  auto setup = [=](Canvas& c, bool box = false) {
    c.SetPenColour(pen);
    c.SetPenWidth(box ? width : 1);
    c.SetBrushColour(brush);
    if (clear) c.SetBrushClear();
  };
  const std::string state = " pen " + std::to_string(pen) + "/" + std::to_string(width) +
                            " brush " + (clear ? "clear" : std::to_string(brush));
  auto x = [&] { return pick(-8, kW + 8); };
  auto y = [&] { return pick(-8, kH + 8); };
  switch (pick(0, 9)) {
    case 0:
    case 1: {  // a polygon
      std::vector<Point> pts(static_cast<std::size_t>(pick(3, 6)));
      for (auto& p : pts) p = {x(), y()};
      return {"polygon" + state, [=](Canvas& c) {
                setup(c);
                c.Polygon(pts);
              }};
    }
    case 2: {  // a comb: more teeth on one row band than the record keeps runs
      const int teeth = pick(3, 100), top = y(), depth = pick(1, 12);
      std::vector<Point> pts{{-1, top}};
      for (int i = 0; i < teeth; ++i) {
        const int x0 = i * kW / teeth;
        pts.push_back({x0, top + depth});
        pts.push_back({x0 + 2, top + depth});
        pts.push_back({x0 + 3, top});
      }
      pts.push_back({kW + 1, top});
      pts.push_back({kW + 1, top - 3});
      return {"comb" + state, [=](Canvas& c) {
                setup(c);
                c.Polygon(pts);
              }};
    }
    case 3: {  // a rectangle, often a band of whole rows (filled as one block)
      const bool band = pick(0, 1) == 0;
      const int left = band ? pick(-8, 0) : x(), top = y();
      const Rect r{left, top, band ? pick(kW, kW + 8) : x(), y()};
      return {"fill_rect" + state, [=](Canvas& c) {
                setup(c);
                c.FillRect(r);
              }};
    }
    case 4: {
      const Rect r{x(), y(), x(), y()};
      return {"ellipse/rectangle" + state, [=](Canvas& c) {
                setup(c, true);
                c.Ellipse(r);
                c.Rectangle({r.left + 2, r.top, r.right, r.bottom - 1});
              }};
    }
    case 5: {
      std::vector<Point> pts{{x(), y()}, {x(), y()}, {x(), y()}};
      return {"polyline" + state, [=](Canvas& c) {
                setup(c);
                c.Polyline(pts);
              }};
    }
    case 6: {
      const int px = x(), py = y();
      const Colour pc = colours[pick(0, 2)];
      return {"set_pixel", [=](Canvas& c) { c.SetPixel(px, py, pc); }};
    }
    case 7: {
      const Rect d{x(), y(), x(), y()}, s{x(), y(), x(), y()};
      return {"copy_rect", [=](Canvas& c) { c.CopyRect(d, s); }};
    }
    case 8: {
      const int px = pick(0, kW - 1), py = pick(0, kH - 1);
      const Colour pc = colours[pick(0, 2)] ^ 0x010000;
      return {"bitmap pixel", nullptr, [=](Bitmap& b) { b.SetPixel(px, py, pc); }};
    }
    default: {
      const int py = pick(0, kH - 1);
      return {"bitmap row", nullptr, [=](Bitmap& b) {
                std::uint32_t* row = b.Row(py);
                for (int i = 0; i < kW; i += 2) row[i] ^= 0x00FF00;
              }};
    }
  }
}

TEST(PaintedRuns, KeptRecordDrawsAsAFreshCanvas) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    Bitmap kept(kW, kH), fresh(kW, kH);
    BitmapCanvas keeper(kept);
    for (int step = 0; step < 300; ++step) {
      const Op op = RandomOp(rng);
      // Repaint the previous shapes often: that is where the record saves writes.
      const int times = op.draw ? 1 + static_cast<int>(rng() % 3) : 1;
      for (int i = 0; i < times; ++i) {
        if (op.draw) {
          op.draw(keeper);
          BitmapCanvas once(fresh);
          op.draw(once);
        } else {
          op.poke(kept);
          op.poke(fresh);
        }
      }
      ASSERT_EQ(kept, fresh) << "seed " << seed << ", step " << step << ": " << op.text;
    }
  }
}

// A picture replaced or refilled under the canvas: the same shape drawn again must be
// painted in full, not skipped as known.
TEST(PaintedRuns, WritesBehindTheCanvasAreNoticed) {
  const std::vector<std::function<void(Bitmap&)>> behind = {
      [](Bitmap& b) { b.Fill(0xFFFFFF); },
      [](Bitmap& b) { b = Bitmap(kW, kH); },
      [](Bitmap& b) { b = Bitmap(kW, kH, 0x00FF00); },
      [](Bitmap& b) {
        Bitmap other(kW, kH);
        b = std::move(other);
      },
      [](Bitmap& b) { b.Data()[kW * 5 + 10] = 0x123456; },
  };
  for (std::size_t i = 0; i < behind.size(); ++i) {
    Bitmap b(kW, kH);
    BitmapCanvas c(b);
    c.SetBrushColour(0x000000);
    c.FillRect({0, 0, kW, kH});
    behind[i](b);
    c.FillRect({0, 0, kW, kH});
    EXPECT_EQ(b, Bitmap(kW, kH, 0x000000)) << "write " << i;
  }
}

// Whole-row fills skip only rows known to hold the colour in full: rows where a shape of
// another colour lies, however far right, are written again.
TEST(PaintedRuns, WholeRowFillsRepaintRowsPartlyCovered) {
  Bitmap b(kW, kH);
  BitmapCanvas c(b);
  c.SetBrushColour(0x000000);
  c.FillRect({0, 0, kW, kH});
  c.SetBrushColour(0xFFFFFF);
  c.FillRect({kW - 10, 3, kW, 5});
  c.SetPenColour(0xFFFFFF);
  c.Polyline({{kW - 2, 9}, {kW - 1, 9}});
  c.SetBrushColour(0x000000);
  c.FillRect({-5, 0, kW + 5, kH});
  EXPECT_EQ(b, Bitmap(kW, kH, 0x000000));
}

// The record itself: spans join, pixels of another colour cut runs, a full row drops
// knowledge rather than keeping it wrongly.
TEST(PaintedRuns, SkipsOnlyPixelsKnownToHoldTheColour) {
  constexpr int kN = 4 * canvas::PaintedRuns::kPerRow;
  std::vector<std::uint32_t> row(kN, 0);
  canvas::PaintedRuns runs;
  runs.Reset(1);
  runs.Fill(row.data(), 0, 5, 20, 7);
  row[10] = 99;  // behind the record's back: stays, since 5..20 is known to hold 7
  runs.Fill(row.data(), 0, 0, 30, 7);
  EXPECT_EQ(row[10], 99u);
  EXPECT_EQ(row[0], 7u);
  EXPECT_EQ(row[25], 7u);
  runs.Fill(row.data(), 0, 8, 12, 3);  // another colour cuts the run
  row[10] = 99;
  runs.Fill(row.data(), 0, 0, 30, 7);
  EXPECT_EQ(row[10], 7u);
  runs.Plot(row.data(), 0, 20, 3);
  runs.Fill(row.data(), 0, 0, 30, 7);
  EXPECT_EQ(row[20], 7u);
  runs.Forget(0, 0, kN);
  row[3] = 99;
  runs.Fill(row.data(), 0, 0, 30, 7);
  EXPECT_EQ(row[3], 7u);
  // More separate runs than a row holds, then another colour over all, then the first
  // colour again: every pixel must be written.
  runs.Reset(1);
  for (int x = 0; x < kN; x += 3) runs.Fill(row.data(), 0, x, x + 1, 5);
  for (int x = 1; x < kN; x += 3) runs.Plot(row.data(), 0, x, 5);
  runs.Fill(row.data(), 0, 0, kN, 3);
  runs.Fill(row.data(), 0, 0, kN, 5);
  EXPECT_EQ(row, std::vector<std::uint32_t>(kN, 5));
}

}  // namespace
