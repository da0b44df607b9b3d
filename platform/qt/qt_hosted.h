// A window of another program on X11 that a hosted window draws into: its size and the
// changes to it, its destruction, putting our pixels into it, and the desktop picture the
// screensaver daemon keeps on it.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

#include "canvas/bitmap.h"

namespace platform::qt {

class HostLink {
 public:
  // The X window `host` (0: the root window). nullptr without X11 or when there is no such
  // window, or when its pixels are not 32-bit 0x00RRGGBB.
  static std::unique_ptr<HostLink> Open(std::uint64_t host);
  ~HostLink();
  HostLink(const HostLink&) = delete;
  HostLink& operator=(const HostLink&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Gone() const { return gone_; }
  // Puts `pixels` (Format_RGB32) at `at` in the host window; nothing once it is gone.
  void Put(const QImage& pixels, QPoint at);

  // Called from the event loop: the host window's new size; its destruction; a part of it
  // that must be drawn again (its contents were lost).
  std::function<void(int width, int height)> on_resize;
  std::function<void()> on_gone;
  std::function<void(QRect)> on_expose;

  // For the event filter.
  void HandleEvent(const void* xcb_event);

 private:
  HostLink() = default;
  unsigned long window_ = 0;
  void* display_ = nullptr;  // Display*
  void* gc_ = nullptr;       // GC
  void* visual_ = nullptr;   // Visual*
  int depth_ = 0;
  int width_ = 0, height_ = 0;
  bool gone_ = false;
};

// The screenshot in the _SCREENSAVER_SCREENSHOT property (a PIXMAP) of X window `host` (0:
// the root window) into `out`, its top-left part where the sizes differ, black elsewhere.
// False and `out` unchanged when there is none.
bool CopyHostScreenshot(std::uint64_t host, canvas::Bitmap& out);

// Where X window `host` lies on the screen (its outer rectangle); false when there is none.
bool HostGeometry(std::uint64_t host, QRect& where);
// Makes `top` a transient of X window `host`: the window manager keeps it above that window.
void SetTransientFor(QWidget& top, std::uint64_t host);

}  // namespace platform::qt
