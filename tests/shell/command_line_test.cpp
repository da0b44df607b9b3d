/*
 * Feeds argument lists to ParseCommandLine, with the window id text that XScreenSaver would
 * supply, and compares the Command that comes back. The first test walks a table: each row is
 * parsed once, then its mode, windows, preview flag and owner are checked, while an error row only
 * has to carry a message. The second test covers the optional flags, which must stay unset unless
 * they were given.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace {

using shell::Command;
using shell::ParseCommandLine;
using Mode = Command::Mode;

// What a command line gives, written short: mode, host, own window, preview, owner.
struct Row {
  // Rows are filled by position, so the order of these members matters. Members left out at the
  // end keep their defaults.
  std::vector<std::string> args;
  // Null means that no window id was supplied.
  const char* xscreensaver_window;
  Mode mode;
  std::uint64_t host = 0;
  bool own_window = false;
  bool preview = false;
  std::uint64_t owner = 0;
};

TEST(CommandLine, TheModesAndTheirWindows) {
  // A slash mode is read in either case, and its number may be the next argument or follow a
  // colon. Without a usable number /p ends in kNothing, but /c still opens the settings with owner
  // 0. Numbers may be decimal or hexadecimal: 0x2A gives 42.
  const Row rows[] = {
      {{}, nullptr, Mode::kSettings},
      {{"/s"}, nullptr, Mode::kScreensaver},
      {{"/S", "--window-id", "0x10"}, nullptr, Mode::kScreensaver},
      {{"/P"}, nullptr, Mode::kNothing},
      {{"/p", "1234"}, nullptr, Mode::kHosted, 1234, false, true},
      {{"/P", "0x2A"}, nullptr, Mode::kHosted, 42, false, true},
      {{"/p:5678"}, nullptr, Mode::kHosted, 5678, false, true},
      {{"/P", "window"}, nullptr, Mode::kNothing},
      {{"/p:"}, nullptr, Mode::kNothing},
      {{"/Px"}, nullptr, Mode::kSettings},
      {{"/c:4660"}, nullptr, Mode::kSettings, 0, false, false, 4660},
      {{"/C", "99"}, nullptr, Mode::kSettings, 0, false, false, 99},
      {{"/c"}, nullptr, Mode::kSettings},
      {{"/c:x"}, nullptr, Mode::kSettings},
      {{"settings"}, nullptr, Mode::kSettings},
      // XScreenSaver: --root draws into its window, or into the root window without it.
      {{"--root"}, "0x600001", Mode::kHosted, 0x600001},
      {{"-root"}, "6291457", Mode::kHosted, 6291457},
      {{"--root"}, nullptr, Mode::kHosted, 0},
      {{"--root"}, "garbage", Mode::kHosted, 0},
      // The settings app's preview adds --window-id to the programs line.
      {{"--root", "--window-id", "0x1e00007"}, "0x600001", Mode::kHosted, 0x1e00007, false, true},
      {{"-window-id", "31457287"}, nullptr, Mode::kHosted, 31457287, false, true},
      {{"--window"}, nullptr, Mode::kHosted, 0, true, true},
      {{"--root", "--fps", "--mono", "--install", "--noinstall", "--visual", "default"},
       nullptr,
       Mode::kHosted},
      {{"-root", "-visual", "TrueColor", "-fps"}, nullptr, Mode::kHosted},
      {{"--fade", "3", "--root"}, nullptr, Mode::kHosted},
      // Mistakes end with an error instead of covering the screen.
      {{"--window-id"}, nullptr, Mode::kError},
      {{"--window-id", "0"}, nullptr, Mode::kError},
      {{"--window-id", "12ab"}, nullptr, Mode::kError},
      {{"--window-id", "-5"}, nullptr, Mode::kError},
      {{"--root", "--speed", "3"}, nullptr, Mode::kError},
      {{"--root", "--visual"}, nullptr, Mode::kError},
      {{"--fps"}, nullptr, Mode::kError},
  };
  for (const Row& r : rows) {
    std::string line;
    for (const std::string& a : r.args) line += a + " ";
    const Command c = ParseCommandLine(r.args, r.xscreensaver_window);
    EXPECT_EQ(c.mode, r.mode) << line;
    // An error row states no windows, so the comparisons below are left out for it.
    if (c.mode == Mode::kError) {
      EXPECT_FALSE(c.error.empty()) << line;
      continue;
    }
    EXPECT_EQ(c.host, r.host) << line;
    EXPECT_EQ(c.own_window, r.own_window) << line;
    EXPECT_EQ(c.preview, r.preview) << line;
    EXPECT_EQ(c.owner, r.owner) << line;
  }
}

TEST(CommandLine, OptionFlagsOverrideTheSettingsOnlyWhenGiven) {
  // An empty optional keeps "not given" apart from "given as off", which is the value false
  // further down.
  const Command none = ParseCommandLine({"--root"}, nullptr);
  EXPECT_FALSE(none.fade.has_value());
  EXPECT_FALSE(none.tint.has_value());
  EXPECT_FALSE(none.count_down.has_value());

  const Command on =
      ParseCommandLine({"--root", "--fade", "17", "--tint", "--count-down"}, nullptr);
  EXPECT_EQ(on.fade, 17);
  EXPECT_EQ(on.tint, true);
  EXPECT_EQ(on.count_down, true);

  const Command off =
      ParseCommandLine({"-root", "-fade", "random", "-no-tint", "-no-count-down"}, nullptr);
  // The word random is stored as 0.
  EXPECT_EQ(off.fade, 0);
  EXPECT_EQ(off.tint, false);
  EXPECT_EQ(off.count_down, false);

  // The last of two contradicting flags holds.
  EXPECT_EQ(ParseCommandLine({"--root", "--tint", "--no-tint"}, nullptr).tint, false);

  // Being a number is not enough: 24 is refused although 17 passes above, and 3.5 is not cut down
  // to 3.
  for (const char* bad : {"24", "-1", "x", "", "3.5"}) {
    EXPECT_EQ(ParseCommandLine({"--root", "--fade", bad}, nullptr).mode, Mode::kError) << bad;
  }
}

}  // namespace
