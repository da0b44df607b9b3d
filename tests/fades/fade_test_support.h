// Helpers for the fade tests: what a step or a thumbnail frame draws, taken from the recording
// canvas and shown one operation per line in the notation the fades are described in
// ("polygon [(0, 0), (127, 0), (0, 95)]", "rectangle (0, 0, 100, 384)"), and whole runs of a
// fade over a patterned bitmap.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/script.h"
#include "fades/fade.h"
#include "fades/random.h"

namespace fades::testing {

using canvas::script::Command;
using Lines = std::vector<std::string>;

// Only the bar fades (8, 9) draw random numbers: they draw from a generator seeded with
// `seed`, and any other fade that draws one fails the test.
inline Run SetUpFade(int fade, int W, int H, std::uint32_t seed = 1) {
  Random rng(seed);
  const bool draws = fade == 8 || fade == 9;
  return SetUp(fade, W, H, [&](int n) {
    if (!draws) ADD_FAILURE() << "fade " << fade << " drew a random number";
    return rng.Below(n);
  });
}

// The operations `draw` sends to a W x H canvas, as the recording canvas writes them, without
// the colour changes (every fade draws in the one colour it is given).
inline std::vector<Command> Recorded(int W, int H,
                                     const std::function<void(canvas::Canvas&)>& draw) {
  canvas::script::RecordingCanvas recording(W, H);
  draw(recording);
  canvas::script::Script script;
  std::string error;
  EXPECT_TRUE(canvas::script::Parse(recording.text(), script, &error)) << error;
  std::vector<Command> drawn;
  for (Command& c : script.commands) {
    if (c.op != canvas::script::Op::kPenColour && c.op != canvas::script::Op::kBrushColour)
      drawn.push_back(std::move(c));
  }
  return drawn;
}

// One operation in the fades' notation: points as "(x, y)", rectangles as
// "(left, top, right, bottom)"; a set pixel's colour is left out with the colour changes.
inline std::string Line(const Command& c) {
  const auto& a = c.args;
  const auto pair = [](int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  };
  const auto box = [&](std::size_t i) {
    return "(" + std::to_string(a[i]) + ", " + std::to_string(a[i + 1]) + ", " +
           std::to_string(a[i + 2]) + ", " + std::to_string(a[i + 3]) + ")";
  };
  std::string s = canvas::script::OpName(c.op);
  switch (c.op) {
    case canvas::script::Op::kBrushClear:
      return s;
    case canvas::script::Op::kPenWidth:
      return s + " " + std::to_string(a[0]);
    case canvas::script::Op::kPolyline:
    case canvas::script::Op::kPolygon: {
      s += " [";
      for (std::size_t i = 0; i + 1 < a.size(); i += 2) s += (i ? ", " : "") + pair(a[i], a[i + 1]);
      return s + "]";
    }
    case canvas::script::Op::kSetPixel:
      return s + " " + pair(a[0], a[1]);
    case canvas::script::Op::kCopyRect:
      return s + " " + box(0) + " <- " + box(4);
    default:
      return s + " " + box(0);
  }
}

inline Lines LinesOf(const std::vector<Command>& commands) {
  Lines lines;
  for (const Command& c : commands) lines.push_back(Line(c));
  return lines;
}

// Step k alone of fade `fade` on a W x H screen.
inline std::vector<Command> StepCommands(int fade, int W, int H, int k, std::uint32_t seed = 1) {
  const Run run = SetUpFade(fade, W, H, seed);
  return Recorded(W, H, [&](canvas::Canvas& c) { Step(run, k, c); });
}
inline Lines StepShapes(int fade, int W, int H, int k, std::uint32_t seed = 1) {
  return LinesOf(StepCommands(fade, W, H, k, seed));
}

// Thumbnail frame f alone of fade `fade` (in black).
inline std::vector<Command> FrameCommands(int fade, int f) {
  return Recorded(kThumbnailWidth, kThumbnailHeight,
                  [&](canvas::Canvas& c) { ThumbnailFrame(fade, f, 0x000000, c); });
}
inline Lines FrameShapes(int fade, int f) {
  return LinesOf(FrameCommands(fade, f));
}

constexpr canvas::Colour kFadeColour = 0x203040;

// A W x H picture in a two-colour pattern, neither of which is the fade colour, with pen and
// brush set as the driver sets them, then steps 0 .. last of the fade (all when last < 0).
inline canvas::Bitmap RunOver(int fade, int W, int H, int last = -1, std::uint32_t seed = 1) {
  canvas::Bitmap b(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) b.SetPixel(x, y, (x + y) % 2 ? 0xFFFFFF : 0x808080);
  canvas::BitmapCanvas c(b);
  c.SetBrushAndPenColour(kFadeColour);
  const Run run = SetUpFade(fade, W, H, seed);
  const int end = last < 0 ? run.N - 1 : last;
  for (int k = 0; k <= end; ++k) Step(run, k, c);
  return b;
}

// A thumbnail surface as the settings window makes it (105 x 105 white, top left 96 x 72
// shown) after frame 0 and frames 1 .. f.
inline canvas::Bitmap ThumbnailAfter(int fade, int f, canvas::Colour colour = kFadeColour) {
  canvas::Bitmap b(105, 105, 0xFFFFFF);
  canvas::BitmapCanvas c(b);
  ThumbnailClear(c);
  for (int i = 1; i <= f; ++i) ThumbnailFrame(fade, i, colour, c);
  return b;
}

// The pixels of (x0, y0) .. (x1, y1) exclusive that are not `colour`: their count and the
// first few as "(x, y)" texts, so a failure shows where they are.
struct Uncovered {
  int count = 0;
  std::string first;
};
inline Uncovered NotColour(const canvas::Bitmap& b, canvas::Colour colour, int x0, int y0, int x1,
                           int y1) {
  Uncovered u;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (b.Pixel(x, y) != colour) {
        if (u.count++ < 8) u.first += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
      }
  return u;
}
inline Uncovered NotColour(const canvas::Bitmap& b, canvas::Colour colour) {
  return NotColour(b, colour, 0, 0, b.Width(), b.Height());
}
inline Uncovered NotFadeColour(const canvas::Bitmap& b, int x0, int y0, int x1, int y1) {
  return NotColour(b, kFadeColour, x0, y0, x1, y1);
}
inline Uncovered NotFadeColour(const canvas::Bitmap& b) {
  return NotColour(b, kFadeColour);
}

}  // namespace fades::testing
