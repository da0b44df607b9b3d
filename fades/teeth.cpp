// Fade 15 "Zähne": two jaws close over the area. The upper jaw is a row of teeth hanging from
// above, each a block with a V-shaped point; the lower jaw a row of blocks with a V-shaped
// notch in their upper edge, rising from below. The points fit into the notches where the
// jaws meet. The fade does not change the pen or the brush.
#include <array>

#include "fades/families.h"

namespace fades {
namespace {

constexpr int kToothWidth = 160;
constexpr int kPointDepth = 317;  // from a block's lower edge down to its point

// The jaw line where the blocks' edges end up; negative on screens lower than 318 pixels.
int JawLine(int H) {
  return (H - 318) / 2;
}

int TeethSetUp(const Geometry& g, FamilyState&, const RandomBelow&) {
  return 318 + (g.H - 318) / 2 + 1;
}

// Offset s = k - N runs from -N up to -1; both jaws move one pixel per step and are drawn
// whole at every step. After the first step the rows each jaw can change are few: those of
// the upper jaw's points and the lower jaw's notches, one pixel on from the last step. Above
// the points the upper blocks (rows s - 1 to yc + s - 1 at the last step) and below the
// notches the lower blocks already cover every column.
void TeethStep(const Run& run, int k, canvas::Canvas& c) {
  const int H = run.g.H;
  const int yc = JawLine(H);
  const int s = k - run.N;
  const canvas::Colour colour = c.brush().colour;
  const int columns = run.g.W / kToothWidth + 1;
  for (int i = 1; i <= columns; ++i) {
    const int x0 = kToothWidth * (i - 1);
    const int mid_left = x0 + 79, mid_right = x0 + 80, right = x0 + kToothWidth - 1;
    if (k > 0) c.ChangesOnlyRows(yc + s - 1, yc + kPointDepth + s + 3);
    // Upper tooth: block from row s to yc + s, point two pixels wide at yc + 317 + s.
    c.Polygon({{x0, yc + s},
               {mid_left, yc + kPointDepth + s},
               {mid_right, yc + kPointDepth + s},
               {right, yc + s},
               {right, s},
               {x0, s}});
    // One row below the point: fills the row left between point and notch at the last step.
    c.SetPixel(mid_left, yc + kPointDepth + 1 + s, colour);
    c.SetPixel(mid_right, yc + kPointDepth + 1 + s, colour);
    if (k > 0) c.ChangesOnlyRows(yc - s - 2, yc + kPointDepth - s + 3);
    // Lower piece: notch from the corners at yc - s down to yc + 317 - s, block below.
    c.Polygon({{x0, yc - s},
               {mid_left, yc + kPointDepth - s},
               {mid_right, yc + kPointDepth - s},
               {right, yc - s},
               {right, H - 1 - s},
               {x0, H - 1 - s}});
    // One row above the corners: fills the row left between the corners at the last step.
    c.SetPixel(x0, yc - s - 1, colour);
    c.SetPixel(right, yc - s - 1, colour);
  }
  c.ChangesAnyRow();
}

// Eight tooth columns of width 2p = 12, height unit q = 9; the upper tooth is a block 27
// high with a point 18 deep. The lower jaw is the upper tooth shifted left by half a tooth
// and mirrored top to bottom; a ninth column lets it reach the right edge.
void TeethThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  constexpr int p = 96 / (2 * 8);
  constexpr int q = 9;
  const int r = 45 * f / 24 - 45;
  for (int j = 1; j <= 9; ++j) {
    const int dx = 2 * p * (j - 1);
    std::array<canvas::Point, 6> tooth{{{0, r},
                                        {2 * p - 1, r},
                                        {2 * p - 1, r + 3 * q - 1},
                                        {p, r + 5 * q - 1},
                                        {p - 1, r + 5 * q - 1},
                                        {0, r + 3 * q - 1}}};
    for (auto& pt : tooth) pt.x += dx;
    c.Polygon(tooth);
    for (auto& pt : tooth) pt = {pt.x - p, 71 - pt.y};
    c.Polygon(tooth);
  }
}

}  // namespace

const FadeOps kTeeth{TeethSetUp, TeethStep, TeethThumbnail};

}  // namespace fades
