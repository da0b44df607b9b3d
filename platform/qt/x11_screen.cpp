// Screen copy on X11 through the MIT shared-memory extension: the server writes the picture
// straight into memory we share with it (a few milliseconds at 1920 x 1080, where
// QScreen::grabWindow goes through the socket). Without X11, without the extension or with
// an unusual pixel format it reports false and the caller takes Qt's way.
#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QScreen>

// After the Qt headers: Xlib's macros (None, Bool, ...) would break them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>

#include "canvas/bitmap.h"

namespace platform::qt {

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

void CopyRows(const XImage* img, int w, int h, canvas::Bitmap& out) {
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(img->data + y * img->bytes_per_line);
    std::uint32_t* dst = out.Row(y);
    for (int x = 0; x < w; ++x) dst[x] = src[x] & 0x00FFFFFFu;
  }
}

}  // namespace

bool X11CopyScreen(canvas::Bitmap& out) {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (x11 == nullptr || x11->display() == nullptr || screen == nullptr) return false;
  Display* display = x11->display();
  if (!XShmQueryExtension(display)) return false;
  const QRect area = screen->geometry();
  const int w = std::min(out.Width(), area.width());
  const int h = std::min(out.Height(), area.height());
  if (w <= 0 || h <= 0) return false;

  const int s = DefaultScreen(display);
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
      ok = XShmGetImage(display, DefaultRootWindow(display), img, area.x(), area.y(), AllPlanes) !=
           0;
      XSync(display, False);
      ok = ok && !g_x_error;
      XShmDetach(display, &shm);
      XSync(display, False);
    }
    XSetErrorHandler(previous);
    if (ok) CopyRows(img, w, h, out);
    shmdt(shm.shmaddr);
  }
  shmctl(shm.shmid, IPC_RMID, nullptr);
  img->data = nullptr;
  XDestroyImage(img);
  return ok;
}

}  // namespace platform::qt
