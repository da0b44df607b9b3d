// Fade 11 "Dreiecke": twelve pointed pieces, three per quarter, slide in from the side edge,
// the top or bottom edge and the corner, and meet around the centre pixel at the last step.
// Each step builds the three pieces of the top left quarter and draws them transformed into
// the four quarters; the thumbnail draws that quarter only and mirrors it twice.
#include <array>

#include "fades/fade_math.h"
#include "fades/families.h"

namespace fades {
namespace {

// The pieces reach 20 pixels past the points where they would just touch their neighbours.
constexpr int kOverlap = 19;  // the overlap less one

using Piece = std::array<canvas::Point, 4>;

int TrianglesSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return g.hw + 1;
}

void TrianglesStep(const Run& run, int k, canvas::Canvas& c) {
  const Geometry& g = run.g;
  const int a = k - g.hw;                                              // horizontal shift
  const int b = static_cast<int>(std::int64_t{g.H} * k / g.W) - g.hh;  // vertical shift
  const int hw = g.hw, hh = g.hh, qw = g.qw, qh = g.qh;
  // Side piece A moves right, corner piece B diagonally, top piece C down; a triangle
  // repeats its last point.
  const Piece side{{{a, qh}, {a + hw - 1, hh - 1}, {a, hh + kOverlap}, {a, hh + kOverlap}}};
  const Piece corner{
      {{a, b}, {a + qw + kOverlap, b}, {a + hw - 1, b + hh - 1}, {a, b + qh + kOverlap}}};
  const Piece top{{{qw, b}, {hw - 1, b + hh - 1}, {hw + kOverlap, b}, {hw + kOverlap, b}}};

  // Quarters in the order top left, bottom right, top right, bottom left.
  for (int q = 1; q <= 4; ++q) {
    const bool flip_x = q == 2 || q == 3;
    const bool flip_y = q == 2 || q == 4;
    for (const Piece* piece : {&side, &corner, &top}) {
      Piece p = *piece;
      for (canvas::Point& pt : p) {
        if (flip_x) pt.x = g.W - 1 - pt.x;
        if (flip_y) pt.y = g.H - 1 - pt.y;
      }
      c.Polygon(p);
    }
  }
}

// The top left quarter without the overlaps, cut off at column 47 and row 35.
void TrianglesThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const int a = 2 * f - 48;
  const int b = 3 * f / 2 - 36;
  c.Polygon({{a, b}, {a + 23, b}, {a + 47, b + 35}, {a, b + 17}});  // corner piece
  c.Polygon({{24, b}, {47, b}, {47, b + 35}});                      // top piece
  c.Polygon({{a, 18}, {a, 35}, {a + 47, 35}});                      // side piece
  MirrorLeftOntoRight(c);
  MirrorTopOntoBottom(c);
}

}  // namespace

const FadeOps kTriangles{TrianglesSetUp, TrianglesStep, TrianglesThumbnail};

}  // namespace fades
