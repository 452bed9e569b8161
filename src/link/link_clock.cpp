/*
 * Supplies the clock that link waits run on and the waits themselves. The clock is a wall clock
 * read as hundredths since local midnight, unless a test installed another in an atomic pointer. A
 * wait reads linkClock() once at its start and polls that clock, yielding between readings, until
 * the target hundredth passes or `stop` says so.
 */
#include "link/link_clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace kinovar {
namespace {

constexpr int32_t kHundredthsPerDay = 8640000;

class SystemClock final : public LinkClock {
 public:
  int32_t hundredths() override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    // Milliseconds past the second are cut to hundredths: 14:03:07 and 456 ms give 50,587 × 100 +
    // 45 = 5,058,745.
    const auto centis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
    return int32_t((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 + centis) %
           kHundredthsPerDay;
  }
  void yield() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

std::atomic<LinkClock*> installed{nullptr};

}  // namespace

LinkClock& systemLinkClock() {
  static SystemClock clock;
  return clock;
}

LinkClock& linkClock() {
  LinkClock* clock = installed.load();
  return clock ? *clock : systemLinkClock();
}

void setLinkClock(LinkClock* clock) { installed = clock; }

void WaitSeconds(double seconds) { WaitSecondsUnless(seconds, {}); }

bool WaitSecondsUnless(double seconds, const std::function<bool()>& stop) {
  if (!(seconds > 0)) seconds = 0;  // also NaN
  // 86,000 s is 8,600,000 hundredths, less than a day, so a wait crosses midnight at most once and
  // one correction of the target is enough.
  seconds = std::min(seconds, 86000.0);
  LinkClock& clock = linkClock();
  const int32_t start = clock.hundredths();
  int32_t target = clock.hundredths() + int32_t(seconds * 100);
  bool wrapped = false;
  for (int32_t reading = clock.hundredths(); reading < target; reading = clock.hundredths()) {
    // Start 8,639,900 with a 2 s wait gives target 8,640,100; a reading of 50 after midnight is
    // below start, and the target drops to 100.
    if (!wrapped && reading < start) {  // midnight passed: the clock restarted at 0
      target -= kHundredthsPerDay;
      wrapped = true;
      if (reading >= target) break;
    }
    if (stop && stop()) return false;
    clock.yield();
  }
  // A stop asked as time runs out still makes the wait report false.
  return !(stop && stop());
}

}  // namespace kinovar
