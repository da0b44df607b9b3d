#include "support/jv_farbe_1.h"

#include <algorithm>

namespace support {
namespace {

// The values of the system colours the program can meet: the platform's default (the
// button face), the window background and the window text.
canvas::Colour SystemColour(canvas::Colour code) {
  switch (code & 0xFFu) {
    case 5:
      return 0xFFFFFF;  // window
    case 8:
      return 0x000000;  // window text
    default:
      return 0xF0F0F0;  // button face, and the platform's default
  }
}

// In double precision: of the darkening steps f = j x 0.02 of the six tints, only 40 at
// j = 35, 40, 45 falls one below (channel x (50 - j)) div 50; extended precision misses twice
// as many (40 at j = 5 gives 35 instead of 36).
int Channel(double fa, int a, int b) {
  const double v = fa * a + (1.0 - fa) * b;
  return std::clamp(static_cast<int>(v), 0, 255);
}

}  // namespace

Rgb SplitColour(canvas::Colour colour) {
  if (colour & 0xFF000000u) colour = SystemColour(colour);
  return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
          static_cast<int>((colour >> 16) & 0xFF)};
}

canvas::Colour MixColours(canvas::Colour a, canvas::Colour b, double f) {
  const Rgb x = SplitColour(a);
  const Rgb y = SplitColour(b);
  const double fa = f;
  const auto r = static_cast<canvas::Colour>(Channel(fa, x.r, y.r));
  const auto g = static_cast<canvas::Colour>(Channel(fa, x.g, y.g));
  const auto bl = static_cast<canvas::Colour>(Channel(fa, x.b, y.b));
  return r | (g << 8) | (bl << 16);
}

}  // namespace support
