#include "platform/win32/win32_app.h"

#include "platform/win32/win32_inc.h"

#include <algorithm>
#include <vector>

#include "platform/win32/win32_screen.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"

namespace platform::win32 {

namespace {

constexpr wchar_t kAppClass[] = L"TunkelApplication";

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

// The hidden application window: the end of the session ends the program as a key does.
// Windows may end the process as soon as WM_ENDSESSION returns, so the run gets no further
// than the end of its current message pass.
LRESULT CALLBACK AppWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENDSESSION && wp) {
    if (auto* app = reinterpret_cast<AppState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      app->terminated = true;
      PostQuitMessage(0);
    }
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

struct Win32App::State : AppState {
  int screen_saver_resets = 0;
  Form* FormOf(HWND hwnd);
  void Flush();
  void Deliver(MSG& msg);
};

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
  wc.lpfnWndProc = AppWindowProc;
  wc.lpszClassName = kAppClass;
  RegisterClassExW(&wc);
  RegisterWindowClasses(state_->instance);
  // The application's own hidden main window: it owns the program's windows and message
  // boxes and takes the tool-window style and the monitor power command.
  state_->app_window =
      CreateWindowExW(0, kAppClass, L"Tunkel", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                      0, 0, 0, 0, nullptr, nullptr, state_->instance, nullptr);
  if (state_->app_window) {
    SetWindowLongPtrW(state_->app_window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(static_cast<AppState*>(state_.get())));
  }
}

Win32App::~Win32App() {
  if (state_->app_window) DestroyWindow(state_->app_window);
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
// newest visible form (a preview's screensaver window over the settings window). The other
// visible screensaver windows (one per monitor) come to the top too, above whatever appeared
// over them since.
void Win32App::BringToFront() {
  HWND front = nullptr;
  for (auto it = state_->forms.rbegin(); it != state_->forms.rend(); ++it) {
    HWND h = (*it)->hwnd();
    if (IsWindowVisible(h) && IsWindowEnabled(h)) {
      front = h;
      break;
    }
  }
  auto to_top = [](HWND h) {
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  };
  Form* front_form = nullptr;
  for (Form* f : state_->forms) {
    if (f->hwnd() == front) front_form = f;
    if (f->hwnd() != front && f->Kind() == WindowKind::kScreensaver && IsWindowVisible(f->hwnd()))
      to_top(f->hwnd());
  }
  if (front == nullptr) return;
  if (front_form->Kind() == WindowKind::kScreensaver) to_top(front);
  if (GetForegroundWindow() != front) SetForegroundWindow(front);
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

std::unique_ptr<Window> Win32App::CreateHostedWindow(std::uint64_t host, const std::string& name) {
  HWND h =
      host != 0 ? reinterpret_cast<HWND>(static_cast<std::uintptr_t>(host)) : GetDesktopWindow();
  if (!IsWindow(h)) return nullptr;
  return std::make_unique<Form>(state_.get(), name, h);
}

bool Win32App::CopyHostPicture(std::uint64_t, canvas::Bitmap& out) {
  return win32::CopyScreenScaled(out);
}

int Win32App::ScreenWidth() {
  return PrimaryWidth();
}
int Win32App::ScreenHeight() {
  return PrimaryHeight();
}

std::vector<Bounds> Win32App::Monitors() {
  return win32::Monitors();
}

bool Win32App::CopyScreen(const Bounds& area, canvas::Bitmap& out) {
  return win32::CopyScreen(area, out);
}

void Win32App::HideFromTaskBar() {
  HWND h = state_->app_window;
  SetWindowLongA(h, GWL_EXSTYLE, GetWindowLongA(h, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
}

void Win32App::MonitorLowPower() {
  win32::MonitorLowPower(state_->app_window);
}

// While the screen saver itself runs, Windows starts no other; what could still fire over a
// fade is the display's idle timer (the monitor switching off), which this starts again.
void Win32App::ResetSystemScreenSaverTimer() {
  ++state_->screen_saver_resets;
  SetThreadExecutionState(ES_DISPLAY_REQUIRED);
}

int Win32App::ScreenSaverResets() const {
  return state_->screen_saver_resets;
}

void Win32App::Beep(int frequency_hz, int duration_ms) {
  ::Beep(static_cast<DWORD>(frequency_hz), static_cast<DWORD>(duration_ms));
}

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

// Windows shows paths in full.
std::string Win32App::DisplayPath(const std::string& path) {
  return path;
}

void* HandleOf(const Window& window) {
  return static_cast<const Form&>(window).hwnd();
}
void* HandleOf(const Control& control) {
  return CoreOfControl(control).hwnd;
}

}  // namespace platform::win32
