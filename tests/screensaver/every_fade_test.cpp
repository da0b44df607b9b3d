#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fades/fade.h"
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
    ss = std::make_unique<screensaver::Tss>(*app, fade, app->Monitors());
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

// Every fade at the smallest and the most lopsided screens, in turbo: the run draws at least
// one step, draws them all, and its fill after the last step leaves the whole picture in the
// fade colour (black; the desktop holds none of it). The sanitizer build runs the unit cases,
// so undefined behaviour of a fade or of its drawing at these sizes fails it. A case is one
// screen and one fade, or every fade (fade 0).
struct Screen {
  int w, h, fade;
};

const Screen kTinyAndLopsided[] = {{1, 1, 0},    {1, 2, 0}, {2, 1, 0},   {2, 2, 0},  {3, 1000, 0},
                                   {1000, 3, 0}, {7, 5, 0}, {58, 58, 0}, {59, 59, 0}};

// The tallest screen, a case per fade. Its runs are long: a step count and rows per step that
// both grow with the height (fade 22: 8193 steps of sixteen triangles up to 8192 rows high)
// take up to 40 s in the native build and 4 minutes under the sanitizers, so these cases carry
// the label "slow" (tests/screensaver/CMakeLists.txt), which scripts/test.sh runs natively.
std::vector<Screen> Tallest() {
  std::vector<Screen> cases;
  for (const fades::CatalogueRow& row : fades::Catalogue()) cases.push_back({1, 16384, row.number});
  return cases;
}

void PrintTo(const Screen& s, std::ostream* os) {
  *os << s.w << "x" << s.h;
  if (s.fade != 0) *os << " fade " << s.fade;
}

class EveryFadeOnScreen : public RunTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // One run of `fade` on the case's screen; a failed assertion ends this run's checks only.
  void RunAndCheck(int fade) {
    const Screen s = GetParam();
    const std::string what =
        "fade " + std::to_string(fade) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
    Reset(s.w, s.h);
    Settings(false, false, false);
    canvas::Bitmap desktop(s.w, s.h);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) desktop.SetPixel(x, y, (x + y) % 2 ? 0xFFFFFF : 0x808080);
    app->SetScreenPicture(desktop);
    app->KeyAt(600000, 'A');  // long after the last turbo step
    Run(-fade);
    ASSERT_GE(Report().N, 1) << what;
    ASSERT_EQ(Report().steps_drawn, Report().N) << what;
    ASSERT_EQ(static_cast<int>(steps.size()), Report().N) << what;
    const canvas::Bitmap& picture = Image().Picture();
    ASSERT_EQ(picture.Width(), s.w) << what;
    ASSERT_EQ(picture.Height(), s.h) << what;
    int open = 0;
    std::string first;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        if (picture.Pixel(x, y) != 0x000000 && open++ == 0)
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    EXPECT_EQ(open, 0) << what << ", first at " << first;
  }
};

TEST_P(EveryFadeOnScreen, EndsCoveredInTheFadeColour) {
  if (GetParam().fade != 0) return RunAndCheck(GetParam().fade);
  for (const fades::CatalogueRow& row : fades::Catalogue()) RunAndCheck(row.number);
}

std::string CaseName(const ::testing::TestParamInfo<Screen>& info) {
  const Screen& s = info.param;
  std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
  if (s.fade != 0) name += "_Fade" + std::to_string(s.fade);
  return name;
}

INSTANTIATE_TEST_SUITE_P(TinyAndLopsided, EveryFadeOnScreen, ::testing::ValuesIn(kTinyAndLopsided),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Tallest, EveryFadeOnScreen, ::testing::ValuesIn(Tallest()), CaseName);

}  // namespace
