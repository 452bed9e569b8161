/*
 * Turns a count of clock ticks into seconds through eventInterval, and into whole milliseconds
 * through an exact integer fraction chosen per clock. spanBetween subtracts the stamps in unsigned
 * 32-bit arithmetic, so a span across the counter's wrap still gives the forward distance.
 */
#include "link/event_clock.h"

#include <algorithm>

#include "link/frames.h"

namespace kinovar {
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
  // The product fits in 64 bits, since ticks stay below 2^32 and the numerator below 2^30; 14400
  // USB ticks give 1000 ms.
  return saturated(uint64_t(ticks) * perTick.numerator / perTick.denominator);
}

Span spanBetween(EventClock clock, uint32_t from, uint32_t to) {
  // From 0xFFFFFFF0 to 0x10 this gives 0x20 ticks.
  return Span{static_cast<uint32_t>(to - from), clock};
}

}  // namespace kinovar
