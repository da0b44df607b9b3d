// The screensaver window: copies the screen, shows it full-screen, plays one fade over it
// and waits for input. The whole run happens inside FormCreate.
#pragma once

#include <functional>
#include <memory>

#include "canvas/bitmap.h"
#include "platform/platform.h"

namespace screensaver {

class Tss {
 public:
  // Creates the window "ss" and its controls; nothing is shown yet. preview_fade is what the
  // creator asks for: 0 a real run; n > 0 a preview of fade n; n < 0 a turbo preview of -n.
  Tss(platform::Application& app, int preview_fade);
  ~Tss();
  Tss(const Tss&) = delete;
  Tss& operator=(const Tss&) = delete;

  // The whole run: the screen copy shown, the step loop, the end stage (darkening, monitor
  // power-off, waiting for input, and for a real run the application's end). Returns when
  // the run is over.
  void FormCreate();

  platform::Window& window();

  // Input handlers: any key, or a mouse move away from the last position seen, asks the run
  // to end (ExitRequested); they stop nothing themselves.
  void FormKeyDown(int key, platform::ShiftState shift);
  void ImScreenMouseMove(platform::ShiftState shift, int x, int y);

  // The request this window was created with (see the constructor).
  const int PreviewFade;
  // Set by any key press or mouse movement; cleared just before the first fade step, so what
  // arrives while the window is being shown does not end the run.
  bool ExitRequested = false;
  // The last mouse position the window saw, -1 before the first. Whoever runs several
  // windows in one process hands them on, so that a later run compares against them.
  int LastMouseX = -1;
  int LastMouseY = -1;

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
