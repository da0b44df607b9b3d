#include "canvas/ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "canvas/raster.h"

namespace canvas::raster {

namespace {

// ---- The region ---------------------------------------------------------------------------

// Pixels x0 <= x < x1 of one row; empty when x0 >= x1.
struct Span64 {
  i64 x0 = 0, x1 = 0;
};

// The pixels of row y whose centres lie inside the ellipse inscribed in the box (l, t, r, b).
Span64 EllipseRow(i64 l, i64 t, i64 r, i64 b, i64 y) {
  const i64 w = r - l, h = b - t;
  if (w <= 0 || h <= 0 || y < t || y >= b) return {};
  // In doubled coordinates around the centre: u = 2x + 1 - (l + r), v = 2y + 1 - (t + b).
  // Inside: u^2 h^2 + v^2 w^2 <= w^2 h^2, i.e. |u| <= w * sqrt(h^2 - v^2) / h.
  const i64 v = 2 * y + 1 - (t + b);
  const long double hv = static_cast<long double>(h) * h - static_cast<long double>(v) * v;
  if (hv < 0) return {};
  i64 u = static_cast<i64>(std::floor(w * std::sqrt(hv) / h));
  if (w < (i64{1} << 30) && h < (i64{1} << 30)) {
    const i128 rhs = i128{w} * w * h * h - i128{v} * v * w * w;
    auto ok = [&](i64 uu) { return i128{uu} * uu * h * h <= rhs; };
    while (u > 0 && !ok(u)) --u;
    while (ok(u + 1)) ++u;
    if (!ok(u)) return {};
  }
  const i64 s = l + r - 1;
  return {CeilDiv(s - u, 2), FloorDiv(s + u, 2) + 1};
}

// The ellipse through the centres of the box's outer pixels, in half-pixel units from the
// centre: doubled semi-axes A, B; doubled offsets x, y from the centre keep the parity of A, B.
// f < 0 inside the ellipse, 0 on it.
struct Axes {
  i128 A2, B2, AB2;
  Axes(i128 A, i128 B) : A2(A * A), B2(B * B), AB2(A2 * B2) {}
  i128 f(i128 x, i128 y) const { return B2 * x * x + A2 * y * y - AB2; }
};

// The GDI's walk over one quadrant of that ellipse: an error-stepping walk from the middle row
// at the box's side towards the middle column. From (x, y), with d the function at the
// diagonal neighbour (x - 2, y + 2), x moves in when 2d is at least f's change along that step
// and y moves out when 2d is at most f's change along its step (both may move at once), so
// each point is a neighbour of the one before. The walk ends when it passes the middle column,
// so a narrow tall ellipse loses its tips, as the GDI's does. It reaches the middle column
// before it could pass the box's edge; the bound on y only guards the caller's tables.
//
// x only falls and y only grows, so a caller that needs no point with x < x_stop or y > y_stop
// (the part outside the surface) stops the walk there. Returns whether the walk ran to its end.
template <class Visit>
bool StepWalk(i128 A, i128 B, i64 x_stop, i64 y_stop, Visit&& visit) {
  const Axes e(A, B);
  const i64 x_end = std::max<i64>(x_stop, 0), y_end = std::min(y_stop, static_cast<i64>(B));
  i64 x = static_cast<i64>(A), y = static_cast<i64>(B % 2);
  // f is separable, f(x - 2, y + 2) = f + gx + gy with gx = f(x - 2, y) - f = B2 (4 - 4x) and
  // gy = f(x, y + 2) - f = A2 (4y + 4), so the tests below are the ones stated above:
  // 2 f(x - 2, y + 2) >= gx and <= gy. All three are carried along by additions.
  i128 f = e.f(x, y), gx = e.B2 * (4 - 4 * i128{x}), gy = e.A2 * (4 * i128{y} + 4);
  const i128 step_gx = 8 * e.B2, step_gy = 8 * e.A2;
  for (; x >= x_end && y <= y_end;) {
    visit(x, y);
    const i128 f2 = 2 * f;
    const bool in = f2 + gx + 2 * gy >= 0, out = f2 + 2 * gx + gy <= 0;
    if (in) {
      f += gx;
      gx += step_gx;
      x -= 2;
    }
    if (out) {
      f += gy;
      gy += step_gy;
      y += 2;
    }
  }
  return x < 0 || y > B;
}

// The largest doubled row offset |2 (y - t) - B| from the middle of a box (t, b) over the rows
// y0 <= y < y1: the walk's points beyond it fall on no row that is asked for.
i64 FarthestRowOffset(i64 t, i64 b, i64 y0, i64 y1) {
  const i64 B = b - t - 1;
  return std::max(std::llabs(2 * (y0 - t) - B), std::llabs(2 * (y1 - 1 - t) - B));
}

// The ellipse through the centres of the box's outer pixels, traced over one quadrant in
// half-pixel units. The row spans of the traced curve form the ellipse's region. Boxes beyond
// a million pixels fall back to the pixel-centre test of EllipseRow (a walk costs one step per
// pixel of the quadrant's edge).
//
// The one-pixel pen's ellipse is traced as the GDI traces it (Stepped); the three-pixel pen
// strokes that same outline (ThreePixelOutline below). The outline of any other pen width, and
// of a three-pixel pen around a box too large to trace, is modelled as the ring between a
// grown and a shrunk ellipse, traced with a midpoint walk (Midpoint), which keeps the tips of
// narrow boxes.
class EllipseShape {
 public:
  enum class Walk { kStepped, kMidpoint };
  static constexpr i64 kMaxTraced = 1 << 20;

  // Only rows y0 <= y < y1 are asked for; the walk stops beyond them.
  EllipseShape(i64 l, i64 t, i64 r, i64 b, Walk walk, i64 y0, i64 y1) : l_(l), t_(t), r_(r), b_(b) {
    const i64 w = r - l, h = b - t;
    if (w <= 0 || h <= 0 || w > kMaxTraced || h > kMaxTraced) return;
    traced_ = true;
    const i128 A = w - 1, B = h - 1;
    half_.assign(static_cast<std::size_t>((B - B % 2) / 2 + 1), -1);
    if (A <= 1 || B <= 1) {
      // A box one or two pixels wide or high: the GDI fills all of it.
      for (i64 y = static_cast<i64>(B); y >= 0; y -= 2) Plot(static_cast<i64>(A), y);
      return;
    }
    if (walk == Walk::kStepped)
      Stepped(A, B, FarthestRowOffset(t, b, y0, y1));
    else
      Midpoint(A, B);
  }

  // The region's pixels on row y: x in [x0, x1).
  Span64 Row(i64 y) const {
    if (!traced_) return EllipseRow(l_, t_, r_, b_, y);
    if (y < t_ || y >= b_) return {};
    const i64 B = b_ - t_ - 1, Y = std::llabs(2 * (y - t_) - B);
    const i64 X = half_[static_cast<std::size_t>((Y - B % 2) / 2)];
    if (X < 0) return {};
    const i64 A = r_ - l_ - 1;
    return {(2 * l_ + A - X) / 2, (2 * l_ + A + X) / 2 + 1};
  }

 private:
  void Plot(i64 x, i64 y) {
    i64& hx = half_[static_cast<std::size_t>(y / 2)];
    hx = std::max(hx, x);
  }

  // The walk's first point on a row is its widest: stopping after the farthest row asked for
  // leaves every asked row as the whole walk leaves it.
  void Stepped(i128 A, i128 B, i64 y_stop) {
    StepWalk(A, B, 0, y_stop, [this](i64 x, i64 y) { Plot(x, y); });
  }

  // A midpoint walk from the top of the middle column: the flat part steps x, dropping y when
  // the decision point is not inside, and goes on past 45 degrees while that point is inside;
  // a flat walk that reaches the middle row runs on to the box's side there; the steep part
  // steps y, moving x out when the decision point is inside. The decisions test a point a
  // little outside the midpoint: one more (doubled) unit squared along the axis being decided.
  void Midpoint(i128 A, i128 B) {
    const Axes e(A, B);
    auto flat = [&](i128 x, i128 y) { return e.f(x + 2, y - 1) + e.A2; };
    auto steep = [&](i128 x, i128 y) { return e.f(x + 1, y - 2) + e.B2; };
    const i64 y_end = static_cast<i64>(B % 2);
    i64 x = static_cast<i64>(A % 2), y = static_cast<i64>(B);
    Plot(x, y);
    while (y > y_end && (flat(x, y) < 0 || e.B2 * (x + 2) <= e.A2 * (y - 1))) {
      if (flat(x, y) >= 0) y -= 2;
      x += 2;
      Plot(x, y);
    }
    if (y == y_end) {
      while (x < A) x += 2;
      Plot(x, y);
    }
    while (y > y_end) {
      if (steep(x, y) < 0) x += 2;
      y -= 2;
      Plot(x, y);
    }
  }

  i64 l_, t_, r_, b_;
  bool traced_ = false;
  std::vector<i64> half_;  // doubled half-width per doubled row offset
};

// ---- The three-pixel pen ------------------------------------------------------------------

// Runs of pixels per row, kept sorted, disjoint and not touching; ends inclusive. Columns are
// kept within lo..hi, one pixel beyond each side of the surface: what lies beyond stays
// beyond, and a gap that clamping closes lies wholly beyond. A row's runs share one cache
// line, and the rows' storage is kept from one outline to the next.
class RowRuns {
 public:
  // Only the counts start at zero: a row's runs are written before they are read.
  RowRuns(i64 y0, i64 y1, i64 lo, i64 hi)
      : y0_(y0), count_(static_cast<std::size_t>(std::max<i64>(y1 - y0, 0))), lo_(lo), hi_(hi) {
    static thread_local std::vector<Row> storage;
    if (storage.size() < count_) storage.resize(count_);
    rows_ = storage.data();
    for (std::size_t k = 0; k < count_; ++k) rows_[k].n = 0;
  }

  void Add(i64 y, i64 wide_x0, i64 wide_x1) {
    if (y < y0_ || y - y0_ >= static_cast<i64>(count_)) return;
    const int x0 = static_cast<int>(std::clamp(wide_x0, lo_, hi_));
    const int x1 = static_cast<int>(std::clamp(wide_x1, lo_, hi_));
    Add(rows_[static_cast<std::size_t>(y - y0_)], x0, x1);
  }

  // visit(y, i, x0, x1) for run i of row y, rows from the top.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (std::size_t k = 0; k < count_; ++k)
      for (int i = 0; i < rows_[k].n; ++i)
        visit(y0_ + static_cast<i64>(k), i, rows_[k].run[i].x0, rows_[k].run[i].x1);
  }

 private:
  static constexpr int kRuns = 7;
  struct Run {
    int x0, x1;
  };
  struct alignas(64) Row {
    int n;
    Run run[kRuns];
  };

  static void Add(Row& row, int x0, int x1) {
    // Mostly a stroke lands on or beside the first or the last run of its row (an outline
    // crosses a row on its left and on its right) and touches no other: that run grows. Or it
    // starts a row, or a run right of all others.
    if (row.n == 0 || (x0 > row.run[row.n - 1].x1 + 1 && row.n < kRuns)) {
      row.run[row.n++] = {x0, x1};
      return;
    }
    const int h = row.run[0].x1 + 1 >= x0 ? 0 : row.n - 1;
    Run& q = row.run[h];
    if (q.x1 + 1 >= x0 && q.x0 <= x1 + 1 && (h == 0 || row.run[h - 1].x1 + 1 < x0) &&
        (h + 1 == row.n || row.run[h + 1].x0 > x1 + 1)) {
      q.x0 = std::min(q.x0, x0);
      q.x1 = std::max(q.x1, x1);
      return;
    }
    int i = 0;
    while (i < row.n && row.run[i].x1 + 1 < x0) ++i;  // runs wholly left of the new one
    int j = i;
    while (j < row.n && row.run[j].x0 <= x1 + 1) {  // runs it touches merge into it
      x0 = std::min(x0, row.run[j].x0);
      x1 = std::max(x1, row.run[j].x1);
      ++j;
    }
    if (j == i && row.n == kRuns) {
      // A convex outline crosses a row at most four times before its pieces merge; should a
      // row ever fill up, the new run joins its left neighbour (or the first run) instead.
      if (i > 0) --i;
      x0 = std::min(x0, row.run[i].x0);
      x1 = std::max(x1, row.run[i].x1);
      j = i + 1;
    }
    // Replace runs i..j-1 by the merged one.
    const int removed = j - i;
    if (removed == 0) {
      for (int k = row.n; k > i; --k) row.run[k] = row.run[k - 1];
      ++row.n;
    } else if (removed > 1) {
      for (int k = i + 1; k + removed - 1 < row.n; ++k) row.run[k] = row.run[k + removed - 1];
      row.n -= removed - 1;
    }
    row.run[i] = {x0, x1};
  }

  i64 y0_;
  std::size_t count_;
  i64 lo_, hi_;
  Row* rows_;
};

// A quadrant's strokes, joined before they reach the row table: consecutive steps of a walk
// stroke the same few rows, each a pixel on from the last, so most strokes touch the one
// before them on their row and only the joined run goes into the table. Runs that touch
// join in the table anyway, so what it ends with is the same.
class QuadrantStrokes {
 public:
  explicit QuadrantStrokes(RowRuns& rows) : rows_(rows) {}

  void Add(i64 y, i64 x0, i64 x1) {
    Pending& p = pending_[static_cast<std::size_t>(y & 7)];
    if (p.used && p.y == y && p.x1 + 1 >= x0 && p.x0 <= x1 + 1) {
      p.x0 = std::min(p.x0, x0);
      p.x1 = std::max(p.x1, x1);
      return;
    }
    if (p.used) rows_.Add(p.y, p.x0, p.x1);
    p = {true, y, x0, x1};
  }
  // Puts what is pending into the table; before the table is read.
  void Flush() {
    for (Pending& p : pending_) {
      if (p.used) rows_.Add(p.y, p.x0, p.x1);
      p.used = false;
    }
  }

 private:
  struct Pending {
    bool used = false;
    i64 y = 0, x0 = 0, x1 = 0;
  };
  RowRuns& rows_;
  Pending pending_[8];  // by row, modulo 8: a stroke spans 4 rows, a step moves by 1
};

// The three-pixel pen's stroke along one step between neighbouring points of an outline, as
// the GDI strokes it: the pen's cross at both ends, and a diagonal step widened by three more
// pixels. Per step (dx, dy) from a, after ordering the ends: rows from a.y + dy0, each as
// x offsets from a.x.
struct StepRow {
  int x0, x1;
};
struct StepShape {
  int dy0, rows;
  StepRow row[4];
};
constexpr StepShape kDot = {-1, 3, {{0, 0}, {-1, 1}, {0, 0}}};
constexpr StepShape kRight = {-1, 3, {{0, 1}, {-1, 2}, {0, 1}}};
constexpr StepShape kDown = {-1, 4, {{0, 0}, {-1, 1}, {-1, 1}, {0, 0}}};
constexpr StepShape kDownRight = {-1, 4, {{0, 2}, {-1, 1}, {-1, 2}, {1, 1}}};
constexpr StepShape kUpRight = {-2, 4, {{1, 1}, {-1, 2}, {-1, 1}, {0, 2}}};

template <class Rows>
void StrokeStep(Rows& rows, i64 ax, i64 ay, i64 bx, i64 by) {
  if (bx < ax || (bx == ax && by < ay)) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const i64 dx = bx - ax, dy = by - ay;
  const StepShape& shape = dx == 0   ? (dy == 0 ? kDot : kDown)
                           : dy == 0 ? kRight
                           : dy > 0  ? kDownRight
                                     : kUpRight;
  for (int i = 0; i < shape.rows; ++i)
    rows.Add(ay + shape.dy0 + i, ax + shape.row[i].x0, ax + shape.row[i].x1);
}

// The outline of a three-pixel pen, as the GDI draws it: the one-pixel pen's outline points
// joined in order around the ellipse, each step stroked as above. The quadrants meet at the
// middle rows and columns through one step each. Boxes one or two pixels wide or high,
// whose one-pixel outline is the whole box, get the pen's cross at every pixel of the box.
void ThreePixelOutline(Surface& s, i64 l, i64 t, i64 r, i64 b, std::uint32_t pen) {
  const i64 y0 = std::max<i64>(t - 2, s.top()), y1 = std::min<i64>(b + 2, s.bottom());
  if (y0 >= y1) return;
  int hint = 0;
  if (r - l <= 2 || b - t <= 2) {
    for (i64 y = y0; y < y1; ++y) {
      if (y == t - 1 || y == b)
        s.Span(y, l, r, pen, hint);
      else if (y >= t && y < b)
        s.Span(y, l - 1, r + 1, pen, hint);
    }
    return;
  }
  const i64 A = r - l - 1, B = b - t - 1;
  // Pixel coordinates of a doubled offset; the offsets keep the parity of A and B, so the
  // sums are even.
  auto px = [&](i64 x) { return (2 * l + A + x) / 2; };
  auto py = [&](i64 y) { return (2 * t + B + y) / 2; };
  RowRuns rows(y0, y1, -1, s.width());
  QuadrantStrokes quadrants[4] = {QuadrantStrokes(rows), QuadrantStrokes(rows),
                                  QuadrantStrokes(rows), QuadrantStrokes(rows)};
  // One walk strokes all four quadrants, each mirrored copy from its previous point. A step's
  // stroke reaches 2 pixels beyond its ends and a step is one pixel long, so points whose
  // columns lie more than 3 pixels (6 doubled units) off the surface on both sides of the
  // middle column, or whose rows lie more than 2 pixels (4 units) off the asked rows, add no
  // pixel: the walk stops before them.
  i64 x_stop = 0;
  if (2 * l + A < 0 || 2 * l + A > 2 * (i64{s.width()} - 1))  // the middle column is outside
    x_stop = std::min(std::llabs(2 * l + A), std::llabs(2 * (s.width() - 1 - l) - A)) - 6;
  const i64 y_stop = FarthestRowOffset(t, b, y0, y1) + 4;
  constexpr i64 kSx[4] = {1, -1, 1, -1}, kSy[4] = {-1, -1, 1, 1};
  i64 first_x = 0, first_y = 0, last_x = 0, last_y = 0;
  bool started = false;
  // A step whose two ends lie more than 2 pixels left of the surface or right of it sets no
  // pixel on it: a box wider than the surface walks much of its sides off it.
  const i64 right = s.width();
  const bool whole = StepWalk(A, B, x_stop, y_stop, [&](i64 x, i64 y) {
    for (int q = 0; q < 4; ++q) {
      const i64 ax = px(kSx[q] * (started ? last_x : x)), bx = px(kSx[q] * x);
      if (std::max(ax, bx) < -2 || std::min(ax, bx) > right) continue;
      StrokeStep(quadrants[q], ax, py(kSy[q] * (started ? last_y : y)), bx, py(kSy[q] * y));
    }
    if (!started) {
      first_x = x;
      first_y = y;
      started = true;
    }
    last_x = x;
    last_y = y;
  });
  // The quadrants meet across the middle column at the walk's end (off the surface when the
  // walk stopped early) and across the middle row at its start.
  if (whole)
    for (const i64 sy : {-1, 1})
      StrokeStep(rows, px(last_x), py(sy * last_y), px(-last_x), py(sy * last_y));
  for (const i64 sx : {1, -1})
    StrokeStep(rows, px(sx * first_x), py(-first_y), px(sx * first_x), py(first_y));
  for (QuadrantStrokes& q : quadrants) q.Flush();
  // A hint per run of a row: the left and the right side of the ring each keep theirs.
  int hints[8] = {};
  rows.ForEach([&](i64 y, int i, i64 x0, i64 x1) { s.Span(y, x0, x1 + 1, pen, hints[i]); });
}

}  // namespace

void DrawEllipse(Surface& s, Rect r, int pen_width, std::uint32_t pen, bool clear,
                 std::uint32_t brush) {
  i64 l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
  i64 t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
  if (l == rr || t == b) return;
  const i64 w = pen_width == 3 ? 3 : 1;
  // Nothing reaches the surface from a box that lies more than the pen's reach off it.
  const i64 reach = w == 3 ? 2 : 0;
  if (rr + reach <= 0 || b + reach <= s.top() || l - reach >= s.width() || t - reach >= s.bottom())
    return;
  const i64 y0 = std::max<i64>(t - reach, s.top()), y1 = std::min<i64>(b + reach, s.bottom());
  if (w == 3 && rr - l <= EllipseShape::kMaxTraced && b - t <= EllipseShape::kMaxTraced) {
    // The brush fills the one-pixel pen's region, and the pen's outline goes over it.
    if (!clear) {
      const EllipseShape region(l, t, rr, b, EllipseShape::Walk::kStepped, y0, y1);
      int hint = 0;
      for (i64 y = std::max<i64>(t, s.top()), end = std::min<i64>(b, s.bottom()); y < end; ++y) {
        const Span64 row = region.Row(y);
        s.Span(y, row.x0, row.x1, brush, hint);
      }
    }
    ThreePixelOutline(s, l, t, rr, b, pen);
    return;
  }
  if (rr - l == 1 && b - t == 1) {
    // A one-pixel box: no outline with the one-pixel pen, the pen's dot with the wider one.
    if (w > 1) Dot(s, l, t, static_cast<int>(w), pen);
    return;
  }
  // The one-pixel pen's region, or the three-pixel pen around a box too large to walk as the
  // ring between a grown and a shrunk region.
  const i64 grow = (w - 1) / 2;
  const i64 ol = l - grow, ot = t - grow, orr = rr + grow, ob = b + grow;
  const i64 il = ol + (w - 1), it = ot + (w - 1), ir = orr - (w - 1), ib = ob - (w - 1);
  if (y0 >= y1) return;
  const auto walk = w == 1 ? EllipseShape::Walk::kStepped : EllipseShape::Walk::kMidpoint;
  const EllipseShape outer(ol, ot, orr, ob, walk, y0, y1);
  const EllipseShape inner(il, it, ir, ib, walk, y0 - 1, y1 + 1);
  for (i64 y = y0; y < y1; ++y) {
    const Span64 o = outer.Row(y);
    if (o.x0 >= o.x1) continue;
    // The outline: pixels of the region with a neighbour outside it (above, below or
    // beside); the rest is the interior, in the brush.
    Span64 in = inner.Row(y);
    const Span64 up = inner.Row(y - 1), dn = inner.Row(y + 1);
    in.x0 = std::max({in.x0 + 1, up.x0, dn.x0});
    in.x1 = std::min({in.x1 - 1, up.x1, dn.x1});
    if (in.x0 >= in.x1 || up.x0 >= up.x1 || dn.x0 >= dn.x1) {
      s.Span(y, o.x0, o.x1, pen);
      continue;
    }
    s.Span(y, o.x0, in.x0, pen);
    if (!clear) s.Span(y, in.x0, in.x1, brush);
    s.Span(y, in.x1, o.x1, pen);
  }
}

}  // namespace canvas::raster
