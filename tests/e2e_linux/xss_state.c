/* Prints the X server's screen saver state as MIT-SCREEN-SAVER reports it: "on", "off",
   "disabled" or "cycle", then the idle time in milliseconds. Status 2 without a display or
   the extension. */
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <stdio.h>

int main(void) {
  Display* d = XOpenDisplay(NULL);
  if (d == NULL) return 2;
  int event_base = 0, error_base = 0;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (!XScreenSaverQueryExtension(d, &event_base, &error_base) || info == NULL ||
      !XScreenSaverQueryInfo(d, DefaultRootWindow(d), info))
    return 2;
  const char* state = info->state == ScreenSaverOn      ? "on"
                      : info->state == ScreenSaverOff   ? "off"
                      : info->state == ScreenSaverCycle ? "cycle"
                                                        : "disabled";
  printf("%s %lu\n", state, info->idle);
  XFree(info);
  XCloseDisplay(d);
  return 0;
}
