// Fades that promise the rows a step can change (Canvas::ChangesOnlyRows) draw, step by step,
// exactly what they draw without the promise: a canvas that keeps to the promised rows and one
// that draws everything must hold the same pixels after every step, at sizes where the shapes
// meet the screen's edges in every way, on a desktop and on white, and with a pen colour other
// than the brush's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "fades/fade.h"
#include "fades/random.h"

namespace fades {
namespace {

// Draws every row, whatever a step promises.
class WholeCanvas : public canvas::BitmapCanvas {
 public:
  using BitmapCanvas::BitmapCanvas;

 protected:
  void OnChangedRows(int, int) override {}
};

// A patterned picture: no pixel holds the fade colour by chance.
canvas::Bitmap Desktop(int w, int h) {
  canvas::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, static_cast<canvas::Colour>(((x / 16 + y / 16) % 2 ? 0x2060A0 : 0xC04020)));
  return b;
}

struct Case {
  int fade, W, H;
  bool white;
  canvas::Colour pen;  // the brush is black
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Every fade at small sizes, so a promise added to any fade is checked.
  for (int fade = 1; fade <= kFadeCount; ++fade) {
    cases.push_back({fade, 321, 241, false, 0x000000});
    cases.push_back({fade, 160, 120, true, 0x000000});
  }
  // The fades that promise, where their shapes stand out of the screen, meet its edges or
  // interlock: screens lower than the teeth, narrow and tall, odd and even sizes.
  for (const int fade : {8, 15}) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{
             {1024, 768}, {1023, 767}, {800, 200}, {1000, 317}, {150, 900}}) {
      cases.push_back({fade, w, h, false, 0x000000});
    }
    cases.push_back({fade, 1024, 768, true, 0x0000FF});
  }
  return cases;
}

TEST(ChangedRows, StepsDrawWhatTheyDrawWholeAtEveryStep) {
  for (const Case& t : Cases()) {
    const std::string what = "fade " + std::to_string(t.fade) + " at " + std::to_string(t.W) +
                             " x " + std::to_string(t.H) + (t.white ? " on white" : "") +
                             (t.pen != 0 ? ", pen apart" : "");
    Random rng(7);
    const fades::Run run = fades::SetUp(t.fade, t.W, t.H, [&](int n) { return rng.Below(n); });
    canvas::Bitmap kept = t.white ? canvas::Bitmap(t.W, t.H) : Desktop(t.W, t.H);
    canvas::Bitmap whole = kept;
    canvas::BitmapCanvas a(kept);
    WholeCanvas b(whole);
    for (canvas::Canvas* c : {static_cast<canvas::Canvas*>(&a), static_cast<canvas::Canvas*>(&b)}) {
      c->SetBrushColour(0x000000);
      c->SetPenColour(t.pen);
    }
    for (int k = 0; k < run.N; ++k) {
      fades::Step(run, k, a);
      fades::Step(run, k, b);
      if (kept != whole) {
        ADD_FAILURE() << what << ": the pictures differ after step " << k << " of " << run.N;
        break;
      }
    }
  }
}

}  // namespace
}  // namespace fades
