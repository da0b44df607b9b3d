// The six tint colours (COLORREF 0xBBGGRR): tint colour number i is kTintColours[i - 1].
// The screensaver's tinted fade colour, the settings window's tinted thumbnails and the sheet
// export all take theirs from here.
#pragma once

#include <array>

#include "canvas/bitmap.h"

namespace fades {

inline constexpr std::array<canvas::Colour, 6> kTintColours = {0x000033, 0x002230, 0x002600,
                                                               0x282800, 0x330000, 0x33002C};

}  // namespace fades
