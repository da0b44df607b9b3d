// The smallest program that behaves as the screensaver does at its end: a popup window over
// the whole screen that quits on the first key. The Windows end-to-end tests time its exit
// under Wine beside tunkel.scr's, to tell Wine's own teardown from the program's.
#include <windows.h>

#include <string>

namespace {

// --exit-at-once: the process ends on the key with its window still up.
bool g_exit_at_once = false;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN:
      if (g_exit_at_once) ExitProcess(0);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  g_exit_at_once = __argc > 1 && std::string(__argv[1]) == "--exit-at-once";
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = L"QuitOnKey";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, L"QuitOnKey", L"quit_on_key", WS_POPUP | WS_VISIBLE, 0,
                              0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                              nullptr, nullptr, instance, nullptr);
  SetForegroundWindow(hwnd);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
