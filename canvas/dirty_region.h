// What changed on a bitmap since it was last presented: a short list of rectangles instead of
// their union. Shapes that a step draws far apart (the bars of a fade starting in random rows,
// the four sides of a frame) then cost their own pixels, not the screen between them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "canvas/geometry.h"

namespace canvas {

class DirtyRegion {
 public:
  // At most this many rectangles; one more makes the closest pair merge.
  static constexpr int kMaxRects = 16;
  // Two rectangles merge into their bounding box when it covers at most this many pixels
  // that neither holds: a present of 64 x 64 pixels costs about what one more present
  // request costs (XShmPutImage at 1080p and 4K: about 0.1 ms for 100 x 100, a full frame
  // 0.8 / 3.9 ms).
  static constexpr std::int64_t kMergeSlack = 64 * 64;

  // Adds the pixels of r (a rectangle already inside the bitmap; an empty one adds nothing).
  void Add(const Rect& r);
  void Clear() { count_ = 0; }
  bool IsEmpty() const { return count_ == 0; }
  int Count() const { return count_; }
  std::span<const Rect> Rects() const { return {rects_.data(), static_cast<std::size_t>(count_)}; }
  // The bounding box of all rectangles (empty when there are none).
  Rect Bounds() const;
  // Whether the region is exactly r: that one rectangle, or nothing for an empty r.
  bool operator==(const Rect& r) const;

  // Pixels of the bounding box of a and b that neither of them covers.
  static std::int64_t Waste(const Rect& a, const Rect& b);

 private:
  void RemoveAt(int i);

  std::array<Rect, kMaxRects + 1> rects_{};
  int count_ = 0;
};

}  // namespace canvas
