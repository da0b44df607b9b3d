#include "canvas/painted_runs.h"

#include <algorithm>
#include <cstring>

#include "canvas/fill_pixels.h"

namespace canvas {

namespace {

std::uint16_t U16(int x) {
  return static_cast<std::uint16_t>(x);
}

}  // namespace

void PaintedRuns::Reset(int height) {
  rows_.resize(static_cast<std::size_t>(std::max(height, 0)));
  for (Row& r : rows_) r.n = 0;
}

void PaintedRuns::Replace(Row& r, int i, int j, Run* with, int count, int optional) {
  while (r.n - (j - i) + count > kPerRow) {
    // Too many runs for the row: leave one of the new ones out (knowledge only lost).
    int drop = optional;
    if (drop < 0) {
      drop = 0;
      for (int k = 1; k < count; ++k)
        if (with[k].x1 - with[k].x0 < with[drop].x1 - with[drop].x0) drop = k;
    }
    for (int k = drop + 1; k < count; ++k) with[k - 1] = with[k];
    --count;
    optional = -1;
  }
  // The runs after j move only when the count changes (the common join of one run does not).
  if (i + count != j)
    std::memmove(r.runs + i + count, r.runs + j, sizeof(Run) * static_cast<std::size_t>(r.n - j));
  for (int k = 0; k < count; ++k) r.runs[i + k] = with[k];
  r.n += count - (j - i);
}

void PaintedRuns::Cut(Row& r, int x0, int x1) {
  const int i = FirstEndingAtOrAfter(r, x0 + 1);  // the first run with x1 > x0
  int j = i;
  while (j < r.n && r.runs[j].x0 < x1) ++j;
  if (j == i) return;
  Run with[2];
  int count = 0;
  if (r.runs[i].x0 < x0) with[count++] = {r.runs[i].x0, U16(x0)};
  if (r.runs[j - 1].x1 > x1) with[count++] = {U16(x1), r.runs[j - 1].x1};
  Replace(r, i, j, with, count, -1);
}

PaintedRuns::Written PaintedRuns::FillSlow(std::uint32_t* row, int y, int x0, int x1,
                                           std::uint32_t c) {
  Row& r = rows_[static_cast<std::size_t>(y)];
  if (r.colour != c) {
    // Another colour: what the span covers is no longer the row's colour. A row that then
    // knows nothing takes the new colour.
    FillPixels(row + x0, static_cast<std::size_t>(x1 - x0), c);
    Cut(r, x0, x1);
    if (r.n == 0) {
      r.colour = c;
      r.runs[0] = {U16(x0), U16(x1)};
      r.n = 1;
    }
    return {x0, x1};
  }
  // Runs [i, j) overlap or touch the span: they join it and their pixels are not written
  // again.
  const int i = FirstEndingAtOrAfter(r, x0);
  Run joined{U16(x0), U16(x1)};
  Written written{x1, x0};
  const auto write = [&](int from, int to) {
    FillPixels(row + from, static_cast<std::size_t>(to - from), c);
    written.x0 = std::min(written.x0, from);
    written.x1 = std::max(written.x1, to);
  };
  int cur = x0;  // pixels of the span before cur are written or known
  int j = i;
  for (; j < r.n && r.runs[j].x0 <= x1; ++j) {
    const Run q = r.runs[j];
    if (q.x0 > cur) write(cur, q.x0);
    cur = std::max<int>(cur, q.x1);
    joined.x0 = std::min(joined.x0, q.x0);
    joined.x1 = std::max(joined.x1, q.x1);
  }
  if (cur < x1) write(cur, x1);
  // On a full row the new run is left out; the others still hold.
  Replace(r, i, j, &joined, 1, 0);
  return written.Any() ? written : Written{};
}

PaintedRuns::Written PaintedRuns::FillMiss(std::uint32_t* row, int y, int x0, int x1,
                                           std::uint32_t c, int& hint) {
  Row& r = rows_[static_cast<std::size_t>(y)];
  if (r.colour == c && r.n > 0) {
    const int h = hint < r.n ? hint : r.n - 1;
    Run& q = r.runs[h];
    // The next most common case: a shape's edge moved on by a pixel or a few, so the span
    // overlaps or touches the hinted run and no other; the run grows by what is written.
    if (q.x0 <= x1 && q.x1 >= x0 && (h == 0 || r.runs[h - 1].x1 < x0) &&
        (h + 1 == r.n || r.runs[h + 1].x0 > x1))
      return Grow(row, q, x0, x1, c);
  }
  if (Holds(y, x0, x1, c, hint)) return {};
  return FillSlow(row, y, x0, x1, c);
}

void PaintedRuns::Forget(int y, int x0, int x1) {
  Cut(rows_[static_cast<std::size_t>(y)], x0, x1);
}

}  // namespace canvas
