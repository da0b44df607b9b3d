// Points and rectangles in the GDI's integer pixel coordinates: the small types the drawing
// interface and the rasteriser share.
#pragma once

#include <cstdint>

namespace canvas {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// Left/top inclusive, right/bottom exclusive, as the GDI takes rectangles.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool operator==(const Rect&) const = default;
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

}  // namespace canvas
