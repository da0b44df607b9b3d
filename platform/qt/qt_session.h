// The program's place in the user's X session: the system's requests to end (signals), the
// X server's screen-saver timer, and the monitor's power given back as the user had it.
#pragma once

#include <functional>
#include <memory>

namespace platform::qt {

// SIGTERM, SIGHUP and SIGINT (what daemons, lockers, a closing terminal and Ctrl+C send) ask
// the program to end as a key does. The handler only writes a byte into a pipe; the event
// loop watches the pipe and calls on_end there, outside the handler. One at a time per
// process (a QCoreApplication must exist); the previous handlers come back when it goes.
class EndOnSignals {
 public:
  explicit EndOnSignals(std::function<void()> on_end);
  ~EndOnSignals();
  EndOnSignals(const EndOnSignals&) = delete;
  EndOnSignals& operator=(const EndOnSignals&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::qt
