// The screensaver window: copies the screen, shows it full-screen, plays one fade over it
// and waits for input. The whole run happens inside FormCreate.
#pragma once

#include <functional>
#include <memory>

#include "canvas/bitmap.h"
#include "platform/platform.h"

namespace screensaver {

// Program-wide hand-over and input state (they live for the whole process).
extern int PreviewFade;     // 0: real run; n > 0: preview of fade n; n < 0: turbo preview of -n
extern bool ExitRequested;  // set by any key press or mouse movement in the window
extern int LastMouseX;      // last mouse position the window saw; -1 before the first
extern int LastMouseY;

class Tss {
 public:
  // Creates the window "ss" and its controls; nothing is shown yet.
  explicit Tss(platform::Application& app);
  ~Tss();
  Tss(const Tss&) = delete;
  Tss& operator=(const Tss&) = delete;

  // The whole run: screen copy, fade, end stage. Returns when the run is over.
  void FormCreate();

  platform::Window& window();

  // Input handlers: any key, or a mouse move away from the last position seen, asks the run
  // to end (ExitRequested); they stop nothing themselves.
  void FormKeyDown(int key, platform::ShiftState shift);
  void ImScreenMouseMove(platform::ShiftState shift, int x, int y);

  // What the last FormCreate ran: for the caller and for tests.
  struct Report {
    int fade = 0;
    bool turbo = false;
    int N = 0;            // step count
    int D = 0;            // count-down length in seconds
    int steps_drawn = 0;  // k at the end of the step loop
    canvas::Colour fade_colour = 0;
  };
  const Report& report() const;
  // Called after each step k is drawn (tests watch the pacing with it).
  std::function<void(int k)> on_step_drawn;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace screensaver
