/*
 * Tests the settings file through ReadSettings and WriteSettings, and the tint colours through
 * PickTintColour. Neither settings function takes a path: the fixture sets the program file first,
 * and the tests then reach the same file directly to plant contents or inspect the bytes. Reading
 * is checked for the current and the older formats and for damaged input, writing for its exact
 * layout, for failure and for a leftover temporary file.
 */
#include "store/subs.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "support/process_random.h"
#include "support/program_files.h"
#include "tests/common/temp_dir.h"

namespace {

using store::Settings;
using tunkel_test::ReadBytes;
using tunkel_test::TempDir;
using tunkel_test::WriteBytes;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    support::SetProgramFiles(dir / "tunkel.scr", dir / "cfg");
    file = dir / "tunkel.scr.CFG";
  }
  TempDir dir;
  std::string file;
};

std::string Ones(int n) {
  return std::string(n, '1');
}

TEST_F(SettingsFile, ReadsEveryFormat) {
  const std::string fades30 =
      "1010101010"
      "0101010101"
      "1100110011";
  const std::string garbage = std::string("\x80\xFE\x01\x7F") + std::string(36, '\xAA');
  struct Row {
    const char* what;
    std::optional<std::string> content;  // nullopt: no file
    Settings expected;
  };
  // All 30 fades on, and of the four options only the count-down.
  const Settings defaults{Ones(30), false, true, false, false};
  // Under 20 characters the defaults hold. Exactly 20 means ten fades, with the monitor flag last.
  // A longer line starting with "C-" has 30 fades from index 2 and four options from index 33,
  // where missing characters count as off. Any other longer line has 15 fades, with the monitor
  // and count-down flags at 21 and 22. The lower-case row shows it: its "c-" is read as two fades,
  // and indexes 21 and 22 fall on two ones. Fades an older format lacks are filled up with ones.
  const Row rows[] = {
      {"no file", std::nullopt, defaults},
      {"empty", "", defaults},
      {"19 characters", "C-00000000000000000\r\n", defaults},
      {"20 characters",
       "11111000000000000001\r\n",
       {"1111100000" + Ones(20), true, true, false, false}},
      {"20 characters, monitor off",
       "0000000000111111111\x30\r\n",
       {"0000000000" + Ones(20), false, true, false, false}},
      {"current", "C-" + fades30 + "-1011000000\r\n", {fades30, true, false, true, true}},
      {"current, all off", "C-" + fades30 + "-0000000000", {fades30, false, false, false, false}},
      {"current, shorter than 37", "C-" + fades30 + "-1", {fades30, true, false, false, false}},
      {"current, shorter than 32",
       "C-" + fades30.substr(0, 21),
       {fades30.substr(0, 21), false, false, false, false}},
      {"lower-case c: older, long",
       "c-" + fades30 + "-1011000000",
       {"c-" + fades30.substr(0, 13) + Ones(15), true, true, false, false}},
      {"older, long",
       "111110000011111"
       "000000"
       "11"
       "\r\n",
       {"111110000011111" + Ones(15), true, true, false, false}},
      {"blanks around",
       " \t C-" + fades30 + "-1011000000 \t\r\n\r\n",
       {fades30, true, false, true, true}},
      {"only the first line counts", "\r\nC-" + fades30 + "-1111000000\r\n", defaults},
      {"binary garbage", garbage, {garbage.substr(0, 15) + Ones(15), false, false, false, false}},
  };
  for (const Row& r : rows) {
    // Clears the previous row's file, so that the row without content really meets a missing one.
    std::filesystem::remove(file);
    if (r.content) WriteBytes(file, *r.content);
    EXPECT_EQ(store::ReadSettings(), r.expected) << r.what;
  }
}

TEST_F(SettingsFile, AHugeFileIsReadByItsFirstLine) {
  std::string big = "C-" + Ones(30) + "-0110000000\r\n";
  // 20 MiB without a line end follow the first line and must not change the result.
  big += std::string(20 << 20, '\x55');
  WriteBytes(file, big);
  EXPECT_EQ(store::ReadSettings(), (Settings{Ones(30), false, true, true, false}));
}

TEST_F(SettingsFile, RoundTripsWhatWasWritten) {
  std::array<bool, 23> flags{};
  for (int i = 0; i < 23; ++i) flags[i] = i % 3 != 1;
  // The two sets are opposites, so each option is seen both on and off.
  const bool options[][4] = {{true, false, true, false}, {false, true, false, true}};
  for (const auto& o : options) {
    store::WriteSettings(flags, o[0], o[1], o[2], o[3]);
    const std::string bytes = ReadBytes(file);
    // 2 for "C-", 30 fades, a dash, 4 options, 6 zeros and CR LF make 45; the zeros start at 37.
    ASSERT_EQ(bytes.size(), 45u);
    EXPECT_EQ(bytes.substr(0, 2), "C-");
    EXPECT_EQ(bytes.substr(37), "000000\r\n");
    const Settings s = store::ReadSettings();
    ASSERT_EQ(s.enabled_fades.size(), 30u);
    for (int i = 0; i < 23; ++i) EXPECT_EQ(s.enabled_fades[i] == '1', flags[i]) << i + 1;
    // There are 23 flags for 30 places; the last seven are written as ones.
    EXPECT_EQ(s.enabled_fades.substr(23), Ones(7));
    EXPECT_EQ(s.monitor_off, o[0]);
    EXPECT_EQ(s.count_down, o[1]);
    EXPECT_EQ(s.tint, o[2]);
    EXPECT_EQ(s.turbo_preview, o[3]);
  }
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFile) {
  const std::string old = "C-" + Ones(30) + "-1111000000\r\n";
  WriteBytes(file, old);
  tunkel_test::SetReadOnly(file, true);
  std::string reason;
  EXPECT_FALSE(store::WriteSettings({}, false, false, false, false, &reason));
  // Lifted again so that the same write can succeed at the end, which shows that only the
  // read-only mark stopped it.
  tunkel_test::SetReadOnly(file, false);
  EXPECT_EQ(ReadBytes(file), old);
  EXPECT_FALSE(reason.empty());
  EXPECT_TRUE(store::WriteSettings({}, false, false, false, false, &reason));
}

// A write cut off before its rename (the program killed) leaves its temporary file beside the
// settings file. The settings file still holds the old settings, and the next write removes
// the temporary before it makes its own; one that is a link is removed, never followed.
TEST_F(SettingsFile, AStaleTemporaryIsRemovedAtTheNextWrite) {
  const std::string old = "C-" + Ones(30) + "-1111000000\r\n";
  const std::string temp = file + ".tmp";
  const std::string elsewhere = dir / "elsewhere.txt";
  struct Row {
    const char* what;
    bool link;
  };
  for (const Row& r : {Row{"left by a killed write", false}, Row{"a link", true}}) {
    SCOPED_TRACE(r.what);
    WriteBytes(file, old);
    WriteBytes(elsewhere, "keep");
    if (r.link) {
      std::error_code ec;
      std::filesystem::create_symlink(elsewhere, temp, ec);
      // Making links may need a special right, as on Windows. The row with the ordinary file has
      // already run by then.
      if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    } else {
      WriteBytes(temp, "C-11110");  // cut off in the middle
    }
    EXPECT_EQ(store::ReadSettings(), (Settings{Ones(30), true, true, true, true}));
    store::WriteSettings({}, false, true, false, false);
    EXPECT_EQ(ReadBytes(file), "C-" + std::string(23, '0') + Ones(7) + "-0100000000\r\n");
    // Renaming the link into place would have turned the settings file itself into a link.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    // symlink_status looks at the link itself; a plain exists() would follow it to its target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
    EXPECT_EQ(ReadBytes(elsewhere), "keep");
  }
}

TEST(PickTintColour, FixedNumbersAndAFairRandomPick) {
  struct Row {
    std::uint8_t n;
    canvas::Colour colour;
  };
  // Numbers above 6 wrap around in sixes: 7 gives the colour of 1, and 255 that of 3, since 255 =
  // 42 x 6 + 3.
  for (const Row& r : {Row{6, 0x000033}, Row{1, 0x002230}, Row{2, 0x002600}, Row{3, 0x282800},
                       Row{4, 0x330000}, Row{5, 0x33002C}, Row{7, 0x002230}, Row{255, 0x282800}}) {
    EXPECT_EQ(store::PickTintColour(r.n), r.colour) << int(r.n);
  }
  // The fixed seed makes the counts below the same in every run.
  support::ProcessRandom().Seed(2026);
  std::map<canvas::Colour, int> seen;
  for (int i = 0; i < 6000; ++i) ++seen[store::PickTintColour(0)];
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [colour, count] : seen) {
    // 6000 draws over six colours average 1000 each. The standard deviation is about 29, so a
    // margin of 150 leaves room for chance but not for a lopsided pick.
    EXPECT_GT(count, 850) << std::hex << colour;
    EXPECT_LT(count, 1150) << std::hex << colour;
  }
}

}  // namespace
