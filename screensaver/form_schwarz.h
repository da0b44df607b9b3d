// The screensaver window: copies the screen, shows it full-screen, plays one fade over it
// and waits for input. The whole run happens inside FormCreate. It covers every monitor it is
// given, each with a window of its own over the copy of that monitor; one fade, chosen once,
// runs on all of them at the one pace, each with its own size and step count.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/bitmap.h"
#include "platform/platform.h"

namespace screensaver {

class Tss {
 public:
  // Creates one window per monitor with its controls; nothing is shown yet. preview_fade is
  // what the creator asks for: 0 a real run; n > 0 a preview of fade n; n < 0 a turbo
  // preview of -n. `monitors` are the rectangles to cover in virtual-screen coordinates, the
  // primary first (empty: one of the primary screen's size at 0, 0). The primary's window is
  // "ss" and alone has the count-down; the others are "ss2", "ss3", ...
  Tss(platform::Application& app, int preview_fade, std::vector<platform::Bounds> monitors);

  // A run inside a window that another program gives (XScreenSaver's window or its settings'
  // preview pane, the little monitor of the Windows screen saver settings), or in a plain
  // window of its own: no window on top, no input ending it (the host ends the program), no
  // monitor power commands; the window's size, followed when it changes; the host's picture
  // of the desktop (black without one).
  struct Hosted {
    std::uint64_t host = 0;   // the host window (0: the root window)
    bool own_window = false;  // a plain window of the program's own instead, 640 x 480
    // A preview plays the enabled fades one after another, again and again; otherwise one
    // fade runs, then the darkening of a tinted screen, then the black holds.
    bool preview = false;
    // Unset, the settings file's choice holds. fade 1 .. 23, or 0 for a random enabled one.
    std::optional<int> fade;
    std::optional<bool> tint;
    std::optional<bool> count_down;
  };
  Tss(platform::Application& app, const Hosted& hosted);
  // False when the host window does not exist: FormCreate then does nothing.
  bool HasWindow() const;
  ~Tss();
  Tss(const Tss&) = delete;
  Tss& operator=(const Tss&) = delete;

  // The whole run: the screen copy shown, the step loop, the end stage (darkening, monitor
  // power-off, waiting for input, and for a real run the application's end). Returns when
  // the run is over.
  void FormCreate();

  // The primary's window.
  platform::Window& window();

  // Input handlers: any key, or a mouse move away from the last position seen, asks the run
  // to end (ExitRequested); they stop nothing themselves. `cover` is the index of the
  // monitor whose window saw the move (its coordinates are that window's): a move seen by
  // another window than the last one is a move too.
  void FormKeyDown(int key, platform::ShiftState shift);
  void ImScreenMouseMove(platform::ShiftState shift, int x, int y, int cover = 0);

  // The request this window was created with (see the constructor).
  const int PreviewFade;
  // Set by any key press or mouse movement; cleared just before the first fade step, so what
  // arrives while the window is being shown does not end the run.
  bool ExitRequested = false;
  // The last mouse position the window saw, -1 before the first. Whoever runs several
  // windows in one process hands them on, so that a later run compares against them.
  int LastMouseX = -1;
  int LastMouseY = -1;
  // The monitor whose window saw that position, -1 before the first move this run saw.
  int LastMouseCover = -1;

  // What the last FormCreate ran: for the caller and for tests.
  struct Report {
    int fade = 0;
    bool turbo = false;
    int N = 0;            // the primary's step count
    int D = 0;            // count-down length in seconds, from the primary's N
    int steps_drawn = 0;  // the primary's steps drawn when the step loop ended
    canvas::Colour fade_colour = 0;
    std::vector<int> monitor_N;  // every monitor's step count, primary first
    bool finished = false;       // every monitor drew all of its steps
  };
  const Report& report() const;
  // Called after each step k is drawn (tests watch the pacing with it).
  std::function<void(int k)> on_step_drawn;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace screensaver
