#include "platform/win32/win32_screen.h"

#include <algorithm>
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

class DibPicture : public canvas::PixelMemory {
 public:
  static std::unique_ptr<DibPicture> Make(int w, int h) {
    auto p = std::unique_ptr<DibPicture>(new DibPicture());
    p->dc_ = CreateCompatibleDC(nullptr);
    if (!p->dc_) return nullptr;
    BITMAPINFO bi = DibInfo(w, h);
    p->dib_ = CreateDIBSection(p->dc_, &bi, DIB_RGB_COLORS, &p->bits_, nullptr, 0);
    if (!p->dib_ || !p->bits_) return nullptr;
    p->old_ = SelectObject(p->dc_, p->dib_);
    return p;
  }
  ~DibPicture() override {
    if (old_) SelectObject(dc_, old_);
    if (dib_) DeleteObject(dib_);
    if (dc_) DeleteDC(dc_);
  }
  std::uint32_t* Pixels() override { return static_cast<std::uint32_t*>(bits_); }
  HDC dc() const { return dc_; }

 private:
  DibPicture() = default;
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// The screen's rectangle at x, y (the desktop's device context is in virtual-screen
// coordinates) into a memory device context of a 32-bit DIB section. The copy is
// masked in the same pass (source AND a white brush): the unused top byte of a screen DIB is
// undefined, and the canvas keeps it zero.
bool BlitScreen(HDC screen, int x, int y, HDC into, int w, int h) {
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  HGDIOBJ old = SelectObject(into, white);
  const bool ok = BitBlt(into, 0, 0, w, h, screen, x, y, MERGECOPY) != 0;
  SelectObject(into, old);
  GdiFlush();
  return ok;
}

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
  if (w == area.width && h == area.height) {
    if (HDC into = DibContext(out)) {
      out.Data();  // the pixels change behind the canvas
      ok = BlitScreen(screen, area.left, area.top, into, w, h);
      ReleaseDC(desktop, screen);
      return ok;
    }
    std::unique_ptr<DibPicture> temp = DibPicture::Make(w, h);
    if (temp && BlitScreen(screen, area.left, area.top, temp->dc(), w, h)) {
      const std::uint32_t* src = temp->Pixels();
      std::copy(src, src + static_cast<std::size_t>(w) * h, out.Data());
      ok = true;
    }
    ReleaseDC(desktop, screen);
    return ok;
  }
  std::unique_ptr<DibPicture> temp = DibPicture::Make(w, h);
  if (temp) {
    HDC mem = temp->dc();
    SetStretchBltMode(mem, HALFTONE);
    SetBrushOrgEx(mem, 0, 0, nullptr);
    if (StretchBlt(mem, 0, 0, w, h, screen, area.left, area.top, area.width, area.height,
                   SRCCOPY) != FALSE) {
      GdiFlush();
      const std::uint32_t* src = temp->Pixels();
      for (int y = 0; y < h; ++y) {
        std::uint32_t* row = out.Row(y);
        // The top byte of a screen DIB is undefined; Bitmap pixels keep it zero.
        for (int x = 0; x < w; ++x) row[x] = src[static_cast<std::size_t>(y) * w + x] & 0xFFFFFFu;
      }
      ok = true;
    }
  }
  ReleaseDC(desktop, screen);
  return ok;
}

}  // namespace

std::unique_ptr<canvas::PixelMemory> MakeDibPicture(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  return DibPicture::Make(w, h);
}

HDC DibContext(const canvas::Bitmap& picture) {
  auto* p = dynamic_cast<DibPicture*>(picture.Memory());
  return p != nullptr ? p->dc() : nullptr;
}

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
