// The Windows backend: the platform layer on the Win32 API. Every control is a native child
// window (STATIC, BUTTON, a panel and an image class of our own); the message loop waits with
// MsgWaitForMultipleObjects; the form sees every key first (key preview).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::win32 {

class Win32App : public Application {
 public:
  Win32App();
  ~Win32App() override;
  Win32App(const Win32App&) = delete;
  Win32App& operator=(const Win32App&) = delete;

  void ProcessMessages() override;
  void WaitMessage(int timeout_ms) override;
  void Run() override;
  void Terminate() override;
  bool Terminated() const override;
  void BringToFront() override;
  double Now() override;
  void Sleep(int ms) override;
  std::unique_ptr<Window> CreateWindow(WindowKind kind, const std::string& name) override;
  std::unique_ptr<Window> CreateHostedWindow(std::uint64_t host, const std::string& name) override;
  bool CopyHostPicture(std::uint64_t host, canvas::Bitmap& out) override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  std::vector<Bounds> Monitors() override;
  bool CopyScreen(const Bounds& area, canvas::Bitmap& out) override;
  void HideFromTaskBar() override;
  void MonitorLowPower() override;
  void Beep(int frequency_hz, int duration_ms) override;
  void InfoBox(const std::string& caption, const std::string& text) override;
  void ErrorBox(const std::string& text) override;
  std::string ProgramFile() override;
  std::string UserConfigFolder() override;
  std::string SheetPath() override;
  std::string DisplayPath(const std::string& path) override;

  // The hidden application window that owns the program's windows and message boxes (as a
  // HWND cast to void*, so this header needs no Windows header).
  void* MainHandle() const;
  // How often ResetScreenSaverTimer reached this backend.
  int ScreenSaverResets() const;

  struct State;

 protected:
  void ResetSystemScreenSaverTimer() override;

 private:
  std::unique_ptr<State> state_;
};

// The native window behind a window or control of this backend (a HWND as void*).
void* HandleOf(const Window& window);
void* HandleOf(const Control& control);

}  // namespace platform::win32
