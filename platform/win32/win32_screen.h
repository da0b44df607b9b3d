// The screen on Win32: the monitors in physical pixels, a copy of what they show, and the
// monitors' power.
#pragma once

#include "platform/win32/win32_inc.h"

#include <memory>
#include <vector>

#include "canvas/bitmap.h"
#include "platform/platform.h"

namespace platform::win32 {

int PrimaryWidth();
int PrimaryHeight();
// The monitors of the virtual screen (the primary's top-left is 0, 0), primary first.
std::vector<Bounds> Monitors();
// Copies `area` of the virtual screen into `out`, which has its size; false when it has
// another size, is empty or the copy failed. A picture in MakeDibPicture's memory takes the
// copy straight in; any other goes through a temporary DIB section.
bool CopyScreen(const Bounds& area, canvas::Bitmap& out);
// Pixel memory for a picture of w x h in a top-down 32-bit DIB section, selected into a
// memory device context of its own: the screen copy lands in it and image windows copy from
// it, so a frame is held once. nullptr when the system gives none.
std::unique_ptr<canvas::PixelMemory> MakeDibPicture(int w, int h);
// The memory device context that holds `picture`'s DIB section (nullptr when its memory is
// not MakeDibPicture's). The canvas writes the memory directly, so no GDI drawing is pending
// when GDI reads it.
HDC DibContext(const canvas::Bitmap& picture);
// The whole primary monitor scaled to out.Width() x out.Height() (a preview's picture of the
// desktop); false when `out` is empty or the copy failed.
bool CopyScreenScaled(canvas::Bitmap& out);
// Asks the monitors to go into low power, through the application's window `owner`.
void MonitorLowPower(HWND owner);

}  // namespace platform::win32
