// Colour arithmetic on COLORREF values (0x00BBGGRR).
#pragma once

#include "canvas/bitmap.h"

namespace support {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Red, green and blue 0 .. 255. A system colour (high byte set, as platform::kDefaultColour)
// is first turned into the value it stands for.
Rgb SplitColour(canvas::Colour colour);

// Channel by channel Trunc(f * a + (1 - f) * b), clamped to 0 .. 255: f = 1 gives a, 0 gives b.
canvas::Colour MixColours(canvas::Colour a, canvas::Colour b, double f);

}  // namespace support
