// The thumbnail sheet export of the tools panel, the run log's effect on the window, and the
// maker information.
#include <cstdlib>
#include <vector>

#include "settings_fixture.h"
#include "shell/entry.h"
#include "store/subs.h"
#include "support/jv_debug_1.h"
#include "tests/common/file_size_limit.h"

namespace settings_test {
namespace {

// The sheet of one full animation cycle, from thumbnails drawn straight with the fades.
std::vector<std::uint8_t> ReferenceSheet(bool tint) {
  canvas::Bitmap sheet = fades::NewSheet();
  for (int n = 1; n <= 23; ++n) {
    const canvas::Colour colour = tint ? store::PickTintColour(static_cast<std::uint8_t>(n)) : 0;
    canvas::Bitmap b(fades::kThumbnailSurfaceSize, fades::kThumbnailSurfaceSize);
    canvas::BitmapCanvas c(b);
    fades::PrepareThumbnailSurface(c);
    fades::ThumbnailClear(c);
    for (int d = 1; d <= 24; ++d) {
      fades::ThumbnailFrame(n, d, colour, c);
      fades::PlaceOnSheet(sheet, d, n, b);
    }
  }
  return canvas::EncodeBmp(sheet);
}

std::string AsString(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The render tool's sheet, or empty when the tool is not part of this build.
std::string RenderToolSheet(const fs::path& out, bool tint) {
#ifdef TUNKEL_RENDER
  const std::string cmd = std::string("\"") + TUNKEL_RENDER + "\" --sheet" +
                          (tint ? " --tint" : "") + " --out \"" + out.string() + "\"";
  if (std::system(cmd.c_str()) != 0) return "tool failed: " + cmd;
  return ReadFile(out);
#else
  (void)out;
  (void)tint;
  return {};
#endif
}

TEST_F(SettingsWindow, ExportStartedMidCycleFillsEveryColumnOnce) {
  Open();
  Ticks(9);  // frames 0 .. 8 drawn: the export starts with column 9 and wraps
  app_.Find("PaGeheim")->SetVisible(true);
  app_.ClickAt(app_.NowMs() + 1, "BuSpeichern");
  app_.At(app_.NowMs() + 20000, [this] { app_.Terminate(); });
  const std::int64_t start = app_.NowMs();
  bool labelled_busy = false;
  app_.At(start + 500,
          [&] { labelled_busy = Get<platform::Label>("LaWarten").Text() == " in Arbeit "; });
  app_.Run();
  EXPECT_TRUE(labelled_busy);
  EXPECT_EQ(Get<platform::Label>("LaWarten").Text(), " fertig ");
  const std::vector<platform::headless::Call> beeps = app_.CallsOf("beep");
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0].detail, "300,1000");
  // 24 frames and the clearing frame between them: one cycle of 25 ticks.
  EXPECT_LE(beeps[0].at_ms - start, 25 * 150 + 150);

  const std::string sheet = ReadFile(SheetFile());
  EXPECT_EQ(sheet.size(), 54u + 8816u * 2264u);  // 24-bit rows of 8814 bytes padded to 4
  EXPECT_TRUE(sheet == AsString(ReferenceSheet(false))) << "sheet differs from the reference";
}

TEST_F(SettingsWindow, TintedExportShowsTheThumbnailsInTheirTints) {
  Open();
  Box("CheBunt").SetChecked(true);
  ee_->BuSpeichernClick();
  const std::string sheet = ReadFile(SheetFile());
  EXPECT_TRUE(sheet == AsString(ReferenceSheet(true))) << "sheet differs from the reference";
  EXPECT_FALSE(sheet == AsString(ReferenceSheet(false)));
}

TEST_F(SettingsWindow, ExportIsByteIdenticalToTheRenderToolsSheet) {
  if (RenderToolSheet(dir_ / "probe.bmp", false).empty())
    GTEST_SKIP() << "tunkel-render is not part of this build";
  for (const bool tint : {false, true}) {
    SCOPED_TRACE(tint ? "--sheet --tint" : "--sheet");
    HeadlessApp app;
    app.SetSheetPath(SheetFile().string());
    settings::Tee ee(app);
    ee.FormCreate();
    ee.window().Show();
    app.Get<platform::CheckBox>("CheBunt")->SetChecked(tint);
    // Untinted: started in the middle of a cycle; tinted: from its start.
    for (int i = 0; i < (tint ? 0 : 14); ++i) {
      app.WaitMessage(1000);
      app.ProcessMessages();
    }
    ee.BuSpeichernClick();
    EXPECT_TRUE(ReadFile(SheetFile()) == RenderToolSheet(dir_ / "tool.bmp", tint));
  }
}

TEST_F(SettingsWindow, ExportGivesUpWithoutSavingWhenTheAnimationStops) {
  Open();
  app_.Find("PaGeheim")->SetVisible(true);
  app_.ClickAt(10, "BuSpeichern");
  app_.ClickAt(2000, "BuOK");  // half-way through the cycle
  app_.Run();
  EXPECT_TRUE(app_.Terminated());
  EXPECT_LT(app_.NowMs(), 2000 + 1000);
  EXPECT_FALSE(fs::exists(SheetFile()));
  EXPECT_TRUE(app_.CallsOf("beep").empty());
  EXPECT_EQ(Get<platform::Label>("LaWarten").Text(), " in Arbeit ");
  EXPECT_TRUE(fs::exists(SettingsFile()));  // OK still did its work
}

TEST_F(SettingsWindow, ExportEndsWhenTheTimerStopsWithoutTermination) {
  Open();
  app_.At(2000, [this] { app_.FindTimer("TimerAnimation")->SetEnabled(false); });
  app_.At(10000, [this] { app_.Terminate(); });  // ends a wait that would not end by itself
  ee_->BuSpeichernClick();  // returns instead of waiting for frames that never come
  EXPECT_FALSE(app_.Terminated());
  EXPECT_LT(app_.NowMs(), 2000 + 1000);
  EXPECT_FALSE(fs::exists(SheetFile()));
  EXPECT_TRUE(app_.CallsOf("beep").empty());
}

// The button names the sheet in the platform's short form; the export still goes to the
// full path.
TEST_F(SettingsWindow, ExportButtonNamesTheSheetInItsDisplayForm) {
  app_.SetHomeFolder(dir_.string());
  Open();
  EXPECT_EQ(Get<platform::Button>("BuSpeichern").Text(), "Bilder speichern als ~/!_Tunkel.BMP");
  ee_->BuSpeichernClick();
  EXPECT_TRUE(fs::exists(SheetFile()));
}

TEST_F(SettingsWindow, FailedSaveShowsThePlatformsErrorAndKeepsTheBusyLabel) {
  app_.SetSheetPath((dir_ / "no such folder" / "!_Tunkel.BMP").string());
  Open();
  EXPECT_EQ(Get<platform::Button>("BuSpeichern").Text(),
            "Bilder speichern als " + (dir_ / "no such folder" / "!_Tunkel.BMP").string());
  ee_->BuSpeichernClick();
  const std::vector<platform::headless::Call> errors = app_.CallsOf("error_box");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_FALSE(errors[0].detail.empty());
  EXPECT_TRUE(app_.CallsOf("beep").empty());
  EXPECT_EQ(Get<platform::Label>("LaWarten").Text(), " in Arbeit ");
  // The window goes on: the animation keeps running and OK still saves.
  EXPECT_TRUE(app_.FindTimer("TimerAnimation")->Enabled());
  ee_->BuOKClick();
  EXPECT_TRUE(fs::exists(SettingsFile()));
}

// A link at the sheet's path is replaced by the sheet, never followed: its target, whether it
// exists or not, is left as it was, and no temporary file stays behind.
TEST_F(SettingsWindow, ExportReplacesALinkAtTheSheetPathInsteadOfFollowingIt) {
  Open();
  const fs::path target = dir_ / "elsewhere.txt";
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file");
    fs::remove(target);
    if (!dangling) std::ofstream(target, std::ios::binary) << "keep";
    fs::remove(SheetFile());
    std::error_code ec;
    fs::create_symlink(target, SheetFile(), ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    ee_->BuSpeichernClick();
    EXPECT_TRUE(app_.CallsOf("error_box").empty());
    EXPECT_FALSE(fs::is_symlink(SheetFile()));
    EXPECT_TRUE(ReadFile(SheetFile()) == AsString(ReferenceSheet(false)));
    EXPECT_EQ(fs::exists(target), !dangling);
    if (!dangling) {
      EXPECT_TRUE(ReadFile(target) == "keep") << "the link's target was written";
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(SheetFile().string() + ".tmp")));
  }
}

#ifdef TUNKEL_TEST_FILE_SIZE_LIMIT
// A sheet that does not fit on the disk is not saved: the old file stays as it was, no cut
// sheet or temporary file is left, and the error box gives the file and the reason.
TEST_F(SettingsWindow, ASheetThatDoesNotFitLeavesTheOldFile) {
  std::ofstream(SheetFile(), std::ios::binary) << "the old sheet";
  Open();
  {
    tunkel_test::FileSizeLimit full(1 << 20);
    ee_->BuSpeichernClick();
  }
  EXPECT_TRUE(ReadFile(SheetFile()) == "the old sheet") << "the old sheet was not kept";
  EXPECT_FALSE(fs::exists(fs::symlink_status(SheetFile().string() + ".tmp")));
  const std::vector<platform::headless::Call> errors = app_.CallsOf("error_box");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].detail.find(SheetFile().string()), std::string::npos) << errors[0].detail;
  EXPECT_NE(errors[0].detail.find(std::make_error_code(std::errc::file_too_large).message()),
            std::string::npos)
      << errors[0].detail;
  EXPECT_TRUE(app_.CallsOf("beep").empty());
}
#endif

TEST_F(SettingsWindow, MakerBoxShowsTheWindowCaptionTheMakerLineAndTheWebLine) {
  Open();
  app_.ClickAt(100, "BuCopy");
  app_.MouseUpAt(200, "BuCopy", MouseButton::kRight);
  app_.MouseUpAt(250, "BuCopy", MouseButton::kMiddle);
  app_.ClickAt(300, "BuCopy");
  app_.At(400, [this] { app_.Terminate(); });
  app_.Run();
  const std::vector<platform::headless::Call> boxes = app_.CallsOf("info_box");
  ASSERT_EQ(boxes.size(), 2u);
  const std::string maker = settings::kMakerLine;
  const std::string tail = maker + "\r\n\r\n" + settings::kWebLine;
  EXPECT_EQ(boxes[0].detail,
            "Hersteller-Information\nTunkel-Bildschirmschoner   (Version 15)\r\n\r\n" + tail);
  // After the right click the caption is the maker line, so the box begins with it twice.
  EXPECT_EQ(ee_->window().Caption(), maker);
  EXPECT_EQ(boxes[1].detail, "Hersteller-Information\n" + maker + "\r\n\r\n" + tail);
}

TEST_F(SettingsWindow, MakerTextsDescribeThisProgram) {
  const std::string maker = settings::kMakerLine;
  const std::string web = settings::kWebLine;
  EXPECT_NE(maker.find("Tunkel"), std::string::npos);
  EXPECT_NE(maker.find("Windows"), std::string::npos);
  EXPECT_NE(maker.find("Linux"), std::string::npos);
  EXPECT_NE(maker.find("freie Software"), std::string::npos);
  EXPECT_NE(web.find("README"), std::string::npos);
  EXPECT_EQ(maker.find('\n'), std::string::npos);
}

// The run log's on-switch shows the tools panel from the start and the window logs.
TEST_F(SettingsWindow, WithTheRunLogOnTheToolsPanelIsShownAndTheWindowLogs) {
  const fs::path log = support::RunLogFile();
  { std::ofstream(log, std::ios::binary) << "old"; }
  support::StartRunLog(app_, "", true);
  Open();
  EXPECT_TRUE(app_.Find("PaGeheim")->IsVisible());
  Ticks(2);
  app_.MouseDownAt(app_.NowMs() + 1, "ImBild20", MouseButton::kLeft);
  app_.MouseUpAt(app_.NowMs() + 2, "ImBild20", MouseButton::kLeft);
  app_.KeyAt(app_.NowMs() + 300, platform::key::kSpace);
  app_.KeyAt(app_.NowMs() + 60000, platform::key::kEscape);
  app_.Run();
  support::EndRunLog();
  const std::string text = ReadFile(log);
  // Windows-1252: macron 0xAF, a-umlaut 0xE4.
  for (const std::string& line :
       {std::string("/\xAF\xAF\xAF"
                    "ee.Create"),
        std::string("\\___ee.Create"), std::string("Einstellungen-Timer, Schritt=0/24\r\n"),
        std::string("Einstellungen-Timer, Schritt=1/24\r\n"),
        std::string("/\xAF\xAF\xAFMouseUp, T\xE4g=20\r\n"),
        std::string(":/\xAF\xAF\xAFS-Form soll angezeigt werden\r\n"),
        std::string(":\\___S-Form ist beendet worden\r\n"), std::string("\\___MouseUp\r\n")}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

TEST_F(SettingsWindow, WithoutTheRunLogTheToolsPanelStaysHidden) {
  support::StartRunLog(app_, "", true);  // no log file: the log stays off
  Open();
  EXPECT_FALSE(app_.Find("PaGeheim")->IsVisible());
  EXPECT_FALSE(fs::exists(support::RunLogFile()));
}

// A whole session as the program entry runs it: tick boxes, preview a fade, unlock the tools
// panel, export the sheet and leave with OK.
TEST_F(SettingsWindow, SessionThroughTheProgramEntry) {
  app_.ClickAt(200, "CheTunkel5");
  app_.ClickAt(300, "CheBildschirmAus");
  app_.MouseDownAt(400, "ImBild7", MouseButton::kLeft);
  app_.MouseUpAt(410, "ImBild7", MouseButton::kLeft);
  // Fade 7 is the one fade that lasts 77 s at normal pace on 1024 x 768.
  app_.At(700, [&] {
    EXPECT_NE(app_.FindWindow("ss"), nullptr);
    EXPECT_EQ(app_.Get<platform::Label>("LaSekunden")->Text(), "77");
  });
  app_.KeyAt(1000, platform::key::kSpace);  // ends the preview
  app_.KeyAt(2000, 'T', ShiftState{.shift = true, .ctrl = true, .alt = true});
  app_.KeyAt(2100, 'K', ShiftState{.shift = true, .ctrl = true, .alt = true});
  app_.ClickAt(2200, "BuSpeichern");
  app_.ClickAt(20000, "BuOK");
  EXPECT_EQ(shell::RunEntry(app_, {}), 0);
  EXPECT_TRUE(app_.Terminated());
  EXPECT_EQ(ReadFile(SettingsFile()), "C-111101111111111111111111111111-1100000000\r\n");
  EXPECT_EQ(app_.CallsOf("beep").size(), 1u);
  EXPECT_TRUE(ReadFile(SheetFile()) == AsString(ReferenceSheet(false)));
  EXPECT_TRUE(app_.CallsOf("input_dropped").empty());
}

}  // namespace
}  // namespace settings_test
