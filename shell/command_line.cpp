/*
 * Turns the argument list and the XSCREENSAVER_WINDOW value into one Command that says what to
 * run. ParseCommandLine looks at the first argument: a known hack option sends the whole list to
 * ParseHackOptions, the slash forms are matched on the spot, and everything else keeps the default
 * settings mode. Failures are not thrown or printed here; they come back with mode kError and a
 * text, so mode has to be checked before the other fields.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstdlib>

namespace shell {
namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// A window id as X and Windows write them: decimal, or hexadecimal after 0x. Nothing else,
// and not 0.
std::optional<std::uint64_t> WindowId(const std::string& text) {
  // strtoull would accept a minus sign and wrap the number, turning -1 into the largest id, so a
  // leading sign is refused first.
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  // strtoull sets errno on overflow but does not clear it on success; a leftover value would
  // reject a good id.
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || end == text.c_str() || *end != '\0' || v == 0) return std::nullopt;
  return static_cast<std::uint64_t>(v);
}

// "-root" and "--root" alike.
std::string OptionName(const std::string& arg) {
  // A plain word or a lone dash gives "", which matches no option name.
  if (arg.size() < 2 || arg[0] != '-') return "";
  return arg.substr(arg[1] == '-' ? 2 : 1);
}

// Asked about the first argument only. A new option needs its name here and a branch in
// ParseHackOptions: without the name it opens the settings window when it comes first, without the
// branch it is an unknown option.
bool IsHackOption(const std::string& arg) {
  static const char* const kNames[] = {"root",    "window-id",  "window",        "fade", "tint",
                                       "no-tint", "count-down", "no-count-down", "fps",  "mono",
                                       "install", "noinstall",  "visual"};
  const std::string name = OptionName(arg);
  for (const char* n : kNames) {
    if (name == n) return true;
  }
  return false;
}

Command Error(std::string text) {
  Command c;
  c.mode = Command::Mode::kError;
  c.error = std::move(text);
  return c;
}

// Reads from left to right, so a later flag overrides an earlier one, and the first bad option
// ends the parse. The target window is chosen after the loop, which makes the order of --root,
// --window and --window-id irrelevant.
Command ParseHackOptions(const std::vector<std::string>& args, const char* xscreensaver_window) {
  Command c;
  c.mode = Command::Mode::kHosted;
  bool root = false;
  std::optional<std::uint64_t> window_id;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string name = OptionName(args[i]);
    const bool has_value = i + 1 < args.size();
    if (name == "root") {
      root = true;
    } else if (name == "window") {
      c.own_window = true;
    } else if (name == "window-id") {
      if (!has_value) return Error("--window-id needs a window id");
      // The ++i consumes the value, so the loop does not read it again as an option.
      window_id = WindowId(args[++i]);
      if (!window_id) return Error("not a window id: " + args[i]);
    } else if (name == "fade") {
      if (!has_value) return Error("--fade needs a number (0 for a random one)");
      const std::string v = args[++i];
      char* end = nullptr;
      // For "random" this converts nothing, hence the word is compared first. "7x" stops at the x
      // and fails the *end test; a huge number is clamped to the limit of long and fails the range
      // test.
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v == "random") {
        c.fade = 0;
      } else if (!v.empty() && *end == '\0' && n >= 0 && n <= 23) {
        c.fade = static_cast<int>(n);
      } else {
        return Error("--fade takes 1 to 23, or 0 or random: " + v);
      }
    } else if (name == "tint" || name == "no-tint") {
      c.tint = name == "tint";
    } else if (name == "count-down" || name == "no-count-down") {
      c.count_down = name == "count-down";
    } else if (name == "visual") {
      // XScreenSaver's standard options that do not matter here.
      if (!has_value) return Error("--visual needs a value");
      ++i;
    } else if (name == "fps" || name == "mono" || name == "install" || name == "noinstall") {
    } else {
      return Error("unknown option: " + args[i]);
    }
  }
  // --window-id wins over --window, and --window over --root.
  if (window_id) {
    // The settings app adds --window-id to the programs line's --root: its preview pane.
    c.host = *window_id;
    c.own_window = false;
    c.preview = true;
  } else if (c.own_window) {
    c.preview = true;
  } else if (root) {
    // An unset or unreadable variable is no error: host becomes 0, the root window.
    const std::optional<std::uint64_t> given =
        xscreensaver_window != nullptr ? WindowId(xscreensaver_window) : std::nullopt;
    c.host = given.value_or(0);
  } else {
    return Error("options without --root, --window-id or --window");
  }
  return c;
}

}  // namespace

Command ParseCommandLine(const std::vector<std::string>& args, const char* xscreensaver_window) {
  Command c;
  if (args.empty()) return c;
  // Upper case serves the slash forms only; hack options are compared as typed, so --ROOT opens
  // the settings window.
  const std::string first = Upper(args.front());
  if (IsHackOption(args.front())) return ParseHackOptions(args, xscreensaver_window);
  if (first == "/S") {
    c.mode = Command::Mode::kScreensaver;
    return c;
  }
  // "/P <window>", "/P:<window>"; "/C:<window>", "/C <window>".
  const bool preview = first.rfind("/P", 0) == 0, settings = first.rfind("/C", 0) == 0;
  std::optional<std::uint64_t> window;
  if ((preview || settings) && first.size() > 2 && first[2] == ':') {
    // From the raw argument: "/p:0x1F" leaves "0x1F", which is window 31.
    window = WindowId(args.front().substr(3));
  } else if ((preview || settings) && first.size() == 2 && args.size() > 1) {
    window = WindowId(args[1]);
  }
  // The length or colon test keeps words such as "/Print" from counting as a preview; they fall
  // through to the settings window.
  if (preview && (first.size() == 2 || first[2] == ':')) {
    if (!window) {
      c.mode = Command::Mode::kNothing;
      return c;
    }
    c.mode = Command::Mode::kHosted;
    c.host = *window;
    c.preview = true;
    return c;
  }
  // Without a readable id the owner stays 0 and the settings window opens unowned.
  if (settings && (first.size() == 2 || first[2] == ':') && window) c.owner = *window;
  return c;
}

}  // namespace shell
