#include "jump_test/event_timing.h"

#include <algorithm>
#include <cmath>

#include "link/frames.h"

namespace kinovar::jump_test {
namespace {

// Milliseconds per tick as an exact fraction: USB 1000 / 14400; serial 0.00651041667 ms.
struct MillisecondsPerTick {
  uint64_t numerator;
  uint64_t denominator;
};

MillisecondsPerTick millisecondsPerTick(EventClock clock) {
  if (clock == EventClock::Usb) return {1000, kUsbTicksPerSecond};
  return {651041667, 100000000000};
}

uint16_t saturated(uint64_t milliseconds) {
  return static_cast<uint16_t>(std::min<uint64_t>(milliseconds, UINT16_MAX));
}

}  // namespace

double Span::seconds() const {
  return eventInterval(0, ticks, clock == EventClock::Usb ? kUsbTickSeconds : kComTickSeconds);
}

uint16_t Span::milliseconds() const {
  const MillisecondsPerTick perTick = millisecondsPerTick(clock);
  return saturated(uint64_t(ticks) * perTick.numerator / perTick.denominator);
}

Span spanBetween(EventClock clock, uint32_t from, uint32_t to) {
  return Span{static_cast<uint32_t>(to - from), clock};
}

double jumpHeight(double flightSeconds) { return flightSeconds * flightSeconds * kGravity / 8 * 100; }

double dropJumpPower(double dropHeightCm, double contactSeconds, double flightSeconds) {
  const double landing = std::sqrt(2 * kGravity * dropHeightCm / 100);
  const double takeOff = std::sqrt(2 * kGravity * jumpHeight(flightSeconds) / 100);
  const double braking = contactSeconds * landing / (landing + takeOff);
  const double power =
      (contactSeconds + flightSeconds) * kGravity * kGravity * flightSeconds / (braking * 8);
  return std::isfinite(power) && braking > 0 ? power : 0.0;
}

double reboundPower(double contactSeconds, double flightSeconds) {
  if (!(contactSeconds > 0)) return 0.0;
  return kGravity * kGravity * flightSeconds * (contactSeconds + flightSeconds) / (4 * contactSeconds);
}

}  // namespace kinovar::jump_test
