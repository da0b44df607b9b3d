// The screensaver window: copies the screen, shows it full-screen, plays one fade over it
// and waits for input. The whole run happens inside FormCreate.
#pragma once

#include <memory>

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

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace screensaver
