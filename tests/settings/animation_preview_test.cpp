// The thumbnail animation and the large preview.
#include <vector>

#include "settings_fixture.h"
#include "store/subs.h"
#include "support/jv_debug_1.h"

namespace settings_test {
namespace {

// The tint colours by number, 1 .. 6.
constexpr canvas::Colour kTint[7] = {0, 0x000033, 0x002230, 0x002600, 0x282800, 0x330000, 0x33002C};

TEST_F(SettingsWindow, FirstTickClearsThenEveryTickDrawsTheNextFrameOfEveryFade) {
  Open();
  // Something on a thumbnail that only the clearing frame removes.
  app_.Get<platform::Image>("ImBild4")->Canvas().FillRect({0, 0, 96, 72});
  Tick();
  EXPECT_EQ(ee_->FrameCounter(), 1);
  for (int n = 1; n <= 23; ++n)
    ASSERT_EQ(ee_->Thumbnail(n)->Picture(), ReferenceThumbnail(n, 0)) << "fade " << n;
  for (int f = 1; f <= 24; ++f) {
    Tick();
    for (int n = 1; n <= 23; ++n)
      ASSERT_EQ(ee_->Thumbnail(n)->Picture(), ReferenceThumbnail(n, f))
          << "fade " << n << " frame " << f;
  }
  EXPECT_EQ(ee_->FrameCounter(), 0);
}

TEST_F(SettingsWindow, FrameCounterCyclesThroughTheClearingFrameAnd24Frames) {
  Open();
  EXPECT_EQ(ee_->FrameCounter(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 52; ++i) {
    seen.push_back(ee_->FrameCounter());
    Tick();
  }
  for (int i = 0; i < 52; ++i) EXPECT_EQ(seen[i], i % 25) << i;
  // One tick every 150 ms of the virtual clock.
  EXPECT_EQ(app_.NowMs(), 52 * 150);
}

TEST_F(SettingsWindow, TintedThumbnailNUsesTintColourNMod6Plus1) {
  Open();
  Box("CheBunt").SetChecked(true);
  Ticks(25);
  for (int n = 1; n <= 23; ++n) {
    SCOPED_TRACE(n);
    const canvas::Colour tint = kTint[n % 6 + 1];
    ASSERT_EQ(store::PickTintColour(static_cast<std::uint8_t>(n)), tint);
    EXPECT_EQ(ee_->Thumbnail(n)->Picture(),
              ReferenceThumbnail(n, 24, [tint](int) { return tint; }));
    // The last frame leaves the fade colour on the thumbnail, and no black.
    int tinted = 0, black = 0;
    const canvas::Bitmap& pic = ee_->Thumbnail(n)->Picture();
    for (int y = 0; y < 72; ++y) {
      for (int x = 0; x < 96; ++x) {
        tinted += pic.Pixel(x, y) == tint;
        black += pic.Pixel(x, y) == 0;
      }
    }
    EXPECT_GT(tinted, 0);
    EXPECT_EQ(black, 0);
  }
}

TEST_F(SettingsWindow, TogglingTheColourBoxChangesTheColourFromTheNextFrame) {
  Open();
  Ticks(6);  // clearing frame and frames 1 .. 5 in black
  Box("CheBunt").SetChecked(true);
  Ticks(3);  // frames 6 .. 8 tinted
  Box("CheBunt").SetChecked(false);
  Tick();  // frame 9 black again
  for (int n : {1, 6, 15, 21, 23}) {
    const canvas::Colour tint = kTint[n % 6 + 1];
    EXPECT_EQ(ee_->Thumbnail(n)->Picture(),
              ReferenceThumbnail(
                  n, 9, [tint](int f) { return f >= 6 && f <= 8 ? tint : canvas::Colour{0}; }))
        << n;
  }
}

TEST_F(SettingsWindow, ColourChartShowsEachFadeColourFramedByTheOtherSix) {
  Open();
  const canvas::Bitmap& chart = app_.Get<platform::Image>("ImFarben")->Picture();
  ASSERT_EQ(chart.Width(), 315);
  ASSERT_EQ(chart.Height(), 60);
  // Colour value v: 0 black, 1 .. 6 the tint of PickTintColour(v), number v mod 6 + 1.
  auto value = [](int v) { return v == 0 ? canvas::Colour{0} : kTint[v % 6 + 1]; };
  for (int g = 0; g <= 6; ++g) {
    for (int j = 1; j <= 3; ++j) {
      const int x = 45 * g + 15 * (j - 1);
      for (const auto& [y, v] :
           {std::pair{0, (g + j) % 7}, std::pair{20, g}, std::pair{40, (g + j + 3) % 7}}) {
        EXPECT_EQ(chart.Pixel(x, y), value(v)) << g << "," << j << "," << y;
        EXPECT_EQ(chart.Pixel(x + 14, y + 19), value(v)) << g << "," << j << "," << y;
      }
    }
  }
}

TEST_F(SettingsWindow, OnlyTheLeftButtonPressesAThumbnail) {
  Open();
  const platform::Bounds start = app_.Find("ImBild5")->GetBounds();
  for (MouseButton b : {MouseButton::kRight, MouseButton::kMiddle}) {
    app_.MouseDownAt(100, "ImBild5", b);
    app_.MouseUpAt(200, "ImBild5", b);
  }
  app_.MouseDownAt(300, "ImBild5", MouseButton::kLeft);
  app_.At(400, [&] {
    platform::Bounds pressed = start;
    pressed.left += 2;
    pressed.top += 2;
    EXPECT_EQ(app_.Find("ImBild5")->GetBounds(), pressed);
    EXPECT_EQ(app_.FindWindow("ss"), nullptr);  // no preview started
    app_.Terminate();
  });
  app_.Run();
  EXPECT_EQ(app_.FindWindow("ss"), nullptr);
  EXPECT_FALSE(fs::exists(SettingsFile()));
}

struct PreviewCase {
  int fade;
  bool turbo;
};

TEST_F(SettingsWindow, ReleasingTheLeftButtonPreviewsThatThumbnailsFade) {
  // Fades from the first, a middle and the last occupied cell; one in turbo.
  for (const PreviewCase c : {PreviewCase{2, false}, PreviewCase{1, false}, PreviewCase{23, false},
                              PreviewCase{13, true}}) {
    SCOPED_TRACE(c.fade);
    HeadlessApp app;
    // The screensaver's own log lines tell which fade it ran.
    { std::ofstream(support::RunLogFile(), std::ios::binary) << ""; }
    support::StartRunLog(app, "", true);
    settings::Tee ee(app);
    ee.FormCreate();
    ee.window().Show();
    const std::string name = "ImBild" + std::to_string(c.fade);
    const platform::Bounds start = app.Find(name)->GetBounds();
    app.ClickAt(100, "CheTunkel" + std::to_string(c.fade == 2 ? 3 : 2));
    app.At(150, [&] { app.Get<platform::CheckBox>("CheTurboModus")->SetChecked(c.turbo); });
    app.MouseDownAt(250, name, MouseButton::kLeft);
    app.MouseUpAt(260, name, MouseButton::kLeft);
    bool during = false;
    app.At(400, [&] {
      during = true;
      EXPECT_NE(app.FindWindow("ss"), nullptr);
      // The window that runs now is the preview of that fade, in turbo when ticked.
      const std::string log = ReadFile(support::RunLogFile());
      EXPECT_NE(log.find("|Tunkel=" + std::to_string(c.fade) + "\r\n"), std::string::npos) << log;
      EXPECT_NE(
          log.find(c.turbo ? "|Prog ist in Turbo-Modus\r\n" : "|Prog ist nicht in Turbo-Modus\r\n"),
          std::string::npos);
      EXPECT_FALSE(app.FindTimer("TimerAnimation")->Enabled());
      EXPECT_EQ(app.Find(name)->GetBounds(), start);
      // The preview sees the boxes as they stand now.
      const std::string line = ReadFile(SettingsFile());
      ASSERT_GE(line.size(), 37u);
      EXPECT_EQ(line[2 + (c.fade == 2 ? 3 : 2) - 1], '0');
      EXPECT_EQ(line[36], c.turbo ? '1' : '0');
    });
    app.KeyAt(500, platform::key::kSpace);  // ends the preview
    app.KeyAt(100000, platform::key::kEscape);
    app.Run();
    support::EndRunLog();
    EXPECT_TRUE(during);
    EXPECT_EQ(app.FindWindow("ss"), nullptr);
    EXPECT_TRUE(app.FindTimer("TimerAnimation")->Enabled());
    EXPECT_EQ(app.Find(name)->GetBounds(), start);
    // Escape writes nothing, so the file still holds what the preview wrote.
    const std::string line = ReadFile(SettingsFile());
    ASSERT_GE(line.size(), 37u);
    EXPECT_EQ(line[2 + (c.fade == 2 ? 3 : 2) - 1], '0');
    fs::remove(SettingsFile());
  }
}

TEST_F(SettingsWindow, TimerResumesFromTheFrameWhereThePreviewStoppedIt) {
  Open();
  Ticks(7);
  ASSERT_EQ(ee_->FrameCounter(), 7);
  const canvas::Bitmap before = ee_->Thumbnail(9)->Picture();
  int frame_during = -1;
  app_.At(app_.NowMs() + 10, [&] {
    ee_->PaDummiMouseUp(*ee_->Thumbnail(9), MouseButton::kLeft);
    frame_during = ee_->FrameCounter();
  });
  app_.KeyAt(app_.NowMs() + 200, platform::key::kSpace);
  app_.WaitMessage(20);
  app_.ProcessMessages();
  ASSERT_EQ(frame_during, 7);
  EXPECT_EQ(ee_->Thumbnail(9)->Picture(), before);
  EXPECT_TRUE(app_.FindTimer("TimerAnimation")->Enabled());
  Tick();
  EXPECT_EQ(ee_->FrameCounter(), 8);
  EXPECT_EQ(ee_->Thumbnail(9)->Picture(), ReferenceThumbnail(9, 7));
}

// One mouse memory for the whole process: the first move a second preview sees already ends
// it when it lands away from where the first preview left the mouse.
TEST_F(SettingsWindow, ASecondPreviewComparesWithTheMouseTheFirstOneSaw) {
  Open();
  app_.MouseDownAt(100, "ImBild5", MouseButton::kLeft);
  app_.MouseUpAt(110, "ImBild5", MouseButton::kLeft);
  app_.MouseMoveAt(500, 10, 10);  // the first move in the process: the preview goes on
  app_.MouseMoveAt(600, 20, 20);  // ends the first preview
  app_.At(700, [&] { EXPECT_EQ(app_.FindWindow("ss"), nullptr); });
  app_.MouseDownAt(1000, "ImBild5", MouseButton::kLeft);
  app_.MouseUpAt(1010, "ImBild5", MouseButton::kLeft);
  app_.MouseMoveAt(1500, 30, 30);
  app_.At(2000, [&] {
    EXPECT_EQ(app_.FindWindow("ss"), nullptr);
    app_.Terminate();
  });
  app_.Run();
  EXPECT_TRUE(app_.CallsOf("input_dropped").empty());
}

// The large preview covers the monitor the settings window is on: the one that holds the
// window's centre, the primary when none does.
TEST_F(SettingsWindow, ThePreviewCoversTheMonitorOfTheSettingsWindow) {
  const std::vector<platform::Bounds> monitors{
      {0, 0, 1024, 768}, {1024, -200, 1280, 1024}, {-800, 0, 800, 600}};
  struct Row {
    const char* what;
    int left, top;  // where the settings window is moved, -1: where Show put it
    platform::Bounds covered;
  };
  const Row rows[] = {
      {"centred on the primary", -1, -1, monitors[0]},
      {"on the second monitor, above the primary's top", 1100, -150, monitors[1]},
      {"on the monitor left of the primary", -790, 10, monitors[2]},
      {"centre on no monitor", 3000, 3000, monitors[0]},
  };
  app_.SetMonitors(monitors);
  Open();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    platform::Window& w = ee_->window();
    if (r.left != -1) {
      platform::Bounds b = w.GetBounds();
      b.left = r.left;
      b.top = r.top;
      w.SetBounds(b);
    }
    bool during = false;
    const std::int64_t t = app_.NowMs();
    app_.MouseUpAt(t + 10, "ImBild5", MouseButton::kLeft);
    app_.At(t + 200, [&] {
      during = true;
      platform::Window* ss = app_.FindWindow("ss");
      ASSERT_NE(ss, nullptr);
      EXPECT_EQ(ss->GetBounds(), r.covered);
      EXPECT_EQ(app_.FindWindow("ss2"), nullptr);
      EXPECT_EQ(app_.CallsOf("copy_screen").back().detail,
                std::to_string(r.covered.left) + "," + std::to_string(r.covered.top) + "," +
                    std::to_string(r.covered.width) + "," + std::to_string(r.covered.height));
    });
    app_.KeyAt(t + 300, platform::key::kSpace);
    while (!during || app_.FindWindow("ss") != nullptr) {
      app_.WaitMessage(100);
      app_.ProcessMessages();
    }
  }
}

}  // namespace
}  // namespace settings_test
