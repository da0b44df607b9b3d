// A stand-in for the screen saver settings: a window with a 152 x 112 child window (the
// little monitor), whose handle it writes in decimal to the file named by its first argument.
// It destroys the child when a file of that name + ".destroy" appears, and ends when a file of
// that name + ".quit" appears.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string g_file;
HWND g_child = nullptr;

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (g_child != nullptr && Exists(g_file + ".destroy")) {
        DestroyWindow(g_child);
        g_child = nullptr;
      }
      if (Exists(g_file + ".quit")) DestroyWindow(hwnd);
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
  if (__argc < 2) return 2;
  g_file = __argv[1];
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hbrBackground = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
  wc.lpszClassName = L"HostWindow";
  RegisterClassW(&wc);
  WNDCLASSW child{};
  child.lpfnWndProc = DefWindowProcW;
  child.hInstance = instance;
  child.hbrBackground = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
  child.lpszClassName = L"HostMonitor";
  RegisterClassW(&child);
  // The whole window is client area (no frame), so screen positions are easy to check.
  HWND top = CreateWindowExW(0, L"HostWindow", L"host_window", WS_POPUP | WS_VISIBLE, 20, 20, 300,
                             200, nullptr, nullptr, instance, nullptr);
  g_child = CreateWindowExW(0, L"HostMonitor", L"", WS_CHILD | WS_VISIBLE, 50, 40, 152, 112, top,
                            nullptr, instance, nullptr);
  SetTimer(top, 1, 20, nullptr);
  if (FILE* f = std::fopen(g_file.c_str(), "w")) {
    std::fprintf(f, "%llu\n",
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(g_child)));
    std::fclose(f);
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
