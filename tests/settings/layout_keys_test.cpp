// Layout, captions, settings loaded and saved, keyboard and the ways the window ends.
#include <functional>
#include <memory>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "settings_fixture.h"
#include "shell/entry.h"
#include "tests/common/file_size_limit.h"

namespace settings_test {
namespace {

using platform::Bounds;

// Drives the settings window on the headless backend and checks its layout, texts, check boxes,
// settings file and ways of ending. The plainer tests build the fixture's window with Open and
// look controls up by name. Tests with input first queue clicks and keys at times in milliseconds,
// then call Run, which plays them until the app is terminated. Tests that repeat a whole session
// make a local app for each pass, so one window's state can't reach the next. The settings file's
// path comes from support instead, so passes share it and must clear away what they wrote.
struct Placed {
  const char* name;
  Bounds bounds;
};

// Compares literal numbers, not the layout's own formulas, so a changed constant shows up here.
// Each picture sits 8 pixels inside its frame: frame 2 at 20, 35 with 112 x 88 gives picture 2 at
// 28, 43 with 96 x 72.
TEST_F(SettingsWindow, EveryDesignControlAndSomeFadeControlsSitWhereTheLayoutPutsThem) {
  Open();
  const Placed table[] = {
      {"PaDummi", {0, -100, 100, 15}},
      {"CheBildschirmAus", {20, 532, 280, 15}},
      {"CheBunt", {20, 557, 335, 15}},
      {"CheCountdown", {20, 582, 210, 15}},
      {"LaInfo", {602, 532, 140, 60}},
      {"BuCopy", {447, 547, 130, 25}},
      {"BeSchalter", {20, 607, 722, 2}},
      {"BuOK", {331, 617, 100, 30}},
      {"PaGeheim", {0, 0, 762, 65}},
      {"BuGeheim", {717, 20, 40, 40}},
      {"ImFarben", {320, 0, 315, 60}},
      {"BuSpeichern", {10, 10, 200, 30}},
      {"CheTurboModus", {220, 10, 86, 30}},
      {"LaWarten", {10, 45, 232, 13}},
      // Fade 2 in the first cell, 18 at the end of the first row, 9 starting the second,
      // 1 in the middle of the third, 23 in the last occupied cell.
      {"ShRahmen2", {20, 35, 112, 88}},
      {"ImBild2", {28, 43, 96, 72}},
      {"ShRahmen18", {630, 35, 112, 88}},
      {"ImBild18", {638, 43, 96, 72}},
      {"ShRahmen9", {20, 158, 112, 88}},
      {"ShRahmen1", {386, 281, 112, 88}},
      {"ImBild1", {394, 289, 96, 72}},
      {"ShRahmen23", {508, 404, 112, 88}},
      {"ImBild23", {516, 412, 96, 72}},
  };
  for (const Placed& p : table) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(app_.Find(p.name)->GetBounds(), p.bounds);
  }
  // The width leaves the same margin on both sides of the separator BeSchalter: 20 + 722 + 20 =
  // 762.
  const platform::TextSize client = ee_->window().ClientSize();
  EXPECT_EQ(client.width, 762);
  EXPECT_EQ(client.height, 662);

  // Auto-width labels keep their measured width; left, top and height come from the layout.
  const Bounds frage = app_.Find("LaFrage")->GetBounds();
  EXPECT_EQ((std::vector{frage.left, frage.top, frage.height}), (std::vector{20, 10, 15}));
  const Bounds aus = app_.Find("LaBildschirmAus")->GetBounds();
  EXPECT_EQ((std::vector{aus.left, aus.top, aus.height}), (std::vector{300, 532, 15}));
  EXPECT_GT(aus.width, 0);
}

// Takes each box's place from its frame, so it holds wherever the grid puts the fade. The box
// starts 93 pixels below the frame's top, which is 5 below the bottom of the 88 pixel high frame.
TEST_F(SettingsWindow, FadeCheckBoxesSitUnderTheirFrameAsWideAsTheirCaptionPlus25) {
  Open();
  const platform::Font font = ee_->window().GetFont();
  for (int n = 1; n <= 23; ++n) {
    SCOPED_TRACE(n);
    const Bounds frame = app_.Find("ShRahmen" + std::to_string(n))->GetBounds();
    platform::CheckBox& box = Box("CheTunkel" + std::to_string(n));
    EXPECT_EQ(box.Text(), fades::Label(n));
    // Measured with the window's font, as the expected width depends on the text; the 25 pixels
    // are added to the measured caption.
    const int width = HeadlessApp::Measure(font, fades::Label(n)).width + 25;
    EXPECT_EQ(box.GetBounds(), (Bounds{frame.left, frame.top + 93, width, 15}));
    EXPECT_FALSE(box.GetFont().bold);
  }
  // The headless measure is 6 pixels a code point at the window's 8-point font.
  EXPECT_EQ(Box("CheTunkel7").GetBounds().width, 5 * 6 + 25);    // Kreis
  // Counts code points, not bytes: the ä takes two bytes in UTF-8 but adds only 6 pixels, so the
  // width is 67.
  EXPECT_EQ(Box("CheTunkel14").GetBounds().width, 7 * 6 + 25);   // Schräge
  // This gives 121 pixels, wider than the 112 pixel frame but still inside the column step of 122.
  EXPECT_EQ(Box("CheTunkel23").GetBounds().width, 16 * 6 + 25);  // 4-Zimmer-Wohnung
}

TEST_F(SettingsWindow, GridFollowsTheOrderStringAndLeavesTheSixthCellOfTheLastRowEmpty) {
  Open();
  // Fade numbers by row and column. The 0 marks the empty cell and can't match, because the loop
  // below starts at 1.
  const int grid[4][6] = {
      {2, 15, 11, 12, 22, 18}, {9, 8, 17, 16, 13, 3}, {19, 20, 6, 1, 7, 21}, {10, 5, 4, 14, 23, 0}};
  std::set<std::pair<int, int>> cells;
  for (int n = 1; n <= 23; ++n) {
    const Bounds b = app_.Find("ShRahmen" + std::to_string(n))->GetBounds();
    // Works back from pixels to the cell. Fade 23 at 508, 404 gives column (508 - 20) / 122 = 4
    // and row (404 - 35) / 123 = 3, where the table holds 23.
    const int col = (b.left - 20) / 122;
    const int row = (b.top - 35) / 123;
    // Integer division drops a remainder, so a frame a few pixels off would still land in the
    // right cell. Multiplying back catches that.
    ASSERT_EQ(b.left, 20 + 122 * col) << n;
    ASSERT_EQ(b.top, 35 + 123 * row) << n;
    EXPECT_EQ(grid[row][col], n) << "row " << row << " column " << col;
    cells.insert({row, col});
  }
  // A set keeps equal pairs once, so 23 entries prove that no two frames share a cell.
  EXPECT_EQ(cells.size(), 23u);
  EXPECT_EQ(cells.count({3, 5}), 0u);
  // Names are numbered from 1 to 23 without gaps at the ends; the empty cell has no controls of
  // its own.
  for (const char* prefix : {"ShRahmen", "ImBild", "CheTunkel"}) {
    EXPECT_EQ(app_.Find(std::string(prefix) + "24"), nullptr);
    EXPECT_EQ(app_.Find(std::string(prefix) + "0"), nullptr);
  }
}

TEST_F(SettingsWindow, CaptionsFontsTagsAndTabStops) {
  Open();
  EXPECT_EQ(ee_->window().Caption(), "Tunkel-Bildschirmschoner   (Version 15)");
  EXPECT_EQ(ee_->window().Kind(), platform::WindowKind::kSettings);
  EXPECT_EQ(app_.FindWindow("ee"), &ee_->window());
  const std::pair<const char*, const char*> texts[] = {
      {"LaFrage", "Welche Tunkeln sollen verwendet werden?"},
      {"CheBildschirmAus", "nach der Tunkel den Bildschirm ausschalten"},
      {"LaBildschirmAus", "(funktioniert nicht sicher)"},
      {"CheCountdown", "Sekunden-Count-Down anzeigen"},
      {"CheBunt", "die Tunkel statt schwarz etwas andersfarbig anzeigen"},
      {"LaInfo",
       "Für eine große Vorschau kann man den Mauszeiger auf ein Bild drücken, ihn loslassen und "
       "ihn stillhalten."},
      {"BuCopy", "Hersteller-Information ..."},
      {"BuOK", "OK"},
      {"PaDummi", "Dummi für SetFocus und MouseDown, muss Visible sein."},
      {"CheTurboModus", "Vorschau im TurboModus"},
      {"LaWarten", " die Speicherung dauert ein paar Sekunden lang "},
      {"BuGeheim", "X"},
  };
  for (const auto& [name, text] : texts) {
    EXPECT_EQ(app_.Find(name)->Text(), text) << name;
  }
  // Built at run time, since the sheet lies in a folder that is new for each test.
  EXPECT_EQ(app_.Find("BuSpeichern")->Text(), "Bilder speichern als " + SheetFile().string());

  for (const char* bold : {"LaFrage", "CheBildschirmAus", "CheCountdown", "CheBunt", "BuOK"})
    EXPECT_TRUE(app_.Find(bold)->GetFont().bold) << bold;
  EXPECT_FALSE(app_.Find("LaBildschirmAus")->GetFont().bold);
  EXPECT_EQ(app_.Find("BuSpeichern")->GetFont().face, "Tahoma");
  EXPECT_EQ(app_.Find("BuGeheim")->GetFont().height, 19);

  std::vector<std::string> boxes = {"CheBildschirmAus", "CheCountdown", "CheBunt", "CheTurboModus"};
  for (int n = 1; n <= 23; ++n) {
    boxes.push_back("CheTunkel" + std::to_string(n));
    // The tag ties a picture to its fade number, so it must agree with the number in the name.
    EXPECT_EQ(app_.Find("ImBild" + std::to_string(n))->tag, n);
  }
  // None of the 27 check boxes can be reached with Tab, while the dummy panel can.
  for (const std::string& b : boxes) EXPECT_FALSE(app_.Find(b)->TabStop()) << b;
  EXPECT_TRUE(app_.Find("PaDummi")->TabStop());
  // The panel has to count as visible although nobody sees it: its top is -100 and its height 15,
  // so it ends 85 pixels above the client area.
  EXPECT_TRUE(app_.Find("PaDummi")->IsVisible());
  EXPECT_FALSE(app_.Find("PaGeheim")->IsVisible());
  EXPECT_TRUE(app_.FindTimer("TimerAnimation")->Enabled());
}

TEST_F(SettingsWindow, ThumbnailPictureIsTheLightBlueSurfaceOfANewImage) {
  Open();
  const canvas::Bitmap& pic = app_.Get<platform::Image>("ImBild5")->Picture();
  // Open lets no animation tick run, so the picture is still the untouched surface with no frame
  // drawn on it.
  EXPECT_EQ(pic, fades::MakeThumbnailSurface());
  EXPECT_EQ(pic.Width(), 105);
  // Coordinates start at 0, so 95, 71 is the last pixel of the 96 x 72 area that the control
  // shows. The next pixel diagonally, 96, 72, belongs to the larger surface around it and is
  // white.
  EXPECT_EQ(pic.Pixel(95, 71), 0xFFC000u);
  EXPECT_EQ(pic.Pixel(96, 72), 0xFFFFFFu);
}

TEST_F(SettingsWindow, WithoutSettingsFileAllFadesAndTheCountDownAreOn) {
  Open();
  for (int n = 1; n <= 23; ++n) EXPECT_TRUE(Box("CheTunkel" + std::to_string(n)).Checked()) << n;
  EXPECT_TRUE(Box("CheCountdown").Checked());
  EXPECT_FALSE(Box("CheBildschirmAus").Checked());
  EXPECT_FALSE(Box("CheBunt").Checked());
  EXPECT_FALSE(Box("CheTurboModus").Checked());
  // Starting with defaults must not write them; the file appears only once something saves.
  EXPECT_FALSE(fs::exists(SettingsFile()));
}

TEST_F(SettingsWindow, SettingsFileIsLoadedIntoTheBoxes) {
  {
    // The inner block closes the stream, so the whole line is on disk before Open reads it.
    std::ofstream out(SettingsFile(), std::ios::binary);
    // Fades 2 and 23 off; monitor off, no count-down, tint, turbo.
    out << "C-101111111111111111111101111111-1011000000\r\n";
  }
  Open();
  // Digit n of the first group belongs to fade n, so the zeros at digits 2 and 23 clear those
  // boxes. The second group begins 1011: monitor off, no count-down, tint, turbo.
  for (int n = 1; n <= 23; ++n)
    EXPECT_EQ(Box("CheTunkel" + std::to_string(n)).Checked(), n != 2 && n != 23) << n;
  EXPECT_TRUE(Box("CheBildschirmAus").Checked());
  EXPECT_FALSE(Box("CheCountdown").Checked());
  EXPECT_TRUE(Box("CheBunt").Checked());
  EXPECT_TRUE(Box("CheTurboModus").Checked());
}

// Both ways to press OK must give the same file, so the same four clicks come before each.
TEST_F(SettingsWindow, OkWritesTheBoxesStopsTheTimerAndTerminates) {
  for (const bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter (default button)" : "click");
    HeadlessApp app;
    settings::Tee ee(app);
    ee.FormCreate();
    ee.window().Show();
    app.ClickAt(100, "CheTunkel3");
    app.ClickAt(200, "CheTunkel23");
    app.ClickAt(300, "CheBunt");
    app.ClickAt(400, "CheCountdown");
    if (enter) {
      app.KeyAt(500, platform::key::kReturn);
    } else {
      app.ClickAt(500, "BuOK");
    }
    app.Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(app.FindTimer("TimerAnimation")->Enabled());
    // The clicks toggle the defaults: fades 3 and 23 go off, giving zeros at digits 3 and 23. In
    // the second group the count-down falls to 0 and the tint rises to 1. The first group has 30
    // digits for 23 fades, and the last seven stay 1.
    EXPECT_EQ(ReadFile(SettingsFile()), "C-110111111111111111111101111111-0010000000\r\n");
    EXPECT_TRUE(app.CallsOf("error_box").empty());
    // Without this the second pass would load the first one's choices, and its clicks would toggle
    // them back.
    fs::remove(SettingsFile());
  }
}

// OK that cannot write the settings file says so in one error box, with the file and the
// system's reason, and still ends the program; the write before a preview stays silent.
TEST_F(SettingsWindow, OkThatCannotWriteTheSettingsSaysWhyAndStillEnds) {
  struct Row {
    const char* what;
    // A shared_ptr<void> still runs the destructor of the type it was made from, so a size limit
    // held here is lifted properly. Rows that only change the folder return null.
    std::function<std::shared_ptr<void>()> spoil;  // what it returns lives through the run
    std::string reason;                            // empty: any reason
  };
  std::vector<Row> rows = {
      {"a folder in the file's place",
       [this] {
         fs::create_directories(dir_ / "tunkel.scr.CFG");
         return nullptr;
       },
       std::make_error_code(std::errc::is_a_directory).message()},
      {"the program's folder missing, no folder for the user's settings",
       [this] {
         // Blocks both places for the file: the program's folder doesn't exist, and a plain file
         // takes the name of the user's config folder, so that can't be created either.
         program_ = (dir_ / "missing" / "tunkel.scr").string();
         std::ofstream(dir_ / "config", std::ios::binary) << "a file, not a folder";
         return nullptr;
       },
       ""},
  };
#ifdef TUNKEL_TEST_FILE_SIZE_LIMIT
  // The settings line is 45 bytes with its line end, so a limit of 10 makes the write fail part
  // way.
  rows.push_back({"a full disk", [] { return std::make_shared<tunkel_test::FileSizeLimit>(10); },
                  std::make_error_code(std::errc::file_too_large).message()});
#endif
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Order matters: the folder and program_ are reset first, then spoil may damage them or change
    // program_, and only then does the app get its paths.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    program_ = (dir_ / "tunkel.scr").string();
    const std::shared_ptr<void> spoilt = r.spoil();
    HeadlessApp app;
    app.SetProgramFile(program_);
    app.SetUserConfigFolder((dir_ / "config").string());
    // The preview comes first because it also writes the settings. That failed write must add no
    // error box, so the count below stays at one.
    app.MouseDownAt(100, "ImBild7", MouseButton::kLeft);
    app.MouseUpAt(110, "ImBild7", MouseButton::kLeft);
    app.KeyAt(1000, platform::key::kSpace);  // ends the preview
    app.ClickAt(2000, "BuOK");
    EXPECT_EQ(shell::RunEntry(app, {}), 0);
    EXPECT_TRUE(app.Terminated());
    // Shows that the click on OK ended the program, not the failed write at the preview.
    EXPECT_GE(app.NowMs(), 2000);
    const std::vector<platform::headless::Call> errors = app.CallsOf("error_box");
    ASSERT_EQ(errors.size(), 1u);
    const std::string& text = errors[0].detail;
    const std::string file = support::SettingsFile();
    // Searching for an empty string succeeds at position 0, so an empty path would make the next
    // check pass without meaning.
    ASSERT_FALSE(file.empty());
    const std::size_t at = text.find(file);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string after = text.substr(at + file.size());
    // More than a few characters must follow the path, so a row with no fixed reason still proves
    // that some explanation was given.
    EXPECT_GT(after.size(), 4u) << text;
    if (!r.reason.empty()) {
      EXPECT_NE(after.find(r.reason), std::string::npos) << text;
    }
  }
}

TEST_F(SettingsWindow, EscapeAndTheTitleBarLeaveWithoutSaving) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "title bar");
    HeadlessApp app;
    app.SetSheetPath(SheetFile().string());
    settings::Tee ee(app);
    ee.FormCreate();
    ee.window().Show();
    app.ClickAt(100, "CheTunkel3");
    app.ClickAt(200, "CheBunt");
    if (escape) {
      // Ctrl is held as well, so Escape has to work whatever that modifier says.
      app.KeyAt(300, platform::key::kEscape, ShiftState{.ctrl = true});
    } else {
      app.CloseAt(300);
    }
    app.Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(fs::exists(SettingsFile()));
    // Closing clears the per-fade tables; Escape leaves them.
    EXPECT_EQ(ee.Thumbnail(1) == nullptr, !escape);
    EXPECT_EQ(ee.FadeCheckBox(23) == nullptr, !escape);
  }
}

TEST_F(SettingsWindow, ClickingAFadeBoxTogglesItAndMovesTheFocusToTheDummyPanel) {
  Open();
  app_.ClickAt(100, "CheTunkel8");
  // A click on a check box doesn't end the program, so the test ends the run itself.
  app_.At(200, [this] { app_.Terminate(); });
  app_.Run();
  EXPECT_FALSE(Box("CheTunkel8").Checked());
  EXPECT_EQ(app_.FocusedControl(), app_.Find("PaDummi"));
}

// Keys with exactly Ctrl + Alt + Shift take part in the unlock sequence.
struct KeyStroke {
  int key;
  ShiftState shift;
};
// The mouse button fields stay false here, which is why a stroke with the left button held is not
// the same state.
constexpr ShiftState kCas{.shift = true, .ctrl = true, .alt = true};
constexpr ShiftState kCtrlAlt{.ctrl = true, .alt = true};

struct UnlockCase {
  const char* what;
  std::vector<KeyStroke> keys;
  bool shown;
};

// The rows describe a flag: T with exactly these modifiers sets it, another key with them clears
// it, and K with them shows the panel if it is set. Keys with other modifiers neither set nor
// clear it.
TEST_F(SettingsWindow, UnlockSequenceShowsTheToolsPanel) {
  const UnlockCase cases[] = {
      {"first then second key", {{'T', kCas}, {'K', kCas}}, true},
      {"other key in between breaks it", {{'T', kCas}, {'X', kCas}, {'K', kCas}}, false},
      {"first key repeated still counts", {{'T', kCas}, {'T', kCas}, {'K', kCas}}, true},
      {"second key alone", {{'K', kCas}}, false},
      {"keys in the wrong order", {{'K', kCas}, {'T', kCas}}, false},
      {"second key without Shift", {{'T', kCas}, {'K', kCtrlAlt}}, false},
      {"plain key in between leaves the flag", {{'T', kCas}, {'A', {}}, {'K', kCas}}, true},
      {"first key without Shift", {{'T', kCtrlAlt}, {'K', kCas}}, false},
      {"a mouse button held too",
       {{'T', kCas}, {'K', ShiftState{.shift = true, .ctrl = true, .alt = true, .left = true}}},
       false},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessApp app;
    settings::Tee ee(app);
    ee.FormCreate();
    ee.window().Show();
    std::int64_t t = 100;
    // The time moves on before each key, so three keys come at 200, 300 and 400 and the run ends
    // at 500.
    for (const KeyStroke& k : c.keys) app.KeyAt(t += 100, k.key, k.shift);
    app.At(t + 100, [&app] { app.Terminate(); });
    app.Run();
    EXPECT_EQ(app.Find("PaGeheim")->IsVisible(), c.shown);
  }
}

TEST_F(SettingsWindow, ToolsPanelCloseButtonHidesIt) {
  Open();
  app_.KeyAt(100, 'T', kCas);
  app_.KeyAt(200, 'K', kCas);
  // Checked in the middle of the run, because a panel that never opened would also be hidden at
  // the end.
  app_.At(300, [this] { EXPECT_TRUE(app_.Find("PaGeheim")->IsVisible()); });
  app_.ClickAt(400, "BuGeheim");
  app_.At(500, [this] { app_.Terminate(); });
  app_.Run();
  EXPECT_FALSE(app_.Find("PaGeheim")->IsVisible());
}

}  // namespace
}  // namespace settings_test
