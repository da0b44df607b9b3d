#include "screensaver/form_schwarz.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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
  // One monitor's share of the run: its window at the monitor's rectangle, the picture of that
  // monitor and the fade's geometry for its size.
  struct Cover {
    platform::Bounds area;
    std::unique_ptr<platform::Window> window;
    platform::Image* image = nullptr;
    fades::Run run;
    bool filled = false;  // the fill after its last step is done
    int W() const { return area.width; }
    int H() const { return area.height; }
  };

  Tss& ss;
  platform::Application& app;
  std::vector<Cover> covers;  // the primary first
  platform::Label* seconds = nullptr;
  Report report;
  // Run values of the current FormCreate.
  store::Settings settings;
  // A run inside a given window (see Tss::Hosted); its window's size changed since the
  // current fade began.
  std::optional<Hosted> hosted;
  bool resized = false;
  int next_preview_fade = 0;  // where the preview's round of the enabled fades goes on
  int fade_again = 0;         // the fade that a new size of the window started over

  Impl(Tss& s, platform::Application& a) : ss(s), app(a) {}

  Cover& primary() { return covers.front(); }

  // Input asked the run to end, or the application is terminating: every loop of the run
  // ends on this; a fade in a given window also on a new size of the window.
  bool Interrupted() const { return ss.ExitRequested || app.Terminated() || resized; }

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
    if (hosted) {
      r.fade = HostedFade();
    } else if (ss.PreviewFade != 0) {
      r.fade = std::abs(ss.PreviewFade);
      r.turbo = ss.PreviewFade < 0;
    } else {
      r.fade = ChooseFade(settings.enabled_fades);
    }
    r.fade_colour = settings.tint ? store::PickTintColour(0) : 0;
    support::LogLine(r.turbo ? "Prog ist in Turbo-Modus" : "Prog ist nicht in Turbo-Modus");
    support::LogLine("Tunkel=" + std::to_string(r.fade));
  }

  // The monitor's part of the screen into a picture of its size, straight in; any failure
  // leaves the picture empty and the run goes on.
  void CopyScreen(Cover& c) {
    try {
      c.image->SetPictureFromScreen(app, c.area);
    } catch (...) {
      // No screen copy: the fade runs over the empty picture.
    }
  }

  // The windows up to the shown screen copies: settings, fade and colour, each window and
  // picture over its monitor, the screen copies (all of them before any window shows, so no
  // copy sees a cover), the canvases' colours, the count-down label's place on the primary.
  void ShowScreenCopy() {
    app.HideFromTaskBar();
    settings = store::ReadSettings();
    ChooseFadeAndColour();

    for (Cover& c : covers) {
      c.window->SetDoubleBuffered(true);
      c.window->SetBounds(c.area);
      c.window->SetPointerHidden(true);
      c.image->SetBounds({0, 0, c.W(), c.H()});
      c.filled = false;
    }
    for (Cover& c : covers) {
      CopyScreen(c);
      c.image->Canvas().SetBrushAndPenColour(report.fade_colour);
    }

    PlaceCountDown();

    // The primary last: it is the active window, as with one monitor.
    for (auto it = covers.rbegin(); it != covers.rend(); ++it) it->window->Show();
    app.ProcessMessages();
  }

  // Right-justified and sized to its text, the label keeps this right edge and top whatever
  // number it shows.
  void PlaceCountDown() {
    const int W = primary().W(), H = primary().H();
    seconds->SetText("");
    const platform::TextSize ts = primary().window->MeasureText(seconds->GetFont(), "99");
    seconds->SetBounds({W - ts.width - 10, H - ts.height - 5, ts.width, ts.height});
  }

  // The count-down label: the whole seconds left of the normal-pace length, shown only while
  // they are not negative (the text is set while hidden too).
  void ShowCountDown(double start) {
    const std::int64_t remaining = report.D - support::ElapsedSeconds(start, app.Now());
    seconds->SetVisible(settings.count_down && remaining >= 0);
    // The loop comes here several times a second: the label (measured and drawn again at
    // every new text) changes once a second.
    const std::string text = std::to_string(remaining);
    if (text != seconds->Text()) seconds->SetText(text);
  }

  // The test pattern (fade 99), for every step: one rectangle in the fade colour on every
  // monitor that still has this step, shown at once, then 2 seconds of sleep; input is
  // noticed only between steps.
  void TestPattern(int k) {
    for (Cover& c : covers) {
      if (k >= c.run.N) continue;
      c.image->Canvas().Rectangle({100, 140, 800, 700});
      c.image->Repaint();
    }
    app.Sleep(2000);
  }

  // Draws step k on every monitor that has it: fades 1 to 23 their own step, 99 the test
  // pattern, any other number nothing.
  void DrawStep(int k) {
    if (report.fade >= 1 && report.fade <= fades::kFadeCount) {
      for (Cover& c : covers) {
        if (k < c.run.N) fades::Step(c.run, k, c.image->Canvas());
      }
    } else if (report.fade == fades::kTestPattern) {
      TestPattern(k);
    }
  }

  // Covers what the last step may have left of a picture, in the fade colour, leaving the
  // canvas's pen and brush as the fade left them.
  void FillWithFadeColour(Cover& cover) {
    canvas::BitmapCanvas& c = cover.image->Canvas();
    const canvas::Brush brush = c.brush();
    c.SetBrushColour(report.fade_colour);
    c.FillRect({0, 0, cover.image->Picture().Width(), cover.image->Picture().Height()});
    c.SetBrushColour(brush.colour);
    if (brush.clear) c.SetBrushClear();
    cover.filled = true;
  }

  // A finished fade leaves nothing of the picture, whatever strips its formulas left: each
  // monitor whose steps are all drawn (k of them) gets its fill once.
  void FillFinished(int k) {
    if (report.fade < 1 || report.fade > fades::kFadeCount) return;
    for (Cover& c : covers) {
      if (!c.filled && k >= c.run.N) FillWithFadeColour(c);
    }
  }

  // The step-count set-up and the step loop: step k is drawn no earlier than k x pace after
  // the start, every step once and in order, on every monitor that has a step k; behind
  // schedule, the next steps follow without waiting. While a step is not due the loop sleeps
  // in the message wait until it is, or until the count-down's next second, so it uses a
  // processor only to draw. The count-down and the progress lines are the primary's.
  void StepLoop() {
    Report& r = report;
    // Fades 8 and 9 draw their random numbers here, after the fade choice and the tint: the
    // primary's first, so that it draws what a run on it alone would.
    int last = 0;
    for (Cover& c : covers) {
      c.run = fades::SetUp(r.fade, c.W(), c.H(),
                           [](int n) { return support::ProcessRandom().Below(n); });
      r.monitor_N.push_back(c.run.N);
      last = std::max(last, c.run.N);
    }
    r.N = primary().run.N;
    r.D = r.N * kNormalPaceMs / 1000;
    const int pace = r.turbo ? kTurboPaceMs : kNormalPaceMs;

    support::LogOpen("Tunkel-Anfang");
    ss.ExitRequested = false;
    int k = 0;
    const double start = app.Now();
    while (!ss.ExitRequested && k < last && !app.Terminated() && !resized) {
      FillFinished(k);
      try {
        // A given window stays where its host put it.
        if (!hosted) app.BringToFront();
      } catch (...) {
      }
      if (k < r.N) {
        ShowCountDown(start);
      } else {
        seconds->SetVisible(false);  // the primary's fade is over
      }
      app.ProcessMessages();
      const std::int64_t elapsed = support::ElapsedMs(start, app.Now());
      const std::int64_t due = static_cast<std::int64_t>(k) * pace;
      if (due > elapsed) {
        const std::int64_t next_second = 1000 - elapsed % 1000;
        if (!Interrupted()) app.WaitMessage(static_cast<int>(std::min(due - elapsed, next_second)));
        continue;
      }
      if (k < r.N && k % 50 == 0) {
        support::LogLine("Prog ist in Schwarz-Schleife, Schritt=" + std::to_string(k) + "/" +
                         std::to_string(r.N));
      }
      // The system's own blanking must not cover the fade (the wait after it leaves it alone).
      // In a given window the host owns the blanking.
      if (!hosted) app.ResetScreenSaverTimer();
      DrawStep(k);
      app.ProcessMessages();
      if (ss.on_step_drawn) ss.on_step_drawn(k);
      ++k;
    }
    r.steps_drawn = std::min(k, r.N);
    r.finished = k == last;
    if (!resized) FillFinished(k);
    support::LogClose("Tunkel-Ende");
  }

  void FillAll() {
    for (Cover& c : covers) {
      c.image->Canvas().FillRect({0, 0, c.image->Picture().Width(), c.image->Picture().Height()});
    }
  }

  // Darkening of a tinted screen: it stays as the fade left it for about 2 seconds, then
  // darkens to black in 50 fills about 100 ms apart, on every monitor.
  void Darkening() {
    for (int i = 1; settings.tint && i <= 70 && !Interrupted(); ++i) {
      if (i > 20) {
        const int j = i - 20;
        const canvas::Colour colour = support::MixColours(0, report.fade_colour, j * 0.02);
        for (Cover& c : covers) c.image->Canvas().SetBrushAndPenColour(colour);
        FillAll();
      }
      app.ProcessMessages();
      app.Sleep(100);
    }
  }

  // Monitor power-off after a finished fade: one fill with each canvas's current brush (a
  // clear brush paints nothing), then the low-power command every 10 seconds, at most 60
  // times.
  void MonitorPowerOff() {
    FillAll();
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
    if (settings.monitor_off && report.finished) MonitorPowerOff();
    support::LogClose("Bildschirm-Abschaltung");
    WaitForInput();
    if (ss.PreviewFade == 0) EndRealRun();
  }

  // --- the run inside a given window

  // The fade of a hosted run: the one the flags ask for; in a preview the enabled fades in
  // turn (all of them when none is enabled); otherwise a random one among the enabled.
  int HostedFade() {
    if (fade_again != 0) return std::exchange(fade_again, 0);
    if (hosted->fade && *hosted->fade >= 1) return *hosted->fade;
    if (!hosted->preview || hosted->fade) return ChooseFade(settings.enabled_fades);
    std::vector<int> enabled;
    for (int i = 1; i <= fades::kFadeCount; ++i) {
      const auto at = static_cast<std::size_t>(i - 1);
      if (at < settings.enabled_fades.size() && settings.enabled_fades[at] == '1')
        enabled.push_back(i);
    }
    if (enabled.empty()) {
      for (int i = 1; i <= fades::kFadeCount; ++i) enabled.push_back(i);
    }
    const int fade = enabled[static_cast<std::size_t>(next_preview_fade) % enabled.size()];
    next_preview_fade = (next_preview_fade + 1) % static_cast<int>(enabled.size());
    return fade;
  }

  // The picture at the window's size: the host's picture of the desktop, or (a window of our
  // own) the primary monitor scaled to it; black without either.
  void ShowHostPicture() {
    Cover& c = primary();
    const platform::TextSize size = c.window->ClientSize();
    c.area = {0, 0, size.width, size.height};
    c.image->SetBounds(c.area);
    c.image->SetPictureSize(size.width, size.height);
    canvas::Bitmap& picture = c.image->Picture();
    picture.Fill(0);
    try {
      if (hosted->own_window) {
        CopyPrimaryScaled(picture);
      } else {
        app.CopyHostPicture(hosted->host, picture);
      }
    } catch (...) {
      // No picture: the fade runs over black.
    }
    c.image->Canvas().MarkAllDirty();
    c.image->Canvas().SetBrushAndPenColour(report.fade_colour);
    c.filled = false;
    PlaceCountDown();
  }

  // The primary monitor, nearest pixel, into `out`.
  void CopyPrimaryScaled(canvas::Bitmap& out) {
    const std::vector<platform::Bounds> monitors = app.Monitors();
    if (monitors.empty() || out.Empty()) return;
    canvas::Bitmap screen(monitors.front().width, monitors.front().height);
    if (!app.CopyScreen(monitors.front(), screen)) return;
    for (int y = 0; y < out.Height(); ++y) {
      const std::uint32_t* src = screen.Row(
          static_cast<int>(static_cast<std::int64_t>(y) * screen.Height() / out.Height()));
      std::uint32_t* dst = out.Row(y);
      for (int x = 0; x < out.Width(); ++x)
        dst[x] = src[static_cast<std::int64_t>(x) * screen.Width() / out.Width()];
    }
  }

  // The held end of a run in a given window: what the screen shows stays until the program
  // is ended; a new size of the window takes the same colour.
  void HoldUntilEnded() {
    for (;;) {
      LetMessagesRunUntil([this] { return Interrupted(); }, -1);
      if (!resized || app.Terminated()) return;
      resized = false;
      Cover& c = primary();
      const canvas::Colour colour = c.image->Picture().Empty() ? 0 : c.image->Picture().Pixel(0, 0);
      const platform::TextSize size = c.window->ClientSize();
      c.area = {0, 0, size.width, size.height};
      c.image->SetBounds(c.area);
      c.image->SetPictureSize(size.width, size.height);
      c.image->Picture().Fill(colour);
      c.image->Canvas().MarkAllDirty();
    }
  }

  // Fade after fade until the program is ended: a preview goes on with the next one after a
  // second's look at the end; a run holds its end. A new size of the window starts the fade
  // over at that size.
  void HostedRun() {
    settings = store::ReadSettings();
    if (hosted->tint) settings.tint = *hosted->tint;
    if (hosted->count_down) settings.count_down = *hosted->count_down;
    bool shown = false;
    while (!app.Terminated()) {
      resized = false;
      report = Report{};
      ChooseFadeAndColour();
      ShowHostPicture();
      if (!shown) {
        primary().window->Show();
        shown = true;
      }
      app.ProcessMessages();
      StepLoop();
      if (resized) {
        fade_again = report.fade;
        continue;
      }
      seconds->SetVisible(false);
      if (hosted->preview) {
        LetMessagesRunUntil([this] { return Interrupted(); }, 1000);
        continue;
      }
      Darkening();
      if (resized) {
        fade_again = report.fade;
        continue;
      }
      HoldUntilEnded();
      return;
    }
  }
};

Tss::Tss(platform::Application& app, const Hosted& hosted)
    : PreviewFade(0), impl_(std::make_unique<Impl>(*this, app)) {
  Impl& m = *impl_;
  m.hosted = hosted;
  std::unique_ptr<platform::Window> w =
      hosted.own_window ? app.CreateWindow(platform::WindowKind::kSettings, "ss")
                        : app.CreateHostedWindow(hosted.host, "ss");
  if (!w) return;
  if (hosted.own_window) {
    w->SetCaption("Tunkel");
    w->SetClientSize(640, 480);
  }
  Impl::Cover& c = m.covers.emplace_back();
  c.window = std::move(w);
  c.window->SetCaption("ss");
  c.image = c.window->CreateImage("ImScreen");
  // The host owns the input: none of it reaches the run. The host's window gone (or our own
  // window closed) ends the program.
  c.window->on_resize = [&m](int, int) { m.resized = true; };
  c.window->on_close = [&app] { app.Terminate(); };
  m.seconds = c.window->CreateLabel("LaSekunden");
  m.seconds->SetAlignment(platform::Alignment::kRight);
  m.seconds->SetAutoSize(true);
  m.seconds->SetTransparent(true);
  m.seconds->SetFont({"MS Sans Serif", 27, true, 0xFFFFFF});
}

bool Tss::HasWindow() const {
  return !impl_->covers.empty();
}

Tss::Tss(platform::Application& app, int preview_fade, std::vector<platform::Bounds> monitors)
    : PreviewFade(preview_fade), impl_(std::make_unique<Impl>(*this, app)) {
  Impl& m = *impl_;
  if (monitors.empty()) monitors.push_back({0, 0, app.ScreenWidth(), app.ScreenHeight()});
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const int cover = static_cast<int>(i);
    const std::string name = i == 0 ? "ss" : "ss" + std::to_string(i + 1);
    Impl::Cover& c = m.covers.emplace_back();
    c.area = monitors[i];
    c.window = app.CreateWindow(platform::WindowKind::kScreensaver, name);
    c.window->SetCaption(name);
    c.image = c.window->CreateImage("ImScreen");
    const platform::MouseMoveHandler move =
        [this, cover](platform::Control&, platform::ShiftState shift, int x, int y) {
          ImScreenMouseMove(shift, x, y, cover);
        };
    c.window->on_key_down = [this](int key, platform::ShiftState shift) {
      FormKeyDown(key, shift);
    };
    c.window->on_mouse_move = [this, cover](platform::ShiftState shift, int x, int y) {
      ImScreenMouseMove(shift, x, y, cover);
    };
    c.image->on_mouse_move = move;
    if (i == 0) {
      m.seconds = c.window->CreateLabel("LaSekunden");
      m.seconds->SetAlignment(platform::Alignment::kRight);
      m.seconds->SetAutoSize(true);
      m.seconds->SetTransparent(true);
      m.seconds->SetFont({"MS Sans Serif", 27, true, 0xFFFFFF});
      m.seconds->on_mouse_move = move;
    }
  }
}

Tss::~Tss() = default;

platform::Window& Tss::window() {
  return *impl_->primary().window;
}
const Tss::Report& Tss::report() const {
  return impl_->report;
}

void Tss::FormKeyDown(int, platform::ShiftState) {
  ExitRequested = true;
}

void Tss::ImScreenMouseMove(platform::ShiftState, int x, int y, int cover) {
  const bool seen = LastMouseX >= 0 || LastMouseY >= 0;
  const bool other_window = LastMouseCover >= 0 && cover != LastMouseCover;
  if (seen && (other_window || x != LastMouseX || y != LastMouseY)) ExitRequested = true;
  LastMouseX = x;
  LastMouseY = y;
  LastMouseCover = cover;
}

void Tss::FormCreate() {
  Impl& m = *impl_;
  if (m.covers.empty()) return;
  m.report = Report{};
  support::LogOpen("ss.Create");
  if (m.hosted) {
    m.HostedRun();
  } else {
    m.ShowScreenCopy();
    m.StepLoop();
    m.EndStage();
  }
  support::LogClose("ss.Create");
}

}  // namespace screensaver
