#include "canvas/raster.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "canvas/fill_pixels.h"

namespace canvas::raster {

Rect Surface::FillBox(i64 l, i64 t, i64 r, i64 b, std::uint32_t c) {
  l = std::max<i64>(l, 0);
  t = std::max<i64>(t, top_);
  r = std::min<i64>(r, w_);
  b = std::min<i64>(b, bottom_);
  if (l >= r || t >= b) return {};
  const Rect box{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                 static_cast<int>(b)};
  const std::size_t n = static_cast<std::size_t>(r - l);
  written_ += (r - l) * (b - t);
  if (runs_ && n == static_cast<std::size_t>(w_)) {
    // Whole rows: those not known to hold the colour are filled in blocks of consecutive
    // rows, one run each, as without the record.
    for (int y = box.top; y < box.bottom;) {
      if (runs_->Holds(y, 0, w_, c)) {
        ++y;
        continue;
      }
      int end = y + 1;
      while (end < box.bottom && !runs_->Holds(end, 0, w_, c)) ++end;
      FillPixels(MutableRow(y), n * static_cast<std::size_t>(end - y), c);
      Mark(0, y, w_, end);
      for (; y < end; ++y) runs_->Whole(y, w_, c);
    }
    return box;
  } else if (runs_) {
    int hint = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      const PaintedRuns::Written d = runs_->Fill(MutableRow(y), y, box.left, box.right, c, hint);
      if (d.Any()) Mark(d.x0, y, d.x1, y + 1);
    }
    return box;
  } else if (n == static_cast<std::size_t>(w_)) {
    // Whole rows are contiguous: one run over all of them.
    FillPixels(MutableRow(box.top), n * static_cast<std::size_t>(b - t), c);
  } else {
    for (int y = box.top; y < box.bottom; ++y) FillPixels(MutableRow(y) + box.left, n, c);
  }
  Mark(box.left, box.top, box.right, box.bottom);
  return box;
}

void Surface::Span(i64 y, i64 x0, i64 x1, std::uint32_t c) {
  int hint = 0;
  Span(y, x0, x1, c, hint);
}

void Surface::Span(i64 y, i64 x0, i64 x1, std::uint32_t c, int& hint) {
  if (y < top_ || y >= bottom_) return;
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, w_);
  if (x0 >= x1) return;
  const int row = static_cast<int>(y);
  written_ += x1 - x0;
  if (runs_) {
    const PaintedRuns::Written d =
        runs_->Fill(MutableRow(row), row, static_cast<int>(x0), static_cast<int>(x1), c, hint);
    if (d.Any()) Mark(d.x0, row, d.x1, row + 1);
    return;
  }
  FillPixels(MutableRow(row) + x0, static_cast<std::size_t>(x1 - x0), c);
  Mark(static_cast<int>(x0), row, static_cast<int>(x1), row + 1);
}

// ---- One-pixel lines -------------------------------------------------------------------
//
// A line steps one pixel per step along its major axis (the axis of the larger extent); the
// minor coordinate at step i is the start's plus i * minor / major rounded to the nearest
// integer. Where that is exactly half way the GDI's choice depends on the direction of the
// line, kept per octant below.

namespace {

// Index: bit 2 = y-major, bit 1 = major axis runs backwards, bit 0 = minor axis runs
// backwards. True: a tie goes to the pixel farther from the start along the minor axis.
constexpr bool kTieFar[8] = {false, true, false, true, false, true, false, true};

struct LineWalk {
  // Pixels i = first..last of the line, all inside the clip box.
  i64 first = 0, last = -1;
  bool xmajor = true;
  i64 major0 = 0, minor0 = 0;
  int smajor = 1, sminor = 1;
  i64 n = 1, k = 0;  // major and minor extent
  int bias = 0;      // 0: ties go far, 1: ties stay near

  i64 Minor(i64 i) const { return FloorDiv(i128{2} * i * k + n - bias, i128{2} * n); }
};

// Sets up the walk of a -> b (b excluded) clipped to 0 <= x < w, top <= y < bottom.
LineWalk WalkLine(Point a, Point b, i64 w, i64 top, i64 bottom) {
  LineWalk lw;
  const i64 dx = i64{b.x} - a.x, dy = i64{b.y} - a.y;
  if (dx == 0 && dy == 0) return lw;
  lw.xmajor = std::llabs(dx) >= std::llabs(dy);
  const i64 dmaj = lw.xmajor ? dx : dy, dmin = lw.xmajor ? dy : dx;
  lw.major0 = lw.xmajor ? a.x : a.y;
  lw.minor0 = lw.xmajor ? a.y : a.x;
  lw.smajor = dmaj < 0 ? -1 : 1;
  lw.sminor = dmin < 0 ? -1 : 1;
  lw.n = std::llabs(dmaj);
  lw.k = std::llabs(dmin);
  const int octant = (lw.xmajor ? 0 : 4) | (lw.smajor < 0 ? 2 : 0) | (lw.sminor < 0 ? 1 : 0);
  lw.bias = kTieFar[octant] ? 0 : 1;
  // Each axis inside from low to high - 1.
  const i64 low_major = lw.xmajor ? 0 : top, high_major = lw.xmajor ? w : bottom;
  const i64 low_minor = lw.xmajor ? top : 0, high_minor = lw.xmajor ? bottom : w;

  // Steps whose major coordinate is inside.
  i64 lo = 0, hi = lw.n - 1;
  if (lw.smajor > 0) {
    lo = std::max(lo, low_major - lw.major0);
    hi = std::min(hi, high_major - 1 - lw.major0);
  } else {
    lo = std::max(lo, lw.major0 - (high_major - 1));
    hi = std::min(hi, lw.major0 - low_major);
  }
  if (lo > hi) return lw;
  // Minor offsets that are inside; the offset never decreases along the line.
  const i64 qa = lw.sminor > 0 ? low_minor - lw.minor0 : lw.minor0 - (high_minor - 1);
  const i64 qb = lw.sminor > 0 ? high_minor - 1 - lw.minor0 : lw.minor0 - low_minor;
  if (lw.Minor(lo) < qa) {  // first step with offset >= qa
    i64 l = lo, r = hi + 1;
    while (l < r) {
      const i64 m = l + (r - l) / 2;
      if (lw.Minor(m) >= qa)
        r = m;
      else
        l = m + 1;
    }
    lo = l;
  }
  if (lo > hi) return lw;
  if (lw.Minor(hi) > qb) {  // last step with offset <= qb
    i64 l = lo - 1, r = hi;
    while (l < r) {
      const i64 m = r - (r - l) / 2;
      if (lw.Minor(m) <= qb)
        l = m;
      else
        r = m - 1;
    }
    hi = l;
  }
  if (lo > hi || lw.Minor(lo) > qb || lw.Minor(hi) < qa) return lw;
  lw.first = lo;
  lw.last = hi;
  return lw;
}

// Visits the walk's pixels i = first..last in order as (x, y): the minor coordinate carried
// by whole and remainder steps from the first pixel's, one division per line.
template <class Visit>
void ForEachPixel(const LineWalk& lw, Visit&& visit) {
  if (lw.first > lw.last) return;
  const i128 num = i128{2} * lw.first * lw.k + lw.n - lw.bias;
  const i64 two_n = 2 * lw.n, two_k = 2 * lw.k;
  i64 r = static_cast<i64>(num % two_n);
  i64 major = lw.major0 + lw.smajor * lw.first;
  i64 minor = lw.minor0 + lw.sminor * static_cast<i64>(num / two_n);
  const auto walk = [&](auto&& put) {
    for (i64 i = lw.first; i <= lw.last; ++i) {
      put(static_cast<int>(major), static_cast<int>(minor));
      major += lw.smajor;
      r += two_k;
      if (r >= two_n) {
        r -= two_n;
        minor += lw.sminor;
      }
    }
  };
  if (lw.xmajor)
    walk([&](int mj, int mn) { visit(mj, mn); });
  else
    walk([&](int mj, int mn) { visit(mn, mj); });
}

}  // namespace

void Line(Surface& s, Point a, Point b, std::uint32_t c) {
  int hint = 0;
  ForEachPixel(WalkLine(a, b, s.width(), s.top(), s.bottom()),
               [&](int x, int y) { s.Put(x, y, c, hint); });
}

// ---- Dots and polylines --------------------------------------------------------------

void Dot(Surface& s, i64 cx, i64 cy, int width, std::uint32_t c) {
  const i64 r = width / 2;
  for (i64 dy = -r; dy <= r; ++dy) {
    i64 half = 0;
    while ((half + 1) * (half + 1) + dy * dy <= r * r) ++half;
    s.Span(cy + dy, cx - half, cx + half + 1, c);
  }
}

void StrokePolyline(Surface& s, std::span<const Point> pts, bool closed, std::uint32_t c) {
  const std::size_t n = pts.size();
  if (n < 2 && !(closed && n == 1)) return;
  const std::size_t edges = closed ? n : n - 1;
  for (std::size_t i = 0; i < edges; ++i) Line(s, pts[i], pts[(i + 1) % n], c);
}

// ---- Polygon fill ------------------------------------------------------------------------

namespace {

// The crossings of a polygon's edges with rows y0 <= y < y1, row after row. The
// non-horizontal edges, top end first, are built once for all rows. Each keeps its crossing of
// the current row as x = top_x + q with q = ceil((y - top_y) dx / dy), carried from row to row
// by whole and remainder steps: one division per edge, not one per row. Pixel centres on or
// right of a crossing are inside (left edges in, right out), so by the alternate rule a row's
// inside spans run from crossing 2j to crossing 2j + 1.
class Crossings {
 public:
  Crossings(std::span<const Point> pts, i64 y0, i64 y1) : y_(y0) {
    const std::size_t n = pts.size();
    edges_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Point a = pts[i], b = pts[(i + 1) % n];
      if (a.y == b.y) continue;
      const Point& top = a.y < b.y ? a : b;
      const Point& bot = a.y < b.y ? b : a;
      if (bot.y <= y0 || top.y >= y1) continue;
      const i64 dx = i64{bot.x} - top.x, dy = i64{bot.y} - top.y;
      const i64 first = std::max<i64>(top.y, y0);
      const i128 num = i128{first - top.y} * dx;
      const i64 q = CeilDiv(num, dy);
      const i64 step = FloorDiv(dx, dy);
      edges_.push_back({first, bot.y, top.x + q, static_cast<i64>(i128{q} * dy - num), dy, step,
                        dx - step * dy});
    }
    xs_.resize(edges_.size());
  }

  // At most one crossing per edge: the most a row can have.
  std::size_t MaxPerRow() const { return edges_.size(); }
  // The crossings of the next row (y0 first), sorted; their count.
  std::size_t NextRow() {
    std::size_t n = 0;
    for (Edge& e : edges_) {
      if (y_ < e.top_y || y_ >= e.bot_y) continue;
      // Insertion keeps the few crossings of a row sorted.
      std::size_t j = n++;
      for (; j > 0 && xs_[j - 1] > e.x; --j) xs_[j] = xs_[j - 1];
      xs_[j] = e.x;
      e.x += e.step;
      e.rem -= e.frac;
      if (e.rem < 0) {
        e.rem += e.dy;
        ++e.x;
      }
    }
    ++y_;
    return n;
  }
  i64 x(std::size_t j) const { return xs_[j]; }

 private:
  struct Edge {
    i64 top_y, bot_y;
    i64 x;           // crossing of the current row
    i64 rem;         // (q dy - (y - top_y) dx), in [0, dy)
    i64 dy;          // > 0
    i64 step, frac;  // dx = step dy + frac, 0 <= frac < dy
  };
  i64 y_;
  std::vector<Edge> edges_;
  std::vector<i64> xs_;
};

// The rows a polygon's interior covers, ymin <= y < ymax, within the surface's.
std::pair<i64, i64> FillRows(const Surface& s, std::span<const Point> pts) {
  i64 ymin = INT64_MAX, ymax = INT64_MIN;
  for (const Point& p : pts) {
    ymin = std::min<i64>(ymin, p.y);
    ymax = std::max<i64>(ymax, p.y);
  }
  return {std::max<i64>(ymin, s.top()), std::min<i64>(ymax, s.bottom())};
}

}  // namespace

void FillPolygon(Surface& s, std::span<const Point> pts, std::uint32_t c) {
  if (pts.size() < 3) return;
  const auto [y0, y1] = FillRows(s, pts);
  if (y0 >= y1) return;
  Crossings rows(pts, y0, y1);
  // Per span of a row, the hint for the record's lookups.
  std::vector<int> hints(rows.MaxPerRow() / 2 + 1, 0);
  for (i64 y = y0; y < y1; ++y) {
    const std::size_t n = rows.NextRow();
    for (std::size_t j = 0; j + 1 < n; j += 2) s.Span(y, rows.x(j), rows.x(j + 1), c, hints[j / 2]);
  }
}

namespace {

// Pixels x0 <= x < x1 of row y.
struct RowRun {
  int y, x0, x1;
};

// Appends a line's pixels as one run per row, rows from the top down: a line's rows change
// monotonically and its pixels on one row are consecutive along it.
void AppendLineRuns(const LineWalk& lw, std::vector<RowRun>& out) {
  if (lw.first > lw.last) return;
  const std::size_t from = out.size();
  ForEachPixel(lw, [&](int x, int y) {
    if (out.size() > from && out.back().y == y) {
      out.back().x0 = std::min(out.back().x0, x);
      out.back().x1 = std::max(out.back().x1, x + 1);
    } else {
      out.push_back({y, x, x + 1});
    }
  });
  if (out[from].y > out.back().y)
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
}

}  // namespace

// A shape is kept when its rows and width stay within these: about what a few screens span.
constexpr i64 kKeptRows = 1 << 14, kKeptWidth = 1 << 16;
constexpr std::size_t kKeptPoints = 64;

bool SameShapeMoved(std::span<const Point> a, std::span<const Point> b) {
  if (a.size() != b.size() || a.empty()) return false;
  for (std::size_t i = 1; i < a.size(); ++i)
    if (i64{a[i].x} - a[0].x != i64{b[i].x} - b[0].x ||
        i64{a[i].y} - a[0].y != i64{b[i].y} - b[0].y)
      return false;
  return true;
}

bool PolygonRows::Build(std::span<const Point> pts) {
  spans_.clear();
  at_.clear();
  points_.clear();
  const std::size_t n = pts.size();
  if (n < 3 || n > kKeptPoints) return false;
  i64 x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds relative to the first point
  for (const Point& p : pts) {
    const i64 dx = i64{p.x} - pts[0].x, dy = i64{p.y} - pts[0].y;
    x0 = std::min(x0, dx);
    x1 = std::max(x1, dx);
    y0 = std::min(y0, dy);
    y1 = std::max(y1, dy);
  }
  if (y1 - y0 >= kKeptRows || x1 - x0 >= kKeptWidth) return false;
  const int rows = static_cast<int>(y1 - y0 + 1), width = static_cast<int>(x1 - x0 + 1);
  corner_ = {static_cast<int>(x0), static_cast<int>(y0)};
  // The shape with its bounds' corner at (0, 0): nothing of it is clipped.
  std::vector<Point> local(n);
  points_.assign(pts.begin(), pts.end());
  for (std::size_t i = 0; i < n; ++i) {
    local[i] = {static_cast<int>(pts[i].x - pts[0].x - x0),
                static_cast<int>(pts[i].y - pts[0].y - y0)};
  }
  // The outline's runs of all edges, bucketed by row.
  std::vector<RowRun> outline;
  for (std::size_t i = 0; i < n; ++i)
    AppendLineRuns(WalkLine(local[i], local[(i + 1) % n], width, 0, rows), outline);
  std::vector<std::uint32_t> first(static_cast<std::size_t>(rows) + 1, 0);
  for (const RowRun& r : outline) ++first[static_cast<std::size_t>(r.y) + 1];
  for (int r = 0; r < rows; ++r) first[r + 1] += first[r];
  std::vector<Span> by_row(outline.size());
  {
    std::vector<std::uint32_t> fill = first;
    for (const RowRun& r : outline) by_row[fill[static_cast<std::size_t>(r.y)]++] = {r.x0, r.x1};
  }
  const auto by_x = [](const Span& a, const Span& b) { return a.x0 < b.x0; };
  Crossings inside(local, 0, rows - 1);  // the interior's rows: 0 <= y < rows - 1
  at_.reserve(3 * static_cast<std::size_t>(rows) + 1);
  spans_.reserve(3 * static_cast<std::size_t>(rows));
  at_.push_back(0);
  std::vector<Span> all;  // one row's interior and outline together
  for (int r = 0; r < rows; ++r) {
    const std::size_t begin = spans_.size();
    if (r < rows - 1) {
      const std::size_t k = inside.NextRow();
      for (std::size_t j = 0; j + 1 < k; j += 2)
        if (inside.x(j) < inside.x(j + 1))
          spans_.push_back({static_cast<int>(inside.x(j)), static_cast<int>(inside.x(j + 1))});
    }
    at_.push_back(static_cast<std::uint32_t>(spans_.size()));
    const std::size_t lines = spans_.size();
    spans_.insert(spans_.end(), by_row.begin() + first[r], by_row.begin() + first[r + 1]);
    if (spans_.size() - lines > 1)
      std::sort(spans_.begin() + static_cast<std::ptrdiff_t>(lines), spans_.end(), by_x);
    at_.push_back(static_cast<std::uint32_t>(spans_.size()));
    // The union: both lists merged, touching spans joined.
    all.assign(spans_.begin() + static_cast<std::ptrdiff_t>(begin), spans_.end());
    if (all.size() > 1) std::sort(all.begin(), all.end(), by_x);
    for (std::size_t i = 0; i < all.size();) {
      Span u = all[i++];
      while (i < all.size() && all[i].x0 <= u.x1) u.x1 = std::max(u.x1, all[i++].x1);
      spans_.push_back(u);
    }
    at_.push_back(static_cast<std::uint32_t>(spans_.size()));
  }
  return true;
}

bool PolygonRows::Matches(std::span<const Point> pts) const {
  return !at_.empty() && SameShapeMoved(points_, pts);
}

void PolygonRows::Draw(Surface& s, Point first, bool fill, std::uint32_t brush,
                       std::uint32_t pen) const {
  const i64 ox = i64{first.x} + corner_.x, oy = i64{first.y} + corner_.y;
  const i64 rows = static_cast<i64>(at_.size() / 3);
  const i64 r0 = std::max<i64>(0, s.top() - oy), r1 = std::min<i64>(rows, s.bottom() - oy);
  // Hints for the record's lookups, per span of a row.
  std::array<int, 16> hints{};
  const auto draw = [&](i64 y, std::uint32_t from, std::uint32_t to, std::uint32_t c) {
    for (std::uint32_t i = from; i < to; ++i)
      s.Span(y, ox + spans_[i].x0, ox + spans_[i].x1, c,
             hints[std::min<std::uint32_t>(i - from, 15)]);
  };
  for (i64 r = r0; r < r1; ++r) {
    const std::uint32_t* at = &at_[3 * static_cast<std::size_t>(r)];
    if (fill && brush == pen) {
      draw(oy + r, at[2], at[3], pen);
    } else {
      // Interior first, then the outline over it, as the GDI draws them.
      if (fill) draw(oy + r, at[0], at[1], brush);
      draw(oy + r, at[1], at[2], pen);
    }
  }
}

// ---- Rectangle ---------------------------------------------------------------------------

void DrawRectangle(Surface& s, Rect r, int pen_width, std::uint32_t pen, bool clear,
                   std::uint32_t brush) {
  i64 l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
  i64 t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
  if (l == rr || t == b) return;
  // The one-pixel outline runs through the corner pixels; a box of one pixel has none.
  if (rr - l == 1 && b - t == 1 && pen_width <= 1) return;
  const i64 w = std::max(pen_width, 1);
  if (w == 1) {
    if (!clear) s.FillBox(l + 1, t + 1, rr - 1, b - 1, brush);
    s.FillBox(l, t, rr, t + 1, pen);
    s.FillBox(l, b - 1, rr, b, pen);
    s.FillBox(l, t, l + 1, b, pen);
    s.FillBox(rr - 1, t, rr, b, pen);
    return;
  }
  // A wider pen strokes the path through the corner pixels (l, t) to (rr - 1, b - 1),
  // centred on it, with round joins at the corners.
  const i64 lo = (w - 1) / 2, hi = w / 2;
  if (!clear) s.FillBox(l + hi + 1, t + hi + 1, rr - 1 - hi, b - 1 - hi, brush);
  s.FillBox(l, t - lo, rr, t + hi + 1, pen);
  s.FillBox(l, b - 1 - lo, rr, b + hi, pen);
  s.FillBox(l - lo, t, l + hi + 1, b, pen);
  s.FillBox(rr - 1 - lo, t, rr + hi, b, pen);
  for (const i64 x : {l, rr - 1})
    for (const i64 y : {t, b - 1}) Dot(s, x, y, static_cast<int>(w), pen);
}

// ---- Stretch copy ------------------------------------------------------------------------
//
// Along each axis, destination pixel j (0 <= j < |dn|) lies at d0 + j, or d0 - j when the
// destination extent is negative (a mirror), and the source pixel i at s0 + i or s0 - i. The
// GDI takes the source pixel i that holds the destination pixel's centre, ties going to the
// lower i: i = ceil((2j + 1) |sn| / (2 |dn|)) - 1. When the copy shrinks, the source pixels
// that fall onto one destination pixel are combined with AND (the default BLACKONWHITE
// stretch mode keeps black over white).

namespace {

struct AxisPixel {
  i64 dest;        // destination coordinate
  i64 src0, src1;  // source coordinates src0 <= s <= src1, all inside the surface
};

// The destination pixels of one axis that lie inside [0, lim) and whose source pixels all lie
// inside too.
std::vector<AxisPixel> AxisMap(i64 d0, i64 dn, i64 s0, i64 sn, i64 lim) {
  std::vector<AxisPixel> out;
  const i64 n = std::llabs(dn), m = std::llabs(sn);
  i64 lo, hi;  // steps whose destination is inside
  if (dn > 0) {
    lo = std::max<i64>(0, -d0);
    hi = std::min<i64>(n - 1, lim - 1 - d0);
  } else {
    lo = std::max<i64>(0, d0 - (lim - 1));
    hi = std::min<i64>(n - 1, d0);
  }
  // First source step of destination step j when shrinking: the least i with
  // (2i + 1) n > 2 j m.
  auto first_src = [&](i64 j) { return FloorDiv(i128{2} * j * m - n, i128{2} * n) + 1; };
  for (i64 j = lo; j <= hi; ++j) {
    i64 a, b;
    if (m <= n) {
      a = b = CeilDiv(i128{2 * j + 1} * m, i128{2} * n) - 1;
    } else {
      a = first_src(j);
      b = first_src(j + 1) - 1;
    }
    i64 p = sn < 0 ? s0 - b : s0 + a, q = sn < 0 ? s0 - a : s0 + b;
    if (p < 0 || q >= lim) continue;
    out.push_back({dn < 0 ? d0 - j : d0 + j, p, q});
  }
  return out;
}

}  // namespace

void StretchCopy(Surface& s, const Rect& dest, const Rect& src) {
  const i64 dw = i64{dest.right} - dest.left, dh = i64{dest.bottom} - dest.top;
  const i64 sw = i64{src.right} - src.left, sh = i64{src.bottom} - src.top;
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  const auto cols = AxisMap(dest.left, dw, src.left, sw, s.width());
  auto rows = AxisMap(dest.top, dh, src.top, sh, s.height());
  // The source is the whole bitmap; only the destination keeps to the surface's rows.
  std::erase_if(rows, [&](const AxisPixel& r) { return r.dest < s.top() || r.dest >= s.bottom(); });
  if (cols.empty() || rows.empty()) return;
  // Read every source pixel first: source and destination may overlap.
  std::vector<std::uint32_t> buf(cols.size() * rows.size());
  std::size_t k = 0;
  for (const AxisPixel& ry : rows) {
    for (const AxisPixel& cx : cols) {
      std::uint32_t v = 0xFFFFFFFFu;
      for (i64 y = ry.src0; y <= ry.src1; ++y) {
        const std::uint32_t* row = s.Row(static_cast<int>(y));
        for (i64 x = cx.src0; x <= cx.src1; ++x) v &= row[x];
      }
      buf[k++] = v;
    }
  }
  k = 0;
  auto [xa, xb] = std::minmax(cols.front().dest, cols.back().dest);
  auto [ya, yb] = std::minmax(rows.front().dest, rows.back().dest);
  for (const AxisPixel& ry : rows) {
    std::uint32_t* row =
        s.RowForWriting(static_cast<int>(ry.dest), static_cast<int>(xa), static_cast<int>(xb) + 1);
    for (const AxisPixel& cx : cols) row[cx.dest] = buf[k++];
  }
  s.Mark(static_cast<int>(xa), static_cast<int>(ya), static_cast<int>(xb) + 1,
         static_cast<int>(yb) + 1);
}

}  // namespace canvas::raster
