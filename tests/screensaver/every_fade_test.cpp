#include <gtest/gtest.h>

#include <cstdio>

#include "support/jv_debug_1.h"
#include "tests/screensaver/run_fixture.h"

namespace {

using tunkel_test::RunTest;

std::vector<std::string> LogTexts(const std::string& bytes) {
  std::vector<std::string> out;
  for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    out.push_back(bytes.substr(at + 17, end - at - 17));
  return out;
}

// Every fade number at 1024 x 768 and normal pace, with the log on and the monitor option
// set: the log lines, the step count, the end stage with one monitor command.
TEST_F(RunTest, EveryFadeRunsToItsEndStage) {
  std::vector<int> numbers;
  for (int n = 1; n <= 23; ++n) numbers.push_back(n);
  numbers.push_back(99);
  for (int fade : numbers) {
    Reset(1024, 768);
    Settings(true, true, false);
    const std::string log = support::RunLogFile();
    tunkel_test::WriteBytes(log, "");
    support::StartRunLog(*app, "", true);
    std::int64_t end_of_steps = -1;
    ss.reset();
    ss = std::make_unique<screensaver::Tss>(*app, fade);
    std::int64_t idle_at_start = 0;
    ss->on_step_drawn = [&](int k) {
      if (k == 0) idle_at_start = app->IdlePasses();
      if (k == ss->report().N - 1) {
        end_of_steps = app->NowMs();
        app->KeyAt(end_of_steps + 15000, 'A');
      }
    };
    ss->FormCreate();
    support::EndRunLog();
    const auto& r = ss->report();
    ASSERT_EQ(r.steps_drawn, r.N) << fade;
    std::vector<std::string> expected = {
        "Programm-Anfang", "/\xAF\xAF\xAFss.Create", ":Prog ist nicht in Turbo-Modus",
        ":Tunkel=" + std::to_string(fade), ":/\xAF\xAF\xAFTunkel-Anfang"};
    for (int k = 0; k < r.N; k += 50) {
      expected.push_back(":#Prog ist in Schwarz-Schleife, Schritt=" + std::to_string(k) + "/" +
                         std::to_string(r.N));
    }
    for (const char* line : {":\\___Tunkel-Ende",
                             ":/\xAF\xAF\xAF"
                             "Bildschirm-Abschaltung",
                             ":\\___Bildschirm-Abschaltung", "\\___ss.Create"}) {
      expected.push_back(line);
    }
    auto texts = LogTexts(tunkel_test::ReadBytes(log));
    ASSERT_FALSE(texts.empty());
    texts.pop_back();  // the end line with the run time
    EXPECT_EQ(texts, expected) << fade;
    const auto monitor = app->CallsOf("monitor_low_power");
    ASSERT_EQ(monitor.size(), 1u) << fade;
    EXPECT_EQ(monitor[0].at_ms, end_of_steps + 10000) << fade;
    const double idle_per_step =
        static_cast<double>(app->IdlePasses() - idle_at_start) / std::max(1, r.N - 1);
    std::printf(
        "fade %2d: N = %4d, D = %3d s, steps drawn %4d, last step at %7lld ms, "
        "%.2f idle passes per step\n",
        fade, r.N, r.D, r.steps_drawn, static_cast<long long>(end_of_steps), idle_per_step);
  }
}

}  // namespace
