// Fakes of the timing the shuttle run and reaction tests read: a monotonic clock that moves only
// when told, a stopwatch that answers scripted times and notes each start and read, and random
// waits drawn from a script.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "field_test/reaction_test.h"

namespace kinovar::testing {

// Hundredths of a second, from an arbitrary origin (not the time of day).
struct FakeClock {
  int64_t now = 1'000'000;
  std::function<int64_t()> reader() {
    return [this] { return now; };
  }
};

// The events of one test in the order they came: "start", "read", and what the test's hooks add.
using EventLog = std::vector<std::string>;

class FakeStopwatch final : public field_test::Stopwatch {
 public:
  explicit FakeStopwatch(EventLog& log, bool supported = true) : log_(log), supported_(supported) {}
  // The times the next reads give, in order; 0 when none is left.
  std::deque<double> times;

  bool start() override {
    log_.push_back("start");
    return supported_;
  }
  double elapsed() override {
    log_.push_back("read");
    if (times.empty()) return 0;
    const double t = times.front();
    times.pop_front();
    return t;
  }

 private:
  EventLog& log_;
  bool supported_;
};

// Waits drawn from `script` in turn; 3 once it is used up.
struct ScriptedWaits {
  std::deque<int> script;
  int drawn = 0;
  field_test::WaitDraw draw() {
    return [this] {
      ++drawn;
      if (script.empty()) return 3;
      const int wait = script.front();
      script.pop_front();
      return wait;
    };
  }
};

}  // namespace kinovar::testing
