// Fades 19 and 20 "Raute", the closing diamond: in each quarter a triangle grows from the
// outer corner, one corner pinned on an edge near the middle, the running corner travelling
// along the outer edge and then along a centre line towards the centre. What stays uncovered
// is a diamond about the centre that closes. Variant 1 (fade 19) pins on the top and bottom
// edges and closes from the sides; variant 0 (fade 20) pins on the side edges and closes from
// above and below. Neither changes the pen or the brush.
#include <array>
#include <span>

#include "fades/families.h"

namespace fades {
namespace {

using canvas::Point;
using Quad = std::array<Point, 4>;

// Fade 19's pins lie this far beyond the vertical centre line, so the top (and bottom)
// triangles overlap along the edge.
constexpr int kPinOffset = 19;

// Draws the top left piece in the four quarters: top left, top right, bottom left, bottom
// right (x mirrored for the right ones, y for the bottom ones).
void DrawQuarters(canvas::Canvas& c, const Quad& top_left, int right, int bottom) {
  for (int q = 1; q <= 4; ++q) {
    Quad piece = top_left;
    for (Point& p : piece) {
      if (q == 2 || q == 4) p.x = right - p.x;
      if (q == 3 || q == 4) p.y = bottom - p.y;
    }
    c.Polygon(std::span<const Point>(piece));
  }
}

int DiamondSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return (g.hw + g.hh) / 2 + 1;
}

// Travel d = 2k along the whole path of the running corner, edge first, then centre line.
void DiamondStep(const Run& run, int k, canvas::Canvas& c, int variant) {
  const Geometry& g = run.g;
  const int d = 2 * k;
  Quad piece;
  if (variant == 1) {
    const Point pin{g.hw + kPinOffset, 0};
    piece = d > g.hh - 1 ? Quad{{pin, {0, 0}, {0, g.hh - 1}, {d - g.hh, g.hh - 1}}}
                         : Quad{{pin, {0, 0}, {0, d}, {0, d}}};
  } else {
    const Point pin{0, g.hh - 1};
    piece = d > g.hw - 1 ? Quad{{pin, {0, 0}, {g.hw - 1, 0}, {g.hw - 1, d - g.hw}}}
                         : Quad{{pin, {0, 0}, {d, 0}, {d, 0}}};
  }
  DrawQuarters(c, piece, g.W - 1, g.H - 1);
}

// The running corner takes 12 frames per leg; fade 19's pin is one pixel past the centre line.
void DiamondThumbnail(int f, canvas::Canvas& c, int variant) {
  Quad piece;
  if (variant == 1) {
    piece = f <= 12 ? Quad{{{49, 0}, {0, 0}, {0, 3 * f}, {0, 3 * f}}}
                    : Quad{{{49, 0}, {0, 0}, {0, 35}, {4 * (f - 12), 35}}};
  } else {
    piece = f <= 12 ? Quad{{{0, 35}, {0, 0}, {4 * f, 0}, {4 * f, 0}}}
                    : Quad{{{0, 35}, {0, 0}, {47, 0}, {47, 3 * (f - 12)}}};
  }
  DrawQuarters(c, piece, 95, 71);
}

void SidesStep(const Run& run, int k, canvas::Canvas& c) {
  DiamondStep(run, k, c, 1);
}
void TopBottomStep(const Run& run, int k, canvas::Canvas& c) {
  DiamondStep(run, k, c, 0);
}
void SidesThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  DiamondThumbnail(f, c, 1);
}
void TopBottomThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  DiamondThumbnail(f, c, 0);
}

}  // namespace

const FadeOps kClosingDiamondSides{DiamondSetUp, SidesStep, SidesThumbnail};
const FadeOps kClosingDiamondTopBottom{DiamondSetUp, TopBottomStep, TopBottomThumbnail};

}  // namespace fades
