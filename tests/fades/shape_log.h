// Test helpers for fades 13 to 23: a canvas that logs every drawing operation as one line in
// the notation the fades are described in ("polygon [(0, 0), (127, 0), (0, 95)]",
// "rectangle (0, 0, 100, 384)"), and whole runs of a fade over a patterned bitmap.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "fades/fade.h"

namespace fades::shapes {

// Logs the shapes; colour changes are left out (every fade here draws in one colour).
class ShapeLog : public canvas::Canvas {
 public:
  std::vector<std::string> lines;

 protected:
  void OnSetPenWidth(int w) override { lines.push_back("pen_width " + std::to_string(w)); }
  void OnSetBrushClear() override { lines.push_back("brush_clear"); }
  void DoFillRect(const canvas::Rect& r) override { lines.push_back("fill_rect " + Box(r)); }
  void DoFrameRect(const canvas::Rect& r) override { lines.push_back("frame_rect " + Box(r)); }
  void DoRectangle(const canvas::Rect& r) override { lines.push_back("rectangle " + Box(r)); }
  void DoEllipse(const canvas::Rect& r) override { lines.push_back("ellipse " + Box(r)); }
  void DoPolyline(std::span<const canvas::Point> pts) override {
    lines.push_back("polyline " + List(pts));
  }
  void DoPolygon(std::span<const canvas::Point> pts) override {
    lines.push_back("polygon " + List(pts));
  }
  void DoSetPixel(std::int32_t x, std::int32_t y, canvas::Colour) override {
    lines.push_back("set_pixel " + Pair(x, y));
  }
  void DoCopyRect(const canvas::Rect& d, const canvas::Rect& s) override {
    lines.push_back("copy_rect " + Box(d) + " <- " + Box(s));
  }

 private:
  static std::string Pair(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  }
  static std::string Box(const canvas::Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
  }
  static std::string List(std::span<const canvas::Point> pts) {
    std::string s = "[";
    for (std::size_t i = 0; i < pts.size(); ++i) {
      if (i) s += ", ";
      s += Pair(pts[i].x, pts[i].y);
    }
    return s + "]";
  }
};

// None of fades 13 to 23 draws random numbers.
inline Run SetUpFade(int fade, int W, int H) {
  return SetUp(fade, W, H, [](int) {
    ADD_FAILURE() << "unexpected random number";
    return 0;
  });
}

// The lines of step k alone.
inline std::vector<std::string> StepShapes(int fade, int W, int H, int k) {
  const Run run = SetUpFade(fade, W, H);
  ShapeLog log;
  Step(run, k, log);
  return log.lines;
}

// The lines of thumbnail frame f alone.
inline std::vector<std::string> FrameShapes(int fade, int f) {
  ShapeLog log;
  ThumbnailFrame(fade, f, 0x000000, log);
  return log.lines;
}

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

constexpr canvas::Colour kFadeColour = 0x203040;

// A W x H picture in a two-colour pattern, neither of which is the fade colour, with pen and
// brush set as the driver sets them, then steps 0 .. last of the fade (all when last < 0).
inline canvas::Bitmap RunOver(int fade, int W, int H, int last = -1) {
  canvas::Bitmap b(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) b.SetPixel(x, y, (x + y) % 2 ? 0xFFFFFF : 0x808080);
  canvas::BitmapCanvas c(b);
  c.SetBrushColour(kFadeColour);
  c.SetPenColour(c.brush().colour);
  const Run run = SetUpFade(fade, W, H);
  const int end = last < 0 ? run.N - 1 : last;
  for (int k = 0; k <= end; ++k) Step(run, k, c);
  return b;
}

// A thumbnail surface as the settings window makes it (105 x 105, top left 96 x 72 shown)
// after frame 0 and frames 1 .. f.
inline canvas::Bitmap ThumbnailAfter(int fade, int f) {
  canvas::Bitmap b(105, 105, 0xFFFFFF);
  canvas::BitmapCanvas c(b);
  ThumbnailClear(c);
  for (int i = 1; i <= f; ++i) ThumbnailFrame(fade, i, kFadeColour, c);
  return b;
}

// The pixels of (x0, y0) .. (x1, y1) exclusive that are not the fade colour, as "(x, y)"
// texts (the first few) and a count, so a failure shows where the hole is.
struct Uncovered {
  int count = 0;
  std::string first;
};
inline Uncovered NotFadeColour(const canvas::Bitmap& b, int x0, int y0, int x1, int y1) {
  Uncovered u;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (b.Pixel(x, y) != kFadeColour) {
        if (u.count++ < 8) u.first += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
      }
  return u;
}
inline Uncovered NotFadeColour(const canvas::Bitmap& b) {
  return NotFadeColour(b, 0, 0, b.Width(), b.Height());
}

}  // namespace fades::shapes
