// The screen on Win32: the monitors in physical pixels, a copy of what they show, and the
// monitors' power.
#pragma once

#include "platform/win32/win32_inc.h"

#include <vector>

#include "canvas/bitmap.h"
#include "platform/platform.h"

namespace platform::win32 {

int PrimaryWidth();
int PrimaryHeight();
// The monitors of the virtual screen (the primary's top-left is 0, 0), primary first.
std::vector<Bounds> Monitors();
// Copies `area` of the virtual screen into `out`, which has its size; false when it has
// another size, is empty or the copy failed.
bool CopyScreen(const Bounds& area, canvas::Bitmap& out);
// The whole primary monitor scaled to out.Width() x out.Height() (a preview's picture of the
// desktop); false when `out` is empty or the copy failed.
bool CopyScreenScaled(canvas::Bitmap& out);
// Asks the monitors to go into low power, through the application's window `owner`.
void MonitorLowPower(HWND owner);

}  // namespace platform::win32
