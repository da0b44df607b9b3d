// Fade 2 "Vorhang": a curtain closing from the left and right edges, one column each per step.
// Fade 3 "Vierecke": four rectangles growing from the corners in the area's proportions.
// Fade 4 "Wasser": water rising from the bottom edge, one row per step.
#include "fades/fade_math.h"
#include "fades/families.h"

namespace fades {
namespace {

int HalfWidthSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return g.hw + 1;
}

// --- Fade 2: curtain ------------------------------------------------------------------------

// Column k from the left and column W - k from the right (step 0's right column lies outside).
void CurtainStep(const Run& run, int k, canvas::Canvas& c) {
  const int W = run.g.W, H = run.g.H;
  c.Polyline({{k, 0}, {k, H}});
  c.Polyline({{W - k, 0}, {W - k, H}});
}

void CurtainThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const int s = 2 * f;
  c.FillRect({0, 0, s, 72});
  c.FillRect({96 - s, 0, 96, 72});
}

// --- Fade 3: corner squares -----------------------------------------------------------------

// Each corner rectangle is k wide and H x k div W high; each step contains the earlier ones.
void SquaresStep(const Run& run, int k, canvas::Canvas& c) {
  const int W = run.g.W, H = run.g.H;
  const int m = static_cast<int>(std::int64_t{H} * k / W);
  c.FillRect({0, 0, k, m});
  c.FillRect({0, H - m, k, H});
  c.FillRect({W - k, 0, W, m});
  c.FillRect({W - k, H - m, W, H});
}

void SquaresThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const int s = 2 * f;
  const int p = 3 * f / 2;
  c.FillRect({0, 0, s, p});
  c.FillRect({0, 72 - p, s, 72});
  c.FillRect({96 - s, 0, 96, p});
  c.FillRect({96 - s, 72 - p, 96, 72});
}

// --- Fade 4: water --------------------------------------------------------------------------

int WaterSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return g.H + 1;
}

// The water line y = H - k: step 0 asks for row H (outside), the last step covers row 0.
void WaterStep(const Run& run, int k, canvas::Canvas& c) {
  const int y = run.g.H - k;
  c.Polyline({{0, y}, {run.g.W, y}});
}

void WaterThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const int p = 3 * f;
  c.FillRect({0, 72 - p, 96, 72});
}

}  // namespace

const FadeOps kCurtain{HalfWidthSetUp, CurtainStep, CurtainThumbnail};
const FadeOps kCornerSquares{HalfWidthSetUp, SquaresStep, SquaresThumbnail};
const FadeOps kWater{WaterSetUp, WaterStep, WaterThumbnail};

}  // namespace fades
