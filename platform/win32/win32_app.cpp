#include "platform/win32/win32_app.h"

#include "platform/win32/win32_inc.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "platform/win32/win32_text.h"

namespace platform::win32 {

namespace {

constexpr wchar_t kAppClass[] = L"TunkelApplication";
constexpr wchar_t kFormClass[] = L"TunkelForm";
constexpr wchar_t kPanelClass[] = L"TunkelPanel";
constexpr wchar_t kImageClass[] = L"TunkelImage";

class Form;
struct Core;

COLORREF Resolve(canvas::Colour c, int system_colour) {
  return c == kDefaultColour ? GetSysColor(system_colour) : static_cast<COLORREF>(c);
}

ShiftState KeyShift() {
  ShiftState s;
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
  s.alt = GetKeyState(VK_MENU) < 0;
  s.left = (wp & MK_LBUTTON) != 0;
  s.right = (wp & MK_RBUTTON) != 0;
  s.middle = (wp & MK_MBUTTON) != 0;
  return s;
}

// A top-down 32-bit DIB header for a Bitmap: its pixels are already in DIB order.
BITMAPINFO DibInfo(int width, int height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

}  // namespace

struct Win32App::State {
  HINSTANCE instance = nullptr;
  HWND app_window = nullptr;
  bool terminated = false;
  std::vector<Form*> forms;
  Form* main = nullptr;
  std::map<std::tuple<std::string, int, bool>, HFONT> fonts;

  HFONT FontHandle(const Font& f) {
    auto key = std::make_tuple(f.face, f.height, f.bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    LOGFONTW lf{};
    lf.lfHeight = -f.height;
    lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    std::wstring face = Widen(f.face);
    face.resize(std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    HFONT h = CreateFontIndirectW(&lf);
    fonts.emplace(key, h);
    return h;
  }

  Form* FormOf(HWND hwnd);
  void Flush();
  void Deliver(MSG& msg);
};

namespace {

// What every native control keeps; the Control objects forward to it.
struct Core {
  Win32App::State* app = nullptr;
  Form* form = nullptr;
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
  Alignment alignment = Alignment::kLeft;
  bool auto_size = true;
  bool transparent = false;
  // Labels, buttons and check boxes.
  bool word_wrap = false;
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
  void ApplyStyle();
  void AutoSize();
  void Invalidate() {
    if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
  }
};

void PresentImage(Core& core);
LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ImageProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK NativeProc(HWND, UINT, WPARAM, LPARAM);

Core* CoreOf(HWND hwnd) {
  return reinterpret_cast<Core*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The Control objects: each forwards to its Core.
template <class Base>
class Native : public Base {
 public:
  Native(std::string name, std::unique_ptr<Core> core)
      : Base(std::move(name)), c_(std::move(core)) {
    c_->self = this;
  }
  ~Native() override = default;

  Core& core() { return *c_; }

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
    c_->AutoSize();
    c_->Invalidate();
  }
  std::string Text() const override { return c_->text; }
  void SetFont(const Font& font) override {
    c_->font = font;
    c_->own_font = true;
    SendMessageW(c_->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(c_->app->FontHandle(font)), TRUE);
    c_->AutoSize();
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

class LabelW : public Native<Label> {
 public:
  using Native::Native;
  void SetAlignment(Alignment a) override {
    c_->alignment = a;
    c_->ApplyStyle();
  }
  void SetAutoSize(bool on) override {
    c_->auto_size = on;
    c_->AutoSize();
  }
  void SetWordWrap(bool on) override {
    c_->word_wrap = on;
    c_->ApplyStyle();
  }
  void SetTransparent(bool on) override {
    c_->transparent = on;
    c_->Invalidate();
  }
};

class ButtonW : public Native<Button> {
 public:
  using Native::Native;
  void SetDefault(bool on) override {
    c_->is_default = on;
    c_->ApplyStyle();
  }
  void SetWordWrap(bool on) override {
    c_->word_wrap = on;
    c_->ApplyStyle();
  }
};

class CheckBoxW : public Native<CheckBox> {
 public:
  using Native::Native;
  void SetChecked(bool on) override {
    SendMessageW(c_->hwnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  bool Checked() const override { return SendMessageW(c_->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetWordWrap(bool on) override {
    c_->word_wrap = on;
    c_->ApplyStyle();
  }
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

class ImageW : public Native<Image> {
 public:
  using Native::Native;
  // Presents what the canvas touched since the last present.
  void Present();
};

class TimerW : public Timer {
 public:
  TimerW(HWND owner, UINT_PTR id) : owner_(owner), id_(id) { Arm(); }
  ~TimerW() override {
    if (owner_) KillTimer(owner_, id_);
  }
  void SetInterval(int ms) override {
    interval_ = ms;
    Arm();
  }
  void SetEnabled(bool on) override {
    enabled_ = on;
    Arm();
  }
  bool Enabled() const override { return enabled_; }
  UINT_PTR id() const { return id_; }
  void Detach() { owner_ = nullptr; }

 private:
  // Re-arming restarts the interval, as the toolkit's timer does on every change.
  void Arm() {
    if (!owner_) return;
    KillTimer(owner_, id_);
    if (enabled_ && interval_ > 0) SetTimer(owner_, id_, static_cast<UINT>(interval_), nullptr);
  }
  HWND owner_;
  UINT_PTR id_;
  int interval_ = 1000;
  bool enabled_ = true;
};

// Stands in for a form as the sender of the events aimed at the form itself.
class FormSender : public Panel {
 public:
  FormSender(const std::string& name, Window& form) : Panel(name), form_(form) {}
  void SetBounds(const Bounds& b) override { form_.SetBounds(b); }
  Bounds GetBounds() const override { return form_.GetBounds(); }
  void SetVisible(bool visible) override {
    if (visible) form_.Show();
  }
  bool IsVisible() const override { return form_.IsVisible(); }
  void SetText(const std::string& text) override { form_.SetCaption(text); }
  std::string Text() const override { return form_.Caption(); }
  void SetFont(const Font& font) override { form_.SetFont(font); }
  Font GetFont() const override { return form_.GetFont(); }
  void SetColour(canvas::Colour colour) override { form_.SetColour(colour); }
  void SetTabStop(bool) override {}
  bool TabStop() const override { return false; }
  void Repaint() override {}

 private:
  Window& form_;
};

class Form : public Window {
 public:
  Form(Win32App::State* app, WindowKind kind, const std::string& name) : app_(app), kind_(kind) {
    DWORD style = 0, ex = 0;
    HWND owner = nullptr;
    if (kind == WindowKind::kScreensaver) {
      style = WS_POPUP | WS_CLIPCHILDREN;
      ex = WS_EX_TOPMOST;
      owner = app->app_window;  // owned windows get no task bar button
    } else {
      style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    }
    hwnd_ = CreateWindowExW(ex, kFormClass, Widen(name).c_str(), style, 0, 0, 300, 200, owner,
                            nullptr, app->instance, nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    caption_ = name;
    sender_ = std::make_unique<FormSender>(name, *this);
    app_->forms.push_back(this);
    if (!app_->main) app_->main = this;
  }

  ~Form() override {
    for (auto& t : timers_) {
      KillTimer(hwnd_, t->id());
      t->Detach();
    }
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);  // destroys every child window; the cores die after
    auto& f = app_->forms;
    f.erase(std::remove(f.begin(), f.end(), this), f.end());
    if (app_->main == this) app_->main = nullptr;
  }

  HWND hwnd() const { return hwnd_; }
  Win32App::State* app() const { return app_; }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  WindowKind Kind() const override { return kind_; }
  void SetCaption(const std::string& caption) override {
    caption_ = caption;
    SetWindowTextW(hwnd_, Widen(caption).c_str());
  }
  std::string Caption() const override { return caption_; }
  void SetBounds(const Bounds& b) override {
    SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Bounds GetBounds() const override {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  void SetClientSize(int width, int height) override {
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  TextSize ClientSize() const override {
    RECT r;
    GetClientRect(hwnd_, &r);
    return {r.right - r.left, r.bottom - r.top};
  }
  void SetFont(const Font& font) override {
    font_ = font;
    for (auto& c : controls_) {
      Core& core = CoreOfControl(*c);
      if (!core.own_font) {
        SendMessageW(core.hwnd, WM_SETFONT,
                     reinterpret_cast<WPARAM>(app_->FontHandle(core.EffectiveFont())), TRUE);
        core.AutoSize();
      }
    }
  }
  Font GetFont() const override { return font_; }
  void SetColour(canvas::Colour colour) override {
    colour_ = colour;
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  canvas::Colour Colour() const { return colour_; }
  void Show() override {
    if (kind_ == WindowKind::kSettings) {
      // Centred on the screen, as the settings window asks.
      RECT r;
      GetWindowRect(hwnd_, &r);
      int w = r.right - r.left, h = r.bottom - r.top;
      SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    SetForegroundWindow(hwnd_);
    if (!GetFocus() || (GetFocus() != hwnd_ && !IsChild(hwnd_, GetFocus()))) ::SetFocus(hwnd_);
  }
  bool IsVisible() const override { return IsWindowVisible(hwnd_) != FALSE; }
  // The system paints the form and all its controls bottom to top into one buffer.
  void SetDoubleBuffered(bool on) override {
    LONG_PTR ex = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    ex = on ? (ex | WS_EX_COMPOSITED) : (ex & ~static_cast<LONG_PTR>(WS_EX_COMPOSITED));
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex);
  }

  Label* CreateLabel(const std::string& name, Panel* parent) override {
    return Add<LabelW>(name, ControlKind::kLabel, parent);
  }
  Button* CreateButton(const std::string& name, Panel* parent) override {
    return Add<ButtonW>(name, ControlKind::kButton, parent);
  }
  CheckBox* CreateCheckBox(const std::string& name, Panel* parent) override {
    return Add<CheckBoxW>(name, ControlKind::kCheckBox, parent);
  }
  Panel* CreatePanel(const std::string& name, Panel* parent) override {
    return Add<PanelW>(name, ControlKind::kPanel, parent);
  }
  Bevel* CreateBevel(const std::string& name, Panel* parent) override {
    return Add<BevelW>(name, ControlKind::kBevel, parent);
  }
  Shape* CreateShape(const std::string& name, Panel* parent) override {
    return Add<ShapeW>(name, ControlKind::kShape, parent);
  }
  Image* CreateImage(const std::string& name, Panel* parent) override {
    ImageW* img = Add<ImageW>(name, ControlKind::kImage, parent);
    img->core().image = img;
    img->SetPictureSize(105, 105);
    img->SetBounds({0, 0, 105, 105});
    return img;
  }
  Timer* CreateTimer(const std::string&) override {
    timers_.push_back(std::make_unique<TimerW>(hwnd_, timers_.size() + 1));
    return timers_.back().get();
  }

  TextSize MeasureText(const Font& font, const std::string& text) const override {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, app_->FontHandle(font));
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

  bool CanFocus() const override {
    return IsWindowVisible(hwnd_) != FALSE && IsWindowEnabled(hwnd_) != FALSE;
  }
  void SetFocus(Control& control) override { ::SetFocus(CoreOfControl(control).hwnd); }

  // Called for every key-down message aimed at this form or one of its children.
  void PreviewKey(int key) {
    const ShiftState shift = KeyShift();
    if (on_key_down) on_key_down(key, shift);
    if (key == VK_TAB && !shift.ctrl && !shift.alt) {
      MoveFocus(shift.shift ? -1 : 1);
    } else if (key == VK_RETURN) {
      // Enter presses the default button.
      for (auto& c : controls_) {
        Core& core = CoreOfControl(*c);
        if (core.kind == ControlKind::kButton && core.is_default && core.visible &&
            IsWindowEnabled(core.hwnd) && c->on_click) {
          c->on_click(*c);
          break;
        }
      }
    }
  }
  // Tab moves the focus to the next control with a tab stop in creation order (Shift+Tab:
  // the previous one), as the toolkit's tab order does.
  void MoveFocus(int direction) {
    std::vector<HWND> order;
    for (auto& c : controls_) {
      Core& core = CoreOfControl(*c);
      if (core.tab_stop && IsWindowVisible(core.hwnd) && IsWindowEnabled(core.hwnd))
        order.push_back(core.hwnd);
    }
    if (order.empty()) return;
    HWND focus = GetFocus();
    auto it = std::find(order.begin(), order.end(), focus);
    std::ptrdiff_t i = it == order.end() ? (direction > 0 ? -1 : 0) : it - order.begin();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    ::SetFocus(order[static_cast<std::size_t>(((i + direction) % n + n) % n)]);
  }
  void OnTimer(UINT_PTR id) {
    for (auto& t : timers_)
      if (t->id() == id && t->Enabled() && t->on_timer) t->on_timer();
  }
  void PresentImages() {
    for (auto& c : controls_) {
      Core& core = CoreOfControl(*c);
      if (core.kind == ControlKind::kImage) static_cast<ImageW*>(c.get())->Present();
    }
  }
  // The transparent labels on `parent` whose area meets `r` (parent coordinates).
  std::vector<Core*> TransparentLabelsOver(Core* parent, const RECT& r) {
    std::vector<Core*> out;
    for (auto& c : controls_) {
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
  // The images on `parent` beneath a transparent label, painted into its background.
  void PaintImagesBehind(Core& label, HDC dc) {
    for (auto& c : controls_) {
      Core& core = CoreOfControl(*c);
      if (core.kind != ControlKind::kImage || core.parent != label.parent || !core.visible)
        continue;
      const canvas::Bitmap& pic = core.image->Picture();
      if (pic.Empty()) continue;
      BITMAPINFO bi = DibInfo(pic.Width(), pic.Height());
      int dx = core.bounds.left - label.bounds.left, dy = core.bounds.top - label.bounds.top;
      SetDIBitsToDevice(dc, dx, dy, static_cast<DWORD>(pic.Width()),
                        static_cast<DWORD>(pic.Height()), 0, 0, 0, static_cast<UINT>(pic.Height()),
                        pic.Data(), &bi, DIB_RGB_COLORS);
    }
  }

  static Core& CoreOfControl(Control& c);
  static const Core& CoreOfControl(const Control& c);

 private:
  template <class T>
  T* Add(const std::string& name, ControlKind kind, Panel* parent) {
    auto core = std::make_unique<Core>();
    Core* cp = core.get();
    cp->app = app_;
    cp->form = this;
    cp->parent = parent ? &CoreOfControl(*parent) : nullptr;
    cp->kind = kind;
    cp->tab_stop = kind == ControlKind::kButton || kind == ControlKind::kCheckBox;
    auto control = std::make_unique<T>(name, std::move(core));
    T* raw = control.get();

    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    switch (kind) {
      case ControlKind::kLabel:
        style |= SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP;
        break;
      case ControlKind::kButton:
        cls = L"BUTTON";
        style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
      case ControlKind::kCheckBox:
        cls = L"BUTTON";
        style |= BS_AUTOCHECKBOX | WS_TABSTOP;
        break;
      case ControlKind::kPanel:
        cls = kPanelClass;
        style |= WS_CLIPCHILDREN;
        break;
      case ControlKind::kBevel:
        style |= SS_ETCHEDHORZ;
        break;
      case ControlKind::kShape:
        style |= SS_NOTIFY;
        break;
      case ControlKind::kImage:
        cls = kImageClass;
        break;
    }
    cp->hwnd = CreateWindowExW(0, cls, L"", style, 0, 0, 0, 0, cp->ParentHandle(), nullptr,
                               app_->instance, nullptr);
    SetWindowLongPtrW(cp->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cp));
    if (cls == std::wstring(L"STATIC") || cls == std::wstring(L"BUTTON")) {
      cp->native_proc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(cp->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NativeProc)));
    }
    // Later controls lie above earlier ones.
    SetWindowPos(cp->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(cp->hwnd, WM_SETFONT,
                 reinterpret_cast<WPARAM>(app_->FontHandle(cp->EffectiveFont())), FALSE);
    controls_.push_back(std::move(control));
    return raw;
  }

  Win32App::State* app_;
  WindowKind kind_;
  HWND hwnd_ = nullptr;
  std::string caption_;
  Font font_{};
  canvas::Colour colour_ = kDefaultColour;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<std::unique_ptr<TimerW>> timers_;
  std::unique_ptr<FormSender> sender_;

 public:
  Control& Sender() { return *sender_; }
};

Core& Form::CoreOfControl(Control& c) {
  switch (c.Kind()) {
    case ControlKind::kLabel:
      return static_cast<LabelW&>(c).core();
    case ControlKind::kButton:
      return static_cast<ButtonW&>(c).core();
    case ControlKind::kCheckBox:
      return static_cast<CheckBoxW&>(c).core();
    case ControlKind::kPanel:
      return static_cast<PanelW&>(c).core();
    case ControlKind::kBevel:
      return static_cast<BevelW&>(c).core();
    case ControlKind::kShape:
      return static_cast<ShapeW&>(c).core();
    case ControlKind::kImage:
      break;
  }
  return static_cast<ImageW&>(c).core();
}

const Core& Form::CoreOfControl(const Control& c) {
  return CoreOfControl(const_cast<Control&>(c));
}

HWND Core::ParentHandle() const {
  return parent ? parent->hwnd : form->hwnd();
}

Font Core::EffectiveFont() const {
  if (own_font) return font;
  return parent ? parent->EffectiveFont() : form->GetFont();
}

COLORREF Core::EffectiveColour() const {
  if (colour != kDefaultColour) return colour;
  if (kind == ControlKind::kShape) return RGB(255, 255, 255);
  if (parent) return parent->EffectiveColour();
  return Resolve(form->Colour(), COLOR_BTNFACE);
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
    style &= ~static_cast<LONG_PTR>(SS_TYPEMASK);
    if (alignment == Alignment::kRight)
      style |= SS_RIGHT;
    else if (alignment == Alignment::kCenter)
      style |= SS_CENTER;
    else
      style |= word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
  } else if (kind == ControlKind::kButton || kind == ControlKind::kCheckBox) {
    if (word_wrap)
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
  AutoSize();
  Invalidate();
}

// An auto-sized label takes the size of its text, keeping its right edge when right-aligned.
void Core::AutoSize() {
  if (kind != ControlKind::kLabel || !auto_size || word_wrap) return;
  TextSize s = form->MeasureText(EffectiveFont(), text);
  Bounds b = bounds;
  if (alignment == Alignment::kRight) b.left = bounds.left + bounds.width - s.width;
  b.width = s.width;
  b.height = s.height;
  if (b == bounds) return;
  bounds = b;
  Place();
}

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

void ImageW::Present() {
  PresentImage(*c_);
}

void PresentImage(Core& core) {
  Core* c_ = &core;
  canvas::Rect d = core.image->Canvas().TakeDirty();
  if (d.IsEmpty() || !c_->hwnd) return;
  RECT r{d.left, d.top, d.right, d.bottom};
  InvalidateRect(c_->hwnd, &r, FALSE);
  UpdateWindow(c_->hwnd);
  // A message check hands what was painted to the screen now (Wine keeps a window's pixels
  // in its own buffer until the thread looks at its queue); it removes nothing.
  MSG peek;
  PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
  RECT in_parent{r.left + c_->bounds.left, r.top + c_->bounds.top, r.right + c_->bounds.left,
                 r.bottom + c_->bounds.top};
  for (Core* label : c_->form->TransparentLabelsOver(c_->parent, in_parent)) {
    InvalidateRect(label->hwnd, nullptr, TRUE);
    UpdateWindow(label->hwnd);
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

// WM_COMMAND and WM_CTLCOLOR* of the children of a form or a panel.
bool HandleChildNotify(HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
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
        c->form->PaintImagesBehind(*c, dc);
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
  if (HandleChildNotify(hwnd, msg, wp, lp, result)) return result;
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
        HGDIOBJ old = SelectObject(dc, c->app->FontHandle(c->EffectiveFont()));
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
                                     : Resolve(c->form->Colour(), COLOR_BTNFACE));
      if (client.right > pic.Width()) {
        RECT r{pic.Width(), 0, client.right, client.bottom};
        FillRect(dc, &r, bg);
      }
      if (client.bottom > pic.Height()) {
        RECT r{0, pic.Height(), std::min<LONG>(client.right, pic.Width()), client.bottom};
        FillRect(dc, &r, bg);
      }
      if (!pic.Empty()) {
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

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Form* f = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!f) return DefWindowProcW(hwnd, msg, wp, lp);
  LRESULT result = 0;
  if (HandleChildNotify(hwnd, msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      HBRUSH b = CreateSolidBrush(Resolve(f->Colour(), COLOR_BTNFACE));
      FillRect(reinterpret_cast<HDC>(wp), &r, b);
      DeleteObject(b);
      return 1;
    }
    case WM_MOUSEMOVE:
      if (f->on_mouse_move)
        f->on_mouse_move(f->Sender(), MouseShift(wp), static_cast<short>(LOWORD(lp)),
                         static_cast<short>(HIWORD(lp)));
      return 0;
    case WM_TIMER:
      f->OnTimer(wp);
      return 0;
    case WM_CLOSE: {
      // Closing the main window from its title bar ends the program.
      if (f->on_close) f->on_close();
      Win32App::State* app = f->app();
      if (app->main == f) {
        app->terminated = true;
        PostQuitMessage(0);
      }
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

Form* Win32App::State::FormOf(HWND hwnd) {
  for (Form* f : forms)
    if (f->hwnd() == hwnd || IsChild(f->hwnd(), hwnd)) return f;
  return nullptr;
}

void Win32App::State::Flush() {
  // Copy: a handler may create or destroy a window while we present.
  std::vector<Form*> now = forms;
  for (Form* f : now)
    if (std::find(forms.begin(), forms.end(), f) != forms.end()) f->PresentImages();
}

void Win32App::State::Deliver(MSG& msg) {
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
    // Key preview: the form sees the key before the control that has the focus.
    if (Form* f = FormOf(msg.hwnd)) f->PreviewKey(static_cast<int>(msg.wParam));
    // The handler may have destroyed the target.
    if (!IsWindow(msg.hwnd)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

Win32App::Win32App() : state_(std::make_unique<State>()) {
  state_->instance = GetModuleHandleW(nullptr);
  // A quit request left by an earlier application object of this thread is not ours.
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.hInstance = state_->instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = kAppClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = FormProc;
  wc.lpszClassName = kFormClass;
  wc.hIcon = LoadIconW(state_->instance, MAKEINTRESOURCEW(1));
  RegisterClassExW(&wc);
  wc.hIcon = nullptr;
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = kPanelClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = ImageProc;
  wc.lpszClassName = kImageClass;
  RegisterClassExW(&wc);
  // The application's own hidden main window: it owns the program's windows and message
  // boxes and takes the tool-window style and the monitor power command.
  state_->app_window =
      CreateWindowExW(0, kAppClass, L"Tunkel", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                      0, 0, 0, 0, nullptr, nullptr, state_->instance, nullptr);
}

Win32App::~Win32App() {
  if (state_->app_window) DestroyWindow(state_->app_window);
  for (auto& [key, font] : state_->fonts) DeleteObject(font);
}

void* Win32App::MainHandle() const {
  return state_->app_window;
}

void Win32App::ProcessMessages() {
  state_->Flush();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      state_->terminated = true;
      break;
    }
    state_->Deliver(msg);
  }
  state_->Flush();
}

void Win32App::WaitMessage(int timeout_ms) {
  if (state_->terminated) return;
  state_->Flush();
  MsgWaitForMultipleObjects(
      0, nullptr, FALSE, timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms), QS_ALLINPUT);
}

void Win32App::Run() {
  MSG msg;
  while (!state_->terminated) {
    state_->Flush();
    BOOL r = GetMessageW(&msg, nullptr, 0, 0);
    if (r <= 0) {
      state_->terminated = true;
      break;
    }
    state_->Deliver(msg);
  }
}

void Win32App::Terminate() {
  state_->terminated = true;
  PostQuitMessage(0);
}

bool Win32App::Terminated() const {
  return state_->terminated;
}

// As the toolkit does: the window the user last worked with comes to the front, which is the
// newest visible form (a preview's screensaver window over the settings window).
void Win32App::BringToFront() {
  for (auto it = state_->forms.rbegin(); it != state_->forms.rend(); ++it) {
    HWND h = (*it)->hwnd();
    if (IsWindowVisible(h) && IsWindowEnabled(h)) {
      if (GetForegroundWindow() != h) SetForegroundWindow(h);
      return;
    }
  }
}

double Win32App::Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return DaysSince1899(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

void Win32App::Sleep(int ms) {
  ::Sleep(static_cast<DWORD>(std::max(0, ms)));
}

std::unique_ptr<Window> Win32App::CreateWindow(WindowKind kind, const std::string& name) {
  return std::make_unique<Form>(state_.get(), kind, name);
}

int Win32App::ScreenWidth() {
  return GetSystemMetrics(SM_CXSCREEN);
}
int Win32App::ScreenHeight() {
  return GetSystemMetrics(SM_CYSCREEN);
}

bool Win32App::CopyScreen(canvas::Bitmap& out) {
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
    if (BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY)) {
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

void Win32App::HideFromTaskBar() {
  HWND h = state_->app_window;
  SetWindowLongA(h, GWL_EXSTYLE, GetWindowLongA(h, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
}

void Win32App::MonitorLowPower() {
  SendMessageA(state_->app_window, WM_SYSCOMMAND, SC_MONITORPOWER, 1);
}

void Win32App::Beep(int frequency_hz, int duration_ms) {
  ::Beep(static_cast<DWORD>(frequency_hz), static_cast<DWORD>(duration_ms));
}

namespace {
// A message box owned by the hidden main window hands the activation back to that window
// when it closes; the form that was active before gets it and its focus back, so its keys
// keep arriving.
class FocusKeeper {
 public:
  FocusKeeper() : active_(GetActiveWindow()), focus_(GetFocus()) {}
  ~FocusKeeper() {
    if (active_ && IsWindow(active_)) SetActiveWindow(active_);
    if (focus_ && IsWindow(focus_)) SetFocus(focus_);
  }

 private:
  HWND active_;
  HWND focus_;
};
}  // namespace

void Win32App::InfoBox(const std::string& caption, const std::string& text) {
  FocusKeeper keep;
  MessageBoxA(state_->app_window, ToAnsi1252(text).c_str(), ToAnsi1252(caption).c_str(),
              MB_TASKMODAL | MB_ICONINFORMATION);
}

void Win32App::ErrorBox(const std::string& text) {
  // The toolkit's default error handler: the message under the program's title, stop icon.
  std::wstring program = Widen(ProgramFile());
  std::size_t slash = program.find_last_of(L"\\/");
  std::wstring title = slash == std::wstring::npos ? program : program.substr(slash + 1);
  std::size_t dot = title.find_last_of(L'.');
  if (dot != std::wstring::npos && dot > 0) title.resize(dot);
  FocusKeeper keep;
  MessageBoxW(state_->app_window, Widen(text).c_str(), title.c_str(),
              MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

std::string Win32App::ProgramFile() {
  std::wstring buf(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
  buf.resize(n);
  return Narrow(buf);
}

std::string Win32App::UserConfigFolder() {
  wchar_t buf[32768];
  DWORD n = GetEnvironmentVariableW(L"APPDATA", buf, 32768);
  std::wstring base;
  if (n > 0 && n < 32768) {
    base.assign(buf, n);
  } else {
    n = GetEnvironmentVariableW(L"USERPROFILE", buf, 32768);
    base = (n > 0 && n < 32768) ? std::wstring(buf, n) + L"\\AppData\\Roaming" : L"C:";
  }
  return Narrow(base) + "\\Tunkel";
}

std::string Win32App::SheetPath() {
  return "C:\\!_Tunkel.BMP";
}

void* HandleOf(const Window& window) {
  return static_cast<const Form&>(window).hwnd();
}
void* HandleOf(const Control& control) {
  return Form::CoreOfControl(control).hwnd;
}

}  // namespace platform::win32
