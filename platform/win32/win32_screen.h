// The screen on Win32: the primary monitor's size in physical pixels, a copy of what it shows,
// and the monitor's power.
#pragma once

#include "platform/win32/win32_inc.h"

#include "canvas/bitmap.h"

namespace platform::win32 {

int PrimaryWidth();
int PrimaryHeight();
// Copies the screen's top left out.Width() x out.Height() pixels into `out`; false when
// `out` is empty or the copy failed.
bool CopyScreen(canvas::Bitmap& out);
// The whole primary screen scaled to out.Width() x out.Height() (a preview's picture of the
// desktop); false when `out` is empty or the copy failed.
bool CopyScreenScaled(canvas::Bitmap& out);
// Asks the monitors to go into low power, through the application's window `owner`.
void MonitorLowPower(HWND owner);

}  // namespace platform::win32
