// Before Qt: the display check and the early cover on Xlib, and the module's loading.
#include "platform/qt/qt_start.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace platform::qt {

namespace {

// Whether Qt is going to use X11: QT_QPA_PLATFORM unset or naming xcb.
bool QtUsesX11() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  return qpa == nullptr || *qpa == '\0' || std::string(qpa).rfind("xcb", 0) == 0;
}

// Whether Qt may take Wayland without being told to: then the screensaver windows are not X
// windows, and an X window under them would be a window of another kind of session.
bool MayUseWayland() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa != nullptr && std::string(qpa).rfind("xcb", 0) == 0) return false;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return (wayland != nullptr && *wayland != '\0') ||
         (session != nullptr && std::string(session) == "wayland");
}

std::string DisplayName(const std::string& display) {
  if (!display.empty()) return display;
  const char* env = std::getenv("DISPLAY");
  return env != nullptr ? env : "";
}

// Opens display `name` on a thread of its own, so a server that never answers cannot hold the
// program; that thread is then left behind blocked, and the process ends soon after. nullptr
// with `problem` set when the display does not open within timeout_ms.
Display* OpenWithin(const std::string& name, int timeout_ms, std::string& problem) {
  struct Attempt {
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    Display* display = nullptr;
  };
  auto attempt = std::make_shared<Attempt>();
  std::thread([attempt, name] {
    Display* d = XOpenDisplay(name.c_str());
    std::lock_guard lock(attempt->m);
    if (attempt->abandoned) {
      if (d != nullptr) XCloseDisplay(d);
      return;
    }
    attempt->finished = true;
    attempt->display = d;
    attempt->done.notify_all();
  }).detach();
  std::unique_lock lock(attempt->m);
  if (!attempt->done.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                              [&] { return attempt->finished; })) {
    attempt->abandoned = true;
    problem = "cannot open X display " + name + ": no answer within " +
              std::to_string(timeout_ms / 1000) + " s";
    return nullptr;
  }
  if (attempt->display == nullptr) problem = "cannot open X display " + name;
  return attempt->display;
}

// The display Qt is about to use (`display`, else $DISPLAY), opened within timeout_ms; nullptr
// with `problem` empty when Qt will not use X11, or saying what went wrong.
Display* OpenForQt(const std::string& display, int timeout_ms, std::string& problem) {
  if (!QtUsesX11()) return nullptr;
  const std::string name = DisplayName(display);
  if (name.empty()) {
    problem = "no X display: DISPLAY is not set";
    return nullptr;
  }
  return OpenWithin(name, timeout_ms, problem);
}

// X errors of the early cover's requests, while it is being made (Xlib's own handler would
// end the process; without the cover the program simply starts as it would have).
bool g_failed = false;
int NoteError(Display*, XErrorEvent*) {
  g_failed = true;
  return 0;
}

}  // namespace

void KeepOffUnsetSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return;
  // libdbus takes this socket when it is the user's own (a systemd user session's bus).
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    struct stat st {};
    const std::string bus = std::string(runtime) + "/bus";
    if (stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid()) return;
  }
  // No transport of that name: libdbus reports the error without trying anything.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void* LoadModuleEntry(const char* file, const char* entry, std::string& error) {
  void* module = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  void* address = module != nullptr ? dlsym(module, entry) : nullptr;
  if (address == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : std::string(file) + ": no " + entry;
  }
  return address;
}

std::string CheckX11Display(const std::string& display, int timeout_ms) {
  std::string problem;
  if (Display* d = OpenForQt(display, timeout_ms, problem)) XCloseDisplay(d);
  return problem;
}

std::unique_ptr<EarlyCover> EarlyCover::Show(const std::string& display, int timeout_ms,
                                             std::string& problem) {
  problem.clear();
  Display* d = OpenForQt(display, timeout_ms, problem);
  if (d == nullptr) return nullptr;
  std::unique_ptr<EarlyCover> cover(new EarlyCover(d));
  if (MayUseWayland()) return nullptr;  // the display answers; Qt's windows may not be X's

  const int screen = DefaultScreen(d);
  const Window root = RootWindow(d, screen);
  const int w = DisplayWidth(d, screen), h = DisplayHeight(d, screen);

  g_failed = false;
  XErrorHandler before = XSetErrorHandler(NoteError);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixmap = None;  // the screen's pixels stay: the picture
  // A pointer of no pixels, as over the screensaver windows.
  static const char kBlank[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(d, root, kBlank, 1, 1);
  XColor black{};
  cover->cursor_ = XCreatePixmapCursor(d, blank, blank, &black, &black, 0, 0);
  XFreePixmap(d, blank);
  a.cursor = cover->cursor_;
  cover->window_ = XCreateWindow(d, root, 0, 0, w, h, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixmap | CWCursor, &a);
  XMapRaised(d, cover->window_);
  // Once the server has mapped it, the picture is on screen.
  XSync(d, False);
  if (g_failed) cover.reset();  // its requests' errors still come to NoteError
  XSetErrorHandler(before);
  return cover;
}

EarlyCover::~EarlyCover() {
  if (window_ != 0) XDestroyWindow(display_, window_);
  if (cursor_ != 0) XFreeCursor(display_, cursor_);
  XCloseDisplay(display_);
}

}  // namespace platform::qt
