// The program's place in the user's X session.
#include "platform/qt/qt_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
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

}  // namespace platform::qt
