// The one loop that writes a run of pixels in one colour, shared by the rasteriser's spans
// and the painted-runs record's fills.
#pragma once

#include <cstddef>
#include <cstdint>

namespace canvas {

// Sets n pixels from p on to c.
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t c);

}  // namespace canvas
