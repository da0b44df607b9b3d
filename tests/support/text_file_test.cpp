#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "support/jv_datei_text_2.h"
#include "support/utf8_path.h"
#include "tests/common/temp_dir.h"

namespace {

using tunkel_test::ReadBytes;
using tunkel_test::TempDir;
using tunkel_test::WriteBytes;

TEST(ReadTextFileLine, PicksLineNOrNothing) {
  TempDir dir;
  const std::string f = dir / "t.txt";
  WriteBytes(f, "one\r\ntwo\nthree");
  struct Row {
    int n;
    const char* line;
  };
  for (const Row& r :
       {Row{1, "one"}, Row{2, "two"}, Row{3, "three"}, Row{4, ""}, Row{0, ""}, Row{-1, ""}}) {
    EXPECT_EQ(support::ReadTextFileLine(f, r.n), r.line) << r.n;
  }
  EXPECT_EQ(support::ReadTextFileLine(dir / "missing.txt", 1), "");
  EXPECT_EQ(support::ReadTextFileLine(dir.path().string(), 1), "");  // a folder
}

TEST(WriteTextFileLines, CreatesFoldersAndReplacesTheWholeFile) {
  TempDir dir;
  const std::string f = dir / "a/b/c.CFG";
  EXPECT_EQ(support::WriteTextFileLines(f, {"x", "", "Zähne"}), 3);
  EXPECT_EQ(ReadBytes(f), "x\r\n\r\nZähne\r\n");
  EXPECT_EQ(support::WriteTextFileLine(f, "short"), 1);
  EXPECT_EQ(ReadBytes(f), "short\r\n");
  EXPECT_EQ(support::WriteTextFileLines(f, {}), 0);
  EXPECT_EQ(ReadBytes(f), "");
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "a/b"), {}), 1);
}

// Names are UTF-8 on every platform: on Windows a folder "Tünkel" must not become "TÃ¼nkel".
TEST(WriteTextFileLines, FolderAndFileNamesAreUtf8) {
  TempDir dir;
  const std::filesystem::path expected =
      dir.path() / std::filesystem::path(u8"J\u00fcrgen") / u8"Z\u00e4hne.CFG";
  const std::string f = support::PathUtf8(expected);
  EXPECT_EQ(support::WriteTextFileLine(f, "C-1"), 1);
  EXPECT_EQ(support::ReadTextFileLine(f, 1), "C-1");
  EXPECT_TRUE(std::filesystem::is_regular_file(expected));
}

TEST(WriteTextFileLines, AFailedWriteLeavesTheOldFileAsItWas) {
  TempDir dir;
  const std::string f = dir / "s.CFG";
  WriteBytes(f, "old line\r\n");
  // Each failure says why, in the system's words.
  std::string reason;
  // The temporary file cannot be made (its name is taken by a folder).
  std::filesystem::create_directory(f + ".tmp");
  EXPECT_EQ(support::WriteTextFileLines(f, {"new", "lines"}, &reason), 0);
  EXPECT_EQ(ReadBytes(f), "old line\r\n");
  EXPECT_FALSE(reason.empty());
  std::filesystem::remove(f + ".tmp");
  // A read-only file is not replaced.
  tunkel_test::SetReadOnly(f, true);
  reason.clear();
  EXPECT_EQ(support::WriteTextFileLine(f, "new", &reason), 0);
  tunkel_test::SetReadOnly(f, false);
  EXPECT_EQ(ReadBytes(f), "old line\r\n");
  EXPECT_EQ(reason, std::make_error_code(std::errc::permission_denied).message());
  // A folder that cannot be created (a file stands in its way).
  reason.clear();
  EXPECT_EQ(support::WriteTextFileLine(dir / "s.CFG/inner.CFG", "x", &reason), 0);
  EXPECT_EQ(ReadBytes(f), "old line\r\n");
  EXPECT_FALSE(reason.empty());
  // A folder in the file's place.
  reason.clear();
  EXPECT_EQ(support::WriteTextFileLine(dir.path().string(), "x", &reason), 0);
  EXPECT_EQ(reason, std::make_error_code(std::errc::is_a_directory).message());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST(ToWindows1252, MapsTheCodePageAndMarksTheRest) {
  EXPECT_EQ(support::ToWindows1252("¯¯¯ Täg=5 ÄÖÜß €"),
            "\xAF\xAF\xAF T\xE4g=5 \xC4\xD6\xDC\xDF \x80");
  EXPECT_EQ(support::ToWindows1252("a→b"), "a?b");   // no such character
  EXPECT_EQ(support::ToWindows1252("a\xC3"), "a?");  // cut-off sequence
  EXPECT_EQ(support::ToWindows1252("\xFF"
                                   "b\xC3(x"),
            "?b?(x");  // stray bytes
}

}  // namespace
