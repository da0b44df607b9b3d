// The Windows backend's own side with real windows: native classes and styles, the hidden
// main window, key and tab routing, mouse shift states, painted pixels, text measuring and the
// screen copy. What every backend does alike is in tests/backend_contract. Needs a display
// (run under Wine on a virtual X display by tests/e2e_windows).
#include "platform/win32/win32_inc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32_app.h"

namespace platform::win32 {
namespace {

HWND H(const Window& w) {
  return static_cast<HWND>(HandleOf(w));
}
HWND H(const Control& c) {
  return static_cast<HWND>(HandleOf(c));
}

std::wstring ClassOf(HWND h) {
  wchar_t buf[64] = {};
  GetClassNameW(h, buf, 64);
  return buf;
}

LONG_PTR StyleOf(HWND h) {
  return GetWindowLongPtrW(h, GWL_STYLE);
}

COLORREF ScreenPixel(int x, int y) {
  HDC dc = GetDC(nullptr);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(nullptr, dc);
  return c;
}

class Win32Display : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(app.MainHandle(), nullptr) << "no display: run under a virtual X display";
  }
  Win32App app;
};

TEST_F(Win32Display, ControlsAreNativeWindowsOfTheirKind) {
  auto w = app.CreateWindow(WindowKind::kSettings, "ee");
  Label* label = w->CreateLabel("LaFrage");
  Button* ok = w->CreateButton("BuOK");
  Button* other = w->CreateButton("BuCopy");
  CheckBox* check = w->CreateCheckBox("CheBunt");
  Panel* panel = w->CreatePanel("PaGeheim");
  Button* inner = w->CreateButton("BuSpeichern", panel);
  Bevel* bevel = w->CreateBevel("BeSchalter");
  Shape* shape = w->CreateShape("Frame");
  Image* image = w->CreateImage("Im");
  ok->SetDefault(true);
  other->SetWordWrap(true);

  EXPECT_EQ(ClassOf(H(*label)), L"Static");
  EXPECT_EQ(ClassOf(H(*ok)), L"Button");
  EXPECT_EQ(StyleOf(H(*ok)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(StyleOf(H(*other)) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_NE(StyleOf(H(*other)) & BS_MULTILINE, 0);
  EXPECT_EQ(StyleOf(H(*check)) & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_EQ(StyleOf(H(*bevel)) & SS_TYPEMASK, SS_ETCHEDHORZ);
  EXPECT_EQ(ClassOf(H(*shape)), L"Static");
  EXPECT_EQ(GetParent(H(*panel)), H(*w));
  EXPECT_EQ(GetParent(H(*inner)), H(*panel));
  EXPECT_NE(StyleOf(H(*image)) & WS_CHILD, 0);

  // Tab stops are the WS_TABSTOP style: on for buttons and check boxes when created.
  EXPECT_NE(StyleOf(H(*check)) & WS_TABSTOP, 0);
  check->SetTabStop(false);
  EXPECT_EQ(StyleOf(H(*check)) & WS_TABSTOP, 0);

  check->SetChecked(true);
  EXPECT_EQ(SendMessageW(H(*check), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(check->Checked());

  // Bounds are relative to the parent; the bevel is a two-pixel line along its bottom edge.
  inner->SetBounds({10, 10, 200, 30});
  RECT r;
  GetWindowRect(H(*inner), &r);
  MapWindowPoints(nullptr, H(*panel), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom - r.top, 30);
  bevel->SetBounds({20, 607, 722, 2});
  EXPECT_EQ(bevel->GetBounds(), (Bounds{20, 607, 722, 2}));
  bevel->SetBounds({20, 600, 722, 10});
  GetWindowRect(H(*bevel), &r);
  MapWindowPoints(nullptr, H(*w), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.top, 608);
  EXPECT_EQ(r.bottom, 610);
}

TEST_F(Win32Display, WindowKindsAndTheHiddenMainWindow) {
  HWND main = static_cast<HWND>(app.MainHandle());
  EXPECT_FALSE(IsWindowVisible(main));
  auto ee = app.CreateWindow(WindowKind::kSettings, "ee");
  auto ss = app.CreateWindow(WindowKind::kScreensaver, "ss");

  LONG_PTR es = StyleOf(H(*ee));
  EXPECT_NE(es & WS_CAPTION, 0);
  EXPECT_NE(es & WS_SYSMENU, 0);
  EXPECT_NE(es & WS_MINIMIZEBOX, 0);
  EXPECT_EQ(es & WS_MAXIMIZEBOX, 0);
  EXPECT_EQ(es & WS_THICKFRAME, 0);  // not resizable

  EXPECT_NE(StyleOf(H(*ss)) & WS_POPUP, 0);
  EXPECT_EQ(StyleOf(H(*ss)) & WS_CAPTION, 0);
  EXPECT_NE(GetWindowLongPtrW(H(*ss), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetWindow(H(*ss), GW_OWNER), main);

  EXPECT_EQ(GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  app.HideFromTaskBar();
  EXPECT_NE(GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);

  // The settings window: client size as asked, centred on the screen when shown.
  ee->SetCaption("Tunkel-Bildschirmschoner   (Version 15)");
  ee->SetClientSize(762, 662);
  EXPECT_EQ(ee->ClientSize().width, 762);
  EXPECT_EQ(ee->ClientSize().height, 662);
  ee->Show();
  app.ProcessMessages();
  EXPECT_TRUE(ee->IsVisible());
  Bounds b = ee->GetBounds();
  EXPECT_NEAR(b.left, (app.ScreenWidth() - b.width) / 2, 1);
  EXPECT_NEAR(b.top, (app.ScreenHeight() - b.height) / 2, 1);
  wchar_t caption[64];
  GetWindowTextW(H(*ee), caption, 64);
  EXPECT_EQ(std::wstring(caption), L"Tunkel-Bildschirmschoner   (Version 15)");
}

// What reached the hidden main window's procedure.
std::vector<std::string> main_window_messages;
WNDPROC main_window_proc = nullptr;
LRESULT CALLBACK RecordSysCommand(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SYSCOMMAND)
    main_window_messages.push_back(std::to_string(wp & 0xFFF0) + "," + std::to_string(lp));
  return CallWindowProcW(main_window_proc, h, msg, wp, lp);
}

TEST_F(Win32Display, MonitorLowPowerAsksTheHiddenMainWindow) {
  HWND main = static_cast<HWND>(app.MainHandle());
  main_window_messages.clear();
  main_window_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordSysCommand)));
  app.MonitorLowPower();
  app.MonitorLowPower();
  SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(main_window_proc));
  // SC_MONITORPOWER with 1: low power, not 2 (off).
  const std::string low = std::to_string(SC_MONITORPOWER) + ",1";
  EXPECT_EQ(main_window_messages, (std::vector<std::string>{low, low}));
}

TEST_F(Win32Display, FormSeesEveryKeyFirstAndEnterPressesTheDefaultButton) {
  auto w = app.CreateWindow(WindowKind::kSettings, "ee");
  std::vector<std::string> seen;
  Button* ok = w->CreateButton("BuOK");
  ok->SetDefault(true);
  ok->on_click = [&](Control&) { seen.push_back("ok"); };
  CheckBox* check = w->CreateCheckBox("Che");
  w->on_key_down = [&](int key, ShiftState) { seen.push_back("key " + std::to_string(key)); };
  w->Show();
  app.ProcessMessages();

  // Keys aimed at a child control, the form itself and a system key all reach the form.
  PostMessageW(H(*check), WM_KEYDOWN, 'D', 0);
  PostMessageW(H(*w), WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(H(*check), WM_SYSKEYDOWN, VK_MENU, 0);
  PostMessageW(H(*check), WM_KEYDOWN, VK_RETURN, 0);
  app.ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"key 68", "key 27", "key 18", "key 13", "ok"}));
}

TEST_F(Win32Display, TabWalksTheTabStopsInCreationOrder) {
  auto w = app.CreateWindow(WindowKind::kSettings, "ee");
  Button* ok = w->CreateButton("BuOK");
  CheckBox* check = w->CreateCheckBox("Che");
  check->SetTabStop(false);
  Button* copy = w->CreateButton("BuCopy");
  Panel* dummy = w->CreatePanel("PaDummi");
  dummy->SetTabStop(true);
  for (Control* c : std::initializer_list<Control*>{ok, check, copy, dummy})
    c->SetBounds({10, 10, 50, 20});
  w->Show();
  w->SetFocus(*ok);
  app.ProcessMessages();
  std::vector<HWND> seen;
  for (int i = 0; i < 3; ++i) {
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    app.ProcessMessages();
    seen.push_back(GetFocus());
  }
  EXPECT_EQ(seen, (std::vector<HWND>{H(*copy), H(*dummy), H(*ok)}));
}

// The shift state of a mouse message comes from its WPARAM (where the events go is the
// backend contract's).
TEST_F(Win32Display, MouseMessagesCarryTheShiftStateOfTheirWParam) {
  auto w = app.CreateWindow(WindowKind::kSettings, "ee");
  std::vector<std::string> seen;
  Image* image = w->CreateImage("Im");
  image->SetBounds({30, 40, 96, 72});
  image->on_mouse_down = [&](Control& c, MouseButton, ShiftState s, int x, int y) {
    seen.push_back(c.Name() + " down " + std::to_string(x) + "," + std::to_string(y) +
                   (s.shift ? " shift" : "") + (s.ctrl ? " ctrl" : "") + (s.left ? " left" : ""));
  };
  w->Show();
  app.ProcessMessages();
  PostMessageW(H(*image), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(6, 8));
  PostMessageW(H(*image), WM_LBUTTONUP, 0, MAKELPARAM(6, 8));
  PostMessageW(H(*image), WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(1, 2));
  PostMessageW(H(*image), WM_RBUTTONUP, 0, MAKELPARAM(1, 2));
  app.ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"Im down 6,8 shift left", "Im down 1,2 ctrl"}));
}

TEST_F(Win32Display, ImagePaintsOnlyTheDirtyRectangle) {
  auto w = app.CreateWindow(WindowKind::kScreensaver, "ss");
  w->SetBounds({0, 0, 200, 150});
  Image* image = w->CreateImage("ImScreen");
  image->SetBounds({0, 0, 200, 150});
  image->SetPictureSize(200, 150);
  image->Picture().Fill(0x0000FF);  // red
  image->Canvas().MarkAllDirty();
  w->Show();
  app.ProcessMessages();
  EXPECT_EQ(ScreenPixel(100, 100), RGB(255, 0, 0));
  // Top and bottom rows land where they belong (the picture is top-down).
  image->Picture().SetPixel(0, 0, 0x00FF00);
  image->Picture().SetPixel(0, 149, 0xFF0000);
  image->Canvas().MarkAllDirty();
  app.ProcessMessages();
  EXPECT_EQ(ScreenPixel(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(ScreenPixel(0, 149), RGB(0, 0, 255));

  // Paint the window green behind the backend's back, then draw one small rectangle: the
  // next message pass repaints that rectangle only.
  HDC dc = GetDC(H(*image));
  RECT all{0, 0, 200, 150};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &all, green);
  DeleteObject(green);
  ReleaseDC(H(*image), dc);
  image->Canvas().SetBrushColour(0xFF0000);  // blue
  image->Canvas().FillRect({10, 20, 30, 40});
  app.ProcessMessages();
  EXPECT_EQ(ScreenPixel(15, 25), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(29, 39), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(30, 40), RGB(0, 255, 0));
  EXPECT_EQ(ScreenPixel(100, 100), RGB(0, 255, 0));
  // Repaint() presents at once, without a message pass.
  image->Canvas().FillRect({100, 100, 110, 110});
  image->Repaint();
  EXPECT_EQ(ScreenPixel(105, 105), RGB(0, 0, 255));
}

TEST_F(Win32Display, TransparentRightAlignedLabelOverTheImage) {
  auto w = app.CreateWindow(WindowKind::kScreensaver, "ss");
  w->SetDoubleBuffered(true);  // as the screensaver window asks
  EXPECT_NE(GetWindowLongPtrW(H(*w), GWL_EXSTYLE) & WS_EX_COMPOSITED, 0);
  w->SetBounds({0, 0, 300, 200});
  Image* image = w->CreateImage("ImScreen");
  image->SetBounds({0, 0, 300, 200});
  image->SetPictureSize(300, 200);
  image->Picture().Fill(0x0000FF);
  image->Canvas().MarkAllDirty();
  Label* label = w->CreateLabel("LaSekunden");
  label->SetAlignment(Alignment::kRight);
  label->SetTransparent(true);
  label->SetFont({"MS Sans Serif", 27, true, 0xFFFFFF});
  label->SetText("");
  TextSize ts = w->MeasureText(label->GetFont(), "99");
  label->SetBounds({300 - ts.width - 10, 200 - ts.height - 5, ts.width, ts.height});
  label->SetText("7");
  // Auto size keeps the right edge of a right-aligned label.
  Bounds b = label->GetBounds();
  EXPECT_EQ(b.left + b.width, 290);
  EXPECT_EQ(b.width, w->MeasureText(label->GetFont(), "7").width);
  w->Show();
  app.ProcessMessages();
  // Around the glyph the picture shows through: the label's top-left pixel is red.
  EXPECT_EQ(ScreenPixel(b.left, b.top), RGB(255, 0, 0));
  // Some pixel of the label is the white text.
  bool white = false;
  for (int y = b.top; y < b.top + b.height && !white; ++y)
    for (int x = b.left; x < b.left + b.width && !white; ++x)
      white = ScreenPixel(x, y) == RGB(255, 255, 255);
  EXPECT_TRUE(white);
  // Drawing on the picture under the label shows through it at the next pass.
  image->Canvas().SetBrushColour(0x00FF00);
  image->Canvas().FillRect({0, 0, 300, 200});
  app.ProcessMessages();
  EXPECT_EQ(ScreenPixel(b.left, b.top), RGB(0, 255, 0));
}

TEST_F(Win32Display, TextWidthsInTheWindowFonts) {
  auto w = app.CreateWindow(WindowKind::kSettings, "ee");
  const Font sans{"MS Sans Serif", 11, false, 0};
  const Font tahoma{"Tahoma", 11, false, 0};
  // The fonts the settings window asks for (as Wine's own fonts give them).
  EXPECT_EQ(w->MeasureText(sans, "4-Zimmer-Wohnung").width, 93);
  EXPECT_EQ(w->MeasureText(sans, "Kreis").width, 23);
  EXPECT_EQ(w->MeasureText(tahoma, "4-Zimmer-Wohnung").width, 104);
  Font bold = sans;
  bold.bold = true;
  EXPECT_GT(w->MeasureText(bold, "Kreis").width, 23);
  EXPECT_EQ(w->MeasureText(sans, "").width, 0);
  EXPECT_GT(w->MeasureText(sans, "").height, 0);
  // Umlauts are measured as the characters they are, not as UTF-8 bytes.
  EXPECT_EQ(w->MeasureText(sans, "ä").width, w->MeasureText(sans, "a").width);
}

TEST_F(Win32Display, ScreenCopyHoldsWhatTheScreenShows) {
  auto w = app.CreateWindow(WindowKind::kScreensaver, "probe");
  w->SetColour(0x3366CC);
  w->SetBounds({0, 0, 120, 80});
  w->Show();
  app.ProcessMessages();
  canvas::Bitmap shot(app.ScreenWidth(), app.ScreenHeight(), 0x000000);
  ASSERT_TRUE(app.CopyScreen({0, 0, app.ScreenWidth(), app.ScreenHeight()}, shot));
  EXPECT_EQ(shot.Pixel(60, 40), 0x3366CCu);
  EXPECT_EQ(shot.Row(40)[60] >> 24, 0u);
}

TEST_F(Win32Display, BringToFrontKeepsAPreviewOverTheSettingsWindow) {
  auto ee = app.CreateWindow(WindowKind::kSettings, "ee");
  ee->SetClientSize(300, 200);
  ee->Show();
  app.ProcessMessages();
  app.BringToFront();
  EXPECT_EQ(GetForegroundWindow(), H(*ee));
  auto ss = app.CreateWindow(WindowKind::kScreensaver, "ss");
  ss->SetBounds({0, 0, app.ScreenWidth(), app.ScreenHeight()});
  ss->Show();
  app.ProcessMessages();
  app.BringToFront();  // the step loop does this before every step
  app.ProcessMessages();
  EXPECT_EQ(GetForegroundWindow(), H(*ss));
  POINT centre{app.ScreenWidth() / 2, app.ScreenHeight() / 2};
  EXPECT_EQ(WindowFromPoint(centre), H(*ss));
  ss.reset();  // the preview ends: the settings window is the front one again
  app.ProcessMessages();
  app.BringToFront();
  EXPECT_EQ(GetForegroundWindow(), H(*ee));
}

}  // namespace
}  // namespace platform::win32
