// The rasterising stages behind BitmapCanvas: a clipped surface that writes spans, the
// one-pixel line of the GDI, the wide pen's dot, polygon fill, rectangle and stretch copy (the
// ellipse has its own file, canvas/ellipse.h). Internal to the canvas; fades draw through canvas.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "canvas/bitmap.h"
#include "canvas/geometry.h"
#include "canvas/painted_runs.h"

namespace canvas::raster {

// Arithmetic on coordinates is done in 64 bits, and in 128 where two of them are multiplied,
// so that nothing overflows anywhere in the 32-bit range.
using i64 = std::int64_t;
using i128 = __int128;

// a / b rounded down and up, for b > 0.
inline i64 FloorDiv(i128 a, i128 b) {
  i128 q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return static_cast<i64>(q);
}
inline i64 CeilDiv(i128 a, i128 b) {
  return -FloorDiv(-a, b);
}

// A bitmap seen as a clip rectangle (0, top, W, bottom), where rows top and bottom default to
// the whole height, plus the rectangle of pixels written so far. With a PaintedRuns record
// (sized for the bitmap) every write goes through it, so pixels known to hold their colour
// are not written again.
class Surface {
 public:
  explicit Surface(Bitmap& b, PaintedRuns* runs = nullptr, int top = 0, int bottom = INT32_MAX)
      : px_(b.Data()),
        runs_(b.Width() <= PaintedRuns::kMaxWidth ? runs : nullptr),
        w_(b.Width()),
        h_(b.Height()),
        top_(std::clamp(top, 0, b.Height())),
        bottom_(std::clamp(bottom, top_, b.Height())) {}

  int width() const { return w_; }
  int height() const { return h_; }
  // The rows drawn: top() <= y < bottom().
  int top() const { return top_; }
  int bottom() const { return bottom_; }
  const std::uint32_t* Row(int y) const { return px_ + static_cast<std::size_t>(y) * w_; }

  // Every call below marks what it writes; with the record, pixels known to hold their
  // colour already are neither written nor marked, so the mark is what changed.
  // Sets l <= x < r, t <= y < b, clipped; returns the clipped rectangle.
  Rect FillBox(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, std::uint32_t c);
  // Sets x0 <= x < x1 on row y, clipped.
  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t c);
  void Plot(std::int64_t x, std::int64_t y, std::uint32_t c) {
    if (x >= 0 && y >= top_ && x < w_ && y < bottom_) {
      int hint = 0;
      Put(static_cast<int>(x), static_cast<int>(y), c, hint);
    }
  }
  // Sets one pixel that lies inside. Put and Span take a hint for the record's lookups (see
  // PaintedRuns::Fill); a caller keeps one per line or per span of a shape, starting at 0.
  void Put(int x, int y, std::uint32_t c, int& hint) {
    ++written_;
    if (runs_) {
      if (!runs_->Plot(MutableRow(y), y, x, c, hint)) return;
    } else {
      MutableRow(y)[x] = c;
    }
    Mark(x, y, x + 1, y + 1);
  }
  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t c, int& hint);
  // Row y (inside), to set pixels x0 <= x < x1 of it by other means than the calls above;
  // the caller marks them.
  std::uint32_t* RowForWriting(int y, int x0, int x1) {
    written_ += x1 - x0;
    if (runs_) runs_->Forget(y, x0, x1);
    return MutableRow(y);
  }
  // Records that the (already clipped) rectangle was written.
  void Mark(int l, int t, int r, int b) {
    if (l < tl_) tl_ = l;
    if (t < tt_) tt_ = t;
    if (r > tr_) tr_ = r;
    if (b > tb_) tb_ = b;
  }
  // Pixels written so far (inside the surface, whether or not the record skipped them): the
  // work a drawing did, which clipping keeps to the visible part.
  std::int64_t written() const { return written_; }
  Rect touched() const {
    if (tl_ >= tr_ || tt_ >= tb_) return {};
    return {tl_, tt_, tr_, tb_};
  }

 private:
  std::uint32_t* MutableRow(int y) { return px_ + static_cast<std::size_t>(y) * w_; }

  std::uint32_t* px_;
  PaintedRuns* runs_;
  int w_, h_;
  int top_, bottom_;
  std::int64_t written_ = 0;
  int tl_ = INT32_MAX, tt_ = INT32_MAX, tr_ = INT32_MIN, tb_ = INT32_MIN;
};

// The GDI's one-pixel line from a to b; b itself is not set.
void Line(Surface& s, Point a, Point b, std::uint32_t c);

// A disc of the pen's width centred on pixel (cx, cy): a wide pen's round join at the corner
// of a rectangle, or its dot on a one-pixel box.
void Dot(Surface& s, i64 cx, i64 cy, int width, std::uint32_t c);

// Draws the segments of a polyline (closed: also the edge from the last point to the first)
// with the one-pixel pen, the only pen lines are drawn with.
void StrokePolyline(Surface& s, std::span<const Point> pts, bool closed, std::uint32_t c);

// Interior of a polygon by the alternate (even-odd) rule.
void FillPolygon(Surface& s, std::span<const Point> pts, std::uint32_t c);

// Whether b is a by a move: as many points, each the same offset from its first point.
bool SameShapeMoved(std::span<const Point> a, std::span<const Point> b);

// A polygon rasterised once, row by row, to be drawn again wherever the same shape comes back.
// Polygon fill and lines are the same under a move by whole pixels, so a moved copy of the
// shape writes the same rows, moved. Per row it keeps the interior's spans, the one-pixel
// outline's runs and their union (what a shape in one colour writes), each sorted, in the
// shape's own coordinates. Fades draw many copies of one shape (the teeth of a jaw, step
// after step): a copy then costs the record's lookups of its rows and nothing else.
class PolygonRows {
 public:
  // Rasterises pts (closed, at least 3 points); false, keeping nothing, for a shape too large
  // to keep.
  bool Build(std::span<const Point> pts);
  // Whether pts is the kept shape, at any place.
  bool Matches(std::span<const Point> pts) const;
  // Draws the kept shape moved so that its first point lies at `first`: the interior in
  // `brush` (unless `fill` is false), then the outline in `pen`, the pixels FillPolygon and
  // StrokePolyline write.
  void Draw(Surface& s, Point first, bool fill, std::uint32_t brush, std::uint32_t pen) const;

 private:
  struct Span {
    int x0, x1;
  };
  // Per row r: spans_[at_[3r] .. at_[3r + 1]) the interior, .. at_[3r + 2]) the outline,
  // .. at_[3r + 3]) their union.
  std::vector<Span> spans_;
  std::vector<std::uint32_t> at_;
  std::vector<Point> points_;  // as given to Build
  Point corner_{};             // row 0, column 0 of the rows, less the first point
};

// The rectangle with a pen one or three pixels wide (0 counts as 1).
void DrawRectangle(Surface& s, Rect r, int pen_width, std::uint32_t pen, bool clear,
                   std::uint32_t brush);

// StretchBlt of dest from src on the same surface; the source is read before any write.
void StretchCopy(Surface& s, const Rect& dest, const Rect& src);

}  // namespace canvas::raster
