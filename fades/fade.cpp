#include "fades/fade.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "fades/families.h"

namespace fades {
namespace {

// Cell i shows the fade whose two digits stand at (1-based) positions 3i - 1 and 3i; the
// separators are never read, '=' only marks where a row of six begins.
constexpr std::string_view kGridOrder =
    "_02_15_11_12_22_18=09_08_17_16_13_03=19_20_06_01_07_21=10_05_04_14_23";
static_assert(kGridOrder.size() == 69);

// One row per fade, in number order (checked below, so a number is its row's index + 1).
constexpr CatalogueRow kCatalogue[] = {
    {1, "Rahmen", &kClosingFrame},
    {2, "Vorhang", &kCurtain},
    {3, "Vierecke", &kCornerSquares},
    {4, "Wasser", &kWater},
    {5, "Wischer", &kRightWiper},
    {6, "Raute", &kDiamond},
    {7, "Kreis", &kClosingCircle},
    {8, "Balken", &kVerticalBars},
    {9, "Balken", &kHorizontalBars},
    {10, "Wischer", &kBottomWiper},
    {11, "Dreiecke", &kTriangles},
    {12, "Ypsilon", &kYpsilon},
    {13, "Ulkix", &kPinwheel},
    {14, "Schr\u00e4ge", &kSlant},
    {15, "Z\u00e4hne", &kTeeth},
    {16, "4 Kurven", &kFourCurves},
    {17, "8 Kurven", &kEightCurves},
    {18, "dunkles Ix", &kDarkX},
    {19, "Raute", &kClosingDiamondSides},
    {20, "Raute", &kClosingDiamondTopBottom},
    {21, "oh, ein Auge", &kEye},
    {22, "helles Ix", &kLightX},
    {23, "4-Zimmer-Wohnung", &kFourRooms},
};
static_assert(std::size(kCatalogue) == kFadeCount);
static_assert([] {
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
    if (kCatalogue[i].number != static_cast<int>(i) + 1) return false;
  return true;
}());

// Numbers outside the catalogue show this caption.
constexpr std::string_view kOtherLabel = "Raute";

const CatalogueRow* Find(int fade) {
  if (fade < 1 || fade > kFadeCount) return nullptr;
  return &kCatalogue[fade - 1];
}

}  // namespace

Geometry Geometry::Of(int width, int height) {
  Geometry g;
  g.W = width;
  g.H = height;
  g.hw = width / 2;
  g.hh = height / 2;
  g.qw = width / 4;
  g.qh = height / 4;
  g.ew = width / 8;
  g.eh = height / 8;
  return g;
}

Run SetUp(int fade, int width, int height, const RandomBelow& random) {
  Run run;
  run.fade = fade;
  run.g = Geometry::Of(width, height);
  if (const CatalogueRow* row = Find(fade)) {
    // Every run has a step to draw, however small the screen.
    run.N = std::max(1, row->ops->set_up(run.g, run.state, random));
  } else if (fade == kTestPattern) {
    run.N = 2001;
  } else {
    run.N = 1;
  }
  return run;
}

void Step(const Run& run, int k, canvas::Canvas& c) {
  if (const CatalogueRow* row = Find(run.fade)) row->ops->step(run, k, c);
}

void ThumbnailFrame(int n, int f, canvas::Colour colour, canvas::Canvas& c) {
  const CatalogueRow* row = Find(n);
  if (!row) return;
  c.SetBrushAndPenColour(colour);
  row->ops->thumbnail(f, colour, c);
}

void ThumbnailClear(canvas::Canvas& c) {
  c.SetBrushAndPenColour(kThumbnailBackground);
  c.FillRect({0, 0, kThumbnailWidth, kThumbnailHeight});
}

std::span<const CatalogueRow> Catalogue() {
  return kCatalogue;
}

std::string Label(int fade) {
  const CatalogueRow* row = Find(fade);
  return std::string(row ? row->label : kOtherLabel);
}

int GridFade(int cell) {
  if (cell < 1 || cell > kGridCells) return 0;
  const std::size_t at = static_cast<std::size_t>(3 * cell - 2);  // 0-based 3i - 2
  return (kGridOrder[at] - '0') * 10 + (kGridOrder[at + 1] - '0');
}

}  // namespace fades
