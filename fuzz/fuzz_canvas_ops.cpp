// Canvas operations decoded from the input, on surfaces from 1 x 1 up (bounded), with
// coordinates near the surface or anywhere in the 8-, 16- and 32-bit ranges, and writes into
// the bitmap behind the canvas's back. After every operation each pixel it changed lies in
// the dirty rectangle the canvas reports (itself inside the surface), and the picture equals
// the same operation drawn by a fresh canvas, which has no painted-runs record.
#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas/canvas.h"
#include "fuzz/draw_cost.h"
#include "fuzz/fuzz_input.h"

namespace {

using canvas::Bitmap;
using canvas::BitmapCanvas;
using canvas::Canvas;
using canvas::Colour;
using canvas::Point;
using canvas::Rect;
using tunkel_fuzz::Input;

constexpr int kMaxOps = 32;

enum Kind {
  kPenColour,
  kPenWidth,
  kBrushColour,
  kBrushClear,
  kFillRect,
  kFrameRect,
  kRectangle,
  kEllipse,
  kPolyline,
  kPolygon,
  kSetPixel,
  kCopyRect,
  kPokePixel,  // the rest write the bitmap, not through the canvas
  kPokeRow,
  kRefill,
  kReplace,
  kKinds
};

struct Op {
  Kind kind;
  Rect a, b;
  std::vector<Point> pts;
  Colour colour = 0;
  int n = 0;
};

// A coordinate on an axis of `extent` pixels: mostly on or just beyond the surface, else any
// 8-, 16- or 32-bit value.
std::int32_t Coord(Input& in, int extent) {
  const std::uint8_t mode = in.U8();
  if (mode < 160) return in.Between(-4, extent + 4);
  if (mode < 208) return static_cast<std::int8_t>(in.U8());
  if (mode < 240) return static_cast<std::int16_t>(in.U16());
  return static_cast<std::int32_t>(in.U32());
}

// Mostly a few colours, so that shapes repaint each other's runs.
Colour AColour(Input& in) {
  static constexpr Colour kFew[] = {0x000000, 0xFFFFFF, 0x302010, 0x0000FF};
  const std::uint8_t b = in.U8();
  return b < 224 ? kFew[b % 4] : in.U32() & 0xFFFFFF;
}

Op Decode(Input& in, int w, int h) {
  Op op{static_cast<Kind>(in.U8() % kKinds), {}, {}, {}, 0, 0};
  auto rect = [&] {
    const std::int32_t l = Coord(in, w), t = Coord(in, h), r = Coord(in, w), b = Coord(in, h);
    return Rect{l, t, r, b};
  };
  switch (op.kind) {
    case kPenColour:
    case kBrushColour:
    case kRefill:
    case kReplace:
      op.colour = AColour(in);
      break;
    case kPenWidth: {
      // Fades draw with widths 1 and 3; wider pens stay small enough to keep a run fast.
      const std::uint8_t b = in.U8();
      op.n = b < 224 ? b % 5 : b % 41;
      break;
    }
    case kFillRect:
    case kFrameRect:
    case kRectangle:
    case kEllipse:
      op.a = rect();
      break;
    case kPolyline:
    case kPolygon: {
      // Mostly a few points; sometimes enough for more runs on a row than the record keeps.
      const std::uint8_t n = in.U8();
      op.pts.resize(n < 224 ? n % 9 : 32 * (n - 223));
      for (Point& p : op.pts) p = {Coord(in, w), Coord(in, h)};
      break;
    }
    case kSetPixel:
      op.pts = {{Coord(in, w), Coord(in, h)}};
      op.colour = AColour(in);
      break;
    case kCopyRect:
      op.a = rect();
      op.b = rect();
      break;
    case kPokePixel:
      op.pts = {{in.Between(0, w - 1), in.Between(0, h - 1)}};
      op.colour = AColour(in);
      break;
    case kPokeRow:
      op.n = in.Between(0, h - 1);
      break;
    case kBrushClear:
    case kKinds:
      break;
  }
  return op;
}

bool Draws(Kind k) {
  return k >= kFillRect && k <= kCopyRect;
}

// The shape-bound part of drawing op once (see draw_cost.h).
std::int64_t Cost(const Op& op, int pen_width, int w, int h) {
  switch (op.kind) {
    case kEllipse:
      return tunkel_fuzz::EllipseCost(op.a, pen_width);
    case kRectangle:
      return tunkel_fuzz::RectangleCost(pen_width);
    case kPolyline:
    case kPolygon:
      return static_cast<std::int64_t>(op.pts.size()) * tunkel_fuzz::StrokeCost(pen_width, w, h);
    default:
      return 0;
  }
}

void Draw(const Op& op, Canvas& c) {
  switch (op.kind) {
    case kFillRect:
      return c.FillRect(op.a);
    case kFrameRect:
      return c.FrameRect(op.a);
    case kRectangle:
      return c.Rectangle(op.a);
    case kEllipse:
      return c.Ellipse(op.a);
    case kPolyline:
      return c.Polyline(op.pts);
    case kPolygon:
      return c.Polygon(op.pts);
    case kSetPixel:
      return c.SetPixel(op.pts[0].x, op.pts[0].y, op.colour);
    case kCopyRect:
      return c.CopyRect(op.a, op.b);
    default:
      return;
  }
}

void Poke(const Op& op, Bitmap& b) {
  switch (op.kind) {
    case kPokePixel:
      b.SetPixel(op.pts[0].x, op.pts[0].y, op.colour);
      break;
    case kPokeRow: {
      std::uint32_t* row = b.Row(op.n);
      for (int x = 0; x < b.Width(); x += 2) row[x] ^= 0x00FF00;
      break;
    }
    case kRefill:
      b.Fill(op.colour);
      break;
    case kReplace:
      b = Bitmap(b.Width(), b.Height(), op.colour);
      break;
    default:
      break;
  }
}

// Every pixel that differs between before and after lies in dirty, which lies in the surface.
void RequireInsideDirty(const Bitmap& before, const Bitmap& after, const canvas::DirtyRegion& dirty,
                        int step, const char* who) {
  const int w = after.Width(), h = after.Height();
  FUZZ_REQUIRE(dirty.Count() <= canvas::DirtyRegion::kMaxRects, "step %d, %s: %d dirty rectangles",
               step, who, dirty.Count());
  for (const Rect& d : dirty.Rects())
    FUZZ_REQUIRE(!d.IsEmpty() && d.left >= 0 && d.top >= 0 && d.right <= w && d.bottom <= h,
                 "step %d, %s: dirty %d,%d,%d,%d outside %d x %d", step, who, d.left, d.top,
                 d.right, d.bottom, w, h);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* a = before.Row(y);
    const std::uint32_t* b = after.Row(y);
    if (std::memcmp(a, b, static_cast<std::size_t>(w) * sizeof *a) == 0) continue;
    for (int x = 0; x < w; ++x) {
      if (a[x] == b[x]) continue;
      bool inside = false;
      for (const Rect& d : dirty.Rects())
        inside = inside || (x >= d.left && x < d.right && y >= d.top && y < d.bottom);
      FUZZ_REQUIRE(inside, "step %d, %s: pixel %d,%d changed outside the dirty region", step, who,
                   x, y);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  // Mostly small surfaces, 1 x 1 up; some wide enough for more runs per row than the record
  // keeps; rarely about as wide as the record's 16-bit coordinates reach (from one less to
  // two more: the widest are drawn without a record).
  int w, h;
  const std::uint8_t shape = in.U8();
  if (shape < 128) {
    w = 1 + (shape & 7);
    h = 1 + ((shape >> 3) & 7);
  } else if (shape < 252) {
    w = in.Between(1, 300);
    h = in.Between(1, 48);
  } else {
    w = canvas::PaintedRuns::kMaxWidth - 1 + (shape - 252);
    h = 1 + (in.U8() & 1);
  }
  Bitmap kept(w, h), fresh(w, h);
  BitmapCanvas keeper(kept);
  std::int64_t budget = tunkel_fuzz::kBudget;
  for (int step = 0; step < kMaxOps && !in.empty(); ++step) {
    const Op op = Decode(in, w, h);
    switch (op.kind) {
      case kPenColour:
        keeper.SetPenColour(op.colour);
        continue;
      case kPenWidth:
        keeper.SetPenWidth(op.n);
        continue;
      case kBrushColour:
        keeper.SetBrushColour(op.colour);
        continue;
      case kBrushClear:
        keeper.SetBrushClear();
        continue;
      default:
        break;
    }
    if (!Draws(op.kind)) {
      Poke(op, kept);
      Poke(op, fresh);
      continue;
    }
    // Shapes are often drawn again: that is where the record saves writes.
    const int times = 1 + in.U8() % 3;
    // Each drawing is done twice: with the kept record and by a fresh canvas.
    budget -= 2 * times * Cost(op, keeper.pen().width, w, h);
    if (budget < 0) break;
    for (int i = 0; i < times; ++i) {
      const Bitmap before = kept;
      Draw(op, keeper);
      RequireInsideDirty(before, kept, keeper.TakeDirty(), step, "kept canvas");

      BitmapCanvas once(fresh);
      once.SetPenColour(keeper.pen().colour);
      once.SetPenWidth(keeper.pen().width);
      once.SetBrushColour(keeper.brush().colour);
      if (keeper.brush().clear) once.SetBrushClear();
      Draw(op, once);
      RequireInsideDirty(before, fresh, once.TakeDirty(), step, "fresh canvas");
      FUZZ_REQUIRE(kept == fresh,
                   "step %d (kind %d, drawn %d times): the kept record drew "
                   "other pixels than a fresh canvas",
                   step, op.kind, i + 1);
    }
  }
  return 0;
}
