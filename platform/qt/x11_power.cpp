// Monitor low power on X11: DPMS standby, only where the server has the extension (Xvfb and
// Wayland have none; there nothing happens).
#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

// After the Qt headers: Xlib's macros (None, Bool, ...) would break them.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace platform::qt {

namespace {
// A refused request must not end the program (Xlib's default handler exits).
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}
}  // namespace

void X11MonitorStandby() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr) return;
  Display* display = x11->display();
  if (display == nullptr) return;
  int event_base = 0, error_base = 0;
  if (!DPMSQueryExtension(display, &event_base, &error_base) || !DPMSCapable(display)) return;
  XSync(display, False);
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
  CARD16 level = 0;
  BOOL enabled = False;
  // Forcing a level needs DPMS switched on, as `xset dpms force standby` does it.
  if (DPMSInfo(display, &level, &enabled) && !enabled) DPMSEnable(display);
  DPMSForceLevel(display, DPMSModeStandby);
  XSync(display, False);
  XSetErrorHandler(previous);
}

}  // namespace platform::qt
