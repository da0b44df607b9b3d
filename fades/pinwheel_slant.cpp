// Fade 13 "Ulkix", the pinwheel: each quarter fills with a rectangle growing from one edge,
// the four growth directions turning clockwise about the centre.
// Fade 14 "Schräge", the slant: two right triangles, the halves of the area cut along the
// diagonal from the top right to the bottom left corner, slide in until they meet on it.
// Neither changes the pen or the brush.
#include "fades/families.h"

namespace fades {
namespace {

// Both fades take one step per column of the half width: k = 0 .. hw.
int HalfWidthSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return g.hw + 1;
}

// --- Fade 13: pinwheel --------------------------------------------------------------------

// Horizontal growth k, vertical growth m = H x k div W in the area's proportion. Every step
// redraws the whole covered part of each quarter.
void PinwheelStep(const Run& run, int k, canvas::Canvas& c) {
  const Geometry& g = run.g;
  const int m = g.H * k / g.W;
  c.Rectangle({0, 0, k, g.hh});                  // top left, growing to the right
  c.Rectangle({g.W - g.hw, 0, g.W, m});          // top right, growing downwards
  c.Rectangle({g.W - k, g.H - g.hh, g.W, g.H});  // bottom right, growing to the left
  c.Rectangle({0, g.H - m, g.hw, g.H});          // bottom left, growing upwards
}

// The same picture at thumbnail scale, growth 2f across and 3f div 2 down; the quarters are
// drawn in another order, which shows no difference because they never overlap.
void PinwheelThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const int s = 2 * f;
  const int t = 3 * f / 2;
  c.Rectangle({0, 0, s, 36});
  c.Rectangle({96 - s, 36, 96, 72});
  c.Rectangle({48, 0, 96, t});
  c.Rectangle({0, 72 - t, 48, 72});
}

// --- Fade 14: slant -----------------------------------------------------------------------

// Shift d = 2k - W: from -W (both triangles outside but for their corners) up to 0 on an
// even width, -1 on an odd one.
void SlantStep(const Run& run, int k, canvas::Canvas& c) {
  const int W = run.g.W, H = run.g.H;
  const int d = 2 * k - W;
  // Left triangle, right angle at its top left corner, entering from the left.
  c.Polygon({{d, 0}, {W + d, 0}, {d, H}});
  // Right triangle, right angle at its bottom right corner, entering from the right.
  c.Polygon({{W - d, 0}, {-d, H}, {W - d, H}});
}

// The thumbnail's triangles slide vertically, three pixels per frame, and end in the same
// split along the diagonal as full-screen.
void SlantThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const int p = 3 * f;
  c.Polygon({{0, p - 72}, {96, p - 72}, {0, p}});          // upper left, entering from above
  c.Polygon({{96, 72 - p}, {0, 144 - p}, {96, 144 - p}});  // lower right, entering from below
}

}  // namespace

const FadeOps kPinwheel{HalfWidthSetUp, PinwheelStep, PinwheelThumbnail};
const FadeOps kSlant{HalfWidthSetUp, SlantStep, SlantThumbnail};

}  // namespace fades
