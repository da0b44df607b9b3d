// A screensaver run on the headless backend: a settings file in a temp folder, a fresh
// backend per run, and what each step left observed.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/headless_controls.h"
#include "screensaver/form_schwarz.h"
#include "store/subs.h"
#include "support/process_random.h"
#include "support/program_files.h"
#include "tests/common/temp_dir.h"

namespace tunkel_test {

struct StepSeen {
  int k;
  std::int64_t at_ms;
  bool label_visible;
  std::string label_text;
  platform::Bounds label_bounds;
};

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(1024, 768); }

  // A fresh backend of that screen size.
  void Reset(int w, int h) {
    ss.reset();
    app = std::make_unique<platform::headless::HeadlessApp>(w, h);
    app->SetProgramFile(dir / "tunkel.scr");
    support::SetProgramFiles(app->ProgramFile(), app->UserConfigFolder());
    steps.clear();
  }

  void Settings(bool monitor_off, bool count_down, bool tint, int only_fade = 0) {
    std::array<bool, 23> flags{};
    for (int i = 0; i < 23; ++i) flags[i] = only_fade == 0 || i + 1 == only_fade;
    store::WriteSettings(flags, monitor_off, count_down, tint, false);
  }

  // Creates the window for preview = PreviewFade (0: a real run), watching every step.
  void Create(int preview) {
    ss = std::make_unique<screensaver::Tss>(*app, preview, app->Monitors());
    ss->on_step_drawn = [this](int k) {
      auto* label = app->Get<platform::Label>("LaSekunden");
      steps.push_back({k, app->NowMs(), label->IsVisible(), label->Text(), label->GetBounds()});
    };
  }
  // Creates the window and runs FormCreate once.
  void Run(int preview) {
    Create(preview);
    ss->FormCreate();
  }

  platform::Image& Image() { return *app->Get<platform::Image>("ImScreen"); }
  const screensaver::Tss::Report& Report() { return ss->report(); }

  TempDir dir;
  std::unique_ptr<platform::headless::HeadlessApp> app;
  std::unique_ptr<screensaver::Tss> ss;
  std::vector<StepSeen> steps;
};

}  // namespace tunkel_test
