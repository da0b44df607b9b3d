// The screen on Win32: the primary monitor's size in physical pixels, a copy of what it shows,
// and the monitor's power.
#pragma once

#include "platform/win32/win32_inc.h"

#include <memory>

#include "canvas/bitmap.h"

namespace platform::win32 {

int PrimaryWidth();
int PrimaryHeight();
// Copies the screen's top left out.Width() x out.Height() pixels into `out`; false when
// `out` is empty or the copy failed. A picture in MakeDibPicture's memory takes the copy
// straight in; any other goes through a temporary DIB section.
bool CopyScreen(canvas::Bitmap& out);
// Pixel memory for a picture of w x h in a top-down 32-bit DIB section, selected into a
// memory device context of its own: the screen copy lands in it and image windows copy from
// it, so a frame is held once. nullptr when the system gives none.
std::unique_ptr<canvas::PixelMemory> MakeDibPicture(int w, int h);
// The memory device context that holds `picture`'s DIB section (nullptr when its memory is
// not MakeDibPicture's). Drawing into the bitmap must be finished with GdiFlush before GDI
// reads it; the canvas writes the memory directly, so nothing is pending.
HDC DibContext(const canvas::Bitmap& picture);
// Asks the monitors to go into low power, through the application's window `owner`.
void MonitorLowPower(HWND owner);

}  // namespace platform::win32
