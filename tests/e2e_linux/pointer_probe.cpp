// Prints what the X server shows as the pointer now: "hidden" when its image has no visible
// pixel (all transparent), otherwise "visible WxH". Status 1 without a display or XFixes.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "pointer_probe: no display\n");
    return 1;
  }
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(d, &event_base, &error_base)) {
    std::fprintf(stderr, "pointer_probe: no XFixes\n");
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(d);
  if (image == nullptr) {
    std::fprintf(stderr, "pointer_probe: no cursor image\n");
    return 1;
  }
  bool visible = false;
  const unsigned long n = static_cast<unsigned long>(image->width) * image->height;
  for (unsigned long i = 0; i < n && !visible; ++i) visible = (image->pixels[i] >> 24) != 0;
  if (visible) {
    std::printf("visible %ux%u\n", image->width, image->height);
  } else {
    std::printf("hidden\n");
  }
  XFree(image);
  XCloseDisplay(d);
  return 0;
}
