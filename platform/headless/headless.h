// The deterministic in-memory backend: a virtual clock that moves only while the program
// waits, sleeps or lets messages run; input scripted at virtual times; every window and
// control inspectable by name; a record of the system calls the program made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::headless {

// One system call the program made, at a virtual time.
struct Call {
  std::string what;    // "monitor_low_power", "beep", "info_box", "error_box", "terminate",
                       // "hide_from_task_bar", "bring_to_front", "copy_screen", "sleep",
                       // "input_dropped", "end_request",
                       // "reset_screen_saver"
  std::int64_t at_ms;  // virtual clock
  std::string detail;  // "300,1000" for a beep, caption + "\n" + text for an info box, ...
};

class HeadlessApp : public Application {
 public:
  // One monitor of that size at 0, 0.
  explicit HeadlessApp(int screen_width = 1024, int screen_height = 768);
  ~HeadlessApp() override;
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  // --- virtual clock
  // Milliseconds since the clock started (0 at construction).
  std::int64_t NowMs() const;
  // The local time (days since 1899-12-30) that clock 0 stands for; default 2026-12-17 09:30.
  void SetStartTime(double days);
  // Virtual time each ProcessMessages call costs (default 0): models a slow machine.
  void SetMessagePassCost(int ms);

  // --- scripted input, delivered by the first ProcessMessages at or after `ms`.
  // Keys go to the active (last shown, still alive) window's on_key_down, then Space clicks
  // that window's focused button or check box and Enter its default button; the target of a
  // mouse event is a control name, or "" for the active window itself. `window` names the
  // window that gets the key or the move instead (the one under the pointer); a control is
  // then looked up in that window only.
  void KeyAt(std::int64_t ms, int key, ShiftState shift = {}, const std::string& window = "");
  void MouseMoveAt(std::int64_t ms, int x, int y, const std::string& target = "",
                   const std::string& window = "");
  void MouseDownAt(std::int64_t ms, const std::string& target, MouseButton button, int x = 1,
                   int y = 1);
  void MouseUpAt(std::int64_t ms, const std::string& target, MouseButton button, int x = 1,
                 int y = 1);
  // A click on a button or check box (a check box toggles first, then on_click runs).
  void ClickAt(std::int64_t ms, const std::string& target);
  // Closing the active window from its title bar.
  void CloseAt(std::int64_t ms);
  // The system asks the program to end (a signal on Linux, the session's end on Windows): a
  // call "end_request", then the application terminates.
  void EndRequestAt(std::int64_t ms);
  // Any test action at a virtual time, run as a message.
  void At(std::int64_t ms, std::function<void()> action);

  // --- inspection
  // The control of that name in any live window (nullptr when none).
  Control* Find(const std::string& name) const;
  template <class T>
  T* Get(const std::string& name) const {
    return dynamic_cast<T*>(Find(name));
  }
  // The live window of that name (nullptr when none), and the active one.
  Window* FindWindow(const std::string& name) const;
  Window* ActiveWindow() const;
  Window* Focused() const;
  Control* FocusedControl() const;
  // Timers of live windows by name.
  Timer* FindTimer(const std::string& name) const;
  const std::vector<Call>& Calls() const;
  std::vector<Call> CallsOf(const std::string& what) const;
  // Input aimed at no window or at a hidden control is dropped and recorded as a call
  // "input_dropped", "end_request",
  // "reset_screen_saver". Windows have no frame (outer bounds = client area); timers
  // start enabled with 1000 ms, labels with auto size, as the toolkit makes them. ProcessMessages
  // calls that found nothing to deliver, and WaitMessage calls.
  std::int64_t IdlePasses() const;
  std::int64_t Waits() const;

  // --- host windows: windows of another program that CreateHostedWindow draws into. Host 0
  // (the root window) is the screen; others exist once added.
  // A settings window owned by a host is centred on the host's rectangle.
  void AddHostWindow(std::uint64_t id, int width, int height, int left = 0, int top = 0);
  // The desktop picture CopyHostPicture gives for that host (none until set).
  void SetHostPicture(std::uint64_t id, const canvas::Bitmap& picture);
  // The host changes its size / is destroyed, at a virtual time.
  void ResizeHostAt(std::int64_t ms, std::uint64_t id, int width, int height);
  void DestroyHostAt(std::int64_t ms, std::uint64_t id);
  // What the host window shows: what its hosted window presented into it (black elsewhere).
  // A 0 x 0 bitmap for a host that does not exist.
  canvas::Bitmap HostShows(std::uint64_t id) const;

  // --- environment
  // The monitors, primary first (virtual-screen coordinates, any origin); replaces the one
  // monitor of the constructor. ScreenWidth and ScreenHeight are the first one's size.
  void SetMonitors(std::vector<Bounds> monitors);
  // What the virtual screen shows for CopyScreen: `picture` with its top-left at left, top.
  // Default: a gradient over the smallest rectangle holding every monitor.
  void SetScreenPicture(const canvas::Bitmap& picture, int left = 0, int top = 0);
  void SetCopyScreenFails(bool fails);
  // By default the program file lies in a folder that does not exist, so the program's files
  // go to a user config folder inside a temp folder of this app's own, removed with the app.
  void SetProgramFile(const std::string& path);
  void SetUserConfigFolder(const std::string& path);
  void SetSheetPath(const std::string& path);
  // The home folder DisplayPath writes as "~" (default: none, paths are shown in full).
  void SetHomeFolder(const std::string& path);
  // Text measure of this backend: every character (UTF-8 code point) is
  // (height * 6 + 10) / 11 pixels wide, one more when bold; the height is height + 2.
  static TextSize Measure(const Font& font, const std::string& text);
  // Wrapped, words (split at blanks) go on a line while the line fits in `width`; a word
  // wider than that has a line of its own. The height of those lines (at least one).
  static int MeasureWrappedHeight(const Font& font, const std::string& text, int width);

  // --- Application
  void ProcessMessages() override;
  // Moves the clock to the next scheduled message or timer tick, or by timeout_ms, whichever
  // comes first. Waiting without limit when nothing is scheduled is a test error: it throws
  // std::logic_error instead of hanging.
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
  // Copies the part of the screen picture under `area`; false when `area` does not lie
  // inside the picture or `out` has another size. Recorded as "copy_screen" with the area
  // as "left,top,width,height".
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

  struct State;  // implementation detail, shared with the headless windows

 protected:
  void ResetSystemScreenSaverTimer() override;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform::headless
