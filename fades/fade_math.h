// Helpers shared by the fade families: the real-to-integer conversions of the fade contract,
// the integer square root and the two thumbnail mirror copies.
#pragma once

#include <cmath>
#include <cstdint>

#include "canvas/canvas.h"
#include "fades/fade.h"

namespace fades {

// Reals are long double (x87 extended precision on GCC and mingw-w64 x86-64), evaluated in
// the order the fade writes them.
using Real = long double;

// Toward zero.
inline int Truncate(Real v) {
  return static_cast<int>(v);
}

// To nearest, ties to even (2.5 -> 2, 3.5 -> 4), whatever the current rounding mode is.
inline int Round(Real v) {
  Real whole = std::floor(v);
  const Real diff = v - whole;
  if (diff > 0.5L || (diff == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
  return static_cast<int>(whole);
}

// Largest r with r * r <= n (n >= 0): the truncated square root of an integer.
inline std::int64_t IntegerSqrt(std::int64_t n) {
  if (n <= 0) return 0;
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// Thumbnail: source column i (0..47) lands in column 95 - i.
inline void MirrorLeftOntoRight(canvas::Canvas& c) {
  c.CopyRect({95, 0, 47, 72}, {0, 0, 48, 72});
}

// Thumbnail: source row j (0..35) lands in row 71 - j.
inline void MirrorTopOntoBottom(canvas::Canvas& c) {
  c.CopyRect({0, 71, 96, 35}, {0, 0, 96, 36});
}

// Takes the thumbnail background colour as brush and pen colour.
inline void TakeBackgroundColour(canvas::Canvas& c) {
  c.SetBrushAndPenColour(kThumbnailBackground);
}

}  // namespace fades
