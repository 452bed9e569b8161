// Time spans between the mat events of the measuring unit, and the jump figures computed from them.
//
// The unit stamps each take-off and landing with a 32-bit counter of its own clock: the USB units
// count 14400 ticks a second, the serial unit one tick every 6.51041667 microseconds. Spans are
// taken modulo 2^32, so a jump across the counter's wrap is measured like any other; a stream that
// restarted between two events gives a huge span, which every limit rejects.
#pragma once
#include <cstdint>

namespace kinovar::jump_test {

inline constexpr double kGravity = 9.81;

enum class EventClock : uint8_t { Usb, Serial };

// The span from one stamp to a later one.
struct Span {
  uint32_t ticks = 0;
  EventClock clock = EventClock::Usb;

  double seconds() const;
  // Whole milliseconds, truncated from the exact tick count (never one less from rounding),
  // at most 65535.
  uint16_t milliseconds() const;
};

Span spanBetween(EventClock clock, uint32_t from, uint32_t to);

// Height of the centre of gravity in cm from the flight time in s: g t^2 / 8.
double jumpHeight(double flightSeconds);

// Power of a drop jump in W/kg from the drop height (cm), contact and flight time (s); the contact
// time is shortened by the share of the landing speed in the sum of landing and take-off speed.
// 0 where it cannot be computed.
double dropJumpPower(double dropHeightCm, double contactSeconds, double flightSeconds);
// Power of one rebound jump in W/kg: g^2 tf (tc + tf) / (4 tc); 0 for a contact time of 0.
double reboundPower(double contactSeconds, double flightSeconds);

}  // namespace kinovar::jump_test
