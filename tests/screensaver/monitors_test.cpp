// Runs over several monitors: a cover window per monitor over the copy of that monitor, one
// fade at one pace with each monitor's own geometry, the primary's count-down and log, input
// over any monitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fades/fade.h"
#include "support/jv_debug_1.h"
#include "tests/screensaver/run_fixture.h"

namespace {

using platform::Bounds;
using platform::headless::HeadlessWindow;
using tunkel_test::RunTest;

std::string CoverName(std::size_t i) {
  return i == 0 ? "ss" : "ss" + std::to_string(i + 1);
}

// The smallest rectangle that holds every monitor.
Bounds Around(const std::vector<Bounds>& monitors) {
  int l = monitors[0].left, t = monitors[0].top;
  int r = l + monitors[0].width, b = t + monitors[0].height;
  for (const Bounds& m : monitors) {
    l = std::min(l, m.left);
    t = std::min(t, m.top);
    r = std::max(r, m.left + m.width);
    b = std::max(b, m.top + m.height);
  }
  return {l, t, r - l, b - t};
}

// A desktop whose every pixel tells where it is on the virtual screen, placed around the
// monitors.
canvas::Bitmap Desktop(const Bounds& around) {
  canvas::Bitmap b(around.width, around.height);
  for (int y = 0; y < around.height; ++y)
    for (int x = 0; x < around.width; ++x)
      b.SetPixel(
          x, y,
          static_cast<canvas::Colour>((x + around.left) * 7 + (y + around.top) * 4099) & 0xFFFFFFu);
  return b;
}

canvas::Bitmap Crop(const canvas::Bitmap& b, int left, int top, int w, int h) {
  canvas::Bitmap out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.SetPixel(x, y, b.Pixel(left + x, top + y));
  return out;
}

// The log's texts without their time stamps, the closing line with the run time left off.
std::vector<std::string> LogTexts() {
  const std::string bytes = tunkel_test::ReadBytes(support::RunLogFile());
  std::vector<std::string> out;
  for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    out.push_back(bytes.substr(at + 17, end - at - 17));
  if (!out.empty()) out.pop_back();
  return out;
}

class MonitorsTest : public RunTest {
 protected:
  void Monitors(const std::vector<Bounds>& monitors) {
    app->SetMonitors(monitors);
    const Bounds around = Around(monitors);
    desktop = Desktop(around);
    app->SetScreenPicture(desktop, around.left, around.top);
    desktop_at = around;
  }
  HeadlessWindow* Cover(std::size_t i) {
    return static_cast<HeadlessWindow*>(app->FindWindow(CoverName(i)));
  }
  platform::Image& ImageOf(std::size_t i) {
    return *static_cast<platform::Image*>(Cover(i)->FindControl("ImScreen"));
  }
  // What the desktop showed on monitor m.
  canvas::Bitmap CopyOf(const Bounds& m) {
    return Crop(desktop, m.left - desktop_at.left, m.top - desktop_at.top, m.width, m.height);
  }

  canvas::Bitmap desktop;
  Bounds desktop_at;
};

// Each monitor gets a window at its rectangle over the copy of that monitor, and the fade
// with that monitor's own geometry: the pictures are exactly the copies with the first 31
// steps drawn at each size. Only the primary ("ss", the active window) has the count-down.
TEST_F(MonitorsTest, EveryMonitorGetsItsOwnCoverCopyAndGeometry) {
  struct Layout {
    const char* what;
    std::vector<Bounds> monitors;
  };
  const Layout layouts[] = {
      {"one", {{0, 0, 1024, 768}}},
      {"primary left", {{0, 0, 1280, 800}, {1280, 0, 1024, 768}}},
      {"primary right", {{1280, 0, 1024, 768}, {0, 0, 1280, 800}}},
      {"three, negative origins",
       {{0, 0, 800, 600}, {-1024, -100, 1024, 768}, {800, 300, 640, 480}}},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.what);
    Reset(1024, 768);
    Monitors(l.monitors);
    Settings(false, true, false);
    app->KeyAt(30 * 120 + 10, 'A');
    Run(1);
    ASSERT_EQ(Report().monitor_N.size(), l.monitors.size());
    EXPECT_EQ(app->FindWindow(CoverName(l.monitors.size())), nullptr);
    const auto copies = app->CallsOf("copy_screen");
    ASSERT_EQ(copies.size(), l.monitors.size());
    for (std::size_t i = 0; i < l.monitors.size(); ++i) {
      const Bounds& m = l.monitors[i];
      SCOPED_TRACE(CoverName(i));
      HeadlessWindow* w = Cover(i);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->Kind(), platform::WindowKind::kScreensaver);
      EXPECT_EQ(w->Caption(), CoverName(i));
      EXPECT_EQ(w->GetBounds(), m);
      EXPECT_TRUE(w->IsVisible());
      EXPECT_TRUE(w->PointerHidden());
      EXPECT_EQ(w->FindControl("LaSekunden") != nullptr, i == 0);
      EXPECT_EQ(ImageOf(i).GetBounds(), (Bounds{0, 0, m.width, m.height}));
      EXPECT_EQ(copies[i].detail, std::to_string(m.left) + "," + std::to_string(m.top) + "," +
                                      std::to_string(m.width) + "," + std::to_string(m.height));
      canvas::Bitmap expected = CopyOf(m);
      canvas::BitmapCanvas c(expected);
      c.SetBrushAndPenColour(0);
      const fades::Run run = fades::SetUp(1, m.width, m.height, [](int) { return 0; });
      EXPECT_EQ(Report().monitor_N[i], run.N);
      for (int k = 0; k < 31; ++k) fades::Step(run, k, c);
      EXPECT_TRUE(ImageOf(i).Picture() == expected);
    }
    EXPECT_EQ(app->ActiveWindow(), Cover(0));
    EXPECT_EQ(Report().steps_drawn, 31);
    EXPECT_EQ(Report().N, Report().monitor_N[0]);
  }
}

// Monitors of different sizes step together at the one pace, each to its own last step, and
// each is filled in the fade colour as soon as its steps are done. The count-down, D and the
// log are the primary's, line for line as a run on the primary alone gives them.
TEST_F(MonitorsTest, MonitorsStepTogetherEachToItsOwnEnd) {
  const Bounds small{0, 0, 640, 480}, large{640, 0, 1024, 768};
  auto run = [&](const std::vector<Bounds>& monitors) {
    Reset(1024, 768);
    Monitors(monitors);
    Settings(false, true, false);
    tunkel_test::WriteBytes(support::RunLogFile(), "");
    support::StartRunLog(*app, "", true);
    app->KeyAt(120000, 'A');
    Run(1);
    support::EndRunLog();
  };
  run({small});
  const std::vector<std::string> alone_small = LogTexts();
  run({large});
  const std::vector<std::string> alone_large = LogTexts();
  const int n_small = (480 + 1) / 2 + 1, n_large = (768 + 1) / 2 + 1;  // fade 1: 241, 385

  for (const bool primary_small : {true, false}) {
    SCOPED_TRACE(primary_small ? "primary smaller" : "primary larger");
    run(primary_small ? std::vector<Bounds>{small, large} : std::vector<Bounds>{large, small});
    const int n_primary = primary_small ? n_small : n_large;
    ASSERT_EQ(static_cast<int>(steps.size()), n_large);
    for (int k = 0; k < n_large; ++k) {
      ASSERT_EQ(steps[k].k, k);
      ASSERT_EQ(steps[k].at_ms, k * 120) << k;
      // The count-down shows the primary's D and goes with the primary's last step.
      if (k < n_primary) {
        ASSERT_TRUE(steps[k].label_visible) << k;
      } else {
        ASSERT_FALSE(steps[k].label_visible) << k;
      }
    }
    EXPECT_EQ(steps[0].label_text, std::to_string(n_primary * 120 / 1000));
    EXPECT_EQ(Report().N, n_primary);
    EXPECT_EQ(Report().D, n_primary * 120 / 1000);
    EXPECT_EQ(Report().steps_drawn, n_primary);
    EXPECT_EQ(Report().monitor_N, primary_small ? (std::vector<int>{n_small, n_large})
                                                : (std::vector<int>{n_large, n_small}));
    EXPECT_TRUE(Report().finished);
    EXPECT_EQ(LogTexts(), primary_small ? alone_small : alone_large);
    for (std::size_t i = 0; i < 2; ++i) {
      const canvas::Bitmap& p = ImageOf(i).Picture();
      EXPECT_TRUE(p == canvas::Bitmap(p.Width(), p.Height(), 0)) << CoverName(i);
    }
  }
}

// The smaller monitor is filled right after its own last step, while the larger one still
// steps (fade 3 leaves strips at an odd width: only the fill covers them).
TEST_F(MonitorsTest, AMonitorWhoseStepsAreDoneIsFilledAtOnce) {
  Monitors({{0, 0, 1024, 768}, {1024, 0, 301, 211}});
  Settings(false, true, false);
  bool checked = false;
  Create(3);
  ss->on_step_drawn = [&](int k) {
    if (k == 149) {
      EXPECT_FALSE(ImageOf(1).Picture() == canvas::Bitmap(301, 211, 0));
    }
    if (k != 151) return;  // the second monitor's 151 steps are done
    EXPECT_TRUE(ImageOf(1).Picture() == canvas::Bitmap(301, 211, 0));
    checked = true;
  };
  app->KeyAt(60000, 'A');
  ss->FormCreate();
  EXPECT_TRUE(checked);
  EXPECT_EQ(Report().monitor_N, (std::vector<int>{513, 151}));
}

// The random set-up of fades 8 and 9 draws for the primary first: its picture is the one a
// run on the primary alone draws from the same seed.
TEST_F(MonitorsTest, ThePrimaryDrawsTheRandomNumbersOfARunOnItAlone) {
  for (const int fade : {8, 9}) {
    SCOPED_TRACE(fade);
    std::vector<canvas::Bitmap> primaries;
    for (const bool two : {false, true}) {
      Reset(1024, 768);
      Monitors(two ? std::vector<Bounds>{{0, 0, 1024, 768}, {1024, 0, 1280, 1024}}
                   : std::vector<Bounds>{{0, 0, 1024, 768}});
      Settings(false, false, false);
      support::ProcessRandom().Seed(4711);
      app->KeyAt(200 * 120 + 10, 'A');
      Run(fade);
      ASSERT_EQ(Report().steps_drawn, 201);
      primaries.push_back(ImageOf(0).Picture());
    }
    EXPECT_TRUE(primaries[0] == primaries[1]);
    EXPECT_FALSE(primaries[0] == CopyOf({0, 0, 1024, 768}));  // the bars have started
  }
}

// Any key or mouse move over any monitor ends the run; positions are those of the window that
// saw them, so a move that comes from another monitor's window is a move even at the same
// window coordinates. The very first move of the process ends nothing, nor a move at the
// place last seen in the same window.
TEST_F(MonitorsTest, InputOverAnyMonitorEndsTheRun) {
  struct Move {
    std::int64_t at;
    const char* window;
    const char* control;
    int x, y;
  };
  struct Row {
    const char* what;
    std::vector<Move> moves;
    const char* key_window;  // a key at 730 ms to that window, nullptr for none
    int steps;
  };
  const Row rows[] = {
      {"from the primary to the second monitor",
       {{300, "ss", "", 10, 10}, {730, "ss2", "", 10, 10}},
       nullptr,
       7},
      {"one pixel over the second monitor",
       {{300, "ss2", "", 10, 10}, {500, "ss2", "", 10, 10}, {730, "ss2", "", 11, 10}},
       nullptr,
       7},
      {"one pixel over the second monitor's picture",
       {{300, "ss2", "ImScreen", 10, 10}, {730, "ss2", "ImScreen", 10, 11}},
       nullptr,
       7},
      {"from the second monitor to the primary's count-down",
       {{300, "ss2", "", 3, 4}, {730, "ss", "LaSekunden", 3, 4}},
       nullptr,
       7},
      {"a key over the second monitor", {}, "ss2", 7},
      {"the first move of the process, over the second monitor",
       {{300, "ss2", "", 10, 10}},
       nullptr,
       385},
      {"the same place twice over the second monitor",
       {{300, "ss2", "", 10, 10}, {730, "ss2", "", 10, 10}},
       nullptr,
       385},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Reset(1024, 768);
    Monitors({{0, 0, 1024, 768}, {1024, 0, 800, 600}});
    Settings(false, true, false);
    for (const Move& m : r.moves) app->MouseMoveAt(m.at, m.x, m.y, m.control, m.window);
    if (r.key_window != nullptr) app->KeyAt(730, 'A', {}, r.key_window);
    app->KeyAt(60000, 'A');
    Run(1);
    EXPECT_EQ(Report().steps_drawn, r.steps);
    EXPECT_TRUE(app->CallsOf("input_dropped").empty());
  }
}

// The end stage covers every monitor: a tinted fade darkens all of them to black; the power
// command and its fill wait for the fade's end on every monitor, so a key after the primary's
// last step but before the other's skips them.
TEST_F(MonitorsTest, TheEndStageCoversEveryMonitor) {
  const std::vector<Bounds> monitors{{0, 0, 640, 480}, {640, 0, 1024, 768}};
  Monitors(monitors);
  Settings(true, true, true);
  app->KeyAt(385 * 120 + 7000 + 10000 + 500, 'A');  // steps, darkening, one power command
  Run(1);
  EXPECT_TRUE(Report().finished);
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const canvas::Bitmap& p = ImageOf(i).Picture();
    EXPECT_TRUE(p == canvas::Bitmap(p.Width(), p.Height(), 0)) << CoverName(i);
  }
  EXPECT_EQ(app->CallsOf("monitor_low_power").size(), 1u);

  Reset(1024, 768);
  Monitors(monitors);
  Settings(true, true, false);
  app->KeyAt(300 * 120 + 10, 'A');  // the primary's 241 steps are done, the other's 385 not
  Run(1);
  EXPECT_EQ(Report().steps_drawn, Report().N);
  EXPECT_FALSE(Report().finished);
  EXPECT_TRUE(app->CallsOf("monitor_low_power").empty());
  // No power-off fill either: the second monitor keeps its unfinished fade.
  EXPECT_FALSE(ImageOf(1).Picture() == canvas::Bitmap(1024, 768, 0));
}

}  // namespace
