// The screen on Qt and X11: the monitors and a copy of what they show.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/bitmap.h"
#include "canvas/geometry.h"
#include "platform/platform.h"

class QWidget;

struct _XDisplay;  // Xlib's Display, kept out of headers that Qt's include

namespace platform::qt {

// The X11 connection of the Qt application; nullptr on other platforms (Wayland, offscreen).
_XDisplay* X11Display();

// The primary screen's size in device pixels (0 without a screen).
int PrimaryScreenWidth();
int PrimaryScreenHeight();
// Every screen's geometry in device pixels (X11: root-window coordinates), primary first.
std::vector<Bounds> ScreenMonitors();
// Copies `area` of the virtual screen into `out`, which has its size: through the X11
// shared-memory extension where it can, otherwise through Qt from the screen that holds the
// area. False when neither can.
bool CopyScreenArea(const Bounds& area, canvas::Bitmap& out);
// Runs `before` and `after` around every screen copy (for start-up measurements; tunkel-probe
// prints the moments).
void OnScreenCopy(std::function<void()> before, std::function<void()> after);

// Pixel memory for a picture of w x h in an X11 shared-memory segment that the X server sees
// too: the screen copy lands in it and images are presented from it, so a frame is held
// once. nullptr without X11, MIT-SHM or the 32-bit 0x00RRGGBB pixels of the canvas.
std::unique_ptr<canvas::PixelMemory> MakeSharedPicture(int w, int h);
// Whether windows can be drawn into with PutPicture (an X11 display whose default visual has
// the canvas's pixels).
bool CanPutPictures();
// Puts rectangle r of `picture` (already inside it) into X window `window`, r's top-left at
// dx + r.left, dy + r.top: one shared-memory put when the picture's memory is
// MakeSharedPicture's, otherwise one plain put.
// Requests are only queued; FlushPuts sends them. With `sync` FlushPuts also waits until the
// server has drawn them.
void PutPicture(const canvas::Bitmap& picture, unsigned long window, const canvas::Rect& r, int dx,
                int dy);
void FlushPuts(bool sync);
// Puts a top-level window above all others. On X11 through Xlib: Qt's own raise leaves a
// window that bypasses the window manager where it is, under windows mapped after it.
// The request is queued; FlushPuts (which every message pass ends with) sends it.
void RaiseWindow(QWidget& top);

}  // namespace platform::qt
