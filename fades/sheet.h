// The thumbnail sheet: one column per frame (1 to 24), one row per fade number (1 to 23),
// each cell a white 112 x 88 frame around the 96 x 72 thumbnail, on magenta. Shared by the
// settings window's export and the render tool, so both write the same bytes.
#pragma once

#include "canvas/bitmap.h"
#include "canvas/canvas.h"

namespace fades {

constexpr int kSheetWidth = 2938;   // 24 x 122 + 10
constexpr int kSheetHeight = 2264;  // 23 x 98 + 10
constexpr canvas::Colour kSheetBackground = 0xFF00FF;
constexpr canvas::Colour kFrameColour = 0xFFFFFF;
constexpr int kCellPitchX = 122;
constexpr int kCellPitchY = 98;
constexpr int kSheetMargin = 10;
constexpr int kFrameWidth = 112;
constexpr int kFrameHeight = 88;
constexpr int kThumbnailInset = 8;
// A new image control is 105 x 105; its bitmap keeps that size, only 96 x 72 is drawn.
constexpr int kThumbnailSurfaceSize = 105;

// Top left corner of the cell of frame d (1..24) and fade n (1..23).
constexpr canvas::Point SheetCell(int d, int n) {
  return {(d - 1) * kCellPitchX + kSheetMargin, (n - 1) * kCellPitchY + kSheetMargin};
}

// A sheet bitmap filled with magenta.
canvas::Bitmap NewSheet();

// Puts the thumbnail's top-left 96 x 72 into the cell of frame d and fade n: white frame fill
// (x, y, x + 112, y + 88), then the pixels copied to (x + 8, y + 8).
void PlaceOnSheet(canvas::Bitmap& sheet, int d, int n, const canvas::Bitmap& thumbnail);

// What the settings window does to a new thumbnail's canvas: pen width 1, brush 0xFFC000,
// pen colour := brush colour, fill (0, 0, 96, 72).
void PrepareThumbnailSurface(canvas::Canvas& c);

// The fixed tint of thumbnail n: tint colour number (n mod 6) + 1.
canvas::Colour ThumbnailTint(int n);

// A new 105 x 105 thumbnail bitmap (white) after PrepareThumbnailSurface.
canvas::Bitmap MakeThumbnailSurface();

}  // namespace fades
