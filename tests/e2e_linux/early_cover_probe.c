/* early_cover_probe OUT.ppm: waits (up to 10 s) for the first window mapped over the whole
 * screen that bypasses the window manager and has no name (the program's early cover), then,
 * with the server grabbed so that nothing else draws meanwhile, writes that window's contents
 * to OUT.ppm and prints the window's id. Prints "ready" once it watches. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: early_cover_probe OUT.ppm\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (d == NULL) return 2;
  const Window root = DefaultRootWindow(d);
  const int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    while (XPending(d) == 0) {
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(ConnectionNumber(d), &fds);
      struct timeval tv = {10, 0};
      if (select(ConnectionNumber(d) + 1, &fds, NULL, NULL, &tv) <= 0) {
        fprintf(stderr, "early_cover_probe: no such window within 10 s\n");
        return 1;
      }
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != MapNotify || !e.xmap.override_redirect) continue;
    const Window win = e.xmap.window;
    XGrabServer(d);
    XWindowAttributes a;
    char* name = NULL;
    const int whole = XGetWindowAttributes(d, win, &a) && a.map_state == IsViewable && a.x == 0 &&
                      a.y == 0 && a.width == w && a.height == h;
    const int named = XFetchName(d, win, &name) && name != NULL && name[0] != '\0';
    if (name != NULL) XFree(name);
    if (!whole || named) {
      XUngrabServer(d);
      continue;
    }
    XImage* img = XGetImage(d, win, 0, 0, w, h, AllPlanes, ZPixmap);
    XUngrabServer(d);
    XSync(d, False);
    if (img == NULL) return 1;
    FILE* f = fopen(argv[1], "wb");
    if (f == NULL) return 1;
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned long p = XGetPixel(img, x, y);
        const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                      (unsigned char)p};
        fwrite(rgb, 1, 3, f);
      }
    fclose(f);
    printf("0x%lx\n", win);
    return 0;
  }
}
