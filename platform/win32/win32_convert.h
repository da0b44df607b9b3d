// The Win32 backend's conversions: the platform's colours, shift states and fonts to their
// Windows forms, and a Bitmap's DIB header.
#pragma once

#include "platform/win32/win32_inc.h"

#include <map>
#include <string>
#include <tuple>

#include "platform/platform.h"

namespace platform::win32 {

// A colour; kDefaultColour stands for the system colour `system_colour` (COLOR_*).
COLORREF Resolve(canvas::Colour c, int system_colour);

// The shift state of a key message (read from the keyboard state).
ShiftState KeyShift();
// The shift state of a mouse message from its WPARAM.
ShiftState MouseShift(WPARAM wp);

// A top-down 32-bit DIB header for a Bitmap: its pixels are already in DIB order.
BITMAPINFO DibInfo(int width, int height);

// One GDI font per face, height and weight, made when first asked for and kept until the
// table goes.
class Fonts {
 public:
  Fonts() = default;
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  HFONT Handle(const Font& f);
  // The extent of `text` in `font`; an empty text is as high as the font's lines.
  TextSize Measure(const Font& font, const std::string& text);
  // The height of `text` in `font` broken into lines to fit `width`, as a STATIC control
  // with word wrap breaks it; an empty text has one line.
  int MeasureWrappedHeight(const Font& font, const std::string& text, int width);

 private:
  std::map<std::tuple<std::string, int, bool>, HFONT> fonts_;
};

}  // namespace platform::win32
