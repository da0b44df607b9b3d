// The Qt backend's own side on Qt's offscreen platform: window flags and geometry, key codes,
// Enter on a focused button, the pointer at show time, painted pixels, fonts, files. What
// every backend does alike is in tests/backend_contract.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/qt/qt_backend.h"

namespace {

using platform::Bounds;
using platform::Control;
using platform::ShiftState;
using platform::Window;
using platform::WindowKind;
using platform::qt::QtApp;
using platform::qt::WidgetOf;

constexpr int kScreenW = 1024, kScreenH = 768;

class QtBackend : public ::testing::Test {
 protected:
  void SetUp() override { app = std::make_unique<QtApp>(); }
  void TearDown() override {
    windows.clear();
    app.reset();
  }
  Window& NewWindow(WindowKind kind = WindowKind::kSettings) {
    windows.push_back(app->CreateWindow(kind, "w" + std::to_string(windows.size())));
    return *windows.back();
  }
  // Shows the window and lets Qt make it active and exposed.
  void ShowAndSettle(Window& w) {
    w.Show();
    QWidget* top = WidgetOf(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    app->ProcessMessages();
  }

  std::unique_ptr<QtApp> app;
  std::vector<std::unique_ptr<Window>> windows;
};

// --- time, screen, files

TEST_F(QtBackend, NowIsLocalTimeInDaysSince18991230) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // 25569 days lie between 1899-12-30 and 1970-01-01.
  const double expected = (static_cast<double>(t) + local.tm_gmtoff) / 86400.0 + 25569.0;
  EXPECT_NEAR(app->Now(), expected, 2.0 / 86400.0);
}

TEST_F(QtBackend, ScreenSizeIsThePrimaryScreensInPixels) {
  EXPECT_EQ(app->ScreenWidth(), kScreenW);
  EXPECT_EQ(app->ScreenHeight(), kScreenH);
}

TEST_F(QtBackend, FilesFollowTheProgramAndTheXdgRules) {
  EXPECT_TRUE(app->ProgramFile().ends_with("/qt_backend_test")) << app->ProgramFile();
  const std::string home = std::getenv("HOME");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old != nullptr ? old : "";
  struct Row {
    const char* xdg;  // nullptr: unset
    std::string folder;
  };
  for (const Row& r :
       {Row{"/tmp/cfg", "/tmp/cfg/tunkel"}, Row{nullptr, home + "/.config/tunkel"},
        Row{"", home + "/.config/tunkel"}, Row{"relative/cfg", home + "/.config/tunkel"}}) {
    if (r.xdg != nullptr) {
      setenv("XDG_CONFIG_HOME", r.xdg, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(app->UserConfigFolder(), r.folder) << (r.xdg ? r.xdg : "(unset)");
  }
  if (old != nullptr) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  EXPECT_EQ(app->SheetPath(), home + "/!_Tunkel.BMP");
}

// A HOME that is unset, empty or relative names no folder: the home folder then comes from
// the password database.
TEST_F(QtBackend, WithoutAnAbsoluteHomeTheHomeFolderIsThePasswordDatabases) {
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  const std::string home = pw->pw_dir;
  ASSERT_EQ(home.front(), '/');
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home != nullptr ? old_home : "";
  const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved_xdg = old_xdg != nullptr ? old_xdg : "";
  unsetenv("XDG_CONFIG_HOME");
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    SCOPED_TRACE(value != nullptr ? std::string("HOME=") + value : "HOME unset");
    if (value != nullptr) {
      setenv("HOME", value, 1);
    } else {
      unsetenv("HOME");
    }
    EXPECT_EQ(app->UserConfigFolder(), home + "/.config/tunkel");
    EXPECT_EQ(app->SheetPath(), home + "/!_Tunkel.BMP");
  }
  setenv("HOME", "/tmp/elsewhere", 1);
  EXPECT_EQ(app->UserConfigFolder(), "/tmp/elsewhere/.config/tunkel");
  if (old_home != nullptr) {
    setenv("HOME", saved_home.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  if (old_xdg != nullptr) setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);
}

// Paths are shown with the home folder as "~", so the export button's caption is the same
// for every home folder and fits its 200 pixels.
TEST_F(QtBackend, DisplayPathWritesTheHomeFolderAsTilde) {
  const char* old = std::getenv("HOME");
  const std::string saved = old != nullptr ? old : "";
  struct Row {
    const char* home;
    const char* path;
    const char* shown;
  };
  const Row rows[] = {
      {"/home/alice", "/home/alice/!_Tunkel.BMP", "~/!_Tunkel.BMP"},
      {"/home/alice", "/home/alice", "~"},
      {"/home/alice/", "/home/alice/a/b", "~/a/b"},
      {"/home/alice", "/home/alicex/a", "/home/alicex/a"},  // not inside the home folder
      {"/home/alice", "/tmp/home/alice/a", "/tmp/home/alice/a"},
      {"/home/alice", "", ""},
      {"/", "/tmp/a", "/tmp/a"},
  };
  for (const Row& r : rows) {
    setenv("HOME", r.home, 1);
    EXPECT_EQ(app->DisplayPath(r.path), r.shown) << "HOME=" << r.home << " " << r.path;
  }
  setenv("HOME", "/home/a-user-with-a-rather-long-name-of-forty-characters", 1);
  Window& w = NewWindow();
  const std::string caption = "Bilder speichern als " + app->DisplayPath(app->SheetPath());
  EXPECT_EQ(caption, "Bilder speichern als ~/!_Tunkel.BMP");
  // Inside the button's frame and margins (the caption is centred in 200 pixels).
  EXPECT_LE(w.MeasureText({"Tahoma", 11, false, 0}, caption).width, 200 - 8);
  if (old != nullptr) {
    setenv("HOME", saved.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

// --- windows

TEST_F(QtBackend, ScreensaverWindowTakesExactlyItsBounds) {
  Window& w = NewWindow(WindowKind::kScreensaver);
  w.SetBounds({0, 0, kScreenW, kScreenH});
  ShowAndSettle(w);
  EXPECT_EQ(w.GetBounds(), (Bounds{0, 0, kScreenW, kScreenH}));
  EXPECT_EQ(WidgetOf(w)->geometry(), QRect(0, 0, kScreenW, kScreenH));
  const Qt::WindowFlags f = WidgetOf(w)->windowFlags();
  EXPECT_TRUE(f & Qt::FramelessWindowHint);
  EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f & Qt::X11BypassWindowManagerHint);
}

TEST_F(QtBackend, SettingsWindowIsFixedAndCentredWhenShown) {
  Window& w = NewWindow();
  w.SetClientSize(762, 662);
  ShowAndSettle(w);
  EXPECT_EQ(w.ClientSize().width, 762);
  EXPECT_EQ(w.ClientSize().height, 662);
  QWidget* top = WidgetOf(w);
  EXPECT_EQ(top->minimumSize(), top->maximumSize());  // not resizable
  EXPECT_EQ(top->x(), (kScreenW - 762) / 2);
  EXPECT_EQ(top->y(), (kScreenH - 662) / 2);
  EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// --- keys

struct KeyRow {
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  int code;
  ShiftState shift;
};

TEST_F(QtBackend, KeysArriveAsVirtualKeyCodesWithTheirShiftState) {
  Window& w = NewWindow();
  ShowAndSettle(w);
  std::vector<std::pair<int, ShiftState>> got;
  w.on_key_down = [&](int key, ShiftState s) { got.emplace_back(key, s); };
  ShiftState ctrl_alt_shift;
  ctrl_alt_shift.shift = ctrl_alt_shift.ctrl = ctrl_alt_shift.alt = true;
  ShiftState ctrl;
  ctrl.ctrl = true;
  const KeyRow rows[] = {
      {Qt::Key_A, Qt::NoModifier, 'A', {}},
      {Qt::Key_Z, Qt::ControlModifier, 'Z', ctrl},
      {Qt::Key_7, Qt::NoModifier, '7', {}},
      {Qt::Key_Escape, Qt::NoModifier, 27, {}},
      {Qt::Key_Space, Qt::NoModifier, 32, {}},
      {Qt::Key_Left, Qt::NoModifier, 37, {}},
      {Qt::Key_F5, Qt::NoModifier, 0x74, {}},
      {Qt::Key_D, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, 'D', ctrl_alt_shift},
      {Qt::Key_3, Qt::KeypadModifier, 0x63, {}},
      // A key with no code of its own still arrives (it must end a screensaver run).
      {Qt::Key_LaunchMail, Qt::NoModifier, 0xFF, {}},
  };
  for (const KeyRow& r : rows) {
    got.clear();
    // QTest presses the modifier keys first; the last key is the one of the row.
    QTest::keyClick(WidgetOf(w)->windowHandle(), r.key, r.mods);
    ASSERT_FALSE(got.empty()) << "key " << r.key;
    EXPECT_EQ(got.back().first, r.code) << "key " << r.key;
    EXPECT_TRUE(got.back().second == r.shift) << "key " << r.key;
  }
}

TEST_F(QtBackend, ModifierKeysAloneArrive) {
  Window& w = NewWindow(WindowKind::kScreensaver);
  w.SetBounds({0, 0, 200, 100});
  ShowAndSettle(w);
  std::vector<int> got;
  w.on_key_down = [&](int key, ShiftState) { got.push_back(key); };
  for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt}) {
    QTest::keyPress(WidgetOf(w)->windowHandle(), k);
    QTest::keyRelease(WidgetOf(w)->windowHandle(), k);
  }
  EXPECT_EQ(got, (std::vector<int>{16, 17, 18}));
}

TEST_F(QtBackend, EnterPressesTheDefaultButtonUnlessAnotherButtonHasTheFocus) {
  Window& w = NewWindow();
  w.SetClientSize(300, 200);
  platform::Panel* panel = w.CreatePanel("panel");
  panel->SetTabStop(true);
  platform::Button* ok = w.CreateButton("ok");
  platform::Button* other = w.CreateButton("other");
  ok->SetBounds({10, 100, 75, 25});
  other->SetBounds({100, 100, 75, 25});
  ok->SetDefault(true);
  int ok_clicks = 0, other_clicks = 0, keys = 0;
  ok->on_click = [&](Control&) { ++ok_clicks; };
  other->on_click = [&](Control&) { ++other_clicks; };
  w.on_key_down = [&](int, ShiftState) { ++keys; };
  ShowAndSettle(w);

  w.SetFocus(*panel);
  QTest::keyClick(WidgetOf(w)->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(ok_clicks, 1);
  EXPECT_EQ(other_clicks, 0);

  w.SetFocus(*other);
  QTest::keyClick(WidgetOf(w)->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(ok_clicks, 1);
  EXPECT_EQ(other_clicks, 1);
  EXPECT_EQ(keys, 2);  // the window saw both first
}

// --- mouse

TEST_F(QtBackend, ShowingAWindowUnderThePointerSendsAMoveAtThePointer) {
  QCursor::setPos(300, 200);
  Window& w = NewWindow(WindowKind::kScreensaver);
  w.SetBounds({0, 0, kScreenW, kScreenH});
  platform::Image* image = w.CreateImage("screen");
  image->SetBounds({100, 100, 600, 400});
  std::vector<QPoint> moves;
  image->on_mouse_move = [&](Control&, ShiftState, int x, int y) { moves.emplace_back(x, y); };
  w.Show();
  app->ProcessMessages();
  // At least ours; a platform that sends its own move sends it at the same place.
  ASSERT_FALSE(moves.empty());
  for (const QPoint& m : moves) EXPECT_EQ(m, QPoint(200, 100));
}

// --- images

// What an image shows is its bitmap, in the bitmap's colours (the rectangles it presents are
// the backend contract's).
TEST_F(QtBackend, ImageShowsItsBitmap) {
  Window& w = NewWindow();
  w.SetClientSize(300, 200);
  platform::Image* image = w.CreateImage("image");
  image->SetBounds({0, 0, 200, 150});
  image->SetPictureSize(200, 150);
  ShowAndSettle(w);
  image->Canvas().SetBrushColour(0x0000FF);  // COLORREF red
  image->Canvas().FillRect({20, 30, 30, 45});
  app->ProcessMessages();
  const QImage shown = WidgetOf(*image)->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(25, 35)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(255, 255, 255));
}

// --- labels and fonts

// The widgets take the font their control follows or was given, and its colour.
TEST_F(QtBackend, WidgetsTakeTheFontsOfTheirControls) {
  Window& w = NewWindow();
  platform::Panel* panel = w.CreatePanel("panel");
  platform::Label* in_panel = w.CreateLabel("in", panel);
  platform::Label* own = w.CreateLabel("own");
  platform::Font big{"Tahoma", 19, true, 0x0000FF};
  platform::Font small{"MS Sans Serif", 11, false, 0};
  own->SetFont(small);
  w.SetFont(big);
  EXPECT_EQ(WidgetOf(*in_panel)->font().pixelSize(), 19);
  EXPECT_EQ(WidgetOf(*own)->font().pixelSize(), 11);
  EXPECT_EQ(WidgetOf(*in_panel)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(QtBackend, WineFontsGiveTheWidthsOfTheOriginalFonts) {
  if (!QFile::exists("/usr/share/wine/fonts/ms_sans_serif.ttf"))
    GTEST_SKIP() << "fonts-wine is not installed";
  Window& w = NewWindow();
  const platform::Font ms{"MS Sans Serif", 11, false, 0};
  EXPECT_EQ(w.MeasureText(ms, "4-Zimmer-Wohnung").width, 93);
  EXPECT_EQ(w.MeasureText(ms, "Kreis").width, 23);
  // The bitmap font has no bold face: bold is one pixel more per character, as the GDI
  // makes it.
  EXPECT_EQ(w.MeasureText({"MS Sans Serif", 11, true, 0}, "Kreis").width, 28);
  // It has only the 8-point size: larger heights (the count-down's 27) take Tahoma, whose
  // lines then are as tall as asked.
  const platform::TextSize big = w.MeasureText({"MS Sans Serif", 27, true, 0}, "99");
  EXPECT_GE(big.height, 27);
  const platform::TextSize tahoma = w.MeasureText({"Tahoma", 27, true, 0}, "99");
  EXPECT_EQ(big.width, tahoma.width);
  EXPECT_EQ(big.height, tahoma.height);
  platform::Label* label = w.CreateLabel("l");
  label->SetFont(ms);
  EXPECT_EQ(WidgetOf(*label)->font().family(), QString("MS Sans Serif"));
  label->SetFont({"Tahoma", 11, false, 0});
  EXPECT_EQ(WidgetOf(*label)->font().family(), QString("Tahoma"));
}

// How much darker than white a widget's picture is, summed over its pixels.
long long Ink(QWidget* widget) {
  const QImage img = widget->grab().toImage();
  long long ink = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) ink += 255 - qGray(img.pixel(x, y));
  }
  return ink;
}

// Bold text is drawn heavier than regular text at every size the program asks for, the
// count-down's 27 pixels (which take Tahoma) as well as the 8-point dialog font.
TEST_F(QtBackend, BoldTextIsDrawnHeavierThanRegular) {
  Window& w = NewWindow();
  w.SetClientSize(300, 100);
  w.SetColour(0xFFFFFF);
  platform::Label* label = w.CreateLabel("l");
  label->SetBounds({0, 0, 300, 100});
  label->SetText("27 Sekunden");
  ShowAndSettle(w);
  for (const char* face : {"MS Sans Serif", "Tahoma"}) {
    for (int height : {11, 27}) {
      label->SetFont({face, height, false, 0});
      const long long regular = Ink(WidgetOf(*label));
      label->SetFont({face, height, true, 0});
      const long long bold = Ink(WidgetOf(*label));
      EXPECT_GT(bold * 4, regular * 5)
          << face << " " << height << ": bold " << bold << ", regular " << regular;
    }
  }
}

// A check box's colour fills the whole control behind its box and caption.
TEST_F(QtBackend, CheckBoxShowsItsColour) {
  Window& w = NewWindow();
  w.SetClientSize(200, 100);
  platform::Panel* panel = w.CreatePanel("panel");
  panel->SetBounds({0, 0, 200, 100});
  panel->SetColour(0x80FFFF);
  platform::CheckBox* box = w.CreateCheckBox("turbo", panel);
  box->SetBounds({20, 10, 86, 30});
  box->SetText("Vorschau");
  box->SetColour(0xB3FFB3);
  ShowAndSettle(w);
  const QImage shown = WidgetOf(*box)->grab().toImage();
  for (const QPoint& p : {QPoint(84, 28), QPoint(84, 1), QPoint(1, 28)})
    EXPECT_EQ(QColor(shown.pixel(p)).name(), "#b3ffb3") << p.x() << "," << p.y();
}

TEST_F(QtBackend, WrappingCheckBoxBreaksItsCaptionToFitItsWidth) {
  Window& w = NewWindow();
  platform::CheckBox* box = w.CreateCheckBox("turbo");
  box->SetBounds({0, 0, 86, 30});
  box->SetWordWrap(true);
  box->SetText("Vorschau im TurboModus");
  EXPECT_EQ(box->Text(), "Vorschau im TurboModus");
  auto* native = static_cast<QCheckBox*>(WidgetOf(*box));
  EXPECT_TRUE(native->text().contains('\n')) << native->text().toStdString();
  box->SetWordWrap(false);
  EXPECT_FALSE(native->text().contains('\n'));
}

}  // namespace

#include "tests/qt/qt_test_main.h"
