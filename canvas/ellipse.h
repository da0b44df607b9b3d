// The ellipse inscribed in a box, with the GDI's pixels for pens one and three pixels wide and
// a clear or solid brush. Internal to the canvas, beside the other stages of raster.h.
//
// The GDI does not light the pixels whose centres lie inside the ideal ellipse. It walks one
// quadrant of the ellipse through the centres of the box's outer pixels in error steps, and the
// rows between the walked points, mirrored into the other quadrants, are the ellipse's region;
// a narrow tall ellipse thus loses its tips. No formula per row gives those pixels, so the
// ellipse walks the same steps. With the one-pixel pen the outline is the region's pixels with
// a neighbour outside it and the brush fills the rest; the three-pixel pen strokes the
// one-pixel outline's points in order with its fixed step shapes over the brushed region. Around
// a box too large to walk the three-pixel pen is modelled as the ring between a grown and a
// shrunk ellipse, and the regions fall back to the pixel-centre test. The walk stops once the
// rest of it lies off the surface, and a box beyond the pen's reach of the surface draws
// nothing at once. tests/conformance compares every box size up to 40 with the real GDI.
#pragma once

#include <cstdint>

#include "canvas/geometry.h"

namespace canvas::raster {

class Surface;

// The ellipse in the box r (corners in either order) with a pen one or three pixels wide
// (pen_width 3; any other width counts as 1) in colour pen, filled with brush unless clear.
void DrawEllipse(Surface& s, Rect r, int pen_width, std::uint32_t pen, bool clear,
                 std::uint32_t brush);

}  // namespace canvas::raster
