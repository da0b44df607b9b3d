/*
 * Turns colours, key and button states, fonts and picture sizes into the forms Windows calls take.
 * Both measuring methods get their font from Handle, which creates it on first use, and select it
 * into a temporary memory device context. The old font goes back before that context is deleted.
 * Handles belong to the table until its destructor runs, so callers must not delete them.
 */
#include "platform/win32/win32_convert.h"

#include <algorithm>

#include "platform/win32/win32_text.h"

namespace platform::win32 {

COLORREF Resolve(canvas::Colour c, int system_colour) {
  return c == kDefaultColour ? GetSysColor(system_colour) : static_cast<COLORREF>(c);
}

ShiftState KeyShift() {
  ShiftState s;
  // GetKeyState sets the top bit of its SHORT while a key is down, so held keys read as negative;
  // the low bit is only the toggle state.
  s.shift = GetKeyState(VK_SHIFT) < 0;
  s.ctrl = GetKeyState(VK_CONTROL) < 0;
  s.alt = GetKeyState(VK_MENU) < 0;
  s.left = GetKeyState(VK_LBUTTON) < 0;
  s.right = GetKeyState(VK_RBUTTON) < 0;
  s.middle = GetKeyState(VK_MBUTTON) < 0;
  return s;
}

ShiftState MouseShift(WPARAM wp) {
  ShiftState s;
  s.shift = (wp & MK_SHIFT) != 0;
  s.ctrl = (wp & MK_CONTROL) != 0;
  // A mouse message's WPARAM has no flag for Alt, so the keyboard state supplies it.
  s.alt = GetKeyState(VK_MENU) < 0;
  s.left = (wp & MK_LBUTTON) != 0;
  s.right = (wp & MK_RBUTTON) != 0;
  s.middle = (wp & MK_MBUTTON) != 0;
  return s;
}

BITMAPINFO DibInfo(int width, int height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  // Negative height means top-down rows; a positive one would flip the picture.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

Fonts::~Fonts() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT Fonts::Handle(const Font& f) {
  auto key = std::make_tuple(f.face, f.height, f.bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  LOGFONTW lf{};
  // Negative asks for character height, without internal leading; positive would mean cell height.
  lf.lfHeight = -f.height;
  lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  std::wstring face = Widen(f.face);
  // Cutting to 31 characters leaves the zeroed array's last element as terminator.
  face.resize(std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  HFONT h = CreateFontIndirectW(&lf);
  fonts_.emplace(key, h);
  return h;
}

TextSize Fonts::Measure(const Font& font, const std::string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Handle(font));
  std::wstring w = Widen(text);
  SIZE s{0, 0};
  GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &s);
  if (w.empty()) {
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    s.cy = tm.tmHeight;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return {s.cx, s.cy};
}

int Fonts::MeasureWrappedHeight(const Font& font, const std::string& text, int width) {
  if (text.empty()) return Measure(font, text).height;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Handle(font));
  std::wstring w = Widen(text);
  RECT r{0, 0, std::max(1, width), 0};
  // DT_CALCRECT draws nothing and moves the rectangle's bottom to the last line; DT_NOPREFIX keeps
  // '&' an ordinary character.
  DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteDC(dc);
  return r.bottom - r.top;
}

}  // namespace platform::win32
