// The controls of the Win32 backend: each one is a native child window (STATIC, BUTTON, or a
// panel or image class of our own) whose Core keeps what the control was told.
#pragma once

#include "platform/win32/win32_inc.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_convert.h"

namespace platform::win32 {

// What the controls of one form share: the form (which measures a label's text) and its
// window, font and colour, its controls in creation order, and the application's instance and
// fonts.
struct FormSide {
  HINSTANCE instance = nullptr;
  Fonts* fonts = nullptr;
  const Window* window = nullptr;
  HWND hwnd = nullptr;
  Font font{};
  canvas::Colour colour = kDefaultColour;
  std::vector<std::unique_ptr<Control>> controls;
};

// What every native control keeps; the Control objects forward to it.
struct Core {
  FormSide* form = nullptr;
  Core* parent = nullptr;  // the panel the control sits on, nullptr for the client area
  Control* self = nullptr;
  ControlKind kind = ControlKind::kLabel;
  HWND hwnd = nullptr;
  WNDPROC native_proc = nullptr;  // the class's own procedure of a subclassed native control

  Bounds bounds{};
  bool visible = true;
  std::string text;
  Font font{};
  bool own_font = false;
  canvas::Colour colour = kDefaultColour;
  bool tab_stop = false;
  HBRUSH brush = nullptr;
  canvas::Colour brush_colour = 0;

  // Labels.
  bool transparent = false;
  // Buttons.
  bool is_default = false;
  // Images.
  Image* image = nullptr;
  // A mouse button went down on this control and has not come up yet.
  bool pressed = false;

  ~Core() {
    if (brush) DeleteObject(brush);
  }

  HWND ParentHandle() const;
  Font EffectiveFont() const;
  COLORREF EffectiveColour() const;
  HBRUSH Brush(COLORREF c) {
    if (!brush || brush_colour != c) {
      if (brush) DeleteObject(brush);
      brush = CreateSolidBrush(c);
      brush_colour = c;
    }
    return brush;
  }
  void Place();
  // The window styles of the control's alignment, word wrap, tab stop and default state.
  void ApplyStyle();
  void Invalidate() {
    if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
  }
};

// Registers the window classes of panels and images.
void RegisterControlClasses(HINSTANCE instance);

// Makes a control of `kind` on `parent` (nullptr: the form's client area), lying above the
// form's earlier controls, and adds it to `form`.
Control* AddControl(FormSide& form, ControlKind kind, const std::string& name, Panel* parent);

Core& CoreOfControl(Control& c);
const Core& CoreOfControl(const Control& c);
// The form's font changed: a control that follows it sizes itself again.
void ParentFontChanged(Control& c);

// Presents what an image's canvas touched since the last present.
void PresentImage(Core& image);

// WM_COMMAND and WM_CTLCOLOR* of the children of a form or a panel: true when handled, with
// the message's result in `result`.
bool HandleChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

}  // namespace platform::win32
