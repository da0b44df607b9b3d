// The Windows backend's pieces that need no display: text conversions, local time, program
// files and text measuring in the fonts the windows ask for.
#include "platform/win32/win32_inc.h"

#include <gtest/gtest.h>

#include "platform/win32/win32_app.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {
namespace {

TEST(Win32Text, Ansi1252OfProgramTexts) {
  // The ANSI text for "große" is split after \xDF because a hex escape swallows every hex digit
  // that follows it, and the e is one. Each character without a 1252 form gives a single '?', not
  // one per UTF-8 byte.
  struct Case {
    const char* utf8;
    const char* ansi;
  } cases[] = {
      {"", ""},
      {"Hersteller-Information", "Hersteller-Information"},
      {"Für eine große Vorschau",
       "F\xFCr eine gro\xDF"
       "e Vorschau"},
      {"\xC2\xAF\xC2\xAF\xC2\xAF", "\xAF\xAF\xAF"},  // the log's macrons
      {"T\xC3\xA4g \xE2\x82\xAC", "T\xE4g \x80"},    // euro sign sits at 0x80
      {"\xE2\x86\x92 \xE4\xB8\xAD", "? ?"},          // no 1252 form: '?'
  };
  for (const Case& c : cases) EXPECT_EQ(ToAnsi1252(c.utf8), c.ansi) << c.utf8;
}

TEST(Win32Text, Utf16RoundTrip) {
  const std::string texts[] = {"", "OK", "Täg=5 ¯¯¯ \\___", "C:\\!_Tunkel.BMP", "日本 🙂"};
  for (const std::string& t : texts) EXPECT_EQ(Narrow(Widen(t)), t);
  // The round trip alone would pass if Widen and Narrow erred in matching ways, so Widen is also
  // held to known UTF-16 values.
  EXPECT_EQ(Widen("Täg"), std::wstring(L"T\u00E4g"));
  EXPECT_EQ(Widen("🙂").size(), 2u);  // a surrogate pair
}

TEST(Win32Time, DaysSince1899) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    double days;
  } cases[] = {
      {1899, 12, 30, 0, 0, 0, 0, 0.0},
      {1899, 12, 31, 12, 0, 0, 0, 1.5},
      {1900, 3, 1, 0, 0, 0, 0, 61.0},  // 1900 is no leap year
      {2000, 2, 29, 0, 0, 0, 0, 36585.0},
      {2026, 12, 17, 9, 30, 5, 0, 46373.0 + (9 * 3600 + 30 * 60 + 5) / 86400.0},
      {2026, 3, 5, 9, 0, 1, 250, 46086.0 + (9 * 3600 + 1.25) / 86400.0},
      {1601, 1, 1, 0, 0, 0, 0, -109205.0},
  };
  // The tolerance of 1e-9 days is about 0.09 ms, so a result wrong by one millisecond fails. Day 0
  // is 30 December 1899, and earlier dates count down below zero.
  for (const Case& c : cases)
    EXPECT_NEAR(DaysSince1899(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), c.days, 1e-9)
        << c.y << "-" << c.mo << "-" << c.d;
}

TEST(Win32App, NowIsTheLocalClock) {
  Win32App app;
  SYSTEMTIME t;
  GetLocalTime(&t);
  double expected =
      DaysSince1899(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  EXPECT_NEAR(app.Now(), expected, 2.0 / 86400);  // within two seconds
  // Milliseconds count: two readings 30 ms apart differ by about that much.
  double a = app.Now();
  app.Sleep(30);
  double b = app.Now();
  // The difference is in days, and 86400000 turns it into milliseconds. The lower bound is 20
  // rather than 30 to leave room for a coarse system clock.
  EXPECT_GE((b - a) * 86400000.0, 20.0);
  EXPECT_LT((b - a) * 86400000.0, 1000.0);
}

TEST(Win32App, ProgramFilesAndSheetPath) {
  Win32App app;
  std::string program = app.ProgramFile();
  ASSERT_GE(program.size(), 4u);
  EXPECT_EQ(program.substr(program.size() - 4), ".exe");
  // For a file that does not exist the call returns INVALID_FILE_ATTRIBUTES, which has every bit
  // set, so this check fails for a missing file as well as for a directory.
  EXPECT_EQ(GetFileAttributesW(Widen(program).c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);

  wchar_t appdata[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableW(L"APPDATA", appdata, MAX_PATH), 0u);
  EXPECT_EQ(app.UserConfigFolder(), Narrow(appdata) + "\\Tunkel");
  // The same app object must follow the change, so the folder has to be read from the environment
  // at the call. The umlaut shows that the value survives as UTF-8.
  SetEnvironmentVariableW(L"APPDATA", L"D:\\Profil\\Jürgen");
  EXPECT_EQ(app.UserConfigFolder(), "D:\\Profil\\Jürgen\\Tunkel");
  // The variable belongs to the whole process, so it is put back for the tests that run after this
  // one.
  SetEnvironmentVariableW(L"APPDATA", appdata);

  EXPECT_EQ(app.SheetPath(), "C:\\!_Tunkel.BMP");
}

TEST(Win32App, TerminateBeforeRunReturnsAtOnce) {
  Win32App app;
  EXPECT_FALSE(app.Terminated());
  app.Terminate();
  EXPECT_TRUE(app.Terminated());
  DWORD start = GetTickCount();
  app.Run();
  app.WaitMessage(-1);  // no wait once terminated
  EXPECT_LT(GetTickCount() - start, 1000u);
}

TEST(Win32App, WaitMessageTimesOutWithoutMessages) {
  Win32App app;
  // Empties the queue first, since a message left over from start-up could end the timed wait
  // early.
  app.ProcessMessages();
  DWORD start = GetTickCount();
  app.WaitMessage(150);
  DWORD waited = GetTickCount() - start;
  // The bound lies below 150 because GetTickCount moves in steps of some 10 to 16 ms.
  EXPECT_GE(waited, 120u);
  EXPECT_LT(waited, 1000u);
  // A posted message ends the wait early.
  PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
  // With a timeout of 5000 ms, a return within one second can only come from the posted message.
  start = GetTickCount();
  app.WaitMessage(5000);
  EXPECT_LT(GetTickCount() - start, 1000u);
}

TEST(Win32App, CopyScreenNeedsABitmap) {
  Win32App app;
  canvas::Bitmap empty;
  EXPECT_FALSE(app.CopyScreen({0, 0, 0, 0}, empty));
  EXPECT_GT(app.ScreenWidth(), 0);
  EXPECT_GT(app.ScreenHeight(), 0);
}

}  // namespace
}  // namespace platform::win32
