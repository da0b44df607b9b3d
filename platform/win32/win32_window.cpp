#include "platform/win32/win32_window.h"

#include <algorithm>
#include <cstddef>

#include "platform/win32/win32_text.h"

namespace platform::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"TunkelForm";
// The timer of a hosted window that looks at its host's size; ids of the form's own timers
// count up from 1.
constexpr UINT_PTR kHostTimer = 0x7E570;
constexpr UINT kHostCheckMs = 200;

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Form* f = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!f) return DefWindowProcW(hwnd, msg, wp, lp);
  LRESULT result = 0;
  if (HandleChildNotify(msg, wp, lp, result)) return result;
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
        f->on_mouse_move(MouseShift(wp), static_cast<short>(LOWORD(lp)),
                         static_cast<short>(HIWORD(lp)));
      return 0;
    case WM_TIMER:
      if (wp == kHostTimer) {
        f->CheckHost();
      } else {
        f->OnTimer(wp);
      }
      return 0;
    case WM_DESTROY:
      // Not by our own hand (the destructor unhooks the form first): the host window went,
      // taking its children along.
      if (f->Kind() == WindowKind::kHosted) f->HostGone();
      break;
    case WM_SETCURSOR:
      // The controls' default handling asks the form first, so this covers them too.
      if (f->PointerHidden() && LOWORD(lp) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_CLOSE: {
      // Closing the main window from its title bar ends the program.
      if (f->on_close) f->on_close();
      AppState* app = f->app();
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

void RegisterWindowClasses(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpfnWndProc = FormProc;
  wc.lpszClassName = kFormClass;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  RegisterClassExW(&wc);
  RegisterControlClasses(instance);
}

Form::Form(AppState* app, WindowKind kind, const std::string& name) : app_(app), kind_(kind) {
  DWORD style = 0, ex = 0;
  HWND owner = nullptr;
  if (kind == WindowKind::kScreensaver) {
    style = WS_POPUP | WS_CLIPCHILDREN;
    ex = WS_EX_TOPMOST;
    owner = app->app_window;  // owned windows get no task bar button
  } else {
    style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  }
  side_.instance = app->instance;
  side_.fonts = &app->fonts;
  side_.window = this;
  side_.hwnd = CreateWindowExW(ex, kFormClass, Widen(name).c_str(), style, 0, 0, 300, 200, owner,
                               nullptr, app->instance, nullptr);
  SetWindowLongPtrW(side_.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  caption_ = name;
  app_->forms.push_back(this);
  if (!app_->main) app_->main = this;
}

namespace {

// Wine (8.0 measured) shows nothing that a process draws into a child window of another
// process's window: its window surfaces are per process. There the hosted window is a
// borderless popup of our own, owned by the host's top-level window, kept over the host
// window's client area. Windows takes the child window.
bool ChildOfOtherProcessStaysInvisible(HWND host) {
  DWORD pid = 0;
  GetWindowThreadProcessId(host, &pid);
  if (pid == GetCurrentProcessId()) return false;
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Where the host window's client area lies on the screen.
POINT ClientOrigin(HWND host) {
  POINT p{0, 0};
  ClientToScreen(host, &p);
  return p;
}

}  // namespace

Form::Form(AppState* app, const std::string& name, HWND host)
    : app_(app), kind_(WindowKind::kHosted), host_(host) {
  RECT r{};
  GetClientRect(host, &r);
  side_.instance = app->instance;
  side_.fonts = &app->fonts;
  side_.window = this;
  over_host_ = ChildOfOtherProcessStaysInvisible(host);
  if (over_host_) {
    const POINT at = ClientOrigin(host);
    side_.hwnd = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kFormClass,
                                 Widen(name).c_str(), WS_POPUP | WS_CLIPCHILDREN | WS_DISABLED,
                                 at.x, at.y, r.right - r.left, r.bottom - r.top,
                                 GetAncestor(host, GA_ROOT), nullptr, app->instance, nullptr);
  } else {
    side_.hwnd = CreateWindowExW(
        0, kFormClass, Widen(name).c_str(), WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
        r.right - r.left, r.bottom - r.top, host, nullptr, app->instance, nullptr);
  }
  SetWindowLongPtrW(side_.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetTimer(side_.hwnd, kHostTimer, kHostCheckMs, nullptr);
  caption_ = name;
  app_->forms.push_back(this);
  if (!app_->main) app_->main = this;
}

void Form::CheckHost() {
  if (host_gone_) return;
  if (!IsWindow(host_)) {
    HostGone();
    return;
  }
  RECT r{};
  GetClientRect(host_, &r);
  const TextSize now = ClientSize();
  const bool resized = now.width != r.right - r.left || now.height != r.bottom - r.top;
  if (over_host_) {
    // Over the host window wherever it goes, and only while it shows.
    const POINT at = ClientOrigin(host_);
    RECT mine{};
    GetWindowRect(side_.hwnd, &mine);
    if (resized || mine.left != at.x || mine.top != at.y)
      SetWindowPos(side_.hwnd, nullptr, at.x, at.y, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    const bool host_shows = IsWindowVisible(host_) != FALSE;
    if (shown_ && host_shows != (IsWindowVisible(side_.hwnd) != FALSE))
      ShowWindow(side_.hwnd, host_shows ? SW_SHOWNOACTIVATE : SW_HIDE);
  } else if (resized) {
    SetWindowPos(side_.hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (resized && on_resize) on_resize(r.right - r.left, r.bottom - r.top);
}

void Form::HostGone() {
  if (host_gone_) return;
  host_gone_ = true;
  KillTimer(side_.hwnd, kHostTimer);
  if (on_close) on_close();
  if (app_->main == this) {
    app_->terminated = true;
    PostQuitMessage(0);
  }
}

Form::~Form() {
  if (kind_ == WindowKind::kHosted) KillTimer(side_.hwnd, kHostTimer);
  for (auto& t : timers_) {
    KillTimer(side_.hwnd, t->id());
    t->Detach();
  }
  SetWindowLongPtrW(side_.hwnd, GWLP_USERDATA, 0);
  DestroyWindow(side_.hwnd);  // destroys every child window; the cores die after
  auto& f = app_->forms;
  f.erase(std::remove(f.begin(), f.end(), this), f.end());
  if (app_->main == this) app_->main = nullptr;
}

void Form::ApplyPointerHidden(bool hidden) {
  // The system sets the pointer again only when it moves: where it is over the form now, it
  // changes at once.
  POINT p;
  if (!GetCursorPos(&p)) return;
  HWND under = WindowFromPoint(p);
  if (under == side_.hwnd || IsChild(side_.hwnd, under))
    SetCursor(hidden ? nullptr : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  SetWindowTextW(side_.hwnd, Widen(caption).c_str());
}

void Form::SetBounds(const Bounds& b) {
  // A hosted window's place and size are its host's.
  if (kind_ == WindowKind::kHosted) return;
  SetWindowPos(side_.hwnd, nullptr, b.left, b.top, b.width, b.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

Bounds Form::GetBounds() const {
  if (kind_ == WindowKind::kHosted) {
    const TextSize c = ClientSize();
    return {0, 0, c.width, c.height};
  }
  RECT r;
  GetWindowRect(side_.hwnd, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Form::SetClientSize(int width, int height) {
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(side_.hwnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(side_.hwnd, GWL_EXSTYLE)));
  SetWindowPos(side_.hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TextSize Form::ClientSize() const {
  RECT r;
  GetClientRect(side_.hwnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

void Form::SetFont(const Font& font) {
  side_.font = font;
  for (auto& c : side_.controls) {
    Core& core = CoreOfControl(*c);
    if (!core.own_font) {
      SendMessageW(core.hwnd, WM_SETFONT,
                   reinterpret_cast<WPARAM>(side_.fonts->Handle(core.EffectiveFont())), TRUE);
      ParentFontChanged(*c);
    }
  }
}

void Form::SetColour(canvas::Colour colour) {
  side_.colour = colour;
  InvalidateRect(side_.hwnd, nullptr, TRUE);
}

void Form::Show() {
  HWND hwnd = side_.hwnd;
  if (kind_ == WindowKind::kHosted) {
    // Neither raised nor activated: the host's program owns the focus and the input.
    shown_ = true;
    ShowWindow(hwnd, over_host_ ? SW_SHOWNOACTIVATE : SW_SHOWNA);
    UpdateWindow(hwnd);
    return;
  }
  HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(HostOwner()));
  if (kind_ == WindowKind::kSettings && owner != nullptr && IsWindow(owner)) {
    // Owned by the window that asked for it (/c:HWND), and centred on it.
    SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    RECT o, r;
    GetWindowRect(owner, &o);
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd, nullptr, o.left + (o.right - o.left - w) / 2,
                 o.top + (o.bottom - o.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (kind_ == WindowKind::kSettings) {
    // Centred on the screen, as the settings window asks.
    RECT r;
    GetWindowRect(hwnd, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  SetForegroundWindow(hwnd);
  if (!GetFocus() || (GetFocus() != hwnd && !IsChild(hwnd, GetFocus()))) ::SetFocus(hwnd);
}

bool Form::IsVisible() const {
  return IsWindowVisible(side_.hwnd) != FALSE;
}

// The system paints the form and all its controls bottom to top into one buffer.
void Form::SetDoubleBuffered(bool on) {
  LONG_PTR ex = GetWindowLongPtrW(side_.hwnd, GWL_EXSTYLE);
  ex = on ? (ex | WS_EX_COMPOSITED) : (ex & ~static_cast<LONG_PTR>(WS_EX_COMPOSITED));
  SetWindowLongPtrW(side_.hwnd, GWL_EXSTYLE, ex);
}

Label* Form::NewLabel(const std::string& name, Panel* parent) {
  return static_cast<Label*>(AddControl(side_, ControlKind::kLabel, name, parent));
}
Button* Form::NewButton(const std::string& name, Panel* parent) {
  return static_cast<Button*>(AddControl(side_, ControlKind::kButton, name, parent));
}
CheckBox* Form::NewCheckBox(const std::string& name, Panel* parent) {
  return static_cast<CheckBox*>(AddControl(side_, ControlKind::kCheckBox, name, parent));
}
Panel* Form::NewPanel(const std::string& name, Panel* parent) {
  return static_cast<Panel*>(AddControl(side_, ControlKind::kPanel, name, parent));
}
Bevel* Form::NewBevel(const std::string& name, Panel* parent) {
  return static_cast<Bevel*>(AddControl(side_, ControlKind::kBevel, name, parent));
}
Shape* Form::NewShape(const std::string& name, Panel* parent) {
  return static_cast<Shape*>(AddControl(side_, ControlKind::kShape, name, parent));
}
Image* Form::NewImage(const std::string& name, Panel* parent) {
  return static_cast<Image*>(AddControl(side_, ControlKind::kImage, name, parent));
}
Timer* Form::CreateTimer(const std::string&) {
  timers_.push_back(std::make_unique<TimerW>(side_.hwnd, timers_.size() + 1));
  return timers_.back().get();
}

TextSize Form::MeasureText(const Font& font, const std::string& text) const {
  return side_.fonts->Measure(font, text);
}

int Form::MeasureWrappedHeight(const Font& font, const std::string& text, int width) const {
  return side_.fonts->MeasureWrappedHeight(font, text, width);
}

bool Form::CanFocus() const {
  return IsWindowVisible(side_.hwnd) != FALSE && IsWindowEnabled(side_.hwnd) != FALSE;
}

void Form::SetFocus(Control& control) {
  ::SetFocus(CoreOfControl(control).hwnd);
}

void Form::PreviewKey(int key) {
  const ShiftState shift = KeyShift();
  if (on_key_down) on_key_down(key, shift);
  if (key == VK_TAB && !shift.ctrl && !shift.alt) {
    MoveFocus(shift.shift ? -1 : 1);
  } else if (key == VK_RETURN) {
    // Enter presses the default button.
    for (auto& c : side_.controls) {
      Core& core = CoreOfControl(*c);
      if (core.kind == ControlKind::kButton && core.is_default && core.visible &&
          IsWindowEnabled(core.hwnd) && c->on_click) {
        c->on_click(*c);
        break;
      }
    }
  }
}

// Tab moves the focus to the next control with a tab stop in creation order (Shift+Tab: the
// previous one), as the toolkit's tab order does.
void Form::MoveFocus(int direction) {
  std::vector<HWND> order;
  for (auto& c : side_.controls) {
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

void Form::OnTimer(UINT_PTR id) {
  for (auto& t : timers_)
    if (t->id() == id && t->Enabled() && t->on_timer) t->on_timer();
}

void Form::PresentImages() {
  for (auto& c : side_.controls) {
    Core& core = CoreOfControl(*c);
    if (core.kind == ControlKind::kImage) PresentImage(core);
  }
}

}  // namespace platform::win32
