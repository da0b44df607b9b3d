// Runs inside a window that another program gives (XScreenSaver's --root and --window-id, the
// Windows preview /p): on the headless backend's scripted host windows.
#include <gtest/gtest.h>

#include <set>

#include "fades/fade.h"
#include "tests/screensaver/run_fixture.h"

namespace {

using screensaver::Tss;
using tunkel_test::RunTest;

constexpr std::uint64_t kHost = 0x600001;

class HostedRun : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    app->AddHostWindow(kHost, 320, 200);
  }
  // Creates the run in the host window, watching every step's fade, size and count-down.
  void Create(const Tss::Hosted& h) {
    ss = std::make_unique<Tss>(*app, h);
    ss->on_step_drawn = [this](int k) {
      const canvas::Bitmap& p = Image().Picture();
      if (k == 0) fades_run.push_back(ss->report().fade);
      sizes.insert(std::to_string(p.Width()) + "x" + std::to_string(p.Height()));
      auto* label = app->Get<platform::Label>("LaSekunden");
      if (label->IsVisible()) ++steps_with_count_down;
    };
  }
  static Tss::Hosted Root() {
    Tss::Hosted h;
    h.host = kHost;
    return h;
  }
  static Tss::Hosted Preview() {
    Tss::Hosted h = Root();
    h.preview = true;
    return h;
  }
  // What the host window shows at x, y.
  canvas::Colour Shows(int x, int y) { return app->HostShows(kHost).Pixel(x, y); }

  std::vector<int> fades_run;
  std::set<std::string> sizes;
  int steps_with_count_down = 0;
};

// --root: the host's picture first, one fade over it, its colour held until the program is
// ended from outside; keys and mouse moves belong to the host, nothing is raised, no screen
// is copied, no monitor is powered down, whatever the settings say.
TEST_F(HostedRun, ARunShowsTheHostsPictureFadesItAndHoldsTheEndUntilEnded) {
  Settings(true, true, false, 4);
  canvas::Bitmap desktop(320, 200, 0x3366CC);
  app->SetHostPicture(kHost, desktop);
  canvas::Colour first_seen = 1;
  app->At(1, [&] { first_seen = Shows(160, 100); });
  app->KeyAt(3000, 'A');
  app->MouseMoveAt(3100, 5, 5);
  app->MouseMoveAt(3200, 9, 9);
  bool ended_in_colour = false;
  app->At(200000, [&] {
    ended_in_colour = Shows(0, 0) == 0 && Shows(319, 199) == 0 && Shows(160, 100) == 0;
    app->Terminate();  // what SIGTERM does
  });
  Create(Root());
  ASSERT_TRUE(ss->HasWindow());
  ss->FormCreate();
  EXPECT_EQ(first_seen, 0x3366CCu);
  EXPECT_TRUE(ended_in_colour);
  EXPECT_EQ(fades_run, std::vector<int>{4});
  EXPECT_TRUE(Report().finished);
  EXPECT_EQ(Report().N, fades::SetUp(4, 320, 200, [](int) { return 0; }).N);
  EXPECT_EQ(sizes, std::set<std::string>{"320x200"});
  EXPECT_GT(steps_with_count_down, 0);
  for (const char* call : {"copy_screen", "bring_to_front", "monitor_low_power",
                           "hide_from_task_bar", "reset_screen_saver"}) {
    EXPECT_TRUE(app->CallsOf(call).empty()) << call;
  }
  EXPECT_EQ(app->CallsOf("input_dropped").size(), 3u);
  EXPECT_EQ(app->CallsOf("copy_host_picture").size(), 1u);
}

// Without a picture from the host (its desktop grabbing off) the fade runs over black; a tinted
// run darkens to black and holds it.
TEST_F(HostedRun, WithoutAHostPictureTheFadeRunsOverBlackAndATintDarkensToBlack) {
  Settings(false, false, true, 1);
  canvas::Colour first_seen = 1;
  app->At(1, [&] { first_seen = Shows(160, 100); });
  canvas::Colour at_end = 1;
  app->At(200000, [&] {
    at_end = Shows(160, 100);
    app->Terminate();
  });
  Create(Root());
  ss->FormCreate();
  EXPECT_EQ(first_seen, 0u);
  EXPECT_NE(Report().fade_colour, 0u);
  EXPECT_EQ(at_end, 0u);
  EXPECT_EQ(steps_with_count_down, 0);
}

// --window-id and /p: the enabled fades one after another, again and again.
TEST_F(HostedRun, APreviewPlaysTheEnabledFadesInTurnAgainAndAgain) {
  std::array<bool, 23> flags{};
  flags[2] = flags[4] = flags[22] = true;  // 3, 5, 23
  store::WriteSettings(flags, false, true, false, false);
  app->At(600000, [&] { app->Terminate(); });
  Create(Preview());
  ss->FormCreate();
  ASSERT_GE(fades_run.size(), 4u);
  for (std::size_t i = 0; i < fades_run.size(); ++i)
    EXPECT_EQ(fades_run[i], (std::vector<int>{3, 5, 23})[i % 3]) << i;
}

// The flags override the settings file: a fixed fade (also in a preview), tint, count-down.
TEST_F(HostedRun, TheOptionFlagsOverrideTheSettingsFile) {
  Settings(false, true, false, 2);
  app->At(30000, [&] { app->Terminate(); });
  Tss::Hosted h = Preview();
  h.fade = 7;
  h.tint = true;
  h.count_down = false;
  Create(h);
  ss->FormCreate();
  ASSERT_GE(fades_run.size(), 2u);
  EXPECT_EQ(std::set<int>(fades_run.begin(), fades_run.end()), std::set<int>{7});
  EXPECT_NE(Report().fade_colour, 0u);
  EXPECT_EQ(steps_with_count_down, 0);
}

// The host resizes its window during a fade: that fade starts over at the new size; during the
// held end the new size takes the same colour.
TEST_F(HostedRun, ANewSizeOfTheHostWindowStartsTheFadeOverAtThatSize) {
  Settings(false, true, false, 1);
  app->ResizeHostAt(2000, kHost, 400, 300);
  app->ResizeHostAt(100000, kHost, 200, 100);
  canvas::Colour after_second = 1;
  app->At(101000, [&] {
    after_second = Shows(199, 99);
    app->Terminate();
  });
  Create(Root());
  ss->FormCreate();
  EXPECT_EQ(fades_run, (std::vector<int>{1, 1}));
  EXPECT_EQ(sizes, (std::set<std::string>{"320x200", "400x300"}));
  EXPECT_EQ(Report().N, fades::SetUp(1, 400, 300, [](int) { return 0; }).N);
  EXPECT_EQ(Image().Picture().Width(), 200);
  EXPECT_EQ(after_second, 0u);
}

// The host destroys its window: the run ends, and with it the program.
TEST_F(HostedRun, TheHostWindowsDestructionEndsTheRun) {
  Settings(false, true, false);
  app->DestroyHostAt(5000, kHost);
  Create(Preview());
  ss->FormCreate();
  EXPECT_TRUE(app->Terminated());
  EXPECT_EQ(app->NowMs(), 5000);
}

// --window: a plain window of the program's own, 640 x 480, over the primary monitor scaled
// to it; closing it ends the program.
TEST_F(HostedRun, AWindowOfItsOwnShowsThePrimaryMonitorScaledAndEndsWhenClosed) {
  Settings(false, false, false, 1);
  canvas::Bitmap screen(1024, 768, 0x0000FF);
  for (int y = 0; y < 768; ++y) {
    for (int x = 512; x < 1024; ++x) screen.SetPixel(x, y, 0x00FF00);
  }
  app->SetScreenPicture(screen);
  canvas::Colour left = 1, right = 1;
  app->At(1, [&] {
    left = Image().Picture().Pixel(200, 240);
    right = Image().Picture().Pixel(440, 240);
  });
  app->CloseAt(5000);
  Tss::Hosted h;
  h.own_window = true;
  h.preview = true;
  Create(h);
  ASSERT_TRUE(ss->HasWindow());
  ss->FormCreate();
  EXPECT_EQ(ss->window().Kind(), platform::WindowKind::kSettings);
  EXPECT_EQ(ss->window().ClientSize().width, 640);
  EXPECT_EQ(ss->window().ClientSize().height, 480);
  EXPECT_EQ(left, 0x0000FFu);
  EXPECT_EQ(right, 0x00FF00u);
  EXPECT_TRUE(app->Terminated());
  EXPECT_EQ(app->NowMs(), 5000);
}

// A window that is not there: nothing to run in.
TEST_F(HostedRun, AMissingHostWindowHostsNothing) {
  Tss::Hosted h = Root();
  h.host = 0x999;
  Create(h);
  EXPECT_FALSE(ss->HasWindow());
  ss->FormCreate();
  EXPECT_TRUE(app->Calls().empty());
}

}  // namespace
