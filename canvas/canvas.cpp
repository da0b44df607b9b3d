// BitmapCanvas: the drawing operations with the pixel rules of the Windows GDI.
//
// Every primitive has the same shape: work out the rectangle it can cover, intersect it with
// the surface, return early when that is empty, then write spans row by row. Coordinates are
// 32-bit and may lie anywhere; all arithmetic on them is done in 64 bits (128 where two
// differences are multiplied), so nothing overflows and nothing is written outside.
#include "canvas/canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "canvas/ellipse.h"
#include "canvas/raster.h"

namespace canvas {

// The shapes of the last polygons: kept rasterised once a shape comes a third time (a fade
// that draws one shape many times, step after step), while a shape seen less is only noted,
// so that polygons that change at every call, or come twice and change, cost no more than
// drawing them.
struct BitmapCanvas::Shapes {
  // Enough for the most shapes a fade repeats in one step (the light X: 8, each twice).
  static constexpr std::size_t kKept = 16;
  std::array<raster::PolygonRows, kKept> kept;
  std::size_t next_kept = 0;  // the one to replace
  struct Seen {
    std::vector<Point> pts;
    int times = 0;
  };
  std::array<Seen, kKept> seen;
  std::size_t next_seen = 0;

  // The kept rows of this shape, or null: then draw it directly.
  const raster::PolygonRows* Find(std::span<const Point> pts) {
    for (const raster::PolygonRows& k : kept)
      if (k.Matches(pts)) return &k;
    for (Seen& s : seen) {
      if (!raster::SameShapeMoved(s.pts, pts)) continue;
      if (++s.times < 3) return nullptr;
      s.pts.clear();
      raster::PolygonRows& k = kept[next_kept];
      next_kept = (next_kept + 1) % kKept;
      return k.Build(pts) ? &k : nullptr;
    }
    Seen& s = seen[next_seen];
    s.pts.assign(pts.begin(), pts.end());
    s.times = 1;
    next_seen = (next_seen + 1) % kKept;
    return nullptr;
  }
};

BitmapCanvas::BitmapCanvas(Bitmap& target)
    : bitmap_(&target), shapes_(std::make_unique<Shapes>()) {}
BitmapCanvas::BitmapCanvas(BitmapCanvas&&) noexcept = default;
BitmapCanvas& BitmapCanvas::operator=(BitmapCanvas&&) noexcept = default;
BitmapCanvas::~BitmapCanvas() = default;

DirtyRegion BitmapCanvas::TakeDirty() {
  const DirtyRegion d = dirty_;
  dirty_.Clear();
  return d;
}

template <class Draw>
void BitmapCanvas::OnSurface(Draw&& draw) {
  if (!runs_valid_ || bitmap_->Version() != seen_version_ || runs_.height() != bitmap_->Height()) {
    runs_.Reset(bitmap_->Height());
    runs_valid_ = true;
  }
  raster::Surface s(*bitmap_, &runs_, rows_top_, rows_bottom_);
  draw(s);
  Touch(s.touched());
  pixels_written_ += s.written();
  seen_version_ = bitmap_->Version();
}

void BitmapCanvas::DoFillRect(const Rect& r) {
  if (brush_.clear) return;  // the GDI fills with the null brush: no pixels
  const std::uint32_t c = ToNative(brush_.colour);
  OnSurface([&](raster::Surface& s) { s.FillBox(r.left, r.top, r.right, r.bottom, c); });
}

void BitmapCanvas::DoFrameRect(const Rect& r) {
  if (brush_.clear || r.IsEmpty()) return;
  const std::uint32_t c = ToNative(brush_.colour);
  const std::int64_t l = r.left, t = r.top, rr = r.right, b = r.bottom;
  // Each side on its own: the dirty region then holds four thin strips, not the frame's
  // whole box (a frame closing in from the screen's edges would present the screen at every
  // step).
  OnSurface([&](raster::Surface& s) { s.FillBox(l, t, rr, t + 1, c); });
  OnSurface([&](raster::Surface& s) { s.FillBox(l, b - 1, rr, b, c); });
  OnSurface([&](raster::Surface& s) { s.FillBox(l, t, l + 1, b, c); });
  OnSurface([&](raster::Surface& s) { s.FillBox(rr - 1, t, rr, b, c); });
}

void BitmapCanvas::DoSetPixel(std::int32_t x, std::int32_t y, Colour c) {
  OnSurface([&](raster::Surface& s) { s.Plot(x, y, ToNative(c)); });
}

void BitmapCanvas::DoPolyline(std::span<const Point> pts) {
  if (pts.size() < 2 || !DrawsPenWidth(Outline::kLines, pen_.width)) return;
  OnSurface(
      [&](raster::Surface& s) { raster::StrokePolyline(s, pts, false, ToNative(pen_.colour)); });
}

void BitmapCanvas::DoPolygon(std::span<const Point> pts) {
  if (!DrawsPenWidth(Outline::kLines, pen_.width)) return;
  // Points repeated at the end close onto the first point and add nothing.
  while (pts.size() > 1 && pts.back() == pts.front()) pts = pts.first(pts.size() - 1);
  if (pts.empty()) return;
  OnSurface([&](raster::Surface& s) {
    const std::uint32_t pen = ToNative(pen_.colour), brush = ToNative(brush_.colour);
    if (const raster::PolygonRows* kept = shapes_->Find(pts)) {
      kept->Draw(s, pts[0], !brush_.clear, brush, pen);
      return;
    }
    if (!brush_.clear) raster::FillPolygon(s, pts, brush);
    raster::StrokePolyline(s, pts, true, pen);
  });
}

void BitmapCanvas::DoRectangle(const Rect& r) {
  if (!DrawsPenWidth(Outline::kBoxes, pen_.width)) return;
  OnSurface([&](raster::Surface& s) {
    raster::DrawRectangle(s, r, pen_.width, ToNative(pen_.colour), brush_.clear,
                          ToNative(brush_.colour));
  });
}

void BitmapCanvas::DoEllipse(const Rect& r) {
  if (!DrawsPenWidth(Outline::kBoxes, pen_.width)) return;
  OnSurface([&](raster::Surface& s) {
    raster::DrawEllipse(s, r, pen_.width, ToNative(pen_.colour), brush_.clear,
                        ToNative(brush_.colour));
  });
}

void BitmapCanvas::DoCopyRect(const Rect& dest, const Rect& src) {
  OnSurface([&](raster::Surface& s) { raster::StretchCopy(s, dest, src); });
}

}  // namespace canvas
