// Fades 16 "4 Kurven" and 17 "8 Kurven": U-shaped bands painted along their path as if by a
// brush. A curve runs down one column of its box, turns through the two lower cells and runs
// back up the other column. Fade 16 paints four curves, one per quarter, turned about the
// centre; fade 17 eight narrower ones, two per quarter. Neither changes the pen or the brush.
#include <array>
#include <vector>

#include "fades/families.h"

namespace fades {
namespace {

using canvas::Point;

constexpr int kPhaseLength = 150;
constexpr int kPhases = 6;

// Where a curve's local box lands in the drawing area.
enum class Placement { kUpright, kHalfTurn, kRightSide, kLeftSide };

// A curve's box is 2A x 2B: four cells of A x B. `shift` is added to every local x first.
struct Curve {
  int A, B, shift;
  Placement placement;
};

Point Place(const Geometry& g, Placement p, Point local) {
  switch (p) {
    case Placement::kUpright:
      return local;
    case Placement::kHalfTurn:
      return {g.W - 1 - local.x, g.H - 1 - local.y};
    case Placement::kRightSide:
      return {g.W - 1 - local.y, local.x};
    case Placement::kLeftSide:
      return {local.y, g.H - 1 - local.x};
  }
  return local;
}

// The curve table in drawing order; variant 0 is fade 16's four curves, 1 fade 17's eight.
std::vector<Curve> CurvesOf(const Geometry& g, int variant) {
  if (variant == 0) {
    return {{g.qw, g.qh, 0, Placement::kUpright},
            {g.qw, g.qh, 0, Placement::kHalfTurn},
            {g.qh, g.qw, 0, Placement::kRightSide},
            {g.qh, g.qw, 0, Placement::kLeftSide}};
  }
  return {{g.ew, g.qh, 0, Placement::kUpright},      {g.ew, g.qh, 0, Placement::kHalfTurn},
          {g.eh, g.qw, 0, Placement::kRightSide},    {g.eh, g.qw, 0, Placement::kLeftSide},
          {g.ew, g.qh, g.qw, Placement::kUpright},   {g.ew, g.qh, g.qw, Placement::kHalfTurn},
          {g.eh, g.qw, g.qh, Placement::kRightSide}, {g.eh, g.qw, g.qh, Placement::kLeftSide}};
}

// The piece that step K = k + 1 adds in local coordinates; empty after the sixth phase.
std::vector<Point> Piece(int A, int B, int K) {
  switch ((K - 1) / kPhaseLength) {
    case 0: {  // upper left cell, growing down from the top
      const int y1 = (B - 1) * K / kPhaseLength;
      return {{0, 0}, {0, y1}, {A - 1, y1}, {A - 1, 0}};
    }
    case 1:  // fan about (A - 1, B), free end running down the left side
      return {{0, B}, {0, B + (B - 1) * (K - 150) / kPhaseLength}, {A - 1, B}};
    case 2:  // the same fan, free end running right along the bottom
      return {{0, 2 * B - 1}, {(A - 1) * (K - 300) / kPhaseLength, 2 * B - 1}, {A - 1, B}};
    case 3:  // fan about (A, B) in the lower right cell, free end running right
      return {{A, 2 * B - 1}, {A + (A - 1) * (K - 450) / kPhaseLength, 2 * B - 1}, {A, B}};
    case 4:  // the same fan, free end running up the right side
      return {{2 * A - 1, 2 * B - 1}, {2 * A - 1, B + (750 - K) * (B - 1) / kPhaseLength}, {A, B}};
    case 5: {  // upper right cell, growing up from its bottom
      const int y6 = (900 - K) * (B - 1) / kPhaseLength;
      return {{2 * A - 1, B - 1}, {2 * A - 1, y6}, {A, y6}, {A, B - 1}};
    }
    default:
      return {};
  }
}

int CurvesSetUp(const Geometry&, FamilyState&, const RandomBelow&) {
  return kPhases * kPhaseLength + 1;
}

// Only the current piece of every curve is drawn; the canvas keeps the earlier ones.
void CurvesStep(const Run& run, int k, canvas::Canvas& c, int variant) {
  for (const Curve& curve : CurvesOf(run.g, variant)) {
    std::vector<Point> piece = Piece(curve.A, curve.B, k + 1);
    if (piece.empty()) continue;
    for (Point& p : piece) p = Place(run.g, curve.placement, {p.x + curve.shift, p.y});
    c.Polygon(piece);
  }
}

// --- Thumbnails: twelve whole pieces, one every second frame ------------------------------

using Quad = std::array<Point, 4>;

// Piece i (1..12) of the upright curve of cell width a: column cells 2u high in two halves,
// the turning cell in four fan pieces about (a - 1, 2u); pieces 7..12 mirror 6..1 onto the
// right column.
Quad UprightPiece(int i, int a) {
  constexpr int u = 9;
  if (i > 6) {
    Quad q = UprightPiece(13 - i, a);
    for (Point& p : q) p.x = 2 * a - 1 - p.x;
    return q;
  }
  switch (i) {
    case 1:
      return {{{0, 0}, {a - 1, 0}, {a - 1, u - 1}, {0, u - 1}}};
    case 2:
      return {{{0, u}, {a - 1, u}, {a - 1, 2 * u - 1}, {0, 2 * u - 1}}};
    case 3:
      return {{{0, 2 * u}, {a - 1, 2 * u}, {0, 3 * u - 1}, {0, 2 * u}}};
    case 4:
      return {{{0, 3 * u}, {a - 1, 2 * u}, {0, 4 * u - 1}, {0, 3 * u}}};
    case 5:
      return {{{0, 4 * u - 1}, {a - 1, 2 * u}, {a / 2 - 1, 4 * u - 1}, {0, 4 * u - 1}}};
    default:
      return {{{a / 2, 4 * u - 1}, {a - 1, 2 * u}, {a - 1, 4 * u - 1}, {a / 2, 4 * u - 1}}};
  }
}

// Piece i (1..12) of the curve on its side (row cells 2r wide, height q), in its own box
// before it is turned onto the bottom rows; pieces 7..12 mirror 6..1 onto the lower row.
Quad SidePiece(int i, int q) {
  constexpr int r = 12;
  if (i > 6) {
    Quad s = SidePiece(13 - i, q);
    for (Point& p : s) p.y = 2 * q - 1 - p.y;
    return s;
  }
  switch (i) {
    case 1:
      return {{{0, 0}, {0, q - 1}, {r - 1, q - 1}, {r - 1, 0}}};
    case 2:
      return {{{r, 0}, {r, q - 1}, {2 * r - 1, q - 1}, {2 * r - 1, 0}}};
    case 3:
      return {{{2 * r, 0}, {2 * r, q - 1}, {3 * r - 1, 0}, {2 * r, 0}}};
    case 4:
      return {{{3 * r, 0}, {2 * r, q - 1}, {4 * r - 1, 0}, {3 * r, 0}}};
    case 5:
      return {{{4 * r - 1, 0}, {2 * r, q - 1}, {4 * r - 1, q / 2 - 1}, {4 * r - 1, 0}}};
    default:
      return {{{4 * r - 1, q / 2}, {2 * r, q - 1}, {4 * r - 1, q - 1}, {4 * r - 1, q / 2}}};
  }
}

// Draws the upright curve in the top left quarter and the curve on its side in the bottom
// left quarter (fade 17 copies each piece beside itself for the second curve), then copies
// the left half onto the right half turned by half a turn.
void CurvesThumbnail(int f, canvas::Canvas& c, int variant) {
  const bool eight = variant == 1;
  const int a = eight ? 12 : 24;
  const int q = eight ? 9 : 18;
  const int n = f / 2;
  for (int i = 1; i <= n; ++i) {
    c.Polygon(UprightPiece(i, a));
    if (eight) c.CopyRect({24, 0, 48, 36}, {0, 0, 24, 36});
  }
  for (int i = 1; i <= n; ++i) {
    Quad piece = SidePiece(i, q);
    for (Point& p : piece) p.y = 71 - p.y;
    c.Polygon(piece);
    if (eight) c.CopyRect({0, 36, 48, 54}, {0, 54, 48, 72});
  }
  c.CopyRect({95, 71, 47, -1}, {0, 0, 48, 72});
}

void FourCurvesStep(const Run& run, int k, canvas::Canvas& c) {
  CurvesStep(run, k, c, 0);
}
void EightCurvesStep(const Run& run, int k, canvas::Canvas& c) {
  CurvesStep(run, k, c, 1);
}
void FourCurvesThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  CurvesThumbnail(f, c, 0);
}
void EightCurvesThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  CurvesThumbnail(f, c, 1);
}

}  // namespace

const FadeOps kFourCurves{CurvesSetUp, FourCurvesStep, FourCurvesThumbnail};
const FadeOps kEightCurves{CurvesSetUp, EightCurvesStep, EightCurvesThumbnail};

}  // namespace fades
