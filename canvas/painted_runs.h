// What the canvas knows it has painted: per row, runs of pixels that hold the row's colour.
// Fades redraw their whole shapes at every step, so most of a step's spans cover pixels that
// already hold the fade colour; with this record a span writes only the pixels that change,
// which keeps a step's memory traffic to its new pixels. Knowledge is only ever dropped,
// never guessed: a run claims nothing the pixels do not hold.
//
// A step looks every row up several times, so the record is kept small enough to stay in
// the cache: one colour per row (a fade paints in one colour), 16-bit runs, and a row's
// first cache line holds all a row of one or a few runs needs. Bitmaps wider than 16-bit
// coordinates reach are drawn without a record.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "canvas/fill_pixels.h"

namespace canvas {

class PaintedRuns {
 public:
  struct Run {
    std::uint16_t x0, x1;  // x0 <= x < x1, sorted and disjoint within a row
  };
  // Enough for a row where the 25 teeth of fade 15 at 3840 pixels interlock (about 50 runs).
  static constexpr int kPerRow = 62;
  static constexpr int kMaxWidth = 0xFFFF;

  // Forgets everything and sizes the record for `height` rows.
  void Reset(int height);
  int height() const { return static_cast<int>(rows_.size()); }

  // Pixels x0 <= x < x1 of a row that a fill wrote (none when x0 >= x1).
  struct Written {
    int x0 = 0, x1 = 0;
    bool Any() const { return x0 < x1; }
  };

  // Sets pixels x0 <= x < x1 of row y (inside a bitmap at most kMaxWidth wide) to c, writing
  // into `row` only those not known to hold c already. Returns the span from the first to the
  // last pixel written: what a present of the row must show again.
  //
  // `hint` is the index of the run a previous lookup found, tried first and then updated: a
  // shape's successive rows meet runs at about the same index (a line's pixels, a polygon's
  // j-th span), so most lookups need no search. Without one the lookup starts at run 0.
  Written Fill(std::uint32_t* row, int y, int x0, int x1, std::uint32_t c, int& hint) {
    // The common case of a repaint: the hinted run holds all of it.
    const Row& r = rows_[static_cast<std::size_t>(y)];
    if (r.colour == c && r.n > 0) {
      const Run& q = r.runs[hint < r.n ? hint : r.n - 1];
      if (q.x0 <= x0 && q.x1 >= x1) return {};
    }
    return FillMiss(row, y, x0, x1, c, hint);
  }
  Written Fill(std::uint32_t* row, int y, int x0, int x1, std::uint32_t c) {
    int hint = 0;
    return Fill(row, y, x0, x1, c, hint);
  }
  // Sets pixel x of row y to c unless it is known to hold c; whether it was written.
  bool Plot(std::uint32_t* row, int y, int x, std::uint32_t c, int& hint) {
    return Fill(row, y, x, x + 1, c, hint).Any();
  }
  bool Plot(std::uint32_t* row, int y, int x, std::uint32_t c) {
    return Fill(row, y, x, x + 1, c).Any();
  }
  // Whether pixels x0 <= x < x1 of row y are known to hold c.
  bool Holds(int y, int x0, int x1, std::uint32_t c, int& hint) const {
    const Row& r = rows_[static_cast<std::size_t>(y)];
    if (r.colour != c || r.n == 0) return false;
    const int h = hint < r.n ? hint : r.n - 1;
    if (r.runs[h].x0 <= x0 && r.runs[h].x1 >= x1) return true;
    const int i = FirstEndingAtOrAfter(r, x1);
    hint = i;
    return i < r.n && r.runs[i].x0 <= x0;
  }
  bool Holds(int y, int x0, int x1, std::uint32_t c) const {
    int hint = 0;
    return Holds(y, x0, x1, c, hint);
  }
  // Every pixel of row y (`width` wide) was set to c by other means.
  void Whole(int y, int width, std::uint32_t c) {
    Row& r = rows_[static_cast<std::size_t>(y)];
    r.colour = c;
    r.runs[0] = {0, static_cast<std::uint16_t>(width)};
    r.n = 1;
  }
  // Pixels x0 <= x < x1 of row y were written by other means.
  void Forget(int y, int x0, int x1);

 private:
  struct alignas(64) Row {
    std::uint32_t colour = 0;  // of every run; free to change while n is 0
    std::int32_t n = 0;
    Run runs[kPerRow];
  };

  // The first run with x1 >= x (n when none). Halving without branches on the data: the
  // same spans and pixels come in every step, but in no order a predictor could learn.
  static int FirstEndingAtOrAfter(const Row& r, int x) {
    if (r.n == 0) return 0;
    const Run* first = r.runs;
    int len = r.n;
    while (len > 1) {
      const int half = len / 2;
      first = first[half - 1].x1 < x ? first + half : first;
      len -= half;
    }
    return static_cast<int>(first - r.runs) + (first->x1 < x);
  }
  // Writes the pixels of x0 <= x < x1 outside run q, which overlaps or touches the span, and
  // makes q the union.
  static Written Grow(std::uint32_t* row, Run& q, int x0, int x1, std::uint32_t c) {
    Written w{x1, x0};
    if (x0 < q.x0) {
      FillPixels(row + x0, static_cast<std::size_t>(q.x0 - x0), c);
      w = {x0, q.x0};
      q.x0 = static_cast<std::uint16_t>(x0);
    }
    if (x1 > q.x1) {
      FillPixels(row + q.x1, static_cast<std::size_t>(x1 - q.x1), c);
      w.x0 = std::min<int>(w.x0, q.x1);
      w.x1 = x1;
      q.x1 = static_cast<std::uint16_t>(x1);
    }
    return w;
  }
  // Replaces runs [i, j) of row r by the `count` runs of `with`; when the row would overflow,
  // `with[optional]` (if >= 0) is left out first, then the shorter of the others.
  static void Replace(Row& r, int i, int j, Run* with, int count, int optional);
  // Pixels x0 <= x < x1 of row r no longer hold its colour.
  static void Cut(Row& r, int x0, int x1);
  // Fill when the hinted run does not hold the span.
  Written FillMiss(std::uint32_t* row, int y, int x0, int x1, std::uint32_t c, int& hint);
  Written FillSlow(std::uint32_t* row, int y, int x0, int x1, std::uint32_t c);

  std::vector<Row> rows_;
};

}  // namespace canvas
