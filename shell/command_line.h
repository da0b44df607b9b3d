// What the command line asks for. The first argument chooses: "/S" the screensaver, "/P"
// alone nothing, "/P <window>" (or "/P:<window>") a live preview inside that window, "/C:
// <window>" the settings window owned by that window, any other the settings window; an
// XScreenSaver hack's options (--root, --window-id ID, --window and the rest, one or two
// dashes) the run inside a given window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {

struct Command {
  enum class Mode {
    kSettings,     // the settings window (owned by `owner` when it is not 0)
    kScreensaver,  // /S
    kNothing,      // /P without a window
    kHosted,       // a run inside the window `host`
    kError,        // a bad option: `error` says which, the process ends with status 1
  };
  Mode mode = Mode::kSettings;
  std::uint64_t owner = 0;

  // kHosted: the window (0: the root window), or own_window for a window of the program's
  // own (--window); a preview plays the enabled fades one after another, again and again, a
  // run (--root) one fade and then its end stage.
  std::uint64_t host = 0;
  bool own_window = false;
  bool preview = false;
  // The options' flags; unset, the settings file's choice holds. fade: 1 .. 23, or 0 for a
  // random one among the enabled fades.
  std::optional<int> fade;
  std::optional<bool> tint;
  std::optional<bool> count_down;

  std::string error;
};

// args: the arguments after the program name. xscreensaver_window: the value of
// $XSCREENSAVER_WINDOW (nullptr when unset), the window --root draws into.
Command ParseCommandLine(const std::vector<std::string>& args, const char* xscreensaver_window);

}  // namespace shell
