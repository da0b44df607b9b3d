/*
 * Runs shell::RunEntry in a headless app, with key presses and close requests planned ahead on its
 * simulated clock, and checks what the run leaves behind: the window shown, the log, the exit
 * callback and the state of the random generator. The log is written only when its file already
 * exists, so a test that wants one creates it before the run. Afterwards Lines splits the file,
 * and the tests cut off the 17 characters of the time stamp to compare the texts.
 */
#include "shell/entry.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/headless/headless.h"
#include "store/subs.h"
#include "support/process_random.h"
#include "support/program_files.h"
#include "tests/common/temp_dir.h"

namespace {

using platform::headless::HeadlessApp;
using tunkel_test::TempDir;

// The log's lines without their CR LF ends.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    // A last piece without its line end is kept and marked, so a cut-off line makes the
    // comparisons fail instead of passing as whole.
    if (end == std::string::npos) {
      out.push_back(bytes.substr(at) + "<no line end>");
      break;
    }
    out.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// Gives each test its own folder and app. SetUp only works out the log's name from the program
// file and creates nothing, so logging stays off until a test writes that file.
class Entry : public ::testing::Test {
 protected:
  void SetUp() override {
    app.SetProgramFile(dir / "tunkel.scr");
    log = dir / "tunkel.scr_Ablauf.txt";
  }
  TempDir dir;
  HeadlessApp app;
  std::string log;
};

TEST_F(Entry, TheFirstArgumentChoosesTheWindow) {
  struct Row {
    std::vector<std::string> args;
    const char* window;  // the one window the process shows, "" for none
  };
  // Only an exact /S or /s counts as the screensaver; /S:1 falls through to the settings window.
  const Row rows[] = {
      {{"/S"}, "ss"},        {{"/s"}, "ss"}, {{"/S", "more", "args"}, "ss"},
      {{"/P", "12345"}, ""}, {{"/p"}, ""},   {{"/S:1"}, "ee"},
      {{"/C:1234"}, "ee"},   {{}, "ee"},     {{"/c"}, "ee"},
  };
  for (const Row& r : rows) {
    HeadlessApp a;
    a.SetProgramFile(dir / "tunkel.scr");
    // Emptied for each row, so the lines read back belong to this run alone.
    tunkel_test::WriteBytes(log, "");
    std::string shown;
    // Looks at 600 ms, before the key at 1000 ms and the close request at 1100 ms can end the run.
    a.At(600, [&] {
      if (platform::Window* w = a.ActiveWindow()) {
        for (const char* name : {"ss", "ee"}) {
          if (a.FindWindow(name) == w) shown = name;
        }
      }
    });
    a.KeyAt(1000, 'A');
    a.CloseAt(1100);
    EXPECT_EQ(shell::RunEntry(a, r.args), 0);
    const std::string first = r.args.empty() ? "" : r.args.front();
    EXPECT_EQ(shown, r.window) << first;
    const auto lines = Lines(tunkel_test::ReadBytes(log));
    ASSERT_FALSE(lines.empty()) << first;
    EXPECT_EQ(lines.front().substr(17), "Programm-Anfang, Start-Parameter = " + first);
    // These 26 characters stop just before the run time, which differs between the rows.
    EXPECT_EQ(lines.back().substr(17, 26), "Programm-Ende (Laufzeit = ") << first;
    EXPECT_EQ(shell::StartParameter(), first);
    // A real run ends terminated; /P never starts a loop.
    EXPECT_EQ(a.Terminated(), std::string(r.window) != "") << first;
  }
}

TEST_F(Entry, TheWholeLogOfAScreensaverRun) {
  // With a single fade switched on the random choice has one outcome. Index 14 is fade number 15,
  // as the log line ":Tunkel=15" shows.
  std::array<bool, 23> only15{};
  only15[14] = true;
  // WriteSettings takes no path, so the program files must be set before it is called.
  support::SetProgramFiles(app.ProgramFile(), app.UserConfigFolder());
  store::WriteSettings(only15, false, true, false, false);
  tunkel_test::WriteBytes(log, "left from before\r\n");
  app.KeyAt(72000, 'A');
  ASSERT_EQ(shell::RunEntry(app, {"/S"}), 0);

  std::vector<std::string> expected = {
      "Programm-Anfang, Start-Parameter = /S", "/\xAF\xAF\xAFss.Create",
      ":Prog ist nicht in Turbo-Modus",        ":Tunkel=15",
      ":/\xAF\xAF\xAFTunkel-Anfang",
  };
  // Steps 0 to 500 give 11 lines after the five above, which puts step 500 at lines[15]. At 120 ms
  // a step (500 steps in 60 s) all 544 are done after about 65 s, before the key at 72 s.
  for (int k = 0; k < 544; k += 50) {
    expected.push_back(":#Prog ist in Schwarz-Schleife, Schritt=" + std::to_string(k) + "/544");
  }
  for (const char* line : {":\\___Tunkel-Ende",
                           ":/\xAF\xAF\xAF"
                           "Bildschirm-Abschaltung",
                           ":\\___Bildschirm-Abschaltung", "\\___ss.Create",
                           "Programm-Ende (Laufzeit = 0 Stunden + 1 Minuten + 12 Sekunden)"}) {
    expected.push_back(line);
  }
  const auto lines = Lines(tunkel_test::ReadBytes(log));
  std::vector<std::string> texts;
  for (const auto& l : lines) texts.push_back(l.substr(17));
  EXPECT_EQ(texts, expected);
  // Stamps: the clock starts at 2026-12-17 09:30:00; step 500 is drawn at 60 s.
  ASSERT_EQ(lines.size(), expected.size());
  EXPECT_EQ(lines.front().substr(0, 17), "20261217_093000__");
  EXPECT_EQ(lines[15].substr(0, 17), "20261217_093100__");
  EXPECT_EQ(lines.back().substr(0, 17), "20261217_093112__");
}

// The process may end where the log is closed: its last line is written then, and the
// windows are still there for the system to take down.
TEST_F(Entry, EndProcessRunsOnceTheLogIsClosedWhileTheWindowsAreUp) {
  for (const char* mode : {"/S", "settings"}) {
    HeadlessApp a;
    a.SetProgramFile(dir / "tunkel.scr");
    tunkel_test::WriteBytes(log, "");
    a.KeyAt(1000, 'A');
    a.CloseAt(1100);
    std::vector<std::string> seen;
    // Each call adds one entry, so the comparison with a single element also proves that the
    // callback ran once. It returns here, and RunEntry must then still come back with 0.
    const int status = shell::RunEntry(a, {mode}, [&](int code) {
      const auto lines = Lines(tunkel_test::ReadBytes(log));
      seen.push_back(std::to_string(code) + " " +
                     (lines.empty() ? "" : lines.back().substr(17, 13)) + " " +
                     (a.FindWindow(mode == std::string("/S") ? "ss" : "ee") ? "up" : "gone"));
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen, std::vector<std::string>{"0 Programm-Ende up"}) << mode;
  }
}

TEST_F(Entry, WithoutTheLogFileNothingIsWritten) {
  app.KeyAt(60000, 'A');
  shell::RunEntry(app, {"/s"});
  // The whole folder has to be empty, so a stray settings file would fail this as well.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The generator is seeded from the clock at start: the same start time gives the same
// sequence, whatever ran before in this test process; another start time another one.
TEST_F(Entry, SeedsTheGeneratorFromTheClock) {
  // Returns the first number drawn after a complete run. It repeats only if both the seed and the
  // count of draws during the run are the same.
  const auto first_draw_after_run = [&](double start) {
    HeadlessApp a;
    a.SetProgramFile(dir / "tunkel.scr");
    a.SetStartTime(start);
    a.KeyAt(1, 'A');
    shell::RunEntry(a, {"/S"});
    return support::ProcessRandom().Below(1 << 30);
  };
  const int a = first_draw_after_run(46373.5);
  support::ProcessRandom().Below(7);  // disturbs the sequence between the processes
  EXPECT_EQ(first_draw_after_run(46373.5), a);
  // Start times count in days, so this one is a single second later.
  EXPECT_NE(first_draw_after_run(46373.5 + 1.0 / 86400), a);
}

}  // namespace
