#include <gtest/gtest.h>

#include <set>

#include "fades/fade.h"
#include "tests/screensaver/run_fixture.h"

namespace {

using platform::headless::HeadlessApp;
using tunkel_test::RunTest;

TEST_F(RunTest, WindowMakeUp) {
  Settings(false, true, false);
  app->KeyAt(500, 'A');
  Run(1);
  platform::Window* w = app->FindWindow("ss");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Kind(), platform::WindowKind::kScreensaver);
  EXPECT_EQ(w->Caption(), "ss");
  EXPECT_TRUE(w->IsVisible());
  EXPECT_TRUE(static_cast<platform::headless::HeadlessWindow*>(w)->DoubleBuffered());
  EXPECT_EQ(w->GetBounds(), (platform::Bounds{0, 0, 1024, 768}));
  EXPECT_EQ(Image().GetBounds(), (platform::Bounds{0, 0, 1024, 768}));
  EXPECT_EQ(Image().Picture().Width(), 1024);
  EXPECT_EQ(Image().Picture().Height(), 768);
  auto* label = app->Get<platform::headless::HeadlessLabel>("LaSekunden");
  EXPECT_EQ(label->GetFont(), (platform::Font{"MS Sans Serif", 27, true, 0xFFFFFF}));
  EXPECT_EQ(label->GetAlignment(), platform::Alignment::kRight);
  EXPECT_TRUE(label->AutoSize());
  EXPECT_TRUE(label->Transparent());
  EXPECT_FALSE(label->IsVisible());  // hidden at the end of the run
  EXPECT_EQ(app->CallsOf("hide_from_task_bar").size(), 1u);
  EXPECT_EQ(app->CallsOf("copy_screen").size(), 1u);
  // "99" is 2 x 16 by 29 pixels in the headless font: the right edge stays at W - 10.
  ASSERT_FALSE(steps.empty());
  for (const auto& s : steps) {
    EXPECT_EQ(s.label_bounds.left + s.label_bounds.width, 1014) << s.label_text;
    EXPECT_EQ(s.label_bounds.top, 768 - 29 - 5);
  }
  ss.reset();  // releasing the screensaver window destroys it
  EXPECT_EQ(app->FindWindow("ss"), nullptr);
}

TEST_F(RunTest, ShowsTheScreenCopyOrAnEmptyPictureWhenTheCopyFails) {
  canvas::Bitmap desk(1024, 768, 0x405060);
  app->SetScreenPicture(desk);
  app->KeyAt(1, 'A');
  Run(7);  // the circle leaves the middle of the screen untouched at first
  EXPECT_EQ(Image().Picture().Pixel(512, 384), 0x405060u);
  Reset(1024, 768);
  app->SetCopyScreenFails(true);
  app->KeyAt(1, 'A');
  Run(7);
  EXPECT_EQ(Image().Picture().Pixel(512, 384), 0xFFFFFFu);
  EXPECT_EQ(Report().steps_drawn, 1);
}

TEST_F(RunTest, FadeChoiceFollowsTheEnabledString) {
  struct Row {
    const char* what;
    std::string line;  // written as the settings file
    std::set<int> possible;
  };
  std::set<int> all;
  for (int i = 1; i <= 23; ++i) all.insert(i);
  const std::string zeros(30, '0');
  std::string only5 = zeros;
  only5[4] = '1';
  std::string beyond = zeros;
  for (int i = 23; i < 30; ++i) beyond[i] = '1';
  const Row rows[] = {
      {"all zeros", "C-" + zeros + "-0100000000", all},
      {"empty string", "C-", all},  // too short: defaults, all enabled
      {"no '1' anywhere", std::string(21, 'C').replace(1, 1, "-"), all},
      {"only position 5", "C-" + only5 + "-0100000000", {5}},
      {"only positions 24 to 30", "C-" + beyond + "-0100000000", all},
  };
  for (const Row& r : rows) {
    std::set<int> seen;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
      Reset(320, 240);
      tunkel_test::WriteBytes(support::SettingsFile(), r.line + "\r\n");
      support::ProcessRandom().Seed(seed);
      app->KeyAt(1, 'A');
      Run(0);
      seen.insert(Report().fade);
    }
    EXPECT_EQ(seen, r.possible) << r.what;
  }
}

TEST_F(RunTest, StepCountsAndCountDownLength) {
  struct Row {
    int w, h, fade, N;
  };
  const Row rows[] = {
      {1024, 768, 1, 385},   {1024, 768, 2, 513},  {1024, 768, 3, 513},   {1024, 768, 4, 769},
      {1024, 768, 5, 826},   {1024, 768, 6, 769},  {1024, 768, 7, 642},   {1024, 768, 8, 535},
      {1024, 768, 9, 613},   {1024, 768, 10, 826}, {1024, 768, 11, 513},  {1024, 768, 12, 513},
      {1024, 768, 13, 513},  {1024, 768, 14, 513}, {1024, 768, 15, 544},  {1024, 768, 16, 901},
      {1024, 768, 17, 901},  {1024, 768, 18, 577}, {1024, 768, 19, 449},  {1024, 768, 20, 449},
      {1024, 768, 21, 483},  {1024, 768, 22, 513}, {1024, 768, 23, 483},  {1024, 768, 99, 2001},
      {1024, 768, 42, 1},    {1280, 1024, 7, 821}, {1280, 1024, 15, 672}, {1280, 1024, 21, 604},
      {1280, 1024, 23, 611},
  };
  for (const Row& r : rows) {
    Reset(r.w, r.h);
    app->KeyAt(1, 'A');
    Run(r.fade);
    EXPECT_EQ(Report().N, r.N) << r.fade << " at " << r.w << "x" << r.h;
    EXPECT_EQ(Report().D, r.N * 120 / 1000) << r.fade;
  }
}

TEST_F(RunTest, StepsArePacedAndNeverSkipped) {
  Settings(false, true, false);
  app->KeyAt(60000, 'A');
  Run(1);
  ASSERT_EQ(static_cast<int>(steps.size()), 385);
  for (int k = 0; k < 385; ++k) {
    ASSERT_EQ(steps[k].k, k);
    ASSERT_EQ(steps[k].at_ms, k * 120) << k;  // due at k x 120 ms and drawn right then
  }
  EXPECT_EQ(Report().steps_drawn, 385);
}

TEST_F(RunTest, SlowDrawingCatchesUpWithoutSkipping) {
  app->SetMessagePassCost(100);  // each message pass costs 100 ms: 200 ms per step
  app->KeyAt(200000, 'A');
  Run(1);
  ASSERT_EQ(static_cast<int>(steps.size()), 385);
  for (int k = 1; k < 385; ++k) {
    ASSERT_EQ(steps[k].k, k);
    ASSERT_GE(steps[k].at_ms, k * 120);
    // Behind schedule there is no waiting: the next step follows in the next pass.
    ASSERT_LE(steps[k].at_ms - steps[k - 1].at_ms, 300) << k;
  }
}

TEST_F(RunTest, WaitsBetweenStepsInsteadOfSpinning) {
  app->KeyAt(60000, 'A');
  std::int64_t idle_at_start = -1, waits_at_start = -1;
  app->At(0, [&] {
    idle_at_start = app->IdlePasses();
    waits_at_start = app->Waits();
  });
  Run(1);
  ASSERT_EQ(Report().steps_drawn, 385);
  const std::int64_t idle = app->IdlePasses() - idle_at_start;
  const std::int64_t waits = app->Waits() - waits_at_start;
  const double idle_per_step = static_cast<double>(idle) / 385;
  std::printf("fade 1 at 1024 x 768: %lld idle passes, %lld waits for 385 steps (%.2f per step)\n",
              static_cast<long long>(idle), static_cast<long long>(waits), idle_per_step);
  RecordProperty("idle_passes_per_step", std::to_string(idle_per_step));
  EXPECT_LE(idle_per_step, 5.0);
}

TEST_F(RunTest, CountDownShowsTheRemainingSeconds) {
  Settings(false, true, false);
  app->KeyAt(60000, 'A');
  Run(1);
  ASSERT_EQ(Report().D, 46);
  EXPECT_EQ(steps.front().label_text, "46");
  for (const auto& s : steps) {
    EXPECT_TRUE(s.label_visible);
    EXPECT_EQ(s.label_text, std::to_string(46 - s.at_ms / 1000)) << s.at_ms;
  }
  EXPECT_EQ(steps.back().label_text, "0");

  Reset(1024, 768);
  Settings(false, false, false);
  app->KeyAt(60000, 'A');
  Run(1);
  for (const auto& s : steps) ASSERT_FALSE(s.label_visible);
  EXPECT_EQ(steps[200].label_text, std::to_string(46 - steps[200].at_ms / 1000));

  // Slower than its count-down: the label goes when the count would fall below 0.
  Reset(1024, 768);
  Settings(false, true, false);
  app->SetMessagePassCost(100);
  app->KeyAt(200000, 'A');
  Run(1);
  bool saw_negative = false;
  for (const auto& s : steps) {
    const bool negative = s.label_text.front() == '-';
    saw_negative |= negative;
    ASSERT_EQ(s.label_visible, !negative) << s.label_text;
  }
  EXPECT_TRUE(saw_negative);
}

TEST_F(RunTest, TurboPaceIsOneMillisecondWithTheNormalCountDown) {
  Settings(false, true, false);
  app->KeyAt(60000, 'A');
  Run(-1);
  EXPECT_TRUE(Report().turbo);
  EXPECT_EQ(Report().fade, 1);
  EXPECT_EQ(Report().D, 46);
  ASSERT_EQ(static_cast<int>(steps.size()), 385);
  for (int k = 0; k < 385; ++k) ASSERT_EQ(steps[k].at_ms, k) << k;
  EXPECT_EQ(steps.back().label_text, "46");
}

// Mouse moves: the first one in the process never ends a run, nor one at the same place;
// a move by one pixel does, whichever of the window, the image or the label sees it.
TEST_F(RunTest, InputThatEndsTheRun) {
  for (const std::string target : {"", "ImScreen", "LaSekunden"}) {
    Reset(1024, 768);
    Settings(false, true, false);
    app->MouseMoveAt(300, 10, 10, target);
    app->MouseMoveAt(500, 10, 10, target);
    app->MouseMoveAt(730, 11, 10, target);
    Run(1);
    EXPECT_EQ(Report().steps_drawn, 7) << target;  // steps 0 .. 6 were due by 720 ms
    EXPECT_EQ(ss->LastMouseX, 11);
  }
  struct Key {
    int key;
    platform::ShiftState shift;
  };
  for (const Key& key : {Key{'A', {}}, Key{platform::key::kShift, {.shift = true}},
                         Key{platform::key::kControl, {.ctrl = true}}, Key{0xFF, {}}}) {
    Reset(1024, 768);
    app->KeyAt(730, key.key, key.shift);
    Run(1);
    EXPECT_EQ(Report().steps_drawn, 7) << key.key;
  }
  // Mouse buttons without movement do not end it.
  Reset(1024, 768);
  app->MouseDownAt(300, "ImScreen", platform::MouseButton::kLeft);
  app->MouseUpAt(400, "ImScreen", platform::MouseButton::kLeft);
  app->KeyAt(60000, 'A');
  Run(1);
  EXPECT_EQ(Report().steps_drawn, 385);
}

TEST_F(RunTest, InputWhileTheWindowShowsDoesNotEndTheRun) {
  Create(1);
  ss->LastMouseX = ss->LastMouseY = 1;  // left by an earlier preview
  ss->ExitRequested = true;
  app->MouseMoveAt(0, 200, 300);  // the move the system sends when the window appears
  app->KeyAt(60000, 'A');
  ss->FormCreate();
  EXPECT_EQ(Report().steps_drawn, 385);
}

TEST_F(RunTest, AnInterruptedFadeKeepsExactlyTheStepsDrawn) {
  canvas::Bitmap desk(1024, 768, 0x405060);
  app->SetScreenPicture(desk);
  app->KeyAt(30 * 120 + 10, 'A');
  Run(16);
  ASSERT_EQ(Report().steps_drawn, 31);
  // The same steps replayed on the same start.
  canvas::Bitmap expected = desk;
  canvas::BitmapCanvas c(expected);
  c.SetBrushAndPenColour(0);
  const fades::Run run = fades::SetUp(16, 1024, 768, [](int) { return 0; });
  for (int k = 0; k < 31; ++k) fades::Step(run, k, c);
  EXPECT_TRUE(Image().Picture() == expected);
}

// Fade 16 on 1366 x 768 leaves strips of its own after the last step; the run covers them.
TEST_F(RunTest, AFinishedFadeLeavesNothingOfThePicture) {
  for (int fade : {16, 17, 7}) {
    Reset(1366, 768);
    app->KeyAt(10000, 'A');
    Run(-fade);
    ASSERT_EQ(Report().steps_drawn, Report().N);
    const canvas::Bitmap& p = Image().Picture();
    int left = 0;
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) left += p.Pixel(x, y) != 0;
    }
    EXPECT_EQ(left, 0) << "fade " << fade;
    // Pen and brush are what the last step left, as if nothing had been filled.
    canvas::Bitmap scratch(1366, 768);
    canvas::BitmapCanvas c(scratch);
    c.SetBrushAndPenColour(0);
    const fades::Run run = fades::SetUp(fade, 1366, 768, [](int) { return 0; });
    for (int k = 0; k < run.N; ++k) fades::Step(run, k, c);
    EXPECT_EQ(Image().Canvas().brush().clear, c.brush().clear) << fade;
    EXPECT_EQ(Image().Canvas().brush().colour, c.brush().colour) << fade;
    EXPECT_EQ(Image().Canvas().pen().width, c.pen().width) << fade;
  }
}

TEST_F(RunTest, TestPatternDrawsARectangleEveryTwoSeconds) {
  canvas::Bitmap desk(1024, 768, 0x405060);
  app->SetScreenPicture(desk);
  app->KeyAt(5000, 'A');
  Run(99);
  EXPECT_EQ(Report().N, 2001);
  // Drawn at 0, 2000 and 4000, each followed by its 2-second sleep; the key of 5000 ms is
  // seen only after the third.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].at_ms, 2000);
  EXPECT_EQ(steps[1].at_ms, 4000);
  EXPECT_EQ(steps[2].at_ms, 6000);
  const canvas::Bitmap& p = Image().Picture();
  EXPECT_EQ(p.Pixel(100, 140), 0u);
  EXPECT_EQ(p.Pixel(799, 699), 0u);
  EXPECT_EQ(p.Pixel(800, 700), 0x405060u);
  EXPECT_EQ(p.Pixel(99, 140), 0x405060u);
  EXPECT_EQ(app->Get<platform::headless::HeadlessImage>("ImScreen")->Repaints(), 3);
}

}  // namespace
