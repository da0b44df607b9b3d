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

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  auto& monitors = *reinterpret_cast<std::vector<Bounds>*>(list);
  const Bounds b{r.left, r.top, r.right - r.left, r.bottom - r.top};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    monitors.insert(monitors.begin(), b);
  } else {
    monitors.push_back(b);
  }
  return TRUE;
}

}  // namespace

std::vector<Bounds> Monitors() {
  std::vector<Bounds> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  if (monitors.empty()) {
    const int w = PrimaryWidth(), h = PrimaryHeight();
    if (w > 0 && h > 0) monitors.push_back({0, 0, w, h});
  }
  OrderMonitors(monitors);
  return monitors;
}

namespace {

// `area` of the virtual screen into `out`, scaled to its size where the sizes differ
// (halftone: every screen pixel counts, so thin lines do not vanish).
bool Blit(const Bounds& area, canvas::Bitmap& out) {
  const int w = out.Width(), h = out.Height();
  if (w <= 0 || h <= 0 || area.width <= 0 || area.height <= 0) return false;
  // Outside the virtual screen BitBlt would deliver black instead of failing.
  const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  if (area.left < vx || area.top < vy ||
      area.left + area.width > vx + GetSystemMetrics(SM_CXVIRTUALSCREEN) ||
      area.top + area.height > vy + GetSystemMetrics(SM_CYVIRTUALSCREEN))
    return false;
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
    // The desktop's device context is in virtual-screen coordinates.
    bool copied = false;
    if (w == area.width && h == area.height) {
      copied = BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY) != FALSE;
    } else {
      SetStretchBltMode(mem, HALFTONE);
      SetBrushOrgEx(mem, 0, 0, nullptr);
      copied = StretchBlt(mem, 0, 0, w, h, screen, area.left, area.top, area.width, area.height,
                          SRCCOPY) != FALSE;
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

bool CopyScreen(const Bounds& area, canvas::Bitmap& out) {
  if (out.Width() != area.width || out.Height() != area.height) return false;
  return Blit(area, out);
}

bool CopyScreenScaled(canvas::Bitmap& out) {
  return Blit({0, 0, PrimaryWidth(), PrimaryHeight()}, out);
}

void MonitorLowPower(HWND owner) {
  SendMessageA(owner, WM_SYSCOMMAND, SC_MONITORPOWER, 1);
}

}  // namespace platform::win32
