// The measuring unit's event clock: spans between the stamps of its events (a mat's take-off and
// landing, a photocell's beam).
//
// The unit stamps each event with a 32-bit counter of its own clock: the USB units count 14400
// ticks a second, the serial unit one tick every 6.51041667 microseconds. Spans are taken modulo
// 2^32, so a span across the counter's wrap is measured like any other; a stream that restarted
// between two events gives a huge span, which every limit rejects.
#pragma once
#include <cstdint>

namespace kinovar {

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

}  // namespace kinovar
