// Small helpers for the fade tests: a canvas that keeps the operations drawn through it, and
// full runs of a fade over a bitmap.
#pragma once

#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "fades/fade.h"
#include "fades/random.h"

namespace fades::testing {

struct RecordedOp {
  std::string op;  // "polygon", "fill_rect", ...
  std::vector<int> args;
  bool operator==(const RecordedOp&) const = default;
};

inline std::vector<canvas::Point> Pts(std::initializer_list<canvas::Point> p) {
  return p;
}

class OpRecorder : public canvas::Canvas {
 public:
  std::vector<RecordedOp> ops;

  std::vector<RecordedOp> Only(const std::string& name) const {
    std::vector<RecordedOp> out;
    for (const auto& o : ops)
      if (o.op == name) out.push_back(o);
    return out;
  }
  static std::vector<int> Flat(std::initializer_list<canvas::Point> pts) {
    std::vector<int> v;
    for (const auto& p : pts) {
      v.push_back(p.x);
      v.push_back(p.y);
    }
    return v;
  }

 protected:
  void OnSetPenWidth(int w) override { ops.push_back({"pen_width", {w}}); }
  void OnSetBrushClear() override { ops.push_back({"brush_clear", {}}); }
  void DoFillRect(const canvas::Rect& r) override { Rect("fill_rect", r); }
  void DoFrameRect(const canvas::Rect& r) override { Rect("frame_rect", r); }
  void DoRectangle(const canvas::Rect& r) override { Rect("rectangle", r); }
  void DoEllipse(const canvas::Rect& r) override { Rect("ellipse", r); }
  void DoPolyline(std::span<const canvas::Point> pts) override { Points("polyline", pts); }
  void DoPolygon(std::span<const canvas::Point> pts) override { Points("polygon", pts); }
  void DoSetPixel(std::int32_t x, std::int32_t y, canvas::Colour c) override {
    ops.push_back({"set_pixel", {x, y, static_cast<int>(c)}});
  }
  void DoCopyRect(const canvas::Rect& d, const canvas::Rect& s) override {
    ops.push_back(
        {"copy_rect", {d.left, d.top, d.right, d.bottom, s.left, s.top, s.right, s.bottom}});
  }

 private:
  void Rect(const char* name, const canvas::Rect& r) {
    ops.push_back({name, {r.left, r.top, r.right, r.bottom}});
  }
  void Points(const char* name, std::span<const canvas::Point> pts) {
    RecordedOp o{name, {}};
    for (const auto& p : pts) {
      o.args.push_back(p.x);
      o.args.push_back(p.y);
    }
    ops.push_back(o);
  }
};

// Ops of step k alone of fade `fade` on a W x H screen (seeded for fades 8 and 9).
inline std::vector<RecordedOp> StepOps(int fade, int W, int H, int k, std::uint32_t seed = 1) {
  Random rng(seed);
  const Run run = SetUp(fade, W, H, [&](int n) { return rng.Below(n); });
  OpRecorder rec;
  Step(run, k, rec);
  return rec.ops;
}

// Ops of thumbnail frame f of fade n (black), without the colour changes.
inline std::vector<RecordedOp> FrameOps(int n, int f) {
  OpRecorder rec;
  ThumbnailFrame(n, f, 0x000000, rec);
  return rec.ops;
}

constexpr canvas::Colour kFadeColour = 0x112233;

// A W x H picture in a pattern that is never the fade colour, with the fade run over it:
// pen and brush as the driver sets them, then steps 0 .. last (all steps when last < 0).
inline canvas::Bitmap RunOver(int fade, int W, int H, int last = -1, std::uint32_t seed = 1) {
  canvas::Bitmap b(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) b.SetPixel(x, y, ((x * 7 + y * 13) % 2) ? 0xFFFFFF : 0x808080);
  canvas::BitmapCanvas c(b);
  c.SetBrushColour(kFadeColour);
  c.SetPenColour(c.brush().colour);
  Random rng(seed);
  const Run run = SetUp(fade, W, H, [&](int n) { return rng.Below(n); });
  const int end = last < 0 ? run.N - 1 : last;
  for (int k = 0; k <= end; ++k) Step(run, k, c);
  return b;
}

// Thumbnail surface after frame 0 and frames 1 .. f.
inline canvas::Bitmap ThumbnailAt(int n, int f, canvas::Colour colour = kFadeColour) {
  canvas::Bitmap b(105, 105);
  canvas::BitmapCanvas c(b);
  ThumbnailClear(c);
  for (int i = 1; i <= f; ++i) ThumbnailFrame(n, i, colour, c);
  return b;
}

// Number of pixels in (x0, y0) .. (x1, y1) exclusive that are not `colour`.
inline int CountOther(const canvas::Bitmap& b, canvas::Colour colour, int x0, int y0, int x1,
                      int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += b.Pixel(x, y) != colour;
  return n;
}
inline int CountOther(const canvas::Bitmap& b, canvas::Colour colour) {
  return CountOther(b, colour, 0, 0, b.Width(), b.Height());
}

}  // namespace fades::testing
