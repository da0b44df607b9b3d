// Fade 1 "Rahmen": a frame that grows inward from all four edges, one ring per step.
// Fade 7 "Kreis": a circle outline, three pixels wide, contracting onto the centre.
// Full-screen both only add outlines; the thumbnails cover everything in the fade colour and
// then paint the still uncovered middle in the background colour.
#include <algorithm>

#include "fades/fade_math.h"
#include "fades/families.h"

namespace fades {
namespace {

// --- Fade 1: closing frame -----------------------------------------------------------------

int FrameSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return (std::min(g.W, g.H) + 1) / 2 + 1;
}

// The one-pixel ring inset k from every side; the last step's rectangle is empty or inverted.
void FrameStep(const Run& run, int k, canvas::Canvas& c) {
  c.FrameRect({k, k, run.g.W - k, run.g.H - k});
}

// The uncovered middle shrinks in proportion to the thumbnail: 2f from left and right,
// 3f div 2 from top and bottom.
void FrameThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  c.FillRect({0, 0, 96, 72});
  TakeBackgroundColour(c);
  const int s = 2 * f;
  const int p = 3 * f / 2;
  c.FillRect({s, p, 96 - s, 72 - p});
}

// --- Fade 7: closing circle -----------------------------------------------------------------

int CircleSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  const std::int64_t sum = std::int64_t{g.hw} * g.hw + std::int64_t{g.hh} * g.hh;
  return static_cast<int>(IntegerSqrt(sum)) + 2;
}

// Radius N - k around ((W + 1) div 2, (H + 1) div 2): starts just beyond the corners and
// shrinks by one pixel per step; the 3-pixel outlines overlap, so no ring is left uncovered.
void CircleStep(const Run& run, int k, canvas::Canvas& c) {
  c.SetBrushClear();
  c.SetPenWidth(3);
  const int cx = (run.g.W + 1) / 2;
  const int cy = (run.g.H + 1) / 2;
  const int r = run.N - k;
  c.Ellipse({cx - r, cy - r, cx + r, cy + r});
}

// The corners are covered from the first frame; a background circle of diameter 96 - 4f
// around (48, 36) is what is left.
void CircleThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  c.Rectangle({0, 0, 97, 73});
  TakeBackgroundColour(c);
  const int s = 2 * f;
  c.Ellipse({s, s - 12, 96 - s, 84 - s});
}

}  // namespace

const FadeOps kClosingFrame{FrameSetUp, FrameStep, FrameThumbnail};
const FadeOps kClosingCircle{CircleSetUp, CircleStep, CircleThumbnail};

}  // namespace fades
