// The clock of the link's waits: hundredths of a second since midnight, and a way to let other
// threads run while waiting. Tests install a clock of their own so command sequences run at once.
#pragma once
#include <cstdint>
#include <functional>

namespace kinovar {

class LinkClock {
 public:
  virtual ~LinkClock() = default;
  virtual int32_t hundredths() = 0;  // 0 .. 8,639,999, restarting at midnight
  virtual void yield() = 0;
};

// The wall clock; yields by sleeping a millisecond.
LinkClock& systemLinkClock();

// The clock the link uses; the system clock unless a test installed another.
LinkClock& linkClock();
// Installs a clock (null restores the system clock). The caller keeps it alive while installed.
// The link worker waits on it, so a test clock must take calls from the worker's thread.
void setLinkClock(LinkClock* clock);

// Waits the given time on the link clock, yielding to other threads; a wait that runs across
// midnight ends on time. Negative or absurd times wait nothing or at most a day. Only the link
// worker waits: a window never does.
void WaitSeconds(double seconds);
// The same wait, given up as soon as `stop` says so; false when it was.
bool WaitSecondsUnless(double seconds, const std::function<bool()>& stop);

}  // namespace kinovar
