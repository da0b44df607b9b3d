/* A stand-in for a program that gives Tunkel a window to draw in (the preview pane of
   xscreensaver-settings): a grey 400 x 300 window at 0, 0 with a white 200 x 150 child
   window at 50, 40, which carries an orange picture of "the desktop" in its
   _SCREENSAVER_SCREENSHOT property, as XScreenSaver's windows do. Prints the child's id in
   hexadecimal, then runs until killed. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
  Display* d = XOpenDisplay(NULL);
  if (d == NULL) {
    fprintf(stderr, "x11_host_window: no display\n");
    return 1;
  }
  const int s = DefaultScreen(d);
  XSetWindowAttributes a;
  a.override_redirect = True; /* exactly where asked: no window manager runs */
  a.background_pixel = 0x808080;
  Window top = XCreateWindow(d, RootWindow(d, s), 0, 0, 400, 300, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  Window child = XCreateSimpleWindow(d, top, 50, 40, 200, 150, 0, 0, 0xFFFFFF);
  XSelectInput(d, child, PointerMotionMask);
  Pixmap shot = XCreatePixmap(d, child, 200, 150, (unsigned)DefaultDepth(d, s));
  GC gc = XCreateGC(d, shot, 0, NULL);
  XSetForeground(d, gc, 0xFF8000);
  XFillRectangle(d, shot, gc, 0, 0, 200, 150);
  XChangeProperty(d, child, XInternAtom(d, "_SCREENSAVER_SCREENSHOT", False), XA_PIXMAP, 32,
                  PropModeReplace, (const unsigned char*)&shot, 1);
  XMapWindow(d, child);
  XMapWindow(d, top);
  XSync(d, False);
  printf("0x%lx\n", (unsigned long)child);
  fflush(stdout);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
  }
}
