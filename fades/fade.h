// The fade contract: the catalogue, the run geometry, and the three operations of every fade
// (full-screen set-up, full-screen step k, thumbnail frame f), selected by fade number.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "canvas/canvas.h"

namespace fades {

constexpr int kFadeCount = 23;
constexpr int kTestPattern = 99;
constexpr int kThumbnailWidth = 96;
constexpr int kThumbnailHeight = 72;
constexpr int kThumbnailFrames = 24;
constexpr canvas::Colour kThumbnailBackground = 0xFFC000;

// The drawing area and its derived sizes (a div b truncates toward zero).
struct Geometry {
  int W = 0, H = 0;
  int hw = 0, hh = 0, qw = 0, qh = 0, ew = 0, eh = 0;
  static Geometry Of(int width, int height);
  static Geometry Thumbnail() { return Of(kThumbnailWidth, kThumbnailHeight); }
};

// The run values of the families that keep any, each the family's own; every other fade
// keeps none (std::monostate).
// Fades 8 and 9 (bars.cpp): `count` bars of `bar_size` pixels from `offset` on, across the
// width (8) or down the height (9), and each bar's start delay after the shuffle.
struct BarCut {
  int count = 0;
  int bar_size = 0;
  int offset = 0;
  std::vector<int> delays;
};
// Fade 23 (four_rooms.cpp): room width hx and wall width cw across, room height hy and wall
// height ch down.
struct FloorPlan {
  int hx = 0, cw = 0, hy = 0, ch = 0;
};
using FamilyState = std::variant<std::monostate, BarCut, FloorPlan>;

// Uniform random integer 0 .. n - 1, drawn from the process's one generator.
using RandomBelow = std::function<int(int n)>;

// One full-screen run of a fade.
struct Run {
  int fade = 0;
  Geometry g;
  int N = 1;          // step count, at least 1 at every size; steps are k = 0 .. N - 1
  FamilyState state;  // filled by the family's set-up
};

// Full-screen set-up for fade `fade` on a width x height screen (1 x 1 and up). Fades 8 and
// 9 draw their random numbers here. N is at least 1 at every size: a fade whose step-count
// formula gives less on a small screen (fade 23 at most 58 pixels wide and high) gets
// N = 1, and the driver's fill after the last step covers what such a step leaves. Every
// step of every fade is defined at every size up to 16384 x 16384. Unknown fade numbers get
// N = 1; the test pattern 99 gets N = 2001 (its drawing belongs to the screensaver window,
// Step draws nothing for it).
Run SetUp(int fade, int width, int height, const RandomBelow& random);

// Draws step k (0 .. N - 1) of the run onto the screen copy, after steps 0 .. k - 1 of the
// same run on the same canvas (as the screensaver's loop draws them). From step 1 on a fade
// may tell the canvas which rows can still change (Canvas::ChangesOnlyRows): the pixels are
// those of drawing every step whole.
void Step(const Run& run, int k, canvas::Canvas& c);

// Draws frame f (1 .. 24) of fade n into a thumbnail surface (top-left 96 x 72), after
// taking `colour` as brush and pen colour.
void ThumbnailFrame(int n, int f, canvas::Colour colour, canvas::Canvas& c);

// Frame 0: background colour taken as brush and pen colour, then (0, 0, 96, 72) filled.
void ThumbnailClear(canvas::Canvas& c);

// A family's three operations (fades/families.h).
struct FadeOps;

// One fade of the catalogue: its number, its check-box caption (UTF-8) and its operations.
struct CatalogueRow {
  int number;
  std::string_view label;
  const FadeOps* ops;
};

// The catalogue: fades 1 .. 23, one row each, in number order. Every lookup by fade number
// (set-up, step, thumbnail frame, label) reads it.
std::span<const CatalogueRow> Catalogue();

// The check-box caption of a fade, UTF-8 ("Raute" for numbers outside the catalogue).
std::string Label(int fade);

// The fade shown in grid cell i (1 .. 23), read from the grid order string.
int GridFade(int cell);
constexpr int kGridCells = 23;
constexpr int kGridColumns = 6;

}  // namespace fades
