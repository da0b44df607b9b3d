// Monitor standby on DPMS gives the user's DPMS set-up back, checked against a fake server
// (Xvfb has no DPMS).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_session.h"

namespace {

using platform::qt::DpmsCalls;
using platform::qt::MonitorPower;

// A DPMS server in memory that records the requests that change something. `reset_timeouts`
// models a server that puts its default timeouts back when DPMS is switched on.
class FakeDpms : public DpmsCalls {
 public:
  FakeDpms(bool available, State state, std::vector<std::string>* log, bool reset_timeouts = false)
      : available_(available), state_(state), log_(log), reset_timeouts_(reset_timeouts) {}
  bool Available() override { return available_; }
  bool Get(State& state) override {
    state = state_;
    return true;
  }
  void SetEnabled(bool on) override {
    log_->push_back(on ? "enable" : "disable");
    state_.enabled = on;
    if (on && reset_timeouts_) state_.standby = state_.suspend = state_.off = 600;
  }
  void SetTimeouts(int standby, int suspend, int off) override {
    log_->push_back("timeouts " + std::to_string(standby) + " " + std::to_string(suspend) + " " +
                    std::to_string(off));
    state_.standby = standby;
    state_.suspend = suspend;
    state_.off = off;
  }
  void ForceStandby() override { log_->push_back("standby"); }

 private:
  bool available_;
  State state_;
  std::vector<std::string>* log_;
  bool reset_timeouts_;
};

TEST(MonitorPower, StandbyThenRestoreLeavesDpmsAsTheUserHadIt) {
  const struct {
    const char* name;
    bool available;
    DpmsCalls::State user;
    bool reset_timeouts;
    int standbys;
    std::vector<std::string> expected;
  } cases[] = {
      {"dpms off: switched on for the standby, off again at the end",
       true,
       {false, 0, 0, 0},
       false,
       3,
       {"enable", "standby", "standby", "standby", "disable"}},
      {"dpms on: left on, nothing to put back",
       true,
       {true, 120, 300, 900},
       false,
       2,
       {"standby", "standby"}},
      {"a server that resets the timeouts on enable gets the user's back",
       true,
       {false, 60, 0, 1800},
       true,
       1,
       {"enable", "standby", "timeouts 60 0 1800", "disable"}},
      {"no standby during the run: nothing touched", true, {false, 0, 0, 0}, false, 0, {}},
      {"no DPMS on the server: nothing sent", false, {false, 0, 0, 0}, false, 2, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> log;
    auto fake = std::make_unique<FakeDpms>(c.available, c.user, &log, c.reset_timeouts);
    FakeDpms* server = fake.get();
    MonitorPower power(std::move(fake));
    for (int i = 0; i < c.standbys; ++i) power.Standby();
    power.Restore();
    EXPECT_EQ(log, c.expected) << c.name;
    DpmsCalls::State after;
    server->Get(after);
    EXPECT_EQ(after, c.user) << c.name;
    power.Restore();  // a second restore has nothing left to do
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

}  // namespace
