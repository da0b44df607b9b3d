// The drawing interface every fade draws through, with the pen and brush state it keeps
// between operations. BitmapCanvas draws with the Windows GDI pixel rules; RecordingCanvas
// (canvas/script.h) writes the operations as a canvas script.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

#include "canvas/bitmap.h"
#include "canvas/dirty_region.h"
#include "canvas/geometry.h"
#include "canvas/painted_runs.h"

namespace canvas {

struct Pen {
  Colour colour = 0x000000;
  int width = 1;
};

// What a pen outlines: lines (polylines and polygon outlines) or boxes (rectangles and
// ellipses).
enum class Outline { kLines, kBoxes };

// The pen widths drawn with the GDI's pixels: 0 and 1 (both the one-pixel pen) for every
// outline, and 3 for boxes. tests/conformance proves these against the GDI; for other widths
// the GDI's rules are not modelled, so nothing is drawn (see BitmapCanvas) and canvas scripts
// refuse them.
constexpr bool DrawsPenWidth(Outline outline, int width) {
  return width == 0 || width == 1 || (width == 3 && outline == Outline::kBoxes);
}

struct Brush {
  Colour colour = 0xFFFFFF;
  bool clear = false;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  const Pen& pen() const { return pen_; }
  const Brush& brush() const { return brush_; }

  void SetPenColour(Colour c) {
    pen_.colour = c;
    OnSetPenColour(c);
  }
  void SetPenWidth(int w) {
    pen_.width = w;
    OnSetPenWidth(w);
  }
  // Taking a brush colour also makes a clear brush solid again.
  void SetBrushColour(Colour c) {
    brush_.colour = c;
    brush_.clear = false;
    OnSetBrushColour(c);
  }
  // The fades' colour rule: a solid brush of `c`, and the pen takes the brush's colour.
  void SetBrushAndPenColour(Colour c) {
    SetBrushColour(c);
    SetPenColour(brush_.colour);
  }
  void SetBrushClear() {
    brush_.clear = true;
    OnSetBrushClear();
  }

  // A promise about the drawing that follows: outside rows top <= y < bottom it changes no
  // pixel (it paints there only what is there already, as a fade that redraws its shapes
  // whole at every step does). A canvas may then leave those rows alone (BitmapCanvas does)
  // or draw them too, with the same pixels (a recording canvas writes the whole drawing).
  // ChangesAnyRow ends the promise.
  void ChangesOnlyRows(int top, int bottom) { OnChangedRows(top, bottom); }
  void ChangesAnyRow() { OnChangedRows(INT32_MIN, INT32_MAX); }

  void FillRect(const Rect& r) { DoFillRect(r); }
  void FrameRect(const Rect& r) { DoFrameRect(r); }
  void Polyline(std::span<const Point> pts) { DoPolyline(pts); }
  void Polyline(std::initializer_list<Point> pts) { DoPolyline({pts.begin(), pts.size()}); }
  void Polygon(std::span<const Point> pts) { DoPolygon(pts); }
  void Polygon(std::initializer_list<Point> pts) { DoPolygon({pts.begin(), pts.size()}); }
  void Rectangle(const Rect& r) { DoRectangle(r); }
  void Ellipse(const Rect& r) { DoEllipse(r); }
  void SetPixel(std::int32_t x, std::int32_t y, Colour c) { DoSetPixel(x, y, c); }
  // Stretch copy within the surface; a destination with left > right or top > bottom mirrors.
  void CopyRect(const Rect& dest, const Rect& src) { DoCopyRect(dest, src); }

 protected:
  virtual void OnSetPenColour(Colour) {}
  virtual void OnSetPenWidth(int) {}
  virtual void OnSetBrushColour(Colour) {}
  virtual void OnSetBrushClear() {}
  virtual void OnChangedRows(int /*top*/, int /*bottom*/) {}

  virtual void DoFillRect(const Rect& r) = 0;
  virtual void DoFrameRect(const Rect& r) = 0;
  virtual void DoPolyline(std::span<const Point> pts) = 0;
  virtual void DoPolygon(std::span<const Point> pts) = 0;
  virtual void DoRectangle(const Rect& r) = 0;
  virtual void DoEllipse(const Rect& r) = 0;
  virtual void DoSetPixel(std::int32_t x, std::int32_t y, Colour c) = 0;
  virtual void DoCopyRect(const Rect& dest, const Rect& src) = 0;

  Pen pen_;
  Brush brush_;
};

// Draws on a Bitmap it does not own, with the GDI's pixel rules. Every operation clips to
// the bitmap; coordinates anywhere in the 32-bit range are legal. A polyline, polygon,
// rectangle or ellipse whose pen width DrawsPenWidth does not take draws nothing at all (a
// polygon's fill included) and touches no pixel.
class BitmapCanvas : public Canvas {
 public:
  explicit BitmapCanvas(Bitmap& target);
  BitmapCanvas(BitmapCanvas&&) noexcept;
  BitmapCanvas& operator=(BitmapCanvas&&) noexcept;
  ~BitmapCanvas() override;

  Bitmap& bitmap() { return *bitmap_; }
  const Bitmap& bitmap() const { return *bitmap_; }

  // The pixels touched since the last call (empty when none), then starts afresh.
  DirtyRegion TakeDirty();
  const DirtyRegion& dirty() const { return dirty_; }
  // Marks the whole bitmap as touched (a new or replaced picture).
  void MarkAllDirty() {
    dirty_.Clear();
    dirty_.Add({0, 0, bitmap_->Width(), bitmap_->Height()});
  }
  // Pixels written since the canvas was made, counting a pixel written twice twice: the work
  // its drawing did, which clipping keeps to the visible part of each shape.
  std::int64_t PixelsWritten() const { return pixels_written_; }

 protected:
  void DoFillRect(const Rect& r) override;
  void DoFrameRect(const Rect& r) override;
  void DoPolyline(std::span<const Point> pts) override;
  void DoPolygon(std::span<const Point> pts) override;
  void DoRectangle(const Rect& r) override;
  void DoEllipse(const Rect& r) override;
  void DoSetPixel(std::int32_t x, std::int32_t y, Colour c) override;
  void DoCopyRect(const Rect& dest, const Rect& src) override;
  void OnChangedRows(int top, int bottom) override {
    rows_top_ = top;
    rows_bottom_ = bottom;
  }

  // Adds r (already clipped to the bitmap) to the dirty region.
  void Touch(const Rect& r) { dirty_.Add(r); }

 private:
  // Runs one drawing step on a surface of the bitmap, with the painted-runs record
  // forgotten first if anything else wrote to the bitmap since the canvas's last write.
  template <class Draw>
  void OnSurface(Draw&& draw);

  // Polygons drawn again and again, kept rasterised (canvas.cpp).
  struct Shapes;

  Bitmap* bitmap_;
  std::unique_ptr<Shapes> shapes_;
  DirtyRegion dirty_;
  std::int64_t pixels_written_ = 0;
  PaintedRuns runs_;
  std::uint64_t seen_version_ = 0;
  bool runs_valid_ = false;
  int rows_top_ = INT32_MIN, rows_bottom_ = INT32_MAX;  // the rows drawn (ChangesOnlyRows)
};

}  // namespace canvas
