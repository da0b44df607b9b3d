#include "canvas/fill_pixels.h"

#include <cstring>
#include <cwchar>

namespace canvas {

void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t c) {
  // The few pixels an edge moves on by in a step: a call into the C library costs more.
  if (n <= 8) {
    for (std::size_t i = 0; i < n; ++i) p[i] = c;
    return;
  }
  const std::uint8_t b = c & 0xFF;
  if (c == b * 0x01010101u) {  // black, white: every byte alike, as memset writes
    std::memset(p, b, n * sizeof *p);
    return;
  }
#if WCHAR_MAX == 0x7FFFFFFF
  // Where wchar_t has 32 bits, the C library's wide memset is its memset for 32-bit units.
  if (n >= 64) {
    std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(c), n);
    return;
  }
#endif
  // Eight pixels per step in 64-bit stores the compiler turns into vector stores.
  const std::uint64_t pair = (std::uint64_t{c} << 32) | c;
  std::size_t i = 0;
  for (; i < n && (reinterpret_cast<std::uintptr_t>(p + i) & 7) != 0; ++i) p[i] = c;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t v[4] = {pair, pair, pair, pair};
    std::memcpy(p + i, v, sizeof v);
  }
  for (; i < n; ++i) p[i] = c;
}

}  // namespace canvas
