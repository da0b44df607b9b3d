// Fade 6 "Raute": four triangles grow from the corners until a diamond touching the middles of
// the edges is left, which then shrinks onto the centre.
// Fade 12 "Ypsilon": a wedge slides down from the top and two pieces in from the sides; the
// picture left between them is a Y-shaped band that narrows to nothing.
// Both thumbnails draw one quarter (6) or one half (12) and complete it with mirror copies.
#include "fades/fade_math.h"
#include "fades/families.h"

namespace fades {
namespace {

// --- Fade 6: diamond ------------------------------------------------------------------------

int DiamondSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return g.H + 1;
}

// Triangles 1 and 2 hang from the line y = k - H, triangles 3 and 4 stand on y = 2H - k.
void DiamondStep(const Run& run, int k, canvas::Canvas& c) {
  const int W = run.g.W, H = run.g.H;
  const int hang = k - H;
  const int stand = 2 * H - k;
  c.Polygon({{0, hang}, {W, hang}, {0, k}});
  c.Polygon({{0, hang}, {W, hang}, {W, k}});
  c.Polygon({{0, stand}, {W, stand}, {0, H - k}});
  c.Polygon({{0, stand}, {W, stand}, {W, H - k}});
}

// Triangle 1 alone gives the top left quarter; the picture is symmetric about both centre
// lines, so two mirror copies complete it.
void DiamondThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const int p = 3 * f;
  c.Polygon({{0, p - 72}, {96, p - 72}, {0, p}});
  MirrorLeftOntoRight(c);
  MirrorTopOntoBottom(c);
}

// --- Fade 12: Y -----------------------------------------------------------------------------

int YSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return g.hw + 1;
}

void YStep(const Run& run, int k, canvas::Canvas& c) {
  const Geometry& g = run.g;
  const int W = g.W, H = g.H, hw = g.hw, hh = g.hh;
  const int a = k - hw;                                          // side pieces' travel
  const int b = static_cast<int>(std::int64_t{H} * k / W) - hh;  // top wedge's travel
  // Top wedge: upper edge on y = b, tip at (hw, hh + b) (two pixels wide on an odd width).
  c.Polygon({{hw, hh + b}, {0, b}, {W, b}, {W - hw, hh + b}});
  // Left piece: right edge x = hw + a = k from hh down, upper edge slanting from (a, 0).
  c.Polygon({{hw + a, hh}, {a, 0}, {a, H}, {hw + a, H}});
  // Right piece: the left piece mirrored (x becomes W - x).
  c.Polygon({{W - hw - a, hh}, {W - hw - a, H}, {W - a, H}, {W - a, 0}});
}

// The left half only: the left piece's right edge stands at s + 47 so that the half ends at
// column 47 before it is mirrored onto columns 48 to 95.
void YThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const int s = 2 * f - 48;
  const int p = 3 * f / 2 - 36;
  c.Polygon({{0, p}, {48, p}, {48, p + 36}});
  c.Polygon({{s + 47, 72}, {s + 47, 36}, {s, 0}, {s, 72}});
  MirrorLeftOntoRight(c);
}

}  // namespace

const FadeOps kDiamond{DiamondSetUp, DiamondStep, DiamondThumbnail};
const FadeOps kYpsilon{YSetUp, YStep, YThumbnail};

}  // namespace fades
