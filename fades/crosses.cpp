// Fade 18 "dunkles Ix", the dark X: four bands grow from the corners along the diagonals until
// they meet at the centre; then fans turning about the bands' far ends close the four wedges
// left between the X and the edges. On a screen less than 4 pixels high (less than 4 wide
// when it is not wider than high) the phase length p is 0 and the run has one step: the band
// phase is empty, and the fan phase's progress (K - 2p) / p, a division by zero there, is
// taken as 1, the fans closed, as at the end of every fan phase.
// Fade 22 "helles Ix", the light X: sixteen right triangles slide in from the edges, two from
// each edge into each quarter it touches; what stays uncovered is an X along the diagonals
// that thins out until it vanishes.
// Both draw the shape of one corner or quarter and place it in the others; neither changes the
// pen or the brush.
#include <array>
#include <span>

#include "fades/fade_math.h"
#include "fades/families.h"

namespace fades {
namespace {

using canvas::Point;

// The corner placements in drawing order: as is (top left), half turn (bottom right),
// mirrored left to right (top right), mirrored top to bottom (bottom left). right and bottom
// are W - 1 and H - 1 of the drawing area.
enum class Corner { kAsIs, kHalfTurn, kMirrorX, kMirrorY };
constexpr std::array<Corner, 4> kCorners = {Corner::kAsIs, Corner::kHalfTurn, Corner::kMirrorX,
                                            Corner::kMirrorY};

Point Place(Corner corner, Point p, int right, int bottom) {
  switch (corner) {
    case Corner::kAsIs:
      return p;
    case Corner::kHalfTurn:
      return {right - p.x, bottom - p.y};
    case Corner::kMirrorX:
      return {right - p.x, p.y};
    case Corner::kMirrorY:
      return {p.x, bottom - p.y};
  }
  return p;
}

template <std::size_t n>
void DrawPlaced(canvas::Canvas& c, Corner corner, std::array<Point, n> pts, int right, int bottom) {
  for (Point& p : pts) p = Place(corner, p, right, bottom);
  c.Polygon(std::span<const Point>(pts));
}

// --- Fade 18: dark X ----------------------------------------------------------------------

int DarkXSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return 3 * (g.H < g.W ? g.qh : g.qw) + 1;
}

// Phase length p = N div 3: steps 0 .. 2p - 1 grow the bands, steps 2p .. N - 1 turn the fans.
// The progress u is one real per step; every coordinate scaled by it is truncated. p = 0
// leaves only step 0, drawn with the fans closed (u = 1).
void DarkXStep(const Run& run, int k, canvas::Canvas& c) {
  const Geometry& g = run.g;
  const int p = run.N / 3;
  const int K = k + 1;
  const int right = g.W - 1, bottom = g.H - 1;
  if (k < 2 * p) {
    const Real u = static_cast<Real>(K) / (2 * p);
    const int X = Truncate(g.hw * u);
    const int Y = Truncate(g.hh * u);
    // Cut end ew wide along the top edge and eh high along the side; the far end is a right
    // angle at (X - 1, Y - 1), heading for the pixel next to the centre.
    const std::array<Point, 6> band{{{0, 0},
                                     {g.ew - 1, 0},
                                     {X - 1, Y - g.eh - 1},
                                     {X - 1, Y - 1},
                                     {X - g.ew - 1, Y - 1},
                                     {0, g.eh - 1}}};
    for (Corner corner : kCorners) DrawPlaced(c, corner, band, right, bottom);
    return;
  }
  const Real u = p == 0 ? Real{1} : static_cast<Real>(K - 2 * p) / p;
  // Top wedge: fan about the band's far upper corner, free end running along the top edge.
  const std::array<Point, 3> top{
      {{g.ew, 0}, {Truncate((g.hw - g.ew) * u) + g.ew - 1, 0}, {g.hw - 1, g.hh - g.eh - 1}}};
  // Side wedge: fan about the band's far lower corner, free end running down the side edge.
  const std::array<Point, 3> side{
      {{0, g.eh}, {0, Truncate((g.hh - g.eh) * u) + g.eh - 1}, {g.hw - g.ew - 1, g.hh - 1}}};
  for (Corner corner : kCorners) {
    DrawPlaced(c, corner, top, right, bottom);
    DrawPlaced(c, corner, side, right, bottom);
  }
}

// Frames 1..12 slide a band of the whole diagonal's length in from beyond the corner; frames
// 13..24 close the wedges with fans that both turn about the centre point (47, 35).
void DarkXThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  if (f <= 12) {
    const int a = 4 * f - 96;
    const int b = 3 * f - 72;
    const std::array<Point, 6> band{
        {{a, b}, {a + 12, b}, {a + 95, b + 62}, {a + 95, b + 71}, {a + 83, b + 71}, {a, b + 9}}};
    for (Corner corner : kCorners) DrawPlaced(c, corner, band, 95, 71);
    return;
  }
  // The fans' free ends: (24 - f) / 12 x 36 and x 27 short of the centre lines.
  const int top_end = 47 - 3 * (24 - f);
  const int side_end = 35 - 27 * (24 - f) / 12;
  const std::array<Point, 3> top{{{12, 0}, {top_end, 0}, {47, 35}}};
  const std::array<Point, 3> side{{{0, 9}, {0, side_end}, {47, 35}}};
  for (Corner corner : kCorners) {
    DrawPlaced(c, corner, top, 95, 71);
    DrawPlaced(c, corner, side, 95, 71);
  }
}

// --- Fade 22: light X ---------------------------------------------------------------------

// The sixteen triangles for horizontal shift a and vertical shift b over an area with half
// sizes hw x hh and last column and row right, bottom.
void LightX(canvas::Canvas& c, int hw, int hh, int right, int bottom, int a, int b) {
  // Vertical set: right angle at the top left, hanging from row b.
  for (int j = 1; j <= 8; ++j) {
    std::array<Point, 3> t{{{0, b}, {hw - 1, b}, {0, hh + b - 1}}};
    for (Point& p : t) {
      if (j % 2 == 0) p.x = hw - 1 - p.x;  // right angle at the top right
      if ((j - 1) % 4 >= 2) p.x += hw;     // j = 3, 4, 7, 8: right half
      if (j >= 5) p.y = bottom - p.y;      // bottom half, from the bottom edge
    }
    c.Polygon(std::span<const Point>(t));
  }
  // Horizontal set: right angle at the top left, standing on column a.
  for (int j = 1; j <= 8; ++j) {
    std::array<Point, 3> t{{{a, 0}, {a, hh - 1}, {hw + a - 1, 0}}};
    for (Point& p : t) {
      if (j % 2 == 0) p.y = hh - 1 - p.y;  // right angle at the bottom left
      if ((j - 1) % 4 >= 2) p.y += hh;     // j = 3, 4, 7, 8: bottom half
      if (j >= 5) p.x = right - p.x;       // right half, from the right edge
    }
    c.Polygon(std::span<const Point>(t));
  }
}

int LightXSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return (g.W > g.H ? g.hw : g.hh) + 1;
}

// The shift along the longer side moves one pixel per step, the other in proportion.
void LightXStep(const Run& run, int k, canvas::Canvas& c) {
  const Geometry& g = run.g;
  int a, b;
  if (g.H < g.W) {
    a = k - g.hw;
    b = g.H * k / g.W - g.hh;
  } else {
    b = k - g.hh;
    a = g.W * k / g.H - g.hw;
  }
  LightX(c, g.hw, g.hh, g.W - 1, g.H - 1, a, b);
}

void LightXThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  LightX(c, 48, 36, 95, 71, 2 * f - 48, 3 * f / 2 - 36);
}

}  // namespace

const FadeOps kDarkX{DarkXSetUp, DarkXStep, DarkXThumbnail};
const FadeOps kLightX{LightXSetUp, LightXStep, LightXThumbnail};

}  // namespace fades
