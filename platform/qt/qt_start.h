// What the Linux program's start does before Qt is loaded (Xlib and the dynamic loader, no
// Qt): check that the display answers, put the first picture of a screensaver run on screen
// while Qt's libraries are still being loaded, and load the program on Qt.
#pragma once

#include <memory>
#include <string>

struct _XDisplay;  // Xlib's Display

namespace platform::qt {

// Whether the X display that Qt is about to connect to answers within timeout_ms. Qt aborts
// the process on a display it cannot open and waits forever on one that accepts the
// connection and never answers. Returns "" when the display answers or Qt will not use X11
// (QT_QPA_PLATFORM names another platform), otherwise one line that names the display and what
// went wrong. `display` is Qt's -display option, or "".
std::string CheckX11Display(const std::string& display, int timeout_ms);

// For runs that need no session bus (the screensaver in any host): when none is given
// ($DBUS_SESSION_BUS_ADDRESS, or the user's bus socket $XDG_RUNTIME_DIR/bus that libdbus looks
// for next), points Qt's D-Bus clients at an address that fails at once. Otherwise Qt's
// accessibility bridge, made when the first window shows, has libdbus autolaunch a bus
// (dbus-launch): the window waits some 30 ms for it, and a daemon outlives the program.
// Call before QApplication exists.
void KeepOffUnsetSessionBus();

// The address of function `entry` of module `file` (a file name found through the program's
// run path), loaded with all its libraries; nullptr with `error` set when it cannot be loaded.
void* LoadModuleEntry(const char* file, const char* entry, std::string& error);

// A window over the whole X screen that shows the desktop as it is now, up before Qt is: the
// first picture of a screensaver run. The window has no background, so the X server leaves the
// screen's pixels as they are, and nothing below can draw over them any more; under a
// compositing manager the server starts the window's own picture as a copy of what the screen
// shows there. No pixel crosses the connection. The program's own screensaver windows open
// above it with the copy of the same pixels, and then it is dropped. It takes no input and
// hides the pointer.
class EarlyCover {
 public:
  // On its own connection to `display` (Qt's -display option, or ""). nullptr when the display
  // cannot be opened within timeout_ms (`problem` then says why, as CheckX11Display does),
  // and with `problem` empty where Qt will not use X11 or may take Wayland, or when the server
  // refused a request of the cover's (the run then starts without it).
  static std::unique_ptr<EarlyCover> Show(const std::string& display, int timeout_ms,
                                          std::string& problem);
  ~EarlyCover();  // takes the window off the screen and closes the connection
  EarlyCover(const EarlyCover&) = delete;
  EarlyCover& operator=(const EarlyCover&) = delete;

 private:
  explicit EarlyCover(_XDisplay* d) : display_(d) {}
  _XDisplay* display_;
  unsigned long window_ = 0;
  unsigned long cursor_ = 0;
};

}  // namespace platform::qt
