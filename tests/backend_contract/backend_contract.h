// What every backend of the platform layer must do alike, written once and run against each
// backend (headless, Qt, Win32) through a small fixture of its own. A fixture B gives:
//   B::kEarlyMs, B::kLateMs     how much sooner and later than asked a timed wait may end
//   Application& App()          the backend's application object
//   std::int64_t NowMs()        the backend's clock (virtual time for headless)
//   void Show(Window&)          shows the window and lets it become the active one
//   void Click(Control&)        left button down and up in the middle of the control
//   void Key(Window&, int vk)   a key pressed and released, aimed at the focused control
//   void MoveMouse(Window&, Control* over, int x, int y)
//                               the pointer moves to x, y of `over` (nullptr: the window)
//   void MouseDown(Window&, Control&, MouseButton, int x, int y), MouseUp(same)
//                               a mouse button goes down or up at x, y of the control
//   void Close(Window&)         closing the window from its title bar
//   int ScreenSaverResets()     how often ResetScreenSaverTimer reached the backend's system part
//   void RequestEndIn(int ms)   the system asks the program to end, ms from now (Linux
//                               SIGTERM, Windows the session's end; headless scripted)
//   void WatchPresents(Image&)  from now on, records what the image presents
//   std::vector<canvas::Rect> Presented()   the rectangles presented since WatchPresents
//   bool CanHost()              whether this run has windows of other programs to draw into
//   std::uint64_t NewHost(int w, int h)     a window of another program, w x h, shown at
//                                           40, 30 on the screen
//   void ResizeHost(id, w, h), DestroyHost(id)   that program resizes / destroys it
//   canvas::Colour HostPixel(id, x, y)      what the host window shows there (COLORREF)
//   std::vector<Bounds> ExpectedMonitors()  the monitors the backend must list (primary
//                               first), or empty where the fixture does not know them
//   bool CanCopyScreen()        false where the platform has no screen to copy
//   bool ScreenShowsWindows()   whether the screen copy shows the program's windows (false
//                               where the screen is a picture the fixture paints)
//   void PaintDesktop(const Bounds&, canvas::Colour)
//                               the screen shows that colour there (virtual-screen
//                               coordinates) until the test ends
//   bool NativePointerHidden(Window&, Control&)
//                               whether the native window and the control on it show no
//                               pointer
// Each input helper returns once the backend has handled the input.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {
inline void PrintTo(const Bounds& b, std::ostream* os) {
  *os << "{" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << "}";
}
inline void PrintTo(const Font& f, std::ostream* os) {
  *os << "{" << f.face << " " << f.height << (f.bold ? " bold" : "") << " colour " << std::hex
      << f.colour << std::dec << "}";
}
}  // namespace platform

namespace canvas {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
}  // namespace canvas

namespace contract {

// The monitors a test run is given in TUNKEL_TEST_MONITORS, as "WxH+X+Y" (X, Y may be
// negative: "1280x800-1280+0") separated by commas, primary first; empty when it is not set.
inline std::vector<platform::Bounds> MonitorsFromEnvironment() {
  std::vector<platform::Bounds> out;
  const char* text = std::getenv("TUNKEL_TEST_MONITORS");
  if (text == nullptr) return out;
  std::string s = text;
  std::size_t at = 0;
  while (at < s.size()) {
    std::size_t end = s.find(',', at);
    if (end == std::string::npos) end = s.size();
    platform::Bounds b;
    char sx = '+', sy = '+';
    if (std::sscanf(s.substr(at, end - at).c_str(), "%dx%d%c%d%c%d", &b.width, &b.height, &sx,
                    &b.left, &sy, &b.top) == 6) {
      if (sx == '-') b.left = -b.left;
      if (sy == '-') b.top = -b.top;
      out.push_back(b);
    }
    at = end + 1;
  }
  return out;
}

using platform::Alignment;
using platform::Bounds;
using platform::Control;
using platform::MouseButton;
using platform::ShiftState;
using platform::Window;
using platform::WindowKind;

template <class B>
class BackendContract : public ::testing::Test {
 protected:
  Window& NewWindow(WindowKind kind = WindowKind::kSettings) {
    windows_.push_back(backend_.App().CreateWindow(kind, "w" + std::to_string(windows_.size())));
    return *windows_.back();
  }
  platform::Application& App() { return backend_.App(); }
  std::int64_t Elapsed(std::int64_t since) { return backend_.NowMs() - since; }
  // Lets messages run until done() holds or `ms` passed; whether it held.
  template <class Done>
  bool PumpUntil(Done done, int ms) {
    const std::int64_t end = backend_.NowMs() + ms;
    for (;;) {
      App().ProcessMessages();
      if (done()) return true;
      const std::int64_t left = end - backend_.NowMs();
      if (left <= 0) return false;
      App().WaitMessage(static_cast<int>(std::min<std::int64_t>(left, 50)));
    }
  }
  // Lets messages run for `ms`, waiting between the passes as the windows do.
  void Pump(int ms) {
    const std::int64_t end = backend_.NowMs() + ms;
    for (std::int64_t left = ms; left > 0; left = end - backend_.NowMs()) {
      App().WaitMessage(static_cast<int>(left));
      App().ProcessMessages();
    }
  }

  B backend_;

 private:
  std::vector<std::unique_ptr<Window>> windows_;  // before the backend's application goes
};

TYPED_TEST_SUITE_P(BackendContract);

// --- message loop

TYPED_TEST_P(BackendContract, WaitEndsAfterItsTimeoutWhenNothingArrives) {
  this->App().ProcessMessages();
  const std::int64_t start = this->backend_.NowMs();
  this->App().WaitMessage(150);
  const std::int64_t waited = this->Elapsed(start);
  EXPECT_GE(waited, 150 - TypeParam::kEarlyMs);
  EXPECT_LE(waited, 150 + TypeParam::kLateMs);
}

TYPED_TEST_P(BackendContract, WaitEndsEarlyWhenAMessageArrives) {
  Window& w = this->NewWindow();
  platform::Timer* timer = w.CreateTimer("TimerAnimation");
  int ticks = 0;
  timer->on_timer = [&] { ++ticks; };
  timer->SetInterval(40);
  this->App().ProcessMessages();
  const std::int64_t start = this->backend_.NowMs();
  this->App().WaitMessage(5000);
  const std::int64_t waited = this->Elapsed(start);
  EXPECT_GE(waited, 40 - TypeParam::kEarlyMs);
  EXPECT_LE(waited, 40 + TypeParam::kLateMs);
  this->App().ProcessMessages();
  EXPECT_GE(ticks, 1);
}

TYPED_TEST_P(BackendContract, TerminateBeforeTheLoopMakesRunAndWaitReturnAtOnce) {
  EXPECT_FALSE(this->App().Terminated());
  this->App().Terminate();
  EXPECT_TRUE(this->App().Terminated());
  const std::int64_t start = this->backend_.NowMs();
  this->App().Run();
  this->App().WaitMessage(-1);
  EXPECT_LE(this->Elapsed(start), TypeParam::kLateMs);
}

TYPED_TEST_P(BackendContract, TerminateFromATimerEndsTheLoop) {
  Window& w = this->NewWindow();
  platform::Timer* timer = w.CreateTimer("TimerAnimation");
  EXPECT_TRUE(timer->Enabled());  // the toolkit makes timers enabled
  int ticks = 0;
  timer->SetInterval(10);
  timer->on_timer = [&] {
    if (++ticks == 3) this->App().Terminate();
  };
  this->App().Run();
  EXPECT_EQ(ticks, 3);
}

// A disabled timer does not tick; an enabled one ticks while the loop waits without a limit,
// each wait ending for the next tick (a loop that spun would wait thousands of times).
TYPED_TEST_P(BackendContract, TimersTickWhileTheLoopWaitsAndNotWhileDisabled) {
  Window& w = this->NewWindow();
  platform::Timer* timer = w.CreateTimer("TimerAnimation");
  timer->SetEnabled(false);
  int ticks = 0;
  timer->on_timer = [&] { ++ticks; };
  timer->SetInterval(50);
  this->Pump(200);
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(timer->Enabled());
  timer->SetEnabled(true);
  int waits = 0;
  const std::int64_t end = this->backend_.NowMs() + 600;
  while (this->backend_.NowMs() < end) {
    this->App().WaitMessage(-1);
    ++waits;
    this->App().ProcessMessages();
  }
  // 600 ms at 50 ms: up to 12 ticks, fewer on a busy machine.
  EXPECT_GE(ticks, 3);
  EXPECT_LE(ticks, 14);
  EXPECT_LE(waits, ticks + 3);
  timer->SetEnabled(false);
  const int before = ticks;
  this->Pump(200);
  EXPECT_EQ(ticks, before);
}

// --- keys and clicks

// Key preview: the window's handler sees a key before the focused control does; a check box
// with the focus then toggles on Space, and Enter presses the default button.
TYPED_TEST_P(BackendContract, KeyPreviewSeesAKeyBeforeTheFocusedControl) {
  Window& w = this->NewWindow();
  w.SetClientSize(300, 200);
  platform::CheckBox* box = w.CreateCheckBox("CheBunt");
  box->SetBounds({10, 10, 120, 17});
  box->SetText("Kreis");
  platform::Button* ok = w.CreateButton("BuOK");
  ok->SetBounds({10, 100, 75, 25});
  ok->SetDefault(true);
  std::vector<std::string> seen;
  w.on_key_down = [&](int key, ShiftState) {
    seen.push_back("key " + std::to_string(key) + (box->Checked() ? " on" : " off"));
  };
  box->on_click = [&](Control& c) { seen.push_back(c.Name() + (box->Checked() ? " on" : " off")); };
  ok->on_click = [&](Control& c) { seen.push_back(c.Name()); };
  this->backend_.Show(w);
  w.SetFocus(*box);
  this->backend_.Key(w, platform::key::kSpace);
  EXPECT_TRUE(box->Checked());
  this->backend_.Key(w, platform::key::kReturn);
  EXPECT_EQ(seen, (std::vector<std::string>{"key 32 off", "CheBunt on", "key 13 on", "BuOK"}));
}

// A click reaches on_click with the control clicked; a check box toggles first. Setting a
// check box's state is no click.
TYPED_TEST_P(BackendContract, ClicksReachOnClickWithTheirControl) {
  Window& w = this->NewWindow();
  w.SetClientSize(400, 300);
  platform::Button* button = w.CreateButton("BuCopy");
  platform::CheckBox* box = w.CreateCheckBox("CheTunkel5");
  platform::Panel* panel = w.CreatePanel("PaDummi");
  platform::Image* image = w.CreateImage("ImBild5");
  button->SetBounds({10, 10, 100, 25});
  box->SetBounds({10, 50, 100, 17});
  panel->SetBounds({10, 90, 100, 40});
  image->SetBounds({200, 10, 96, 72});
  std::vector<std::string> seen;
  for (Control* c : std::initializer_list<Control*>{button, box, panel, image}) {
    c->on_click = [&seen, box](Control& sender) {
      seen.push_back(sender.Name() + (&sender == box ? (box->Checked() ? " on" : " off") : ""));
    };
  }
  this->backend_.Show(w);
  for (Control* c : std::initializer_list<Control*>{button, box, panel, image, box})
    this->backend_.Click(*c);
  EXPECT_EQ(seen, (std::vector<std::string>{"BuCopy", "CheTunkel5 on", "PaDummi", "ImBild5",
                                            "CheTunkel5 off"}));
  EXPECT_FALSE(box->Checked());
  box->SetChecked(true);
  this->App().ProcessMessages();
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(seen.size(), 5u);
}

// Mouse input over a control goes to that control's handlers in its own coordinates, with the
// left button held while it is down, and not to the window; the window's own moves reach its
// handler in its client coordinates.
TYPED_TEST_P(BackendContract, MouseInputGoesToTheControlUnderThePointer) {
  Window& w = this->NewWindow(WindowKind::kScreensaver);
  w.SetBounds({0, 0, 320, 240});
  platform::Image* image = w.CreateImage("ImScreen");
  image->SetBounds({50, 40, 96, 72});
  platform::Label* label = w.CreateLabel("LaSekunden");
  label->SetText("99");
  label->SetBounds({200, 10, 20, 15});
  std::vector<std::string> seen;
  auto record = [&seen](const std::string& what, int x, int y, bool left_held) {
    seen.push_back(what + " " + std::to_string(x) + "," + std::to_string(y) +
                   (left_held ? " left held" : ""));
  };
  auto name = [](MouseButton b) -> std::string {
    return b == MouseButton::kLeft ? "L" : b == MouseButton::kRight ? "R" : "M";
  };
  for (Control* c : std::initializer_list<Control*>{image, label}) {
    c->on_mouse_move = [&](Control& sender, ShiftState s, int x, int y) {
      record(sender.Name() + " move", x, y, s.left);
    };
    c->on_mouse_down = [&](Control& sender, MouseButton b, ShiftState s, int x, int y) {
      record(sender.Name() + " down " + name(b), x, y, s.left);
    };
    c->on_mouse_up = [&](Control& sender, MouseButton b, ShiftState s, int x, int y) {
      record(sender.Name() + " up " + name(b), x, y, s.left);
    };
  }
  w.on_mouse_move = [&](ShiftState, int x, int y) { record("window move", x, y, false); };
  this->backend_.Show(w);
  seen.clear();  // a backend may report where the pointer was when the window appeared
  this->backend_.MoveMouse(w, image, 5, 6);
  this->backend_.MouseDown(w, *image, MouseButton::kLeft, 5, 6);
  this->backend_.MouseUp(w, *image, MouseButton::kLeft, 5, 6);
  this->backend_.MoveMouse(w, image, 9, 9);
  this->backend_.MouseDown(w, *image, MouseButton::kRight, 9, 9);
  this->backend_.MouseUp(w, *image, MouseButton::kRight, 9, 9);
  this->backend_.MoveMouse(w, label, 3, 4);
  this->backend_.MoveMouse(w, nullptr, 250, 150);
  EXPECT_EQ(seen, (std::vector<std::string>{"ImScreen move 5,6", "ImScreen down L 5,6 left held",
                                            "ImScreen up L 5,6", "ImScreen move 9,9",
                                            "ImScreen down R 9,9", "ImScreen up R 9,9",
                                            "LaSekunden move 3,4", "window move 250,150"}));
}

// --- labels

// Without word wrap an auto-size label takes the width and height of its text at every
// change, keeping its right edge when right-aligned and its left edge otherwise.
TYPED_TEST_P(BackendContract, AutoSizeLabelTakesTheSizeOfItsText) {
  Window& w = this->NewWindow();
  const platform::Font font{"MS Sans Serif", 11, true, 0};
  for (Alignment a : {Alignment::kLeft, Alignment::kRight, Alignment::kCenter}) {
    platform::Label* label = w.CreateLabel("LaFrage");
    label->SetAlignment(a);
    label->SetBounds({200, 50, 30, 5});
    label->SetFont(font);
    for (const char* text : {"9", "99", "123456", "4-Zimmer-Wohnung", "Kreis", ""}) {
      label->SetText(text);
      const platform::TextSize t = w.MeasureText(font, text);
      const int left = a == Alignment::kRight ? 230 - t.width : 200;
      EXPECT_EQ(label->GetBounds(), (Bounds{left, 50, t.width, t.height})) << text;
    }
  }
}

// With word wrap it keeps its width and takes the height of the wrapped lines; switching the
// wrap on and off sizes it again.
TYPED_TEST_P(BackendContract, AutoSizeLabelWithWordWrapKeepsItsWidth) {
  Window& w = this->NewWindow();
  const platform::Font font{"MS Sans Serif", 11, false, 0};
  const std::string word = "Tunkel", text = "Tunkel Tunkel Tunkel";
  const platform::TextSize one = w.MeasureText(font, word);
  const int two = w.MeasureText(font, word + " " + word).width;
  const int wide = (one.width + two) / 2;  // one word a line: three lines
  for (Alignment a : {Alignment::kLeft, Alignment::kRight}) {
    platform::Label* label = w.CreateLabel("LaInfo");
    label->SetAlignment(a);
    label->SetFont(font);
    label->SetBounds({100, 20, wide, 5});
    label->SetWordWrap(true);
    label->SetText(text);
    EXPECT_EQ(label->GetBounds(), (Bounds{100, 20, wide, 3 * one.height}));
    label->SetWordWrap(false);
    const platform::TextSize line = w.MeasureText(font, text);
    const int left = a == Alignment::kRight ? 100 + wide - line.width : 100;
    EXPECT_EQ(label->GetBounds(), (Bounds{left, 20, line.width, line.height}));
    label->SetBounds({100, 20, wide, 5});
    label->SetWordWrap(true);
    EXPECT_EQ(label->GetBounds(), (Bounds{100, 20, wide, 3 * one.height}));
  }
}

// --- what new controls are like

// The toolkit's sizes at the parent's top-left corner, and a tab stop on buttons and check
// boxes only.
TYPED_TEST_P(BackendContract, NewControlsAreMadeAsTheToolkitMakesThem) {
  Window& w = this->NewWindow();
  platform::Panel* panel = w.CreatePanel("PaGeheim");
  struct Row {
    Control* control;
    Bounds bounds;
    bool tab_stop;
  };
  const Row rows[] = {
      {w.CreateLabel("LaFrage"), {0, 0, 0, 0}, false},
      {w.CreateButton("BuOK"), {0, 0, 75, 25}, true},
      {w.CreateCheckBox("CheBunt"), {0, 0, 97, 17}, true},
      {panel, {0, 0, 185, 41}, false},
      {w.CreateBevel("BeSchalter"), {0, 0, 50, 50}, false},
      {w.CreateShape("ShRahmen1"), {0, 0, 65, 65}, false},
      {w.CreateImage("ImBild1"), {0, 0, 105, 105}, false},
      {w.CreateButton("BuGeheim", panel), {0, 0, 75, 25}, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.control->GetBounds(), r.bounds) << r.control->Name();
    EXPECT_EQ(r.control->TabStop(), r.tab_stop) << r.control->Name();
    r.control->SetTabStop(!r.tab_stop);
    EXPECT_EQ(r.control->TabStop(), !r.tab_stop) << r.control->Name();
  }
  // A new image's picture is as large as the image, and white.
  platform::Image* image = w.CreateImage("ImFarben", panel);
  EXPECT_EQ(image->Picture().Width(), 105);
  EXPECT_EQ(image->Picture().Height(), 105);
  EXPECT_EQ(image->Picture().Pixel(104, 104), 0xFFFFFFu);
}

// A control follows the font of its parent (the window, or the panel it sits on) until it is
// given its own; an auto-size label that follows sizes itself to the new font.
TYPED_TEST_P(BackendContract, ControlsFollowTheParentFontUntilGivenTheirOwn) {
  Window& w = this->NewWindow();
  platform::Panel* panel = w.CreatePanel("PaGeheim");
  platform::Label* in_panel = w.CreateLabel("LaWarten", panel);
  platform::Label* follows = w.CreateLabel("LaFrage");
  platform::Label* own = w.CreateLabel("LaInfo");
  const platform::Font big{"Tahoma", 19, true, 0x0000FF};
  const platform::Font small{"MS Sans Serif", 11, false, 0};
  follows->SetText("Kreis");
  own->SetFont(small);
  w.SetFont(big);
  EXPECT_EQ(panel->GetFont(), big);
  EXPECT_EQ(in_panel->GetFont(), big);
  EXPECT_EQ(follows->GetFont(), big);
  EXPECT_EQ(own->GetFont(), small);
  const platform::TextSize t = w.MeasureText(big, "Kreis");
  EXPECT_EQ(follows->GetBounds(), (Bounds{0, 0, t.width, t.height}));
}

// --- images

// After a present, drawing a small rectangle presents that rectangle only; a pass with
// nothing drawn presents nothing; Repaint presents at once.
TYPED_TEST_P(BackendContract, ImagePresentsOnlyWhatChanged) {
  Window& w = this->NewWindow(WindowKind::kScreensaver);
  w.SetBounds({0, 0, 200, 150});
  platform::Image* image = w.CreateImage("ImScreen");
  image->SetBounds({0, 0, 200, 150});
  image->SetPictureSize(200, 150);
  this->backend_.Show(w);
  this->App().ProcessMessages();
  this->backend_.WatchPresents(*image);
  image->Canvas().SetBrushColour(0x0000FF);
  image->Canvas().FillRect({20, 30, 30, 45});
  this->App().ProcessMessages();
  EXPECT_EQ(this->backend_.Presented(), (std::vector<canvas::Rect>{{20, 30, 30, 45}}));
  this->App().ProcessMessages();
  EXPECT_EQ(this->backend_.Presented(), (std::vector<canvas::Rect>{{20, 30, 30, 45}}));
  image->Canvas().FillRect({100, 100, 110, 104});
  image->Repaint();
  EXPECT_EQ(this->backend_.Presented(),
            (std::vector<canvas::Rect>{{20, 30, 30, 45}, {100, 100, 110, 104}}));
}

// Shapes drawn far apart are presented as rectangles of their own: exactly the rectangles of
// the canvas's dirty region, not the box around them.
TYPED_TEST_P(BackendContract, ImagePresentsExactlyItsDirtyRectangles) {
  Window& w = this->NewWindow(WindowKind::kScreensaver);
  w.SetBounds({0, 0, 300, 200});
  platform::Image* image = w.CreateImage("ImScreen");
  image->SetBounds({0, 0, 300, 200});
  image->SetPictureSize(300, 200);
  this->backend_.Show(w);
  this->App().ProcessMessages();
  this->backend_.WatchPresents(*image);
  image->Canvas().SetBrushColour(0x00FF00);
  const std::vector<canvas::Rect> drawn = {
      {10, 10, 20, 20}, {250, 80, 260, 90}, {40, 170, 50, 175}};
  for (const canvas::Rect& r : drawn) image->Canvas().FillRect(r);
  ASSERT_EQ(image->Canvas().dirty().Count(), 3);
  this->App().ProcessMessages();
  auto sorted = [](std::vector<canvas::Rect> v) {
    std::sort(v.begin(), v.end(), [](const canvas::Rect& a, const canvas::Rect& b) {
      return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return v;
  };
  EXPECT_EQ(sorted(this->backend_.Presented()), drawn);
  EXPECT_EQ(image->Picture().Pixel(255, 85), 0x00FF00u);
}

// --- screen

inline bool Overlap(const Bounds& a, const Bounds& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// The primary first, with the primary screen's size; no monitor empty or over another; the
// others from left to right; exactly the fixture's monitors where it knows them.
TYPED_TEST_P(BackendContract, MonitorsListThePrimaryFirst) {
  const std::vector<Bounds> monitors = this->App().Monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_EQ(monitors[0].width, this->App().ScreenWidth());
  EXPECT_EQ(monitors[0].height, this->App().ScreenHeight());
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    EXPECT_GT(monitors[i].width, 0);
    EXPECT_GT(monitors[i].height, 0);
    for (std::size_t j = i + 1; j < monitors.size(); ++j) {
      EXPECT_FALSE(Overlap(monitors[i], monitors[j])) << i << " " << j;
      if (i > 0) {
        EXPECT_LE(monitors[i].left, monitors[j].left) << i << " " << j;
      }
    }
  }
  const std::vector<Bounds> expected = this->backend_.ExpectedMonitors();
  if (!expected.empty()) {
    EXPECT_EQ(monitors, expected);
  }
}

// Each monitor's copy is what that monitor shows, from its own top-left corner: a marker in
// its corner and its own colour elsewhere. A copy of the wrong size or of an area off the
// screen fails and leaves the picture alone.
TYPED_TEST_P(BackendContract, CopyScreenCopiesTheRectangleItIsGiven) {
  if (!this->backend_.CanCopyScreen()) GTEST_SKIP() << "no screen to copy on this platform";
  const std::vector<Bounds> monitors = this->App().Monitors();
  auto colour = [](std::size_t i) { return static_cast<canvas::Colour>(0x2040C0 + 0x301000 * i); };
  auto marker = [](std::size_t i) { return static_cast<canvas::Colour>(0x10F030 + 0x000020 * i); };
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const Bounds& m = monitors[i];
    this->backend_.PaintDesktop(m, colour(i));
    this->backend_.PaintDesktop({m.left, m.top, 6, 5}, marker(i));
  }
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const Bounds& m = monitors[i];
    SCOPED_TRACE(i);
    canvas::Bitmap out(m.width, m.height, 0xFFFFFF);
    ASSERT_TRUE(this->App().CopyScreen(m, out));
    EXPECT_EQ(out.Pixel(0, 0), marker(i));
    EXPECT_EQ(out.Pixel(5, 4), marker(i));
    EXPECT_EQ(out.Pixel(6, 4), colour(i));
    EXPECT_EQ(out.Pixel(5, 5), colour(i));
    EXPECT_EQ(out.Pixel(m.width / 2, m.height / 2), colour(i));
    EXPECT_EQ(out.Pixel(m.width - 1, m.height - 1), colour(i));
    // A part of the monitor: from its own corner, offset by the part's place.
    canvas::Bitmap part(10, 10, 0xFFFFFF);
    ASSERT_TRUE(this->App().CopyScreen({m.left + 3, m.top + 2, 10, 10}, part));
    EXPECT_EQ(part.Pixel(2, 2), marker(i));
    EXPECT_EQ(part.Pixel(3, 2), colour(i));
    EXPECT_EQ(part.Pixel(2, 3), colour(i));
  }
  const Bounds& p = monitors[0];
  canvas::Bitmap wrong(p.width - 1, p.height, 0xFFFFFF);
  EXPECT_FALSE(this->App().CopyScreen(p, wrong));
  EXPECT_TRUE(wrong == canvas::Bitmap(p.width - 1, p.height, 0xFFFFFF));
  canvas::Bitmap off(10, 10, 0xFFFFFF);
  EXPECT_FALSE(this->App().CopyScreen({-100000, -100000, 10, 10}, off));
  EXPECT_TRUE(off == canvas::Bitmap(10, 10, 0xFFFFFF));
}

// Bringing the program to the front brings every visible screensaver window (one per monitor)
// above a window that appeared over it since.
TYPED_TEST_P(BackendContract, BringToFrontRaisesEveryScreensaverWindow) {
  if (!this->backend_.CanCopyScreen() || !this->backend_.ScreenShowsWindows())
    GTEST_SKIP() << "the screen copy does not show the program's windows here";
  const Bounds a{0, 0, 120, 90}, b{120, 0, 120, 90};
  Window& first = this->NewWindow(WindowKind::kScreensaver);
  Window& second = this->NewWindow(WindowKind::kScreensaver);
  first.SetColour(0x3366CC);
  first.SetBounds(a);
  second.SetColour(0x33CC66);
  second.SetBounds(b);
  this->backend_.Show(first);
  this->backend_.Show(second);
  this->backend_.PaintDesktop({0, 0, 240, 90}, 0x808080);  // over both
  this->App().BringToFront();
  this->Pump(300);
  canvas::Bitmap out(240, 90, 0xFFFFFF);
  ASSERT_TRUE(this->App().CopyScreen({0, 0, 240, 90}, out));
  EXPECT_EQ(out.Pixel(60, 45), 0x3366CCu);
  EXPECT_EQ(out.Pixel(180, 45), 0x33CC66u);
}

// A window that hides the pointer shows none over itself and its controls, until it shows
// the pointer again.
TYPED_TEST_P(BackendContract, AWindowHidesThePointerOverItselfAndItsControls) {
  Window& w = this->NewWindow(WindowKind::kScreensaver);
  w.SetBounds({0, 0, 200, 150});
  platform::Image* image = w.CreateImage("ImScreen");
  image->SetBounds({0, 0, 200, 150});
  this->backend_.Show(w);
  EXPECT_FALSE(w.PointerHidden());
  EXPECT_FALSE(this->backend_.NativePointerHidden(w, *image));
  w.SetPointerHidden(true);
  this->App().ProcessMessages();
  EXPECT_TRUE(w.PointerHidden());
  EXPECT_TRUE(this->backend_.NativePointerHidden(w, *image));
  w.SetPointerHidden(false);
  this->App().ProcessMessages();
  EXPECT_FALSE(this->backend_.NativePointerHidden(w, *image));
}

// --- windows

TYPED_TEST_P(BackendContract, ClosingTheMainWindowRunsOnCloseAndTerminates) {
  Window& main = this->NewWindow();
  Window& other = this->NewWindow();
  std::vector<std::string> closed;
  main.on_close = [&] { closed.push_back("main"); };
  other.on_close = [&] { closed.push_back("other"); };
  this->backend_.Show(other);
  this->backend_.Close(other);
  EXPECT_EQ(closed, std::vector<std::string>{"other"});
  EXPECT_FALSE(this->App().Terminated());  // not the main window
  this->backend_.Show(main);
  this->backend_.Close(main);
  EXPECT_EQ(closed, (std::vector<std::string>{"other", "main"}));
  EXPECT_TRUE(this->App().Terminated());
  const std::int64_t start = this->backend_.NowMs();
  this->App().Run();  // returns at once
  EXPECT_LE(this->Elapsed(start), TypeParam::kLateMs);
}

// A path's display form names the same file: an empty path stays empty, one outside the
// user's folders is shown in full, and the sheet path keeps its file name.
TYPED_TEST_P(BackendContract, DisplayPathKeepsTheFileItNames) {
  platform::Application& app = this->App();
  EXPECT_EQ(app.DisplayPath(""), "");
  const std::string outside = "/no-such-folder-of-tunkel/x.BMP";
  EXPECT_EQ(app.DisplayPath(outside), outside);
  const std::string sheet = app.SheetPath();
  const std::string shown = app.DisplayPath(sheet);
  EXPECT_TRUE(shown.ends_with("!_Tunkel.BMP")) << shown;
  EXPECT_LE(shown.size(), sheet.size()) << shown;
}

// The system's request to end (a signal, the session's end) ends a wait at once and
// terminates the application as Terminate does.
TYPED_TEST_P(BackendContract, AnEndRequestFromTheSystemEndsTheWaitAndTerminates) {
  this->App().ProcessMessages();
  const std::int64_t start = this->backend_.NowMs();
  this->backend_.RequestEndIn(100);
  this->App().WaitMessage(10000);
  this->App().ProcessMessages();
  const std::int64_t waited = this->Elapsed(start);
  EXPECT_GE(waited, 100 - TypeParam::kEarlyMs);
  EXPECT_LE(waited, 100 + TypeParam::kLateMs);
  EXPECT_TRUE(this->App().Terminated());
  const std::int64_t after = this->backend_.NowMs();
  this->App().Run();  // returns at once
  EXPECT_LE(this->Elapsed(after), TypeParam::kLateMs);
}

// A step loop calls ResetScreenSaverTimer at every step (every millisecond in turbo): the
// system hears of it at most every kScreenSaverResetMs.
TYPED_TEST_P(BackendContract, ScreenSaverResetsReachTheSystemAtMostEveryHalfSecond) {
  const int before = this->backend_.ScreenSaverResets();
  for (int i = 0; i < 3; ++i) this->App().ResetScreenSaverTimer();
  EXPECT_EQ(this->backend_.ScreenSaverResets() - before, 1);
  this->Pump(platform::Application::kScreenSaverResetMs / 2);
  this->App().ResetScreenSaverTimer();
  EXPECT_EQ(this->backend_.ScreenSaverResets() - before, 1);
  this->Pump(platform::Application::kScreenSaverResetMs / 2 + 50);
  this->App().ResetScreenSaverTimer();
  this->App().ResetScreenSaverTimer();
  EXPECT_EQ(this->backend_.ScreenSaverResets() - before, 2);
}

// --- a window inside a window of another program

// A hosted window fills its host window and has its size; what its image draws shows there,
// and only there; it follows the host's size; when the host destroys its window, on_close
// runs and the application terminates. A window that does not exist hosts nothing.
TYPED_TEST_P(BackendContract, AHostedWindowDrawsIntoItsHostFollowsItAndEndsWithIt) {
  if (!this->backend_.CanHost()) GTEST_SKIP() << "no windows of other programs here";
  const std::uint64_t host = this->backend_.NewHost(152, 112);
  std::unique_ptr<Window> w = this->App().CreateHostedWindow(host, "ss");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Kind(), WindowKind::kHosted);
  EXPECT_EQ(w->ClientSize().width, 152);
  EXPECT_EQ(w->ClientSize().height, 112);
  platform::Image* image = w->CreateImage("ImScreen");
  image->SetBounds({0, 0, 152, 112});
  image->SetPictureSize(152, 112);
  canvas::BitmapCanvas& c = image->Canvas();
  c.SetBrushColour(0x0000FF);
  c.FillRect({0, 0, 152, 112});
  c.SetBrushColour(0x00FF00);
  c.FillRect({10, 20, 30, 40});
  std::vector<std::string> seen;
  w->on_resize = [&](int width, int height) {
    seen.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
  };
  w->on_close = [&] { seen.push_back("close"); };
  w->Show();
  struct Probe {
    int x, y;
    canvas::Colour colour;
  };
  const Probe probes[] = {{0, 0, 0x0000FF},
                          {151, 111, 0x0000FF},
                          {10, 20, 0x00FF00},
                          {29, 39, 0x00FF00},
                          {30, 40, 0x0000FF}};
  auto shows_all = [&] {
    for (const Probe& p : probes) {
      if (this->backend_.HostPixel(host, p.x, p.y) != p.colour) return false;
    }
    return true;
  };
  EXPECT_TRUE(this->PumpUntil(shows_all, 3000));
  for (const Probe& p : probes)
    EXPECT_EQ(this->backend_.HostPixel(host, p.x, p.y), p.colour) << p.x << "," << p.y;
  // A later step: only what it drew changes.
  c.SetBrushColour(0x000000);
  c.FillRect({100, 50, 110, 60});
  EXPECT_TRUE(this->PumpUntil([&] { return this->backend_.HostPixel(host, 105, 55) == 0; }, 3000));
  EXPECT_EQ(this->backend_.HostPixel(host, 99, 55), 0x0000FFu);

  this->backend_.ResizeHost(host, 200, 150);
  EXPECT_TRUE(this->PumpUntil([&] { return !seen.empty(); }, 3000));
  EXPECT_EQ(seen, std::vector<std::string>{"resize 200x150"});
  EXPECT_EQ(w->ClientSize().width, 200);
  EXPECT_EQ(w->ClientSize().height, 150);
  EXPECT_FALSE(this->App().Terminated());

  this->backend_.DestroyHost(host);
  EXPECT_TRUE(this->PumpUntil([&] { return this->App().Terminated(); }, 3000));
  EXPECT_EQ(seen, (std::vector<std::string>{"resize 200x150", "close"}));
  w.reset();
  EXPECT_EQ(this->App().CreateHostedWindow(host, "ss"), nullptr);
}

// A settings window owned by a window of another program (Windows' /c:HWND) is shown centred
// on that window.
TYPED_TEST_P(BackendContract, ASettingsWindowOwnedByAHostIsCentredOnIt) {
  if (!this->backend_.CanHost()) GTEST_SKIP() << "no windows of other programs here";
  const std::uint64_t host = this->backend_.NewHost(500, 400);
  Window& w = this->NewWindow();
  w.SetClientSize(200, 100);
  w.SetHostOwner(host);
  EXPECT_EQ(w.HostOwner(), host);
  this->backend_.Show(w);
  const Bounds b = w.GetBounds();
  EXPECT_NEAR(b.left + b.width / 2, 40 + 250, 1);
  EXPECT_NEAR(b.top + b.height / 2, 30 + 200, 1);
}

REGISTER_TYPED_TEST_SUITE_P(
    BackendContract, WaitEndsAfterItsTimeoutWhenNothingArrives, WaitEndsEarlyWhenAMessageArrives,
    TerminateBeforeTheLoopMakesRunAndWaitReturnAtOnce, TerminateFromATimerEndsTheLoop,
    TimersTickWhileTheLoopWaitsAndNotWhileDisabled, KeyPreviewSeesAKeyBeforeTheFocusedControl,
    ClicksReachOnClickWithTheirControl, MouseInputGoesToTheControlUnderThePointer,
    AutoSizeLabelTakesTheSizeOfItsText, AutoSizeLabelWithWordWrapKeepsItsWidth,
    NewControlsAreMadeAsTheToolkitMakesThem, ControlsFollowTheParentFontUntilGivenTheirOwn,
    ImagePresentsOnlyWhatChanged, ImagePresentsExactlyItsDirtyRectangles,
    MonitorsListThePrimaryFirst, CopyScreenCopiesTheRectangleItIsGiven,
    BringToFrontRaisesEveryScreensaverWindow, AWindowHidesThePointerOverItselfAndItsControls,
    ClosingTheMainWindowRunsOnCloseAndTerminates, DisplayPathKeepsTheFileItNames,
    AnEndRequestFromTheSystemEndsTheWaitAndTerminates,
    ScreenSaverResetsReachTheSystemAtMostEveryHalfSecond,
    AHostedWindowDrawsIntoItsHostFollowsItAndEndsWithIt, ASettingsWindowOwnedByAHostIsCentredOnIt);

}  // namespace contract
