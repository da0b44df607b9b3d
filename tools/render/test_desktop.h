// The built-in test desktop of tunkel-render's fade modes, also the starting picture of the
// fade conformance runs: something that looks like a desktop, so a fade is visible on it.
#pragma once

#include <algorithm>

#include "canvas/canvas.h"

namespace render {

// A desktop of our own to fade over: a blue gradient, a task bar, a few overlapping windows
// with title bars and some lines of "text", all in colours a fade colour never takes.
inline canvas::Bitmap TestDesktop(int W, int H) {
  canvas::Bitmap b(W, H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const int r = 40 + 60 * x / std::max(W, 1);
      const int g = 90 + 80 * y / std::max(H, 1);
      const int bl = 200 - 50 * y / std::max(H, 1);
      b.SetPixel(x, y, static_cast<canvas::Colour>(r | g << 8 | bl << 16));
    }
  }
  canvas::BitmapCanvas c(b);
  auto box = [&](int l, int t, int r, int bo, canvas::Colour colour) {
    c.SetBrushColour(colour);
    c.FillRect({l, t, r, bo});
  };
  const int bar = std::max(H / 24, 8);
  box(0, H - bar, W, H, 0xC0C0C0);
  box(2, H - bar + 2, 2 + W / 12, H - 2, 0x308030);
  struct Win {
    int l, t, r, b;
    canvas::Colour title, body;
  };
  const Win wins[] = {
      {W / 10, H / 8, W / 2, H / 2, 0x8B3A00, 0xF0F0F0},
      {W * 3 / 8, H / 4, W * 9 / 10, H * 3 / 4, 0x0060C0, 0xE0FFFF},
      {W / 6, H * 11 / 20, W / 2, H * 17 / 20, 0x505050, 0xFFF0E0},
  };
  for (const Win& w : wins) {
    box(w.l, w.t, w.r, w.b, w.body);
    const int title = std::max((w.b - w.t) / 10, 3);
    box(w.l, w.t, w.r, w.t + title, w.title);
    box(w.r - title, w.t + 1, w.r - 1, w.t + title - 1, 0x2020E0);  // close button
    c.SetBrushColour(0x404040);
    c.FrameRect({w.l, w.t, w.r, w.b});
    for (int line = w.t + 2 * title; line + 4 < w.b - title; line += title) {
      const int len = (w.r - w.l) * (3 + (line / title) % 5) / 9;
      box(w.l + title, line, w.l + title + len, line + std::max(title / 3, 1), 0x806040);
    }
  }
  return b;
}

}  // namespace render
