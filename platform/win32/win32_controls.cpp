#include "platform/win32/win32_controls.h"

#include <algorithm>
#include <utility>

#include "platform/win32/win32_screen.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {

namespace {

constexpr wchar_t kPanelClass[] = L"TunkelPanel";
constexpr wchar_t kImageClass[] = L"TunkelImage";

Core* CoreOf(HWND hwnd) {
  return reinterpret_cast<Core*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// What every control of this backend has besides its platform interface.
struct NativeControl {
  virtual ~NativeControl() = default;
  virtual Core& core() = 0;
  virtual void ParentFontChanged() = 0;
};

// The Control objects: each forwards to its Core.
template <class Base>
class Native : public Base, public NativeControl {
 public:
  // `base`: what the platform's control class is made from (its name, and a label's window).
  template <class... BaseArgs>
  explicit Native(std::unique_ptr<Core> core, BaseArgs&&... base)
      : Base(std::forward<BaseArgs>(base)...), c_(std::move(core)) {
    c_->self = this;
  }
  ~Native() override = default;

  Core& core() override { return *c_; }
  void ParentFontChanged() override { this->ContentChanged(); }

  void SetBounds(const Bounds& b) override {
    c_->bounds = b;
    c_->Place();
  }
  Bounds GetBounds() const override { return c_->bounds; }
  void SetVisible(bool visible) override {
    c_->visible = visible;
    ShowWindow(c_->hwnd, visible ? SW_SHOWNA : SW_HIDE);
  }
  bool IsVisible() const override { return c_->visible; }
  void SetText(const std::string& text) override {
    c_->text = text;
    SetWindowTextW(c_->hwnd, Widen(text).c_str());
    this->ContentChanged();
    c_->Invalidate();
  }
  std::string Text() const override { return c_->text; }
  void SetFont(const Font& font) override {
    c_->font = font;
    c_->own_font = true;
    SendMessageW(c_->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(c_->form->fonts->Handle(font)),
                 TRUE);
    this->ContentChanged();
    c_->Invalidate();
  }
  Font GetFont() const override { return c_->EffectiveFont(); }
  void SetColour(canvas::Colour colour) override {
    c_->colour = colour;
    c_->Invalidate();
  }
  void SetTabStop(bool on) override {
    c_->tab_stop = on;
    c_->ApplyStyle();
  }
  bool TabStop() const override { return c_->tab_stop; }
  void Repaint() override;

 protected:
  std::unique_ptr<Core> c_;
};

template <class Base>
void Native<Base>::Repaint() {
  if (c_->kind == ControlKind::kImage) {
    PresentImage(*c_);
    return;
  }
  if (c_->kind == ControlKind::kLabel && c_->transparent) {
    // What shows through a transparent label lies in its parent.
    RECT r{c_->bounds.left, c_->bounds.top, c_->bounds.left + c_->bounds.width,
           c_->bounds.top + c_->bounds.height};
    RedrawWindow(c_->ParentHandle(), &r, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  RedrawWindow(c_->hwnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Auto size is the platform's (Label); the STATIC shows the text, aligned and wrapped.
class LabelW : public Native<Label> {
 public:
  using Native::Native;
  void SetTransparent(bool on) override {
    c_->transparent = on;
    c_->Invalidate();
  }

 protected:
  void ApplyAlignment(Alignment) override { c_->ApplyStyle(); }
  void ApplyWordWrap(bool) override { c_->ApplyStyle(); }
};

class ButtonW : public Native<Button> {
 public:
  using Native::Native;
  void SetDefault(bool on) override {
    c_->is_default = on;
    c_->ApplyStyle();
  }

 protected:
  void ApplyWordWrap(bool) override { c_->ApplyStyle(); }
};

class CheckBoxW : public Native<CheckBox> {
 public:
  using Native::Native;
  void SetChecked(bool on) override {
    SendMessageW(c_->hwnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  bool Checked() const override { return SendMessageW(c_->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }

 protected:
  void ApplyWordWrap(bool) override { c_->ApplyStyle(); }
};

class PanelW : public Native<Panel> {
 public:
  using Native::Native;
};

class BevelW : public Native<Bevel> {
 public:
  using Native::Native;
};

class ShapeW : public Native<Shape> {
 public:
  using Native::Native;
};

// Its picture lives in a DIB section, which WM_PAINT copies to the window.
class ImageW : public Native<Image> {
 public:
  using Native::Native;

 protected:
  std::unique_ptr<canvas::PixelMemory> PictureMemory(int w, int h) override {
    return MakeDibPicture(w, h);
  }
};

// The transparent labels on `parent` whose area meets `r` (parent coordinates).
std::vector<Core*> TransparentLabelsOver(FormSide& form, Core* parent, const RECT& r) {
  std::vector<Core*> out;
  for (auto& c : form.controls) {
    Core& core = CoreOfControl(*c);
    if (core.kind != ControlKind::kLabel || !core.transparent || core.parent != parent ||
        !core.visible)
      continue;
    RECT lr{core.bounds.left, core.bounds.top, core.bounds.left + core.bounds.width,
            core.bounds.top + core.bounds.height};
    RECT x;
    if (IntersectRect(&x, &lr, &r)) out.push_back(&core);
  }
  return out;
}

// The images on `label`'s parent beneath the transparent label, painted into its background.
void PaintImagesBehind(FormSide& form, Core& label, HDC dc) {
  for (auto& c : form.controls) {
    Core& core = CoreOfControl(*c);
    if (core.kind != ControlKind::kImage || core.parent != label.parent || !core.visible) continue;
    const canvas::Bitmap& pic = core.image->Picture();
    if (pic.Empty()) continue;
    BITMAPINFO bi = DibInfo(pic.Width(), pic.Height());
    int dx = core.bounds.left - label.bounds.left, dy = core.bounds.top - label.bounds.top;
    SetDIBitsToDevice(dc, dx, dy, static_cast<DWORD>(pic.Width()), static_cast<DWORD>(pic.Height()),
                      0, 0, 0, static_cast<UINT>(pic.Height()), pic.Data(), &bi, DIB_RGB_COLORS);
  }
}

// Mouse messages of every control, native or ours, to the control's handlers (the caller
// still passes the message on to the default handling).
void HandleMouse(Core& c, UINT msg, WPARAM wp, LPARAM lp) {
  Control& self = *c.self;
  int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
  ShiftState s = MouseShift(wp);
  auto button = [&](MouseButton b, bool down) {
    if (down) {
      if (self.on_mouse_down) self.on_mouse_down(self, b, s, x, y);
    } else {
      if (self.on_mouse_up) self.on_mouse_up(self, b, s, x, y);
    }
  };
  switch (msg) {
    case WM_MOUSEMOVE:
      if (self.on_mouse_move) self.on_mouse_move(self, s, x, y);
      break;
    case WM_LBUTTONDOWN:
      c.pressed = true;
      button(MouseButton::kLeft, true);
      break;
    case WM_LBUTTONUP: {
      bool was_pressed = c.pressed;
      c.pressed = false;
      button(MouseButton::kLeft, false);
      // Panels and images click like the toolkit's controls: down and up on the control.
      if (was_pressed && (c.kind == ControlKind::kPanel || c.kind == ControlKind::kImage) &&
          self.on_click) {
        RECT r;
        GetClientRect(c.hwnd, &r);
        POINT p{x, y};
        if (PtInRect(&r, p)) self.on_click(self);
      }
      break;
    }
    case WM_RBUTTONDOWN:
      button(MouseButton::kRight, true);
      break;
    case WM_RBUTTONUP:
      button(MouseButton::kRight, false);
      break;
    case WM_MBUTTONDOWN:
      button(MouseButton::kMiddle, true);
      break;
    case WM_MBUTTONUP:
      button(MouseButton::kMiddle, false);
      break;
    default:
      break;
  }
}

bool IsMouseMessage(UINT msg) {
  return msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP ||
         msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP || msg == WM_MBUTTONDOWN ||
         msg == WM_MBUTTONUP;
}

LRESULT CALLBACK NativeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Core* c = CoreOf(hwnd);
  if (!c) return DefWindowProcW(hwnd, msg, wp, lp);
  WNDPROC native = c->native_proc;
  if (IsMouseMessage(msg)) HandleMouse(*c, msg, wp, lp);
  if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return CallWindowProcW(native, hwnd, msg, wp, lp);
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Core* c = CoreOf(hwnd);
  if (!c) return DefWindowProcW(hwnd, msg, wp, lp);
  LRESULT result = 0;
  if (HandleChildNotify(msg, wp, lp, result)) return result;
  if (IsMouseMessage(msg)) {
    if (msg == WM_LBUTTONDOWN) SetCapture(hwnd);
    if (msg == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
    HandleMouse(*c, msg, wp, lp);
    return 0;
  }
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, c->Brush(c->EffectiveColour()));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      // A raised panel with its caption in the middle, as the toolkit draws it.
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
      if (!c->text.empty()) {
        HGDIOBJ old = SelectObject(dc, c->form->fonts->Handle(c->EffectiveFont()));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, c->EffectiveFont().colour);
        std::wstring w = Widen(c->text);
        DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK ImageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Core* c = CoreOf(hwnd);
  if (!c) return DefWindowProcW(hwnd, msg, wp, lp);
  if (IsMouseMessage(msg)) {
    if (msg == WM_LBUTTONDOWN) SetCapture(hwnd);
    if (msg == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
    HandleMouse(*c, msg, wp, lp);
    return 0;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      const canvas::Bitmap& pic = c->image->Picture();
      RECT client;
      GetClientRect(hwnd, &client);
      // Beyond the picture the parent's colour shows.
      HBRUSH bg = c->Brush(c->parent ? c->parent->EffectiveColour()
                                     : Resolve(c->form->colour, COLOR_BTNFACE));
      if (client.right > pic.Width()) {
        RECT r{pic.Width(), 0, client.right, client.bottom};
        FillRect(dc, &r, bg);
      }
      if (client.bottom > pic.Height()) {
        RECT r{0, pic.Height(), std::min<LONG>(client.right, pic.Width()), client.bottom};
        FillRect(dc, &r, bg);
      }
      if (HDC from = DibContext(pic)) {
        // Just the part to paint, from the picture's own memory.
        RECT r;
        if (IntersectRect(&r, &ps.rcPaint, &client)) {
          BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, from, r.left, r.top,
                 SRCCOPY);
        }
      } else if (!pic.Empty()) {
        // The whole picture in one call; BeginPaint's clip limits it to the invalid part.
        BITMAPINFO bi = DibInfo(pic.Width(), pic.Height());
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(pic.Width()),
                          static_cast<DWORD>(pic.Height()), 0, 0, 0,
                          static_cast<UINT>(pic.Height()), pic.Data(), &bi, DIB_RGB_COLORS);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

template <class T, class... BaseArgs>
std::unique_ptr<Control> Make(std::unique_ptr<Core> core, BaseArgs&&... base) {
  return std::make_unique<T>(std::move(core), std::forward<BaseArgs>(base)...);
}

}  // namespace

HWND Core::ParentHandle() const {
  return parent ? parent->hwnd : form->hwnd;
}

Font Core::EffectiveFont() const {
  if (own_font) return font;
  return parent ? parent->EffectiveFont() : form->font;
}

COLORREF Core::EffectiveColour() const {
  if (colour != kDefaultColour) return colour;
  if (kind == ControlKind::kShape) return RGB(255, 255, 255);
  if (parent) return parent->EffectiveColour();
  return Resolve(form->colour, COLOR_BTNFACE);
}

void Core::Place() {
  int x = bounds.left, y = bounds.top, w = bounds.width, h = bounds.height;
  if (kind == ControlKind::kBevel) {
    // The rule runs along the bottom edge: an etched line two pixels high.
    y = bounds.top + std::max(0, bounds.height - 2);
    h = std::min(2, bounds.height);
  }
  SetWindowPos(hwnd, nullptr, x, y, std::max(0, w), std::max(0, h), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Core::ApplyStyle() {
  LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  if (tab_stop)
    style |= WS_TABSTOP;
  else
    style &= ~static_cast<LONG_PTR>(WS_TABSTOP);
  if (kind == ControlKind::kLabel) {
    const auto& label = static_cast<const Label&>(*self);
    style &= ~static_cast<LONG_PTR>(SS_TYPEMASK);
    if (label.GetAlignment() == Alignment::kRight)
      style |= SS_RIGHT;
    else if (label.GetAlignment() == Alignment::kCenter)
      style |= SS_CENTER;
    else
      style |= label.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP;
  } else if (kind == ControlKind::kButton || kind == ControlKind::kCheckBox) {
    if (static_cast<const TextControl&>(*self).WordWrap())
      style |= BS_MULTILINE;
    else
      style &= ~static_cast<LONG_PTR>(BS_MULTILINE);
    if (kind == ControlKind::kButton) {
      style &= ~static_cast<LONG_PTR>(BS_TYPEMASK);
      style |= is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    }
  }
  SetWindowLongPtrW(hwnd, GWL_STYLE, style);
  if (kind == ControlKind::kButton)
    SendMessageW(hwnd, BM_SETSTYLE, is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  Invalidate();
}

void RegisterControlClasses(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = kPanelClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = ImageProc;
  wc.lpszClassName = kImageClass;
  RegisterClassExW(&wc);
}

Control* AddControl(FormSide& form, ControlKind kind, const std::string& name, Panel* parent) {
  auto core = std::make_unique<Core>();
  Core* cp = core.get();
  cp->form = &form;
  cp->parent = parent ? &CoreOfControl(*parent) : nullptr;
  cp->kind = kind;
  cp->tab_stop = kind == ControlKind::kButton || kind == ControlKind::kCheckBox;

  std::unique_ptr<Control> control;
  const wchar_t* cls = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  switch (kind) {
    case ControlKind::kLabel:
      control = Make<LabelW>(std::move(core), name, *form.window);
      style |= SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP;
      break;
    case ControlKind::kButton:
      control = Make<ButtonW>(std::move(core), name);
      cls = L"BUTTON";
      style |= BS_PUSHBUTTON | WS_TABSTOP;
      break;
    case ControlKind::kCheckBox:
      control = Make<CheckBoxW>(std::move(core), name);
      cls = L"BUTTON";
      style |= BS_AUTOCHECKBOX | WS_TABSTOP;
      break;
    case ControlKind::kPanel:
      control = Make<PanelW>(std::move(core), name);
      cls = kPanelClass;
      style |= WS_CLIPCHILDREN;
      break;
    case ControlKind::kBevel:
      control = Make<BevelW>(std::move(core), name);
      style |= SS_ETCHEDHORZ;
      break;
    case ControlKind::kShape:
      control = Make<ShapeW>(std::move(core), name);
      style |= SS_NOTIFY;
      break;
    case ControlKind::kImage:
      control = Make<ImageW>(std::move(core), name);
      cls = kImageClass;
      break;
  }
  cp->hwnd = CreateWindowExW(0, cls, L"", style, 0, 0, 0, 0, cp->ParentHandle(), nullptr,
                             form.instance, nullptr);
  SetWindowLongPtrW(cp->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cp));
  if (cls == std::wstring(L"STATIC") || cls == std::wstring(L"BUTTON")) {
    cp->native_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(cp->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NativeProc)));
  }
  // Later controls lie above earlier ones.
  SetWindowPos(cp->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(cp->hwnd, WM_SETFONT,
               reinterpret_cast<WPARAM>(form.fonts->Handle(cp->EffectiveFont())), FALSE);
  Control* raw = control.get();
  form.controls.push_back(std::move(control));
  if (kind == ControlKind::kImage) cp->image = static_cast<ImageW*>(raw);
  return raw;
}

Core& CoreOfControl(Control& c) {
  return dynamic_cast<NativeControl&>(c).core();
}

const Core& CoreOfControl(const Control& c) {
  return CoreOfControl(const_cast<Control&>(c));
}

void ParentFontChanged(Control& c) {
  dynamic_cast<NativeControl&>(c).ParentFontChanged();
}

void PresentImage(Core& image) {
  const canvas::DirtyRegion d = image.image->Canvas().TakeDirty();
  if (d.IsEmpty() || !image.hwnd) return;
  // One paint per rectangle: the window then copies exactly that rectangle.
  for (const canvas::Rect& dr : d.Rects()) {
    RECT r{dr.left, dr.top, dr.right, dr.bottom};
    InvalidateRect(image.hwnd, &r, FALSE);
    UpdateWindow(image.hwnd);
  }
  // A message check hands what was painted to the screen now (Wine keeps a window's pixels
  // in its own buffer until the thread looks at its queue); it removes nothing.
  MSG peek;
  PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
  std::vector<Core*> labels;
  for (const canvas::Rect& dr : d.Rects()) {
    RECT in_parent{dr.left + image.bounds.left, dr.top + image.bounds.top,
                   dr.right + image.bounds.left, dr.bottom + image.bounds.top};
    for (Core* label : TransparentLabelsOver(*image.form, image.parent, in_parent)) {
      if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
    }
  }
  for (Core* label : labels) {
    InvalidateRect(label->hwnd, nullptr, TRUE);
    UpdateWindow(label->hwnd);
  }
}

bool HandleChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND: {
      Core* c = CoreOf(reinterpret_cast<HWND>(lp));
      if (c && HIWORD(wp) == BN_CLICKED &&
          (c->kind == ControlKind::kButton || c->kind == ControlKind::kCheckBox) &&
          c->self->on_click) {
        c->self->on_click(*c->self);
        result = 0;
        return true;
      }
      return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      Core* c = CoreOf(reinterpret_cast<HWND>(lp));
      if (!c) return false;
      HDC dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, c->EffectiveFont().colour);
      if (c->kind == ControlKind::kLabel && c->transparent) {
        SetBkMode(dc, TRANSPARENT);
        PaintImagesBehind(*c->form, *c, dc);
        result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
      }
      COLORREF bg = c->EffectiveColour();
      SetBkColor(dc, bg);
      result = reinterpret_cast<LRESULT>(c->Brush(bg));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform::win32
