// Fade 21 "oh, ein Auge": an eye closes. An elliptic ring, first through the corners, shrinks
// towards the centre like closing lids while a ring grows from the centre like a pupil; both
// are three-pixel outlines with a clear brush, so successive rings paint the area outside the
// lids and the disc inside the pupil. Every step and frame sets the clear brush and pen width
// 3 itself; they stay in force afterwards.
#include <cmath>
#include <cstdint>

#include "fades/fade_math.h"
#include "fades/families.h"

namespace fades {
namespace {

// The long half size: half the longer side.
int LongHalf(const Geometry& g) {
  return g.W > g.H ? g.hw : g.hh;
}

// trunc(sqrt(2 m m) x 2 / 3): the lids start about one and a half times N from the centre.
int EyeSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  const std::int64_t m = LongHalf(g);
  const Real corner = std::sqrt(static_cast<Real>(2 * m * m));
  return Truncate(corner * 2 / 3) + 1;
}

void EyeStep(const Run& run, int k, canvas::Canvas& c) {
  const Geometry& g = run.g;
  // Lids: the long half axis shrinks one pixel per step, the short one in proportion.
  const Real Lr = static_cast<Real>(run.N) / 2 * 3 - k;
  const int L = Truncate(static_cast<Real>(run.N) / 2 * 3);
  int rx, ry;
  if (g.W > g.H) {
    rx = L - k;
    ry = Truncate(g.H * Lr / g.W);
  } else {
    ry = L - k;
    rx = Truncate(g.W * Lr / g.H);
  }
  // Pupil: grows one pixel every second step, horizontally a step earlier.
  const int r1 = (k + 2) / 2;
  const int r2 = (k + 1) / 2;
  c.SetBrushClear();
  c.SetPenWidth(3);
  c.Ellipse({g.hw - 1 - rx, g.hh - 1 - ry, g.hw + rx, g.hh + ry});
  c.Ellipse({g.hw - 1 - r1, g.hh - 1 - r2, g.hw + r1, g.hh + r2});
}

// The lids start at the half axes a = trunc(sqrt(2 x 48 x 48)) and b = trunc of that x 72 / 96
// and shrink to a third; the pupil is a circle growing to a third of a.
void EyeThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const Real corner = std::sqrt(static_cast<Real>(2 * 48 * 48));
  const int a = Truncate(corner);
  const int b = Truncate(corner * 72 / 96);
  // f / 24 x 2 / 3 x a, f / 24 x 2 / 3 x b and a x (f / 24 x 1 / 3), exact as integers.
  const int q = a * f / 36;
  const int r = b * f / 36;
  const int h = a * f / 72;
  c.SetBrushClear();
  c.SetPenWidth(3);
  c.Ellipse({48 + q - a - 1, 36 + r - b - 1, 48 + a - q, 36 + b - r});
  c.Ellipse({48 - h - 1, 36 - h - 1, 48 + h, 36 + h});
}

}  // namespace

const FadeOps kEye{EyeSetUp, EyeStep, EyeThumbnail};

}  // namespace fades
