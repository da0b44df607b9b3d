// The two "Wischer": an arm fixed at a pivot in the middle of one edge whose free end runs
// around the other edges at constant speed; each step draws the whole area swept so far.
// Fade 5 pivots at (W, hh) and sweeps clockwise: bottom edge, left edge, top edge.
// Fade 10 pivots at (hw, H) and sweeps anticlockwise: right edge, top edge, left edge.
// The thumbnails use the same sweep with W = 96, H = 72.
#include "fades/fade_math.h"
#include "fades/families.h"

namespace fades {
namespace {

constexpr int kWiperSteps = 826;
constexpr int kLastStep = kWiperSteps - 1;

int WiperSetUp(const Geometry&, FamilyState&, const RandomBelow&) {
  return kWiperSteps;
}

// Distance of the free end along a path of length L at step k: round(L / 825 x k).
int Travel(int path_length, int k) {
  return Round(static_cast<Real>(path_length) / kLastStep * k);
}

// Fade 5: free end d along the path from (W, H) leftwards, up the left edge, along the top.
void SweepFromRightPivot(canvas::Canvas& c, int W, int H, int hh, int d) {
  if (d <= W) {
    c.Polygon({{W - d, H}, {W, H}, {W, hh}});
  } else if (d <= W + H) {
    c.Polygon({{0, H + W - d}, {0, H}, {W, H}, {W, hh}});
  } else {
    c.Polygon({{d - W - H, 0}, {0, 0}, {0, H}, {W, H}, {W, hh}});
  }
}

// Fade 10: free end d along the path from (W, H) upwards, along the top, down the left edge.
void SweepFromBottomPivot(canvas::Canvas& c, int W, int H, int hw, int d) {
  if (d <= H) {
    c.Polygon({{W, H - d}, {W, H}, {hw, H}});
  } else if (d <= H + W) {
    c.Polygon({{W + H - d, 0}, {W, 0}, {W, H}, {hw, H}});
  } else {
    c.Polygon({{0, d - H - W}, {0, 0}, {W, 0}, {W, H}, {hw, H}});
  }
}

void RightWiperStep(const Run& run, int k, canvas::Canvas& c) {
  const Geometry& g = run.g;
  SweepFromRightPivot(c, g.W, g.H, g.hh, Travel(2 * g.W + g.H, k));
}

void BottomWiperStep(const Run& run, int k, canvas::Canvas& c) {
  const Geometry& g = run.g;
  SweepFromBottomPivot(c, g.W, g.H, g.hw, Travel(2 * g.H + g.W, k));
}

// round(f / 24 x 264) = 11f and round(f / 24 x 240) = 10f exactly.
void RightWiperThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  SweepFromRightPivot(c, 96, 72, 36, 11 * f);
}

void BottomWiperThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  SweepFromBottomPivot(c, 96, 72, 48, 10 * f);
}

}  // namespace

const FadeOps kRightWiper{WiperSetUp, RightWiperStep, RightWiperThumbnail};
const FadeOps kBottomWiper{WiperSetUp, BottomWiperStep, BottomWiperThumbnail};

}  // namespace fades
