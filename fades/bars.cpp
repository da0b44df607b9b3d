// The two "Balken": an odd number of bars of equal size that grow alternately from the two
// opposite edges, two pixels per step. Full-screen the bars start one after another, 25 steps
// apart (the last bar at once, the others in a shuffled order); the thumbnails show all bars
// growing together. Fade 8 has vertical bars, fade 9 horizontal ones.
#include <utility>
#include <variant>

#include "fades/fade_math.h"
#include "fades/families.h"

namespace fades {
namespace {

constexpr int kDelayStep = 50;     // bar i waits 25 steps longer than bar i + 1 ...
constexpr int kGrowthPerStep = 2;  // ... because every step adds 2 to every length

// Cuts `size` (W for fade 8, H for fade 9) into bars and builds the shuffled delay table.
// Returns the set-up's last step before the most delayed bar's travel: (C - 1) x 25.
int CutIntoBars(int size, FamilyState& state, const RandomBelow& random) {
  BarCut& cut = state.emplace<BarCut>();
  int count = size / 160;
  if (count % 2 == 0) ++count;
  cut.count = count;
  cut.bar_size = size / count + 1;
  cut.offset = (size - count * cut.bar_size) / 2;

  // A[C] = 0, A[i] = A[i + 1] - 50: a bar starting at -50 j shows after 25 j steps.
  cut.delays.assign(static_cast<std::size_t>(count), 0);
  for (int i = count - 1; i >= 1; --i) cut.delays[i - 1] = cut.delays[i] - kDelayStep;

  // C - 1 swaps among bars 1 .. C - 1 (two draws in this order); bar C keeps 0.
  for (int swap = 0; swap < count - 1; ++swap) {
    const int i1 = random(count - 1) + 1;
    const int i2 = random(count - 1) + 1;
    std::swap(cut.delays[i1 - 1], cut.delays[i2 - 1]);
  }
  return (count - 1) * 25;
}

// Length of bar i (1-based) at step k: its table entry grown by 2 at every earlier step.
int LengthAt(const BarCut& cut, int i, int k) {
  return cut.delays[static_cast<std::size_t>(i - 1)] + kGrowthPerStep * k;
}

// --- Fade 8: vertical bars ------------------------------------------------------------------

int VerticalSetUp(const Geometry& g, FamilyState& state, const RandomBelow& random) {
  return CutIntoBars(g.W, state, random) + g.hh + 1;
}

// Odd bars stand on the bottom row and reach up L rows; even bars hang from the top row down
// to row L. A waiting bar (negative L) still marks its border row with the pen. After the
// first step a bar changes only the rows at its end: the last step drew it two rows shorter,
// with its border row.
void VerticalStep(const Run& run, int k, canvas::Canvas& c) {
  const BarCut& cut = std::get<BarCut>(run.state);
  const int bottom = run.g.H - 1;
  for (int i = 1; i <= cut.count; ++i) {
    const int x1 = cut.offset + (i - 1) * cut.bar_size;
    const int x2 = cut.offset + i * cut.bar_size;
    const int L = LengthAt(cut, i, k);
    if (i % 2 == 1) {
      if (k > 0) c.ChangesOnlyRows(bottom - L - 1, bottom - L + 4);
      c.Polygon({{x1, bottom}, {x1, bottom - L}, {x2, bottom - L}, {x2, bottom}});
    } else {
      if (k > 0) c.ChangesOnlyRows(L - 3, L + 2);
      c.Polygon({{x1, 0}, {x1, L}, {x2, L}, {x2, 0}});
    }
  }
  c.ChangesAnyRow();
}

// Eight columns of 12 growing together, the first one down from the top.
void VerticalThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const int p = 3 * f;
  for (int j = 1; j <= 8; ++j) {
    if (j % 2 == 1) {
      c.Rectangle({(j - 1) * 12, 0, j * 12, p});
    } else {
      c.Rectangle({(j - 1) * 12, 72 - p, j * 12, 72});
    }
  }
}

// --- Fade 9: horizontal bars ----------------------------------------------------------------

int HorizontalSetUp(const Geometry& g, FamilyState& state, const RandomBelow& random) {
  return CutIntoBars(g.H, state, random) + g.hw + 1;
}

// Odd bars grow leftwards from the right column, even bars rightwards from the left column.
void HorizontalStep(const Run& run, int k, canvas::Canvas& c) {
  const BarCut& cut = std::get<BarCut>(run.state);
  const int right = run.g.W - 1;
  for (int i = 1; i <= cut.count; ++i) {
    const int y1 = cut.offset + (i - 1) * cut.bar_size;
    const int y2 = cut.offset + i * cut.bar_size;
    const int L = LengthAt(cut, i, k);
    if (i % 2 == 1) {
      c.Polygon({{right, y1}, {right - L, y1}, {right - L, y2}, {right, y2}});
    } else {
      c.Polygon({{0, y1}, {L, y1}, {L, y2}, {0, y2}});
    }
  }
}

// Six rows of 12 growing together, the first one rightwards from the left edge.
void HorizontalThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  const int s = 4 * f;
  for (int j = 1; j <= 6; ++j) {
    if (j % 2 == 1) {
      c.Rectangle({0, (j - 1) * 12, s, j * 12});
    } else {
      c.Rectangle({96 - s, (j - 1) * 12, 96, j * 12});
    }
  }
}

}  // namespace

const FadeOps kVerticalBars{VerticalSetUp, VerticalStep, VerticalThumbnail};
const FadeOps kHorizontalBars{HorizontalSetUp, HorizontalStep, HorizontalThumbnail};

}  // namespace fades
