// The program's place in the user's X session.
#include "platform/qt/qt_session.h"
#include "platform/qt/qt_screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QSocketNotifier>

// After the Qt headers: Xlib's macros (None, Bool, ...) would break them.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace platform::qt {

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler (which may touch nothing else).
volatile std::sig_atomic_t g_signal_pipe = -1;

void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a request: losing this byte loses nothing.
  [[maybe_unused]] const ssize_t n = write(g_signal_pipe, &byte, 1);
  errno = saved;
}

}  // namespace

struct EndOnSignals::State {
  std::function<void()> on_end;
  int fds[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
  std::array<struct sigaction, kEndSignals.size()> previous{};
  std::array<bool, kEndSignals.size()> taken{};
};

EndOnSignals::EndOnSignals(std::function<void()> on_end) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.on_end = std::move(on_end);
  if (pipe2(s.fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // then the signals keep their default
  g_signal_pipe = s.fds[1];
  s.notifier = std::make_unique<QSocketNotifier>(s.fds[0], QSocketNotifier::Read);
  QObject::connect(s.notifier.get(), &QSocketNotifier::activated, s.notifier.get(), [&s] {
    char buffer[64];
    while (read(s.fds[0], buffer, sizeof buffer) > 0) {
    }
    if (s.on_end) s.on_end();
  });
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    // A signal ignored from the start stays ignored, as the one who started us asked
    // (nohup, a shell's background job).
    if (sigaction(kEndSignals[i], nullptr, &s.previous[i]) != 0) continue;
    if (s.previous[i].sa_handler == SIG_IGN) continue;
    s.taken[i] = sigaction(kEndSignals[i], &action, nullptr) == 0;
  }
}

EndOnSignals::~EndOnSignals() {
  State& s = *state_;
  if (s.fds[0] < 0) return;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    if (s.taken[i]) sigaction(kEndSignals[i], &s.previous[i], nullptr);
  }
  g_signal_pipe = -1;
  s.notifier.reset();
  close(s.fds[0]);
  close(s.fds[1]);
}

namespace {

// A refused request must not end the program (Xlib's default handler exits).
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Runs `requests` with X errors ignored, and waits until the server has handled them.
template <class F>
void Guarded(Display* display, F requests) {
  XSync(display, False);
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
  requests();
  XSync(display, False);
  XSetErrorHandler(previous);
}

class RealDpmsCalls : public DpmsCalls {
 public:
  explicit RealDpmsCalls(Display* display) : display_(display) {}
  bool Available() override {
    int event_base = 0, error_base = 0;
    return display_ != nullptr && DPMSQueryExtension(display_, &event_base, &error_base) &&
           DPMSCapable(display_);
  }
  bool Get(State& state) override {
    CARD16 level = 0, standby = 0, suspend = 0, off = 0;
    BOOL enabled = False;
    if (!DPMSInfo(display_, &level, &enabled) ||
        !DPMSGetTimeouts(display_, &standby, &suspend, &off))
      return false;
    state = {enabled != False, standby, suspend, off};
    return true;
  }
  void SetEnabled(bool on) override {
    Guarded(display_, [&] { on ? DPMSEnable(display_) : DPMSDisable(display_); });
  }
  void SetTimeouts(int standby, int suspend, int off) override {
    Guarded(display_, [&] {
      DPMSSetTimeouts(display_, static_cast<CARD16>(standby), static_cast<CARD16>(suspend),
                      static_cast<CARD16>(off));
    });
  }
  void ForceStandby() override {
    Guarded(display_, [&] { DPMSForceLevel(display_, DPMSModeStandby); });
  }

 private:
  Display* display_;
};

}  // namespace

bool ResetXScreenSaver() {
  Display* display = X11Display();
  if (display == nullptr) return false;
  int event_base = 0, error_base = 0;
  if (!XScreenSaverQueryExtension(display, &event_base, &error_base)) return false;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (info == nullptr) return false;
  const bool off = XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0 &&
                   info->state == ScreenSaverOff;
  XFree(info);
  if (!off) return false;
  XResetScreenSaver(display);
  XFlush(display);
  return true;
}

std::unique_ptr<DpmsCalls> X11DpmsCalls() {
  return std::make_unique<RealDpmsCalls>(X11Display());
}

void MonitorPower::Standby() {
  if (!calls_->Available()) return;
  if (!saved_) {
    DpmsCalls::State now;
    if (!calls_->Get(now)) return;
    saved_ = now;
  }
  DpmsCalls::State now;
  if (calls_->Get(now) && !now.enabled) calls_->SetEnabled(true);
  calls_->ForceStandby();
}

void MonitorPower::Restore() {
  if (!saved_) return;
  const DpmsCalls::State was = *saved_;
  saved_.reset();
  DpmsCalls::State now;
  if (!calls_->Get(now)) return;
  if (now.standby != was.standby || now.suspend != was.suspend || now.off != was.off)
    calls_->SetTimeouts(was.standby, was.suspend, was.off);
  if (now.enabled != was.enabled) calls_->SetEnabled(was.enabled);
}

}  // namespace platform::qt
