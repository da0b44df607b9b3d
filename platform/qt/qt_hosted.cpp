// Drawing into a window of another program on X11, through the Qt application's own X
// connection: the window's events come in with Qt's and are picked out by a native event
// filter.
#include "platform/qt/qt_hosted.h"
#include "platform/qt/qt_screen.h"

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <vector>

// After the Qt headers: Xlib's macros (None, Bool, ...) would break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

namespace platform::qt {
namespace {

// Draws pixels into an X11 window owned by another program and reports that window's resizes,
// exposures and destruction. HostLink::Open checks the window, selects its events and registers
// the link; the native event filter then offers each xcb event to the registered links, which
// answer through their callbacks, while Put sends pixels the other way. The free functions make
// one-off requests about a host window: its geometry, a transient hint, a copy of its stored
// screenshot. Xlib's error handler is shared by the whole process, so g_x_error only has meaning
// inside WithoutXErrors.
bool g_x_error = false;
int NoteXError(Display*, XErrorEvent*) {
  g_x_error = true;
  return 0;
}

// Runs `request` with X errors noted instead of ending the program; true when none came.
template <class F>
bool WithoutXErrors(Display* d, F request) {
  // Errors of requests sent earlier arrive here, while the previous handler is still set, so they
  // are not counted against `request`.
  XSync(d, False);
  g_x_error = false;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
  const bool ok = request();
  // X errors arrive asynchronously: without this wait, one caused by `request` could come after
  // the previous handler is back and the result would be a false success.
  XSync(d, False);
  XSetErrorHandler(previous);
  return ok && !g_x_error;
}

// A window that goes away while we draw into it gives errors for requests already sent;
// those must not end the program (Xlib's default handler exits).
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Hands the events of every open host window to its link.
class HostEvents : public QAbstractNativeEventFilter {
 public:
  // Created on first use and kept until the program ends. The application object must exist by
  // then, as the filter is installed on it.
  static HostEvents& Get() {
    static HostEvents* events = [] {
      auto* e = new HostEvents;
      QCoreApplication::instance()->installNativeEventFilter(e);
      return e;
    }();
    return *events;
  }
  std::vector<HostLink*> links;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    // A callback run by HandleEvent may close or open links and so change `links`. The loop
    // therefore walks a copy and looks each pointer up in the live list before using it.
    const std::vector<HostLink*> now = links;
    for (HostLink* l : now) {
      if (std::find(links.begin(), links.end(), l) != links.end()) l->HandleEvent(message);
    }
    // False lets Qt process the event too.
    return false;
  }
};

// 32-bit pixels 0x00RRGGBB, as the canvas keeps them.
bool UsableFormat(const XImage* img) {
  return img != nullptr && img->bits_per_pixel == 32 && img->red_mask == 0xFF0000 &&
         img->green_mask == 0xFF00 && img->blue_mask == 0xFF && img->byte_order == LSBFirst;
}

}  // namespace

std::unique_ptr<HostLink> HostLink::Open(std::uint64_t host) {
  Display* d = X11Display();
  if (d == nullptr) return nullptr;
  const ::Window w = host != 0 ? static_cast<::Window>(host) : DefaultRootWindow(d);
  XWindowAttributes a{};
  if (!WithoutXErrors(d, [&] { return XGetWindowAttributes(d, w, &a) != 0; })) return nullptr;
  // Put sends QImage pixels without converting them, so only windows with 0x00RRGGBB channel masks
  // are accepted.
  if ((a.depth != 24 && a.depth != 32) || a.visual == nullptr || a.visual->red_mask != 0xFF0000 ||
      a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF)
    return nullptr;
  std::unique_ptr<HostLink> link(new HostLink);
  link->window_ = w;
  link->display_ = d;
  link->visual_ = a.visual;
  link->depth_ = a.depth;
  link->width_ = a.width;
  link->height_ = a.height;
  // Our own interest is added to what this connection already asks of the window (Qt listens
  // on the root window too).
  XSelectInput(d, w, a.your_event_mask | StructureNotifyMask | ExposureMask);
  link->gc_ = XCreateGC(d, w, 0, nullptr);
  // Remains set after Open returns, because Put does not wait for the server and its errors
  // surface later. WithoutXErrors replaces it for a moment and puts it back.
  XSetErrorHandler(IgnoreXError);
  XFlush(d);
  // The list holds a plain pointer; the destructor takes it out again.
  HostEvents::Get().links.push_back(link.get());
  return link;
}

// Unregisters before releasing anything, so no event reaches a link that is half gone. Only the
// graphics context is freed; the window belongs to the other program.
HostLink::~HostLink() {
  std::erase(HostEvents::Get().links, this);
  auto* d = static_cast<Display*>(display_);
  if (gc_ != nullptr) XFreeGC(d, static_cast<GC>(gc_));
  XFlush(d);
}

void HostLink::Put(const QImage& pixels, QPoint at) {
  if (gone_ || pixels.isNull()) return;
  auto* d = static_cast<Display*>(display_);
  XImage* img = XCreateImage(d, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_),
                             ZPixmap, 0, nullptr, static_cast<unsigned>(pixels.width()),
                             static_cast<unsigned>(pixels.height()), 32,
                             static_cast<int>(pixels.bytesPerLine()));
  if (img == nullptr) return;
  img->data = const_cast<char*>(reinterpret_cast<const char*>(pixels.constBits()));
  img->byte_order = LSBFirst;
  XPutImage(d, window_, static_cast<GC>(gc_), img, 0, 0, at.x(), at.y(),
            static_cast<unsigned>(pixels.width()), static_cast<unsigned>(pixels.height()));
  // XDestroyImage would free the data, but the pixels belong to the QImage. XPutImage has already
  // copied them into its request.
  img->data = nullptr;
  XDestroyImage(img);
  XFlush(d);
}

void HostLink::HandleEvent(const void* message) {
  const auto* e = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events sent by another client with SendEvent. Masking it makes 0x96 read as
  // 0x16 (22), a configure notification.
  switch (e->response_type & 0x7F) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto* c = static_cast<const xcb_configure_notify_event_t*>(message);
      if (c->window != window_ || gone_) return;
      // Configure notifications also come for moves and restacking; only a changed size is passed
      // on.
      if (c->width == width_ && c->height == height_) return;
      width_ = c->width;
      height_ = c->height;
      if (on_resize) on_resize(width_, height_);
      return;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* c = static_cast<const xcb_destroy_notify_event_t*>(message);
      if (c->window != window_ || gone_) return;
      // Set before the callback, so a Put made from inside it already does nothing.
      gone_ = true;
      if (on_gone) on_gone();
      return;
    }
    case XCB_EXPOSE: {
      const auto* c = static_cast<const xcb_expose_event_t*>(message);
      if (c->window != window_ || gone_) return;
      if (on_expose) on_expose(QRect(c->x, c->y, c->width, c->height));
      return;
    }
    default:
      return;
  }
}

bool HostGeometry(std::uint64_t host, QRect& where) {
  Display* d = X11Display();
  if (d == nullptr || host == 0) return false;
  XWindowAttributes a{};
  ::Window child = 0;
  int x = 0, y = 0;
  // The attributes give a position relative to the parent window, so the host's own corner (0, 0)
  // is translated to root coordinates instead. `where` stays untouched on failure.
  if (!WithoutXErrors(d, [&] {
        return XGetWindowAttributes(d, static_cast<::Window>(host), &a) != 0 &&
               XTranslateCoordinates(d, static_cast<::Window>(host), DefaultRootWindow(d), 0, 0, &x,
                                     &y, &child) != 0;
      }))
    return false;
  where = QRect(x, y, a.width, a.height);
  return true;
}

void SetTransientFor(QWidget& top, std::uint64_t host) {
  Display* d = X11Display();
  if (d == nullptr) return;
  WithoutXErrors(d, [&] {
    // winId() creates the native window if the widget has none yet.
    XSetTransientForHint(d, static_cast<::Window>(top.winId()), static_cast<::Window>(host));
    return true;
  });
}

// Follows the property to a pixmap id, asks the pixmap's size, then fetches and copies its top
// left part. `out` is not changed until a usable image has arrived, so a false result leaves it as
// it was.
bool CopyHostScreenshot(std::uint64_t host, canvas::Bitmap& out) {
  Display* d = X11Display();
  if (d == nullptr || out.Empty()) return false;
  const ::Window w = host != 0 ? static_cast<::Window>(host) : DefaultRootWindow(d);
  const Atom atom = XInternAtom(d, "_SCREENSAVER_SCREENSHOT", True);
  if (atom == 0) return false;  // no daemon ever kept one on this display
  Pixmap pixmap = 0;
  bool ok = WithoutXErrors(d, [&] {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, atom, 0, 1, False, XA_PIXMAP, &type, &format, &n, &after, &data) !=
        Success)
      return false;
    const bool found = type == XA_PIXMAP && format == 32 && n == 1 && data != nullptr;
    // Xlib hands out format 32 data as an array of longs, even where a long has 64 bits.
    if (found) pixmap = static_cast<Pixmap>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr) XFree(data);
    return found;
  });
  if (!ok || pixmap == 0) return false;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned pw = 0, ph = 0, border = 0, depth = 0;
  // The property may name a pixmap that has since been freed; the error then ends the copy here.
  if (!WithoutXErrors(d, [&] {
        return XGetGeometry(d, pixmap, &root, &x, &y, &pw, &ph, &border, &depth) != 0;
      }))
    return false;
  // XGetImage fails for an area outside the pixmap, so the size is clipped. An 800x600 bitmap
  // takes 800x600 of a 1920x1080 pixmap; a larger bitmap keeps zero pixels around the copy.
  const int cw = std::min(out.Width(), static_cast<int>(pw));
  const int ch = std::min(out.Height(), static_cast<int>(ph));
  if (cw <= 0 || ch <= 0) return false;
  XImage* img = nullptr;
  ok = WithoutXErrors(d, [&] {
    img = XGetImage(d, pixmap, 0, 0, static_cast<unsigned>(cw), static_cast<unsigned>(ch),
                    AllPlanes, ZPixmap);
    return img != nullptr;
  });
  // An image of a pixmap carries no colour masks: it has the screen's default visual's.
  if (ok && img != nullptr && img->red_mask == 0 && img->green_mask == 0 && img->blue_mask == 0) {
    const Visual* v = DefaultVisual(d, DefaultScreen(d));
    img->red_mask = v->red_mask;
    img->green_mask = v->green_mask;
    img->blue_mask = v->blue_mask;
  }
  if (!ok || !UsableFormat(img)) {
    if (img != nullptr) XDestroyImage(img);
    return false;
  }
  out.Fill(0);
  for (int row = 0; row < ch; ++row) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(
        img->data + static_cast<std::size_t>(row) * static_cast<std::size_t>(img->bytes_per_line));
    std::uint32_t* dst = out.Row(row);
    // The top byte may hold alpha or padding, which the canvas format keeps at zero.
    for (int col = 0; col < cw; ++col) dst[col] = src[col] & 0x00FFFFFFu;
  }
  XDestroyImage(img);
  return true;
}

}  // namespace platform::qt
