// The backend contract on the Win32 backend, with real windows (run under Wine on a virtual X
// display by tests/e2e_windows): input as posted messages, presents seen as the update
// rectangles of the image window's WM_PAINT.
#include "platform/win32/win32_inc.h"

#include <chrono>

#include "platform/win32/win32_app.h"
#include "tests/backend_contract/backend_contract.h"

namespace {

HWND H(const platform::Window& w) {
  return static_cast<HWND>(platform::win32::HandleOf(w));
}
HWND H(const platform::Control& c) {
  return static_cast<HWND>(platform::win32::HandleOf(c));
}

// The update rectangles of the watched image window, recorded before it paints.
std::vector<canvas::Rect> painted;
WNDPROC image_proc = nullptr;
LRESULT CALLBACK RecordPaint(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    RECT r;
    if (GetUpdateRect(h, &r, FALSE)) painted.push_back({r.left, r.top, r.right, r.bottom});
  }
  return CallWindowProcW(image_proc, h, msg, wp, lp);
}

// Posts the session's end to the application window after a delay, as the system would send it.
struct EndRequest {
  HWND app_window;
  DWORD delay_ms;
};
DWORD WINAPI SendEndRequest(LPVOID param) {
  auto* r = static_cast<EndRequest*>(param);
  ::Sleep(r->delay_ms);
  PostMessageW(r->app_window, WM_ENDSESSION, TRUE, 0);
  return 0;
}

// A plain window that shows one colour (kept in its user data).
LRESULT CALLBACK PaintColour(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(h, GWLP_USERDATA)));
    FillRect(reinterpret_cast<HDC>(wp), &r, b);
    DeleteObject(b);
    return 1;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// Whether the window shows no pointer when the system asks it for one.
bool NoPointerOver(HWND h) {
  SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor() == nullptr;
}

class Win32Backend {
 public:
  // A real clock: the system's timers are coarse (about 16 ms), and the machine may be busy.
  static constexpr int kEarlyMs = 30, kLateMs = 1000;

  Win32Backend() {
    EXPECT_NE(app_.MainHandle(), nullptr) << "no display: run under a virtual X display";
  }
  ~Win32Backend() {
    if (end_thread_) {
      WaitForSingleObject(end_thread_, INFINITE);
      CloseHandle(end_thread_);
    }
    for (HWND h : desktop_) DestroyWindow(h);
    if (watched_ != nullptr && IsWindow(watched_))
      SetWindowLongPtrW(watched_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(image_proc));
  }

  int ScreenSaverResets() const { return app_.ScreenSaverResets(); }
  void RequestEndIn(int ms) {
    end_request_ = {static_cast<HWND>(app_.MainHandle()), static_cast<DWORD>(ms)};
    end_thread_ = CreateThread(nullptr, 0, SendEndRequest, &end_request_, 0, nullptr);
  }

  platform::Application& App() { return app_; }
  std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  void Show(platform::Window& w) {
    w.Show();
    Settle();
    ASSERT_EQ(GetForegroundWindow(), H(w));
  }
  void Click(platform::Control& c) {
    RECT r;
    GetClientRect(H(c), &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageW(H(c), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(H(c), WM_LBUTTONUP, 0, at);
    app_.ProcessMessages();
  }
  void Key(platform::Window& w, int vk) {
    HWND focus = GetFocus();
    ASSERT_TRUE(focus == H(w) || IsChild(H(w), focus));
    PostMessageW(focus, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    PostMessageW(focus, WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001u));
    app_.ProcessMessages();
  }
  void MoveMouse(platform::Window& w, platform::Control* over, int x, int y) {
    PostMessageW(over != nullptr ? H(*over) : H(w), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    app_.ProcessMessages();
  }
  void MouseDown(platform::Window&, platform::Control& c, platform::MouseButton b, int x, int y) {
    const UINT msg = b == platform::MouseButton::kLeft    ? WM_LBUTTONDOWN
                     : b == platform::MouseButton::kRight ? WM_RBUTTONDOWN
                                                          : WM_MBUTTONDOWN;
    const WPARAM held = b == platform::MouseButton::kLeft    ? MK_LBUTTON
                        : b == platform::MouseButton::kRight ? MK_RBUTTON
                                                             : MK_MBUTTON;
    PostMessageW(H(c), msg, held, MAKELPARAM(x, y));
    app_.ProcessMessages();
  }
  void MouseUp(platform::Window&, platform::Control& c, platform::MouseButton b, int x, int y) {
    const UINT msg = b == platform::MouseButton::kLeft    ? WM_LBUTTONUP
                     : b == platform::MouseButton::kRight ? WM_RBUTTONUP
                                                          : WM_MBUTTONUP;
    PostMessageW(H(c), msg, 0, MAKELPARAM(x, y));
    app_.ProcessMessages();
  }
  void Close(platform::Window& w) {
    PostMessageW(H(w), WM_CLOSE, 0, 0);
    app_.ProcessMessages();
  }
  void WatchPresents(platform::Image& image) {
    watched_ = H(image);
    painted.clear();
    image_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(watched_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordPaint)));
  }
  std::vector<canvas::Rect> Presented() const { return painted; }

  // A plain window of a class of its own stands for the other program's.
  bool CanHost() const { return true; }
  std::uint64_t NewHost(int w, int h) {
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = L"TunkelTestHost";
      return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND host = CreateWindowExW(0, L"TunkelTestHost", L"host", WS_POPUP | WS_VISIBLE, 40, 30, w, h,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(host, nullptr);
    Settle();
    return reinterpret_cast<std::uintptr_t>(host);
  }
  void ResizeHost(std::uint64_t id, int w, int h) {
    SetWindowPos(Host(id), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void DestroyHost(std::uint64_t id) { DestroyWindow(Host(id)); }
  canvas::Colour HostPixel(std::uint64_t id, int x, int y) {
    HDC dc = GetDC(Host(id));
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(Host(id), dc);
    return c;
  }
  std::vector<platform::Bounds> ExpectedMonitors() const {
    return contract::MonitorsFromEnvironment();
  }
  bool CanCopyScreen() const { return true; }
  bool ScreenShowsWindows() const { return true; }
  void PaintDesktop(const platform::Bounds& b, canvas::Colour c) {
    static const bool registered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpfnWndProc = PaintColour;
      wc.lpszClassName = L"TunkelTestDesktop";
      return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND h = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                             L"TunkelTestDesktop", L"desktop", WS_POPUP, b.left, b.top, b.width,
                             b.height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(h, nullptr);
    SetWindowLongPtrW(h, GWLP_USERDATA, static_cast<LONG_PTR>(c));
    ShowWindow(h, SW_SHOWNOACTIVATE);
    UpdateWindow(h);
    desktop_.push_back(h);
    Settle();
  }
  // The control's default handling asks its window, as the system's does when the pointer
  // is over it.
  bool NativePointerHidden(platform::Window& w, platform::Control& c) {
    return NoPointerOver(H(w)) && NoPointerOver(H(c));
  }

 private:
  // Lets the messages of a new window run out (Wine's own come in over a few passes).
  void Settle() {
    const std::int64_t end = NowMs() + 100;
    while (NowMs() < end) {
      app_.WaitMessage(static_cast<int>(end - NowMs()));
      app_.ProcessMessages();
    }
  }

  static HWND Host(std::uint64_t id) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));
  }

  platform::win32::Win32App app_;
  HWND watched_ = nullptr;
  EndRequest end_request_{};
  HANDLE end_thread_ = nullptr;
  std::vector<HWND> desktop_;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, BackendContract, Win32Backend);
}  // namespace contract

namespace {

// A preview's picture on Windows is the whole desktop scaled to the preview's size: the left
// half of the screen in one colour and the right half in another come out as those halves.
TEST(Win32HostPicture, IsTheDesktopScaledToThePicturesSize) {
  platform::win32::Win32App app;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const COLORREF colours[2] = {RGB(200, 30, 40), RGB(10, 160, 90)};
  const wchar_t* classes[2] = {L"TunkelTestLeft", L"TunkelTestRight"};
  HWND halves[2];
  for (int i = 0; i < 2; ++i) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(colours[i]);
    wc.lpszClassName = classes[i];
    RegisterClassW(&wc);
    halves[i] = CreateWindowExW(WS_EX_TOPMOST, classes[i], L"", WS_POPUP | WS_VISIBLE, i * sw / 2,
                                0, sw / 2, sh, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(halves[i], nullptr);
  }
  // Wine shows a new window over a few message passes.
  for (int n = 0; n < 20; ++n) {
    app.ProcessMessages();
    Sleep(20);
  }
  canvas::Bitmap out(152, 112, 0xFFFFFF);
  ASSERT_TRUE(app.CopyHostPicture(0, out));
  EXPECT_EQ(out.Pixel(10, 10), colours[0]);
  EXPECT_EQ(out.Pixel(70, 100), colours[0]);
  EXPECT_EQ(out.Pixel(82, 10), colours[1]);
  EXPECT_EQ(out.Pixel(151, 111), colours[1]);
  for (HWND h : halves) DestroyWindow(h);
}

}  // namespace
