// The screen on Qt and X11: the monitors and a copy of what they show.
#pragma once

#include <string>
#include <vector>

#include "canvas/bitmap.h"
#include "platform/platform.h"

class QWidget;

namespace platform::qt {

// Before the QApplication exists: whether the X display that Qt is about to connect to
// answers within timeout_ms. Qt aborts the process on a display it cannot open and waits
// forever on one that accepts the connection and never answers. Returns "" when the display
// answers or Qt will not use X11 (QT_QPA_PLATFORM names another platform), otherwise one line
// that names the display and what went wrong. `display` is Qt's -display option, or "".
std::string CheckX11Display(const std::string& display, int timeout_ms);

// The primary screen's size in device pixels (0 without a screen).
int PrimaryScreenWidth();
int PrimaryScreenHeight();
// Every screen's geometry in device pixels (X11: root-window coordinates), primary first.
std::vector<Bounds> ScreenMonitors();
// Copies `area` of the virtual screen into `out`, which has its size: through the X11
// shared-memory extension where it can, otherwise through Qt from the screen that holds the
// area. False when neither can.
bool CopyScreenArea(const Bounds& area, canvas::Bitmap& out);
// Puts a top-level window above all others. On X11 through Xlib: Qt's own raise leaves a
// window that bypasses the window manager where it is, under windows mapped after it.
void RaiseWindow(QWidget& top);

}  // namespace platform::qt
