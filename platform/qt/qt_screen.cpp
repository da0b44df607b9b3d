// The screen on Qt and X11.
#include "platform/qt/qt_screen.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

// After the Qt headers: Xlib's macros (None, Bool, ...) would break them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::qt {

std::string CheckX11Display(const std::string& display, int timeout_ms) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa != nullptr && *qpa != '\0' && std::string(qpa).rfind("xcb", 0) != 0) return "";
  std::string name = display;
  if (name.empty()) {
    const char* env = std::getenv("DISPLAY");
    if (env == nullptr || *env == '\0') return "no X display: DISPLAY is not set";
    name = env;
  }
  // The connection is opened on a thread of its own, so a server that never answers cannot
  // hold the program; that thread is left behind blocked, and the process ends soon after.
  struct Attempt {
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    bool opened = false;
  };
  auto attempt = std::make_shared<Attempt>();
  std::thread([attempt, name] {
    Display* d = XOpenDisplay(name.c_str());
    const bool opened = d != nullptr;
    if (d != nullptr) XCloseDisplay(d);
    std::lock_guard lock(attempt->m);
    attempt->finished = true;
    attempt->opened = opened;
    attempt->done.notify_all();
  }).detach();
  std::unique_lock lock(attempt->m);
  if (!attempt->done.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                              [&] { return attempt->finished; })) {
    return "cannot open X display " + name + ": no answer within " +
           std::to_string(timeout_ms / 1000) + " s";
  }
  return attempt->opened ? "" : "cannot open X display " + name;
}

namespace {

// The X11 connection of the Qt application; nullptr on other platforms (Wayland, offscreen).
Display* X11Display() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->display() : nullptr;
}

bool g_x_error = false;
int NoteXError(Display*, XErrorEvent*) {
  g_x_error = true;
  return 0;
}

// 32-bit pixels 0x00RRGGBB, as the canvas keeps them.
bool UsableFormat(const XImage* img) {
  return img != nullptr && img->bits_per_pixel == 32 && img->red_mask == 0xFF0000 &&
         img->green_mask == 0xFF00 && img->blue_mask == 0xFF && img->byte_order == LSBFirst;
}

// w x h pixels of 32 bits from rows `stride` bytes apart, without the unused top byte.
void CopyRows(const unsigned char* data, std::size_t stride, int w, int h, canvas::Bitmap& out) {
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    std::uint32_t* dst = out.Row(y);
    for (int x = 0; x < w; ++x) dst[x] = src[x] & 0x00FFFFFFu;
  }
}

// Screen copy through the MIT shared-memory extension: the server writes the picture straight
// into memory we share with it (a few milliseconds at 1920 x 1080, where QScreen::grabWindow
// goes through the socket). Without X11, without the extension or with an unusual pixel
// format it reports false and the caller takes Qt's way.
bool X11CopyScreen(const Bounds& area, canvas::Bitmap& out) {
  Display* display = X11Display();
  if (display == nullptr) return false;
  if (!XShmQueryExtension(display)) return false;
  const int w = area.width, h = area.height;
  const int s = DefaultScreen(display);
  // An area off the root window would be refused by the server.
  if (w <= 0 || h <= 0 || area.left < 0 || area.top < 0 ||
      area.left + w > DisplayWidth(display, s) || area.top + h > DisplayHeight(display, s))
    return false;

  XShmSegmentInfo shm{};
  XImage* img = XShmCreateImage(display, DefaultVisual(display, s), DefaultDepth(display, s),
                                ZPixmap, nullptr, &shm, w, h);
  if (!UsableFormat(img)) {
    if (img != nullptr) XDestroyImage(img);
    return false;
  }
  shm.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(img->bytes_per_line) * h, IPC_CREAT | 0600);
  if (shm.shmid < 0) {
    XDestroyImage(img);
    return false;
  }
  shm.shmaddr = img->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  bool ok = shm.shmaddr != reinterpret_cast<char*>(-1);
  if (ok) {
    XSync(display, False);
    g_x_error = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    ok = XShmAttach(display, &shm) != 0;
    if (ok) {
      ok = XShmGetImage(display, DefaultRootWindow(display), img, area.left, area.top, AllPlanes) !=
           0;
      XSync(display, False);
      ok = ok && !g_x_error;
      XShmDetach(display, &shm);
      XSync(display, False);
    }
    XSetErrorHandler(previous);
    if (ok) {
      CopyRows(reinterpret_cast<const unsigned char*>(img->data),
               static_cast<std::size_t>(img->bytes_per_line), w, h, out);
    }
    shmdt(shm.shmaddr);
  }
  shmctl(shm.shmid, IPC_RMID, nullptr);
  img->data = nullptr;
  XDestroyImage(img);
  return ok;
}

Bounds BoundsOf(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

int PrimaryScreenWidth() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s != nullptr ? s->geometry().width() : 0;
}

int PrimaryScreenHeight() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s != nullptr ? s->geometry().height() : 0;
}

std::vector<Bounds> ScreenMonitors() {
  std::vector<Bounds> monitors;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return monitors;
  monitors.push_back(BoundsOf(primary->geometry()));
  for (QScreen* s : QGuiApplication::screens()) {
    if (s != primary) monitors.push_back(BoundsOf(s->geometry()));
  }
  OrderMonitors(monitors);
  return monitors;
}

bool CopyScreenArea(const Bounds& area, canvas::Bitmap& out) {
  if (out.Width() != area.width || out.Height() != area.height) return false;
  if (X11CopyScreen(area, out)) return true;
  // Qt's way: a grab of the one screen that holds the whole area.
  const QRect wanted(area.left, area.top, area.width, area.height);
  QScreen* holder = nullptr;
  for (QScreen* s : QGuiApplication::screens()) {
    if (s->geometry().contains(wanted)) holder = s;
  }
  if (holder == nullptr || wanted.isEmpty()) return false;
  QPixmap shot = holder->grabWindow(0);
  if (shot.isNull()) return false;  // Wayland, no permission, ...
  QImage img = shot.toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint at = wanted.topLeft() - holder->geometry().topLeft();
  if (img.isNull() || !img.rect().contains(QRect(at, wanted.size()))) return false;
  CopyRows(img.constBits() + static_cast<std::size_t>(at.y()) * img.bytesPerLine() +
               static_cast<std::size_t>(at.x()) * 4,
           static_cast<std::size_t>(img.bytesPerLine()), area.width, area.height, out);
  return true;
}

void RaiseWindow(QWidget& top) {
  Display* display = X11Display();
  if (display == nullptr) {
    top.raise();
    return;
  }
  XRaiseWindow(display, static_cast<::Window>(top.winId()));
  XFlush(display);
}

}  // namespace platform::qt
