#include <gtest/gtest.h>

#include <algorithm>

#include "support/jv_farbe_1.h"
#include "tests/screensaver/run_fixture.h"

namespace {

using tunkel_test::RunTest;

// A seed whose first tint pick is colour 0x282800 (a preview draws nothing before it).
std::uint32_t SeedForTint4() {
  for (std::uint32_t seed = 0;; ++seed) {
    fades::Random r(seed);
    if (r.Below(6) == 3) return seed;
  }
}

TEST_F(RunTest, ATintedFadeDarkensToBlackInFiftySteps) {
  Settings(false, true, true);
  support::ProcessRandom().Seed(SeedForTint4());
  // Samples the picture at every message pass until it is black, then ends the wait.
  std::vector<canvas::Colour> seen;
  std::vector<std::int64_t> when;
  std::function<void()> sample = [&] {
    const canvas::Colour c = Image().Picture().Pixel(512, 384);
    if (seen.empty() || seen.back() != c) {
      seen.push_back(c);
      when.push_back(app->NowMs());
    }
    if (c == 0 && seen.size() > 1) {
      app->KeyAt(app->NowMs() + 10, 'A');
    } else {
      app->At(app->NowMs() + 10, sample);
    }
  };
  app->At(0, sample);
  Run(-1);
  EXPECT_EQ(Report().fade_colour, 0x282800u);
  std::vector<canvas::Colour> expected;
  for (int j = 1; j <= 50; ++j) {
    const canvas::Colour c = support::MixColours(0, 0x282800, j * 0.02);
    if (expected.empty() || expected.back() != c) expected.push_back(c);
  }
  ASSERT_GE(seen.size(), 3u);
  const std::vector<canvas::Colour> darkening(seen.begin() + 2, seen.end());
  EXPECT_EQ(seen[1], 0x282800u);  // the whole picture in the tint after the last step
  EXPECT_EQ(darkening, expected);
  EXPECT_EQ(darkening.front(), 0x272700u);                            // j = 1: green and blue 39
  EXPECT_EQ(support::MixColours(0, 0x282800, 25 * 0.02), 0x141400u);  // j = 25: 20
  EXPECT_NE(std::find(darkening.begin(), darkening.end(), 0x141400u), darkening.end());
  EXPECT_EQ(darkening.back(), 0u);
  // Two seconds unchanged after the last step, then 100 ms per darkening step.
  EXPECT_EQ(when[2] - steps.back().at_ms, 2000);
  EXPECT_EQ(when.back() - when[2], 48 * 100);  // 40 x 1 div 50 is already 0 at j = 49
}

TEST_F(RunTest, AnInterruptedTintedFadeIsNotDarkened) {
  Settings(true, true, true);
  app->KeyAt(1000, 'A');
  Run(1);
  EXPECT_LT(Report().steps_drawn, Report().N);
  EXPECT_TRUE(app->CallsOf("sleep").empty());
  EXPECT_TRUE(app->CallsOf("monitor_low_power").empty());
}

TEST_F(RunTest, MonitorLowPowerEveryTenSecondsAfterAFinishedFade) {
  struct Row {
    std::int64_t key_after_fill;
    std::size_t commands;
  };
  for (const Row& r : {Row{35000, 3}, Row{9999, 0}, Row{700000, 60}}) {
    Reset(1024, 768);
    Settings(true, true, false);
    std::int64_t fill_at = -1;
    app->At(384 * 120, [&] { fill_at = app->NowMs(); });  // the last step is due then
    app->At(384 * 120 + 1, [&, r] { app->KeyAt(384 * 120 + r.key_after_fill, 'A'); });
    Run(1);
    ASSERT_EQ(fill_at, 384 * 120);
    const auto calls = app->CallsOf("monitor_low_power");
    ASSERT_EQ(calls.size(), r.commands) << r.key_after_fill;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].at_ms, fill_at + 10000 * static_cast<std::int64_t>(i + 1));
    }
  }
}

TEST_F(RunTest, APreviewReturnsARealRunTerminates) {
  for (int preview : {0, 3, -3}) {
    Reset(1024, 768);
    Settings(true, true, true, 3);
    app->KeyAt(120000, 'A');
    Run(preview);
    EXPECT_EQ(Report().fade, 3);
    EXPECT_EQ(Report().steps_drawn, Report().N);
    EXPECT_EQ(app->Terminated(), preview == 0) << preview;
    EXPECT_EQ(app->CallsOf("terminate").size(), preview == 0 ? 1u : 0u) << preview;
    EXPECT_FALSE(app->CallsOf("monitor_low_power").empty()) << preview;
  }
}

TEST_F(RunTest, TerminationFromOutsideEndsEveryWait) {
  Settings(true, true, true);
  app->At(60000, [&] { app->Terminate(); });
  Run(1);  // would wait for input forever otherwise
  EXPECT_EQ(Report().steps_drawn, Report().N);
  EXPECT_TRUE(app->CallsOf("monitor_low_power").size() <= 1);
}

}  // namespace

// While steps are drawn the system's own blanking is held off, a reset at least every
// kScreenSaverResetMs plus one step's pace; from the last step on (darkening, power-off,
// the wait for input) it is left alone.
TEST_F(RunTest, TheSystemScreenSaverIsHeldOffOnlyWhileTheFadeSteps) {
  for (int preview : {1, -1}) {
    Reset(1024, 768);
    Settings(true, true, true, 1);
    app->KeyAt(100000, 'A');
    Run(preview);
    ASSERT_EQ(Report().steps_drawn, Report().N);
    const auto resets = app->CallsOf("reset_screen_saver");
    ASSERT_FALSE(resets.empty());
    EXPECT_EQ(resets.front().at_ms, steps.front().at_ms) << preview;
    for (std::size_t i = 1; i < resets.size(); ++i) {
      const std::int64_t gap = resets[i].at_ms - resets[i - 1].at_ms;
      EXPECT_GE(gap, platform::Application::kScreenSaverResetMs) << preview << " reset " << i;
      EXPECT_LE(gap, platform::Application::kScreenSaverResetMs + 120) << preview << " reset " << i;
    }
    EXPECT_LE(resets.back().at_ms, steps.back().at_ms) << preview;
    EXPECT_GE(resets.back().at_ms,
              steps.back().at_ms - platform::Application::kScreenSaverResetMs - 120)
        << preview;
  }
}

// An end request during the fade ends the run as a key does, with the same closing lines.
TEST_F(RunTest, AnEndRequestEndsTheRunAsAKeyDoes) {
  Settings(true, true, true);
  app->EndRequestAt(1000);
  Run(0);
  EXPECT_LT(Report().steps_drawn, Report().N);
  EXPECT_TRUE(app->Terminated());
  EXPECT_TRUE(app->CallsOf("sleep").empty());  // no darkening
  EXPECT_TRUE(app->CallsOf("monitor_low_power").empty());
  EXPECT_EQ(app->CallsOf("end_request").size(), 1u);
}
