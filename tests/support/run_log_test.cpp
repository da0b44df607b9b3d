/*
 * Covers the run log, the choice of folder for the program's files and the arithmetic on elapsed
 * times. The log is state shared by the whole process: StartRunLog switches it on, LogOpen and
 * LogClose move a nesting depth while they write, and EndRunLog adds the run time and switches it
 * off. The tests drive it with the headless app's clock, which moves on by Sleep, so each stamp is
 * known beforehand and the file can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/headless.h"
#include "support/date_time.h"
#include "support/jv_debug_1.h"
#include "support/program_files.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/temp_dir.h"

namespace {

using platform::headless::HeadlessApp;
using tunkel_test::ReadBytes;
using tunkel_test::TempDir;

TEST(RunLogFormat, StampsAndMarkers) {
  struct Row {
    double when;
    const char* stamp;
  };
  // The first day that gets a real stamp here is 1900-01-01; the earlier dates give question marks
  // of the same width, so the texts stay aligned.
  const Row rows[] = {
      {support::EncodeDateTime(2026, 12, 17, 9, 30, 5), "20261217_093005__"},
      {support::EncodeDateTime(2026, 3, 5, 9, 0, 1), "20260305_090001__"},
      {support::EncodeDateTime(1999, 12, 31, 23, 59, 59), "19991231_235959__"},
      {support::EncodeDateTime(1900, 1, 1, 0, 0, 0), "19000101_000000__"},
      {support::EncodeDateTime(1899, 12, 31, 12, 0, 0), "????????_??????__"},
      {-700000.25, "????????_??????__"},
  };
  for (const Row& r : rows) EXPECT_EQ(support::LogStamp(r.when), r.stamp) << r.stamp;
  // One character for each level, repeating after three: depth 5 gives ":#|" and then ":#".
  const char* markers[] = {"", ":", ":#", ":#|", ":#|:", ":#|:#"};
  for (int d = 0; d <= 5; ++d) EXPECT_EQ(support::LogMarker(d), markers[d]) << d;
}

// Sets the paths and a fixed start time. TearDown ends the log even when a failed assertion leaves
// a test early, so that an open log does not reach the next test.
class RunLog : public ::testing::Test {
 protected:
  void SetUp() override {
    support::SetProgramFiles(dir / "tunkel.scr", dir / "cfg");
    log = dir / "tunkel.scr_Ablauf.txt";
    app.SetStartTime(support::EncodeDateTime(2026, 12, 17, 9, 30, 5));
  }
  void TearDown() override { support::EndRunLog(); }

  TempDir dir;
  std::string log;
  HeadlessApp app;
};

TEST_F(RunLog, WritesNestedLinesInWindows1252AndTheRunTime) {
  // Compared as paths, so that a different separator on Windows does not count as a difference.
  ASSERT_EQ(std::filesystem::path(support::RunLogFile()), std::filesystem::path(log));
  // The start below asks for an existing file and replaces what is in it.
  tunkel_test::WriteBytes(log, "old content\r\n");
  support::StartRunLog(app, "Start-Parameter = /S", true);
  EXPECT_TRUE(support::RunLogOn());
  // LogOpen writes at the present depth and then goes one deeper; LogClose comes back first and
  // then writes. So both lines of a pair carry the same marker, such as ":#" for c at depth 2.
  support::LogOpen("ss.Create");
  support::LogLine("Zähne");
  support::LogOpen("b");
  support::LogOpen("c");
  app.Sleep(1000);
  support::LogOpen("d");
  support::LogClose("d");
  support::LogClose("c");
  support::LogClose("b");
  support::LogClose("ss.Create");
  support::LogClose("extra");  // at depth 0: no marker, depth stays 0
  EXPECT_EQ(support::RunLogDepth(), 0);
  support::LogLine("plain");
  // Together with the first second this makes 3725 s, which is 1 hour, 2 minutes and 5 seconds:
  // from 09:30:05 to 10:32:10.
  app.Sleep(3725000 - 1000);
  support::EndRunLog();
  EXPECT_FALSE(support::RunLogOn());
  support::LogLine("after the end");

  const std::string a = "20261217_093005__", b = "20261217_093006__", e = "20261217_103210__";
  // The literals are split after \xAF because a hex escape takes in every hex digit that follows,
  // and b, c and d are such digits.
  EXPECT_EQ(ReadBytes(log),
            a + "Programm-Anfang, Start-Parameter = /S\r\n" +  //
                a + "/\xAF\xAF\xAFss.Create\r\n" +             //
                a + ":Z\xE4hne\r\n" +                          //
                a +
                ":/\xAF\xAF\xAF"
                "b\r\n" +  //
                a +
                ":#/\xAF\xAF\xAF"
                "c\r\n" +  //
                b +
                ":#|/\xAF\xAF\xAF"
                "d\r\n" +  //
                b +
                ":#|\\___d\r\n" +           //
                b + ":#\\___c\r\n" +        //
                b + ":\\___b\r\n" +         //
                b + "\\___ss.Create\r\n" +  //
                b + "extra\r\n" +           //
                b + "plain\r\n" +           //
                e + "Programm-Ende (Laufzeit = 1 Stunden + 2 Minuten + 5 Sekunden)\r\n");
}

TEST_F(RunLog, StaysOffAndCreatesNothingWithoutTheFile) {
  support::StartRunLog(app, "Start-Parameter = /S", true);
  EXPECT_FALSE(support::RunLogOn());
  // Only the change in depth is compared, whatever value the depth has when the log stays off.
  const int depth = support::RunLogDepth();
  support::LogOpen("ss.Create");
  support::LogLine("x");
  EXPECT_EQ(support::RunLogDepth(), depth + 1);  // the depth moves while off
  support::LogClose("ss.Create");
  support::EndRunLog();
  EXPECT_FALSE(std::filesystem::exists(log));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(RunLog, StartWithoutTextAndWithoutTheExistsCondition) {
  support::StartRunLog(app, "", false);  // creates the file
  EXPECT_EQ(ReadBytes(log), "20261217_093005__Programm-Anfang\r\n");
}

TEST_F(RunLog, ADeletedOrReadOnlyFileLosesLinesAndNothingElse) {
  tunkel_test::WriteBytes(log, "");
  support::StartRunLog(app, "", true);
  // The entry made while the file is read-only is lost, but it still raises the depth to 1, which
  // is checked below.
  tunkel_test::SetReadOnly(log, true);
  support::LogOpen("kept out");
  tunkel_test::SetReadOnly(log, false);
  support::LogLine("written");
  std::filesystem::remove(log);
  support::LogLine("lost");
  EXPECT_FALSE(std::filesystem::exists(log));  // not created again
  EXPECT_TRUE(support::RunLogOn());
  EXPECT_EQ(support::RunLogDepth(), 1);
  tunkel_test::WriteBytes(log, "");
  support::LogClose("back");
  // The closing line has no marker since the depth is back at 0, and the entries lost before are
  // not made up for.
  EXPECT_EQ(ReadBytes(log), "20261217_093005__\\___back\r\n");
}

#ifdef TUNKEL_TEST_FILE_SIZE_LIMIT
// On a full disk an entry is written whole or not at all: one that is cut off is taken back,
// and a later one that fits is written whole.
TEST_F(RunLog, AnEntryThatDoesNotFitOnTheDiskIsTakenBackWhole) {
  tunkel_test::WriteBytes(log, "");
  support::StartRunLog(app, "", true);
  const std::string kept = ReadBytes(log);
  const std::string a = "20261217_093005__";
  {
    // Once this object goes out of scope there is room again, as the last entry of the test shows.
    tunkel_test::FileSizeLimit full(kept.size() + 20);  // room for 20 more bytes
    // This entry needs 17 + 33 + 2 = 52 bytes where 20 are free.
    support::LogLine("Einstellungen-Timer, Schritt=7/24");
    EXPECT_EQ(ReadBytes(log), kept);
    support::LogLine("Einstellungen-Timer, Schritt=8/24");
    EXPECT_EQ(ReadBytes(log), kept);
    support::LogLine("x");  // 17 + 1 + 2: exactly the room left
    EXPECT_EQ(ReadBytes(log), kept + a + "x\r\n");
  }
  support::LogLine("after");
  EXPECT_EQ(ReadBytes(log), kept + a + "x\r\n" + a + "after\r\n");
}
#endif

TEST(ProgramFiles, BesideAWritableProgramElseInTheUserConfigFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "bin");
  support::SetProgramFiles(dir / "bin/tunkel.scr", dir / "cfg");
  EXPECT_EQ(std::filesystem::path(support::SettingsFile()),
            std::filesystem::path(dir / "bin/tunkel.scr.CFG"));
  EXPECT_EQ(std::filesystem::path(support::RunLogFile()),
            std::filesystem::path(dir / "bin/tunkel.scr_Ablauf.txt"));
  // Finding out whether the folder is writable must leave no file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "bin"), {}), 0);  // probe gone
  // This folder does not exist, so both names move to the config folder. The endings are added to
  // the full file name: tunkel gives tunkel.CFG, while tunkel.scr above gave tunkel.scr.CFG.
  support::SetProgramFiles(dir / "missing/tunkel", dir / "cfg");
  EXPECT_EQ(std::filesystem::path(support::SettingsFile()),
            std::filesystem::path(dir / "cfg/tunkel.CFG"));
  EXPECT_EQ(std::filesystem::path(support::RunLogFile()),
            std::filesystem::path(dir / "cfg/tunkel_Ablauf.txt"));
  // No user config folder (no home folder) and none beside the program: no files at all.
  support::SetProgramFiles(dir / "missing/tunkel", "");
  EXPECT_EQ(support::SettingsFile(), "");
  EXPECT_EQ(support::RunLogFile(), "");
}

TEST(DateTime, ElapsedTimesStayWholeAtTodaysDates) {
  const double t0 = support::EncodeDateTime(2026, 12, 17, 9, 30, 0);
  for (int ms = 0; ms < 200000; ms += 120) {
    // Times are doubles counting days, and at this size neighbouring values lie about 0.0006 ms
    // apart. The difference can therefore come out a hair under a whole millisecond and must still
    // count as whole.
    const double t1 = t0 + ms / 86400000.0;
    ASSERT_EQ(support::ElapsedMs(t0, t1), ms);
    ASSERT_EQ(support::ElapsedSeconds(t0, t1), ms / 1000);
    // Half a millisecond less is a real shortfall and has to round down: 120 becomes 119. At 0 the
    // result stays 0 instead of turning negative.
    ASSERT_EQ(support::ElapsedMs(t0, t1 - 0.5 / 86400000.0), ms == 0 ? 0 : ms - 1);
  }
}

}  // namespace
