// The screen on Qt and X11: the primary screen's size, its copy and the monitor's power.
#pragma once

#include "canvas/bitmap.h"

namespace platform::qt {

// The primary screen's size in device pixels (0 without a screen).
int PrimaryScreenWidth();
int PrimaryScreenHeight();
// Copies the primary screen into `out` from its top-left, as far as both reach: through the
// X11 shared-memory extension where it can, otherwise through Qt. False when neither can.
bool CopyPrimaryScreen(canvas::Bitmap& out);
// DPMS standby, only where the X server has the extension (Xvfb and Wayland have none;
// there nothing happens).
void MonitorStandby();

}  // namespace platform::qt
