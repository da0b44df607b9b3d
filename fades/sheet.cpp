/*
 * Builds the magenta sheet and the thumbnail surfaces, and pastes finished thumbnails into the
 * sheet. Each placement repaints its own frame before copying, and cells do not overlap, so they
 * can be filled in any order or again.
 */
#include "fades/sheet.h"

#include <algorithm>

#include "fades/fade.h"
#include "fades/tints.h"

namespace fades {

canvas::Bitmap NewSheet() {
  return canvas::Bitmap(kSheetWidth, kSheetHeight, kSheetBackground);
}

void PlaceOnSheet(canvas::Bitmap& sheet, int d, int n, const canvas::Bitmap& thumbnail) {
  const canvas::Point at = SheetCell(d, n);
  canvas::BitmapCanvas c(sheet);
  c.SetBrushColour(kFrameColour);
  c.FillRect({at.x, at.y, at.x + kFrameWidth, at.y + kFrameHeight});

  // A plain 1:1 copy, clipped to both bitmaps.
  const int x0 = at.x + kThumbnailInset;
  const int y0 = at.y + kThumbnailInset;
  const int w = std::min({kThumbnailWidth, thumbnail.Width(), sheet.Width() - x0});
  const int h = std::min({kThumbnailHeight, thumbnail.Height(), sheet.Height() - y0});
  // No test for h is needed: the loop does not run when it is zero or negative.
  if (x0 < 0 || y0 < 0 || w <= 0) return;
  for (int y = 0; y < h; ++y) std::copy_n(thumbnail.Row(y), w, sheet.Row(y0 + y) + x0);
}

void PrepareThumbnailSurface(canvas::Canvas& c) {
  c.SetPenWidth(1);
  c.SetBrushAndPenColour(kThumbnailBackground);
  c.FillRect({0, 0, kThumbnailWidth, kThumbnailHeight});
}

canvas::Colour ThumbnailTint(int n) {
  constexpr int count = static_cast<int>(kTintColours.size());
  // Adding count before the second remainder keeps the index valid for negative n: with six tints,
  // -1 gives 5, as 23 does.
  return kTintColours[static_cast<std::size_t>((n % count + count) % count)];
}

canvas::Bitmap MakeThumbnailSurface() {
  canvas::Bitmap b(kThumbnailSurfaceSize, kThumbnailSurfaceSize, 0xFFFFFF);
  canvas::BitmapCanvas c(b);
  PrepareThumbnailSurface(c);
  return b;
}

}  // namespace fades
