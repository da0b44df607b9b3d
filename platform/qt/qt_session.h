// The program's place in the user's X session: the system's requests to end (signals), the
// X server's screen-saver timer, and the monitor's power given back as the user had it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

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

// Starts the X server's screen-saver timer again, unless its saver is on already (a notifier
// that xss-lock started when it came on is ended by xss-lock when it goes off) or switched
// off. Nothing without X11 or without the MIT-SCREEN-SAVER extension, which tells the state.
// Returns whether the reset was sent.
bool ResetXScreenSaver();

// What the monitor power-off asks of the X server's DPMS extension, behind a seam: the real
// calls for the program, a fake in tests (Xvfb has no DPMS).
class DpmsCalls {
 public:
  struct State {
    bool enabled = false;
    int standby = 0, suspend = 0, off = 0;  // timeouts in seconds
    bool operator==(const State&) const = default;
  };
  virtual ~DpmsCalls() = default;
  // The extension is there and the monitor can take DPMS commands.
  virtual bool Available() = 0;
  // False when the server does not answer.
  virtual bool Get(State& state) = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual void SetTimeouts(int standby, int suspend, int off) = 0;
  virtual void ForceStandby() = 0;
};

// The DPMS calls on the Qt application's X11 connection (none on other platforms).
std::unique_ptr<DpmsCalls> X11DpmsCalls();

// Monitor standby that gives the user's DPMS set-up back: the first Standby notes whether
// DPMS was on and its timeouts (forcing a level needs DPMS on, as `xset dpms force standby`
// switches it on); Restore, when the program ends, puts both back as they were.
class MonitorPower {
 public:
  explicit MonitorPower(std::unique_ptr<DpmsCalls> calls) : calls_(std::move(calls)) {}
  void Standby();
  void Restore();

 private:
  std::unique_ptr<DpmsCalls> calls_;
  std::optional<DpmsCalls::State> saved_;
};

}  // namespace platform::qt
