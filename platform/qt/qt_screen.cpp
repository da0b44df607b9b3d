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
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace platform::qt {

namespace {
// The application object whose connection X11Display keeps, and that connection.
const QGuiApplication* g_display_of = nullptr;
_XDisplay* g_display = nullptr;
}  // namespace

_XDisplay* X11Display() {
  // Asked at every message pass: Qt's lookup of its native interface is made once per
  // application object, which keeps one connection for its whole life.
  if (qGuiApp != g_display_of) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    g_display = x11 != nullptr ? x11->display() : nullptr;
    g_display_of = qGuiApp;
    if (qGuiApp != nullptr) {
      QObject::connect(qGuiApp, &QObject::destroyed, [] {
        g_display_of = nullptr;
        g_display = nullptr;
      });
    }
  }
  return g_display;
}

namespace {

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

// A picture's pixels in a segment shared with the X server, attached to it for the picture's
// life; the segment is marked for removal at once, so nothing is left behind by a crash.
class SharedPicture : public canvas::PixelMemory {
 public:
  static std::unique_ptr<SharedPicture> Make(Display* display, int w, int h) {
    const int s = DefaultScreen(display);
    auto p = std::unique_ptr<SharedPicture>(new SharedPicture(display));
    p->image_ = XShmCreateImage(display, DefaultVisual(display, s), DefaultDepth(display, s),
                                ZPixmap, nullptr, &p->shm_, w, h);
    if (!UsableFormat(p->image_) || p->image_->bytes_per_line != w * 4) return nullptr;
    p->shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(w) * 4 * h, IPC_CREAT | 0600);
    if (p->shm_.shmid < 0) return nullptr;
    void* at = shmat(p->shm_.shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
      shmctl(p->shm_.shmid, IPC_RMID, nullptr);
      return nullptr;
    }
    p->shm_.shmaddr = p->image_->data = static_cast<char*>(at);
    p->shm_.readOnly = False;
    XSync(display, False);
    g_x_error = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    p->attached_ = XShmAttach(display, &p->shm_) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    shmctl(p->shm_.shmid, IPC_RMID, nullptr);
    if (!p->attached_ || g_x_error) {
      p->attached_ = false;
      return nullptr;
    }
    return p;
  }
  ~SharedPicture() override {
    // After the application's end the connection is gone; the server detached with it.
    if (attached_ && X11Display() == display_) XShmDetach(display_, &shm_);
    if (shm_.shmaddr != nullptr) shmdt(shm_.shmaddr);
    if (image_ != nullptr) {
      image_->data = nullptr;
      XDestroyImage(image_);
    }
  }
  std::uint32_t* Pixels() override { return reinterpret_cast<std::uint32_t*>(image_->data); }
  Display* display() const { return display_; }
  XImage* image() const { return image_; }

 private:
  explicit SharedPicture(Display* d) : display_(d) {}
  Display* display_;
  XShmSegmentInfo shm_{};
  XImage* image_ = nullptr;
  bool attached_ = false;
};

SharedPicture* SharedOf(const canvas::Bitmap& b) {
  auto* p = dynamic_cast<SharedPicture*>(b.Memory());
  return p != nullptr && p->display() == X11Display() ? p : nullptr;
}

// The screen straight into a picture in shared memory: no second frame, no pass over the
// pixels. The plane mask keeps the unused top byte of every pixel zero.
bool X11CopyIntoShared(SharedPicture& p, int x, int y, canvas::Bitmap& out) {
  Display* display = p.display();
  XSync(display, False);
  g_x_error = false;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
  out.Data();  // the pixels change behind the canvas
  bool ok = XShmGetImage(display, DefaultRootWindow(display), p.image(), x, y, 0x00FFFFFFu) != 0;
  XSync(display, False);
  ok = ok && !g_x_error;
  XSetErrorHandler(previous);
  return ok;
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
  if (SharedPicture* p = SharedOf(out)) return X11CopyIntoShared(*p, area.left, area.top, out);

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

namespace {

std::function<void()> g_before_copy, g_after_copy;

bool CopyScreenAreaNow(const Bounds& area, canvas::Bitmap& out);

}  // namespace

void OnScreenCopy(std::function<void()> before, std::function<void()> after) {
  g_before_copy = std::move(before);
  g_after_copy = std::move(after);
}

bool CopyScreenArea(const Bounds& area, canvas::Bitmap& out) {
  if (g_before_copy) g_before_copy();
  const bool ok = CopyScreenAreaNow(area, out);
  if (g_after_copy) g_after_copy();
  return ok;
}

namespace {

bool CopyScreenAreaNow(const Bounds& area, canvas::Bitmap& out) {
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

}  // namespace

std::unique_ptr<canvas::PixelMemory> MakeSharedPicture(int w, int h) {
  Display* display = X11Display();
  if (display == nullptr || w <= 0 || h <= 0 || !XShmQueryExtension(display)) return nullptr;
  return SharedPicture::Make(display, w, h);
}

namespace {

// The visual's pixels are the canvas's: 32 bits, 0x00RRGGBB, least significant byte first.
bool DefaultVisualFits(Display* display) {
  const int s = DefaultScreen(display);
  const Visual* v = DefaultVisual(display, s);
  if (DefaultDepth(display, s) != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
      v->blue_mask != 0xFF || ImageByteOrder(display) != LSBFirst)
    return false;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool fits = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == 24) fits = formats[i].bits_per_pixel == 32;
  }
  if (formats != nullptr) XFree(formats);
  return fits;
}

// One graphics context for every put (all windows share the root's depth).
GC PutContext(Display* display) {
  static Display* made_for = nullptr;
  static GC gc = nullptr;
  if (made_for != display) {
    gc = XCreateGC(display, DefaultRootWindow(display), 0, nullptr);
    made_for = display;
  }
  return gc;
}

// A plain put of w x h pixels from rows `stride` pixels apart, at x, y of the window.
void PlainPut(Display* display, unsigned long window, const std::uint32_t* pixels, int stride,
              int src_x, int src_y, int w, int h, int x, int y, int rows) {
  const int s = DefaultScreen(display);
  XImage* img = XCreateImage(display, DefaultVisual(display, s), 24, ZPixmap, 0,
                             reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels)), stride,
                             rows, 32, stride * 4);
  if (img == nullptr) return;
  XPutImage(display, window, PutContext(display), img, src_x, src_y, x, y, static_cast<unsigned>(w),
            static_cast<unsigned>(h));
  img->data = nullptr;
  XDestroyImage(img);
}

}  // namespace

bool CanPutPictures() {
  Display* display = X11Display();
  static Display* checked = nullptr;
  static bool fits = false;
  if (display != checked) {
    checked = display;
    fits = display != nullptr && DefaultVisualFits(display);
  }
  return fits;
}

namespace {
// Whether PutPicture or RaiseWindow queued requests that FlushPuts has not sent yet: a message
// pass that presented nothing then costs no write to the X server.
bool g_queued = false;
}  // namespace

void PutPicture(const canvas::Bitmap& picture, unsigned long window, const canvas::Rect& r, int dx,
                int dy) {
  Display* display = X11Display();
  if (display == nullptr || r.IsEmpty()) return;
  g_queued = true;
  const unsigned w = static_cast<unsigned>(r.right - r.left);
  const unsigned h = static_cast<unsigned>(r.bottom - r.top);
  if (SharedPicture* p = SharedOf(picture)) {
    XShmPutImage(display, window, PutContext(display), p->image(), r.left, r.top, dx + r.left,
                 dy + r.top, w, h, False);
    return;
  }
  // Only the rectangle's rows go into the request.
  PlainPut(display, window, picture.Row(r.top), picture.Width(), r.left, 0, static_cast<int>(w),
           static_cast<int>(h), dx + r.left, dy + r.top, static_cast<int>(h));
}

void FlushPuts(bool sync) {
  Display* display = X11Display();
  if (display == nullptr) return;
  if (sync) {
    XSync(display, False);
  } else if (g_queued) {
    XFlush(display);
  }
  g_queued = false;
}

void RaiseWindow(QWidget& top) {
  Display* display = X11Display();
  if (display == nullptr) {
    top.raise();
    return;
  }
  // Sent with the next flush of the message pass that follows.
  XRaiseWindow(display, static_cast<::Window>(top.winId()));
  g_queued = true;
}

}  // namespace platform::qt
