#include "platform/win32/win32_screen.h"

#include <cstddef>
#include <cstdint>

#include "platform/win32/win32_convert.h"

namespace platform::win32 {

int PrimaryWidth() {
  return GetSystemMetrics(SM_CXSCREEN);
}
int PrimaryHeight() {
  return GetSystemMetrics(SM_CYSCREEN);
}

namespace {

// The primary screen's top-left src_w x src_h pixels into `out`, scaled to its size where the
// sizes differ (halftone: every screen pixel counts, so thin lines do not vanish).
bool BlitScreen(int src_w, int src_h, canvas::Bitmap& out) {
  const int w = out.Width(), h = out.Height();
  if (w <= 0 || h <= 0) return false;
  HWND desktop = GetDesktopWindow();
  HDC screen = GetDC(desktop);
  if (!screen) return false;
  bool ok = false;
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = DibInfo(w, h);
  void* bits = nullptr;
  HBITMAP dib = mem ? CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    bool copied = false;
    if (src_w == w && src_h == h) {
      copied = BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY) != FALSE;
    } else {
      SetStretchBltMode(mem, HALFTONE);
      SetBrushOrgEx(mem, 0, 0, nullptr);
      copied = StretchBlt(mem, 0, 0, w, h, screen, 0, 0, src_w, src_h, SRCCOPY) != FALSE;
    }
    if (copied) {
      GdiFlush();
      const auto* src = static_cast<const std::uint32_t*>(bits);
      for (int y = 0; y < h; ++y) {
        std::uint32_t* row = out.Row(y);
        // The top byte of a screen DIB is undefined; Bitmap pixels keep it zero.
        for (int x = 0; x < w; ++x) row[x] = src[static_cast<std::size_t>(y) * w + x] & 0xFFFFFFu;
      }
      ok = true;
    }
    SelectObject(mem, old);
  }
  if (dib) DeleteObject(dib);
  if (mem) DeleteDC(mem);
  ReleaseDC(desktop, screen);
  return ok;
}

}  // namespace

bool CopyScreen(canvas::Bitmap& out) {
  return BlitScreen(out.Width(), out.Height(), out);
}

bool CopyScreenScaled(canvas::Bitmap& out) {
  return BlitScreen(PrimaryWidth(), PrimaryHeight(), out);
}

void MonitorLowPower(HWND owner) {
  SendMessageA(owner, WM_SYSCOMMAND, SC_MONITORPOWER, 1);
}

}  // namespace platform::win32
