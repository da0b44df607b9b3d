// The application object on Qt: message loop, waits, timers, screen and system services.
// Sizes are device pixels (PrepareEnvironment switches Qt's scaling off).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::qt {

// Sets what Qt reads when the QApplication is made: no high-dpi scaling and 96 dpi fonts, so
// a W x H bitmap is W x H screen pixels at any desktop scale. Call before QApplication exists.
void PrepareEnvironment();

// Starts reading the system's font configuration (fontconfig's files and caches) on a thread
// of its own, so that it goes on while the QApplication is made instead of after it: the
// font database is needed before the first window shows. QtApp waits for it to finish.
// Call before QApplication exists.
void StartFontConfiguration();

// The application object. A QApplication must exist for its whole life.
class QtApp : public Application {
 public:
  QtApp();
  ~QtApp() override;
  QtApp(const QtApp&) = delete;
  QtApp& operator=(const QtApp&) = delete;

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

  // How often ResetScreenSaverTimer reached this backend.
  int ScreenSaverResets() const;

 protected:
  void ResetSystemScreenSaverTimer() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::qt
