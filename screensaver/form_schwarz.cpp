#include "screensaver/form_schwarz.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fades/fade.h"
#include "store/subs.h"
#include "support/date_time.h"
#include "support/jv_debug_1.h"
#include "support/jv_farbe_1.h"
#include "support/process_random.h"

namespace screensaver {

namespace {

constexpr int kNormalPaceMs = 120;
constexpr int kTurboPaceMs = 1;

// The fade of a real run: uniformly among the enabled fades 1 to 23 (all of them when none is
// enabled), through the letter list 'B' .. 'X' the choice has always used.
int ChooseFade(const std::string& enabled) {
  std::string candidates;
  for (int i = 1; i <= fades::kFadeCount; ++i) {
    if (static_cast<std::size_t>(i) <= enabled.size() && enabled[i - 1] == '1')
      candidates += static_cast<char>(65 + i);
  }
  if (candidates.empty()) {
    for (int i = 1; i <= fades::kFadeCount; ++i) candidates += static_cast<char>(65 + i);
  }
  const int index = support::ProcessRandom().Below(static_cast<int>(candidates.size()));
  return candidates[index] - 65;
}

}  // namespace

struct Tss::Impl {
  Tss& ss;
  platform::Application& app;
  std::unique_ptr<platform::Window> window;
  platform::Image* image = nullptr;
  platform::Label* seconds = nullptr;
  Report report;
  // Run values of the current FormCreate.
  store::Settings settings;
  int W = 0;
  int H = 0;

  Impl(Tss& s, platform::Application& a) : ss(s), app(a) {}

  // Input asked the run to end, or the application is terminating: every loop of the run
  // ends on this.
  bool Interrupted() const { return ss.ExitRequested || app.Terminated(); }

  // Lets messages run again and again, sleeping in the message wait in between, until done()
  // holds or limit_ms have passed since the call (negative: no limit).
  template <class Done>
  void LetMessagesRunUntil(Done done, int limit_ms) {
    const double t = limit_ms >= 0 ? app.Now() : 0.0;
    for (;;) {
      app.ProcessMessages();
      if (done()) return;
      int timeout_ms = -1;
      if (limit_ms >= 0) {
        const std::int64_t elapsed = support::ElapsedMs(t, app.Now());
        if (elapsed >= limit_ms) return;
        timeout_ms = static_cast<int>(limit_ms - elapsed);
      }
      app.WaitMessage(timeout_ms);
    }
  }

  // The fade of this run (the request, or a random choice among the enabled fades), turbo
  // mode and the fade colour (black, or a random tint), with their log lines.
  void ChooseFadeAndColour() {
    Report& r = report;
    if (ss.PreviewFade != 0) {
      r.fade = std::abs(ss.PreviewFade);
      r.turbo = ss.PreviewFade < 0;
    } else {
      r.fade = ChooseFade(settings.enabled_fades);
    }
    r.fade_colour = settings.tint ? store::PickTintColour(0) : 0;
    support::LogLine(r.turbo ? "Prog ist in Turbo-Modus" : "Prog ist nicht in Turbo-Modus");
    support::LogLine("Tunkel=" + std::to_string(r.fade));
  }

  // The screen into the picture; any failure leaves the picture empty and the run goes on.
  void CopyScreen() {
    try {
      // Straight into the picture: a failed copy leaves it as it is, empty.
      if (app.CopyScreen(image->Picture())) image->Canvas().MarkAllDirty();
    } catch (...) {
      // No screen copy: the fade runs over the empty picture.
    }
  }

  // The window up to the shown screen copy: settings, fade and colour, window and picture
  // over the whole screen, the screen copy, the canvas's colours, the count-down label's
  // place.
  void ShowScreenCopy() {
    W = app.ScreenWidth();
    H = app.ScreenHeight();
    app.HideFromTaskBar();
    settings = store::ReadSettings();
    ChooseFadeAndColour();

    window->SetDoubleBuffered(true);
    window->SetBounds({0, 0, W, H});
    image->SetBounds({0, 0, W, H});
    image->SetPictureSize(W, H);
    CopyScreen();
    canvas::BitmapCanvas& canvas = image->Canvas();
    canvas.SetBrushAndPenColour(report.fade_colour);

    // Right-justified and sized to its text, the label keeps this right edge and top
    // whatever number it shows.
    seconds->SetText("");
    const platform::TextSize ts = window->MeasureText(seconds->GetFont(), "99");
    seconds->SetBounds({W - ts.width - 10, H - ts.height - 5, ts.width, ts.height});

    window->Show();
    app.ProcessMessages();
  }

  // The count-down label: the whole seconds left of the normal-pace length, shown only while
  // they are not negative (the text is set while hidden too).
  void ShowCountDown(double start) {
    const std::int64_t remaining = report.D - support::ElapsedSeconds(start, app.Now());
    seconds->SetVisible(settings.count_down && remaining >= 0);
    seconds->SetText(std::to_string(remaining));
  }

  // The test pattern (fade 99), for every step: one rectangle in the fade colour, shown at
  // once, then 2 seconds of sleep; input is noticed only between steps.
  void TestPattern() {
    image->Canvas().Rectangle({100, 140, 800, 700});
    image->Repaint();
    app.Sleep(2000);
  }

  // Draws step k: fades 1 to 23 their own step, 99 the test pattern, any other number nothing.
  void DrawStep(const fades::Run& run, int k) {
    if (report.fade >= 1 && report.fade <= fades::kFadeCount) {
      fades::Step(run, k, image->Canvas());
    } else if (report.fade == fades::kTestPattern) {
      TestPattern();
    }
  }

  // Covers what the last step may have left of the picture, in the fade colour, leaving the
  // canvas's pen and brush as the fade left them.
  void FillWithFadeColour() {
    canvas::BitmapCanvas& c = image->Canvas();
    const canvas::Brush brush = c.brush();
    c.SetBrushColour(report.fade_colour);
    c.FillRect({0, 0, image->Picture().Width(), image->Picture().Height()});
    c.SetBrushColour(brush.colour);
    if (brush.clear) c.SetBrushClear();
  }

  // The step-count set-up and the step loop: step k is drawn no earlier than k x pace after
  // the start, every step once and in order; behind schedule, the next steps follow without
  // waiting. While a step is not due the loop sleeps in the message wait until it is, or
  // until the count-down's next second, so it uses a processor only to draw.
  void StepLoop() {
    Report& r = report;
    // Fades 8 and 9 draw their random numbers here, after the fade choice and the tint.
    const fades::Run run =
        fades::SetUp(r.fade, W, H, [](int n) { return support::ProcessRandom().Below(n); });
    r.N = run.N;
    r.D = r.N * kNormalPaceMs / 1000;
    const int pace = r.turbo ? kTurboPaceMs : kNormalPaceMs;

    support::LogOpen("Tunkel-Anfang");
    ss.ExitRequested = false;
    int k = 0;
    const double start = app.Now();
    while (!ss.ExitRequested && k < r.N && !app.Terminated()) {
      try {
        app.BringToFront();
      } catch (...) {
      }
      ShowCountDown(start);
      app.ProcessMessages();
      const std::int64_t elapsed = support::ElapsedMs(start, app.Now());
      const std::int64_t due = static_cast<std::int64_t>(k) * pace;
      if (due > elapsed) {
        const std::int64_t next_second = 1000 - elapsed % 1000;
        if (!Interrupted()) app.WaitMessage(static_cast<int>(std::min(due - elapsed, next_second)));
        continue;
      }
      if (k % 50 == 0) {
        support::LogLine("Prog ist in Schwarz-Schleife, Schritt=" + std::to_string(k) + "/" +
                         std::to_string(r.N));
      }
      // The system's own blanking must not cover the fade (the wait after it leaves it alone).
      app.ResetScreenSaverTimer();
      DrawStep(run, k);
      app.ProcessMessages();
      if (ss.on_step_drawn) ss.on_step_drawn(k);
      ++k;
    }
    r.steps_drawn = k;
    // A finished fade leaves nothing of the picture, whatever strips its formulas left.
    if (k == r.N && r.fade >= 1 && r.fade <= fades::kFadeCount) FillWithFadeColour();
    support::LogClose("Tunkel-Ende");
  }

  // Darkening of a tinted screen: it stays as the fade left it for about 2 seconds, then
  // darkens to black in 50 fills about 100 ms apart.
  void Darkening() {
    canvas::BitmapCanvas& canvas = image->Canvas();
    for (int i = 1; settings.tint && i <= 70 && !Interrupted(); ++i) {
      if (i > 20) {
        const int j = i - 20;
        const canvas::Colour c = support::MixColours(0, report.fade_colour, j * 0.02);
        canvas.SetBrushAndPenColour(c);
        canvas.FillRect({0, 0, image->Picture().Width(), image->Picture().Height()});
      }
      app.ProcessMessages();
      app.Sleep(100);
    }
  }

  // Monitor power-off after a finished fade: one fill with the current brush (a clear brush
  // paints nothing), then the low-power command every 10 seconds, at most 60 times.
  void MonitorPowerOff() {
    image->Canvas().FillRect({0, 0, W, H});
    app.ProcessMessages();
    for (int n = 0; n < 60 && !Interrupted(); ++n) {
      LetMessagesRunUntil([this] { return Interrupted(); }, 10000);
      if (!Interrupted()) app.MonitorLowPower();
    }
  }

  // Waiting for input; a termination from outside ends the wait too.
  void WaitForInput() {
    LetMessagesRunUntil([this] { return Interrupted(); }, -1);
  }

  // The end of a real run: the application terminates, and messages run until it reports
  // so, for at most 30 seconds.
  void EndRealRun() {
    app.Terminate();
    LetMessagesRunUntil([this] { return app.Terminated(); }, 30000);
  }

  // The end stage, after the step loop's closing log line: the count-down hidden, the
  // darkening, the monitor power-off, the wait for input, the end of a real run.
  void EndStage() {
    seconds->SetVisible(false);
    Darkening();
    support::LogOpen("Bildschirm-Abschaltung");
    if (settings.monitor_off && report.steps_drawn == report.N) MonitorPowerOff();
    support::LogClose("Bildschirm-Abschaltung");
    WaitForInput();
    if (ss.PreviewFade == 0) EndRealRun();
  }
};

Tss::Tss(platform::Application& app, int preview_fade)
    : PreviewFade(preview_fade), impl_(std::make_unique<Impl>(*this, app)) {
  Impl& m = *impl_;
  m.window = app.CreateWindow(platform::WindowKind::kScreensaver, "ss");
  m.window->SetCaption("ss");
  m.image = m.window->CreateImage("ImScreen");
  m.seconds = m.window->CreateLabel("LaSekunden");
  m.seconds->SetAlignment(platform::Alignment::kRight);
  m.seconds->SetAutoSize(true);
  m.seconds->SetTransparent(true);
  m.seconds->SetFont({"MS Sans Serif", 27, true, 0xFFFFFF});

  m.window->on_key_down = [this](int key, platform::ShiftState shift) { FormKeyDown(key, shift); };
  const platform::MouseMoveHandler move = [this](platform::Control&, platform::ShiftState shift,
                                                 int x, int y) { ImScreenMouseMove(shift, x, y); };
  m.window->on_mouse_move = [this](platform::ShiftState shift, int x, int y) {
    ImScreenMouseMove(shift, x, y);
  };
  m.image->on_mouse_move = move;
  m.seconds->on_mouse_move = move;
}

Tss::~Tss() = default;

platform::Window& Tss::window() {
  return *impl_->window;
}
const Tss::Report& Tss::report() const {
  return impl_->report;
}

void Tss::FormKeyDown(int, platform::ShiftState) {
  ExitRequested = true;
}

void Tss::ImScreenMouseMove(platform::ShiftState, int x, int y) {
  if ((LastMouseX >= 0 || LastMouseY >= 0) && (x != LastMouseX || y != LastMouseY))
    ExitRequested = true;
  LastMouseX = x;
  LastMouseY = y;
}

void Tss::FormCreate() {
  Impl& m = *impl_;
  m.report = Report{};
  support::LogOpen("ss.Create");
  m.ShowScreenCopy();
  m.StepLoop();
  m.EndStage();
  support::LogClose("ss.Create");
}

}  // namespace screensaver
