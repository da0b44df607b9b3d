// A bound on the work of drawing a shape, in passes of an inner loop (5 to 10 ns each under
// the sanitizers), for keeping fuzz runs fast. Clipping bounds most work by the surface, but
// two costs are bounded only by the shape: an ellipse box up to 2^20 pixels a side is traced
// along its whole edge however little of it shows (300 to 600 ns per pixel of the edge,
// measured under the sanitizers), and a pen wider than one pixel stamps a disc of about
// (width + 1)^2 passes at every pixel of a line walked within the surface grown by the pen.
// Inputs over a budget of such work are left undrawn: the costs are bounded by design, only
// too slow for millions of runs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "canvas/canvas.h"

namespace tunkel_fuzz {

constexpr std::int64_t kMaxTraced = std::int64_t{1} << 20;
constexpr std::int64_t kTracedStep = 32;  // passes per pixel of a traced edge

inline std::int64_t EllipseCost(const canvas::Rect& r, int pen_width) {
  const std::int64_t grow = std::max(pen_width, 1);
  const std::int64_t w = std::llabs(std::int64_t{r.right} - r.left) + 2 * grow;
  const std::int64_t h = std::llabs(std::int64_t{r.bottom} - r.top) + 2 * grow;
  const bool traced = w <= kMaxTraced + 2 * grow && h <= kMaxTraced + 2 * grow;
  // A wide pen's dot for a one-pixel box.
  return (traced ? kTracedStep * (w + h) : 0) + (grow + 1) * (grow + 1);
}

// One segment of a polyline or polygon on a width x height surface.
inline std::int64_t StrokeCost(int pen_width, int width, int height) {
  if (pen_width <= 1) return std::int64_t{width} + height;
  const std::int64_t p = pen_width;
  return (std::int64_t{width} + height + 2 * p + 1) * (p + 1) * (p + 1);
}

// A rectangle's wide pen rounds its four corners with the pen's dot.
inline std::int64_t RectangleCost(int pen_width) {
  const std::int64_t p = std::max(pen_width, 1);
  return 4 * (p + 1) * (p + 1);
}

// The steps an input may take in all, over every canvas it draws on.
constexpr std::int64_t kBudget = std::int64_t{1} << 23;

}  // namespace tunkel_fuzz
