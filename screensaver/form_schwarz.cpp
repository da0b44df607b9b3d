#include "screensaver/form_schwarz.h"

#include <algorithm>
#include <string>

#include "fades/fade.h"
#include "store/subs.h"
#include "support/date_time.h"
#include "support/jv_debug_1.h"
#include "support/jv_farbe_1.h"
#include "support/process_random.h"

namespace screensaver {

int PreviewFade = 0;
bool ExitRequested = false;
int LastMouseX = -1;
int LastMouseY = -1;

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
  platform::Application& app;
  std::unique_ptr<platform::Window> window;
  platform::Image* image = nullptr;
  platform::Label* seconds = nullptr;
  Report report;

  explicit Impl(platform::Application& a) : app(a) {}

  // Waits up to timeout_ms (negative: without limit) for the next message, unless the run
  // is to end anyway; the caller then lets the messages run.
  void Wait(int timeout_ms) {
    if (!ExitRequested && !app.Terminated()) app.WaitMessage(timeout_ms);
  }

  void TestPattern() {
    image->Canvas().Rectangle({100, 140, 800, 700});
    image->Repaint();
    app.Sleep(2000);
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
};

Tss::Tss(platform::Application& app) : impl_(std::make_unique<Impl>(app)) {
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
  m.window->on_mouse_move = move;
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
  platform::Application& app = m.app;
  Report& r = m.report;
  r = Report{};

  support::LogOpen("ss.Create");
  const int W = app.ScreenWidth();
  const int H = app.ScreenHeight();
  app.HideFromTaskBar();
  const store::Settings settings = store::ReadSettings();

  if (PreviewFade != 0) {
    r.fade = std::abs(PreviewFade);
    r.turbo = PreviewFade < 0;
  } else {
    r.fade = ChooseFade(settings.enabled_fades);
  }
  r.fade_colour = settings.tint ? store::PickTintColour(0) : 0;
  support::LogLine(r.turbo ? "Prog ist in Turbo-Modus" : "Prog ist nicht in Turbo-Modus");
  support::LogLine("Tunkel=" + std::to_string(r.fade));

  m.window->SetDoubleBuffered(true);
  m.window->SetBounds({0, 0, W, H});
  m.image->SetBounds({0, 0, W, H});
  m.image->SetPictureSize(W, H);
  try {
    // Straight into the picture: a failed copy leaves it as it is, empty.
    if (app.CopyScreen(m.image->Picture())) m.image->Canvas().MarkAllDirty();
  } catch (...) {
    // No screen copy: the fade runs over the empty picture.
  }
  canvas::BitmapCanvas& canvas = m.image->Canvas();
  canvas.SetBrushColour(r.fade_colour);
  canvas.SetPenColour(canvas.brush().colour);

  m.seconds->SetText("");
  const platform::TextSize ts = m.window->MeasureText(m.seconds->GetFont(), "99");
  m.seconds->SetBounds({W - ts.width - 10, H - ts.height - 5, ts.width, ts.height});

  m.window->Show();
  app.ProcessMessages();

  // Step-count set-up; fades 8 and 9 draw their random numbers here, after the choice above.
  const fades::Run run =
      fades::SetUp(r.fade, W, H, [](int n) { return support::ProcessRandom().Below(n); });
  r.N = run.N;
  r.D = r.N * kNormalPaceMs / 1000;
  const int pace = r.turbo ? kTurboPaceMs : kNormalPaceMs;

  // The step loop: step k is drawn no earlier than k x pace after the start, every step once
  // and in order; behind schedule, the next steps follow without waiting. While a step is
  // not due the loop sleeps in the message wait until it is, or until the count-down's next
  // second, so it uses a processor only to draw.
  support::LogOpen("Tunkel-Anfang");
  ExitRequested = false;
  int k = 0;
  const double start = app.Now();
  while (!ExitRequested && k < r.N && !app.Terminated()) {
    try {
      app.BringToFront();
    } catch (...) {
    }
    const std::int64_t remaining = r.D - support::ElapsedSeconds(start, app.Now());
    m.seconds->SetVisible(settings.count_down && remaining >= 0);
    m.seconds->SetText(std::to_string(remaining));
    app.ProcessMessages();
    const std::int64_t elapsed = support::ElapsedMs(start, app.Now());
    const std::int64_t due = static_cast<std::int64_t>(k) * pace;
    if (due > elapsed) {
      const std::int64_t next_second = 1000 - elapsed % 1000;
      m.Wait(static_cast<int>(std::min(due - elapsed, next_second)));
      continue;
    }
    if (k % 50 == 0) {
      support::LogLine("Prog ist in Schwarz-Schleife, Schritt=" + std::to_string(k) + "/" +
                       std::to_string(r.N));
    }
    if (r.fade >= 1 && r.fade <= fades::kFadeCount) {
      fades::Step(run, k, canvas);
    } else if (r.fade == fades::kTestPattern) {
      m.TestPattern();
    }
    app.ProcessMessages();
    if (on_step_drawn) on_step_drawn(k);
    ++k;
  }
  r.steps_drawn = k;
  // A finished fade leaves nothing of the picture, whatever strips its formulas left.
  if (k == r.N && r.fade >= 1 && r.fade <= fades::kFadeCount) m.FillWithFadeColour();
  support::LogClose("Tunkel-Ende");

  // End stage.
  m.seconds->SetVisible(false);
  for (int i = 1; settings.tint && i <= 70 && !ExitRequested && !app.Terminated(); ++i) {
    if (i > 20) {
      const int j = i - 20;
      const canvas::Colour c = support::MixColours(0, r.fade_colour, j * 0.02);
      canvas.SetBrushColour(c);
      canvas.SetPenColour(canvas.brush().colour);
      canvas.FillRect({0, 0, m.image->Picture().Width(), m.image->Picture().Height()});
    }
    app.ProcessMessages();
    app.Sleep(100);
  }

  support::LogOpen("Bildschirm-Abschaltung");
  if (settings.monitor_off && k == r.N) {
    canvas.FillRect({0, 0, W, H});
    app.ProcessMessages();
    for (int n = 0; n < 60 && !ExitRequested && !app.Terminated(); ++n) {
      const double t = app.Now();
      for (;;) {
        app.ProcessMessages();
        if (ExitRequested || app.Terminated()) break;
        const std::int64_t elapsed = support::ElapsedMs(t, app.Now());
        if (elapsed >= 10000) break;
        m.Wait(static_cast<int>(10000 - elapsed));
      }
      if (!ExitRequested && !app.Terminated()) app.MonitorLowPower();
    }
  }
  support::LogClose("Bildschirm-Abschaltung");

  // Wait for input; a termination from outside ends the wait too.
  for (;;) {
    app.ProcessMessages();
    if (ExitRequested || app.Terminated()) break;
    m.Wait(-1);
  }

  if (PreviewFade == 0) {
    app.Terminate();
    const double t = app.Now();
    for (;;) {
      app.ProcessMessages();
      if (app.Terminated()) break;
      const std::int64_t elapsed = support::ElapsedMs(t, app.Now());
      if (elapsed >= 30000) break;
      app.WaitMessage(static_cast<int>(30000 - elapsed));
    }
  }
  support::LogClose("ss.Create");
}

}  // namespace screensaver
