#include "fades/fade.h"

#include <array>
#include <string_view>

#include "fades/families.h"

namespace fades {
namespace {

// Cell i shows the fade whose two digits stand at (1-based) positions 3i - 1 and 3i; the
// separators are never read, '=' only marks where a row of six begins.
constexpr std::string_view kGridOrder =
    "_02_15_11_12_22_18=09_08_17_16_13_03=19_20_06_01_07_21=10_05_04_14_23";
static_assert(kGridOrder.size() == 69);

const FadeOps* Ops(int fade) {
  static const std::array<const FadeOps*, kFadeCount + 1> table = {
      nullptr,  &kFade01, &kFade02, &kFade03, &kFade04, &kFade05, &kFade06, &kFade07,
      &kFade08, &kFade09, &kFade10, &kFade11, &kFade12, &kFade13, &kFade14, &kFade15,
      &kFade16, &kFade17, &kFade18, &kFade19, &kFade20, &kFade21, &kFade22, &kFade23};
  if (fade < 1 || fade > kFadeCount) return nullptr;
  return table[fade];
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
  if (const FadeOps* ops = Ops(fade)) {
    run.N = ops->set_up(run.g, run.state, random);
  } else if (fade == kTestPattern) {
    run.N = 2001;
  } else {
    run.N = 1;
  }
  return run;
}

void Step(const Run& run, int k, canvas::Canvas& c) {
  if (const FadeOps* ops = Ops(run.fade)) ops->step(run, k, c);
}

void ThumbnailFrame(int n, int f, canvas::Colour colour, canvas::Canvas& c) {
  const FadeOps* ops = Ops(n);
  if (!ops) return;
  c.SetBrushColour(colour);
  c.SetPenColour(c.brush().colour);
  ops->thumbnail(f, colour, c);
}

void ThumbnailClear(canvas::Canvas& c) {
  c.SetBrushColour(kThumbnailBackground);
  c.SetPenColour(c.brush().colour);
  c.FillRect({0, 0, kThumbnailWidth, kThumbnailHeight});
}

std::string Label(int fade) {
  switch (fade) {
    case 1: return "Rahmen";
    case 2: return "Vorhang";
    case 3: return "Vierecke";
    case 4: return "Wasser";
    case 5: return "Wischer";
    case 7: return "Kreis";
    case 8: return "Balken";
    case 9: return "Balken";
    case 10: return "Wischer";
    case 11: return "Dreiecke";
    case 12: return "Ypsilon";
    case 13: return "Ulkix";
    case 14: return "Schr\u00e4ge";
    case 15: return "Z\u00e4hne";
    case 16: return "4 Kurven";
    case 17: return "8 Kurven";
    case 18: return "dunkles Ix";
    case 21: return "oh, ein Auge";
    case 22: return "helles Ix";
    case 23: return "4-Zimmer-Wohnung";
    default: return "Raute";
  }
}

int GridFade(int cell) {
  if (cell < 1 || cell > kGridCells) return 0;
  const std::size_t at = static_cast<std::size_t>(3 * cell - 2);  // 0-based 3i - 2
  return (kGridOrder[at] - '0') * 10 + (kGridOrder[at + 1] - '0');
}

}  // namespace fades
