// The jump test's reading of mat events: at most one event per timer tick, taken once a whole frame
// waits (serial unit 19 bytes, USB units 31), through the window's frame reader (link/frame_reader.h)
// by the mat-event rule (link/frame_rules.h), and into the pure event handler of JumpTest.
#pragma once
#include <cstdint>
#include <span>

#include "link/frame_reader.h"
#include "trials/family_reader.h"
#include "jump_test/jump_test.h"

namespace kinovar::jump_test {

struct MatEventFrame {
  MatEvent event = MatEvent::Other;
  uint32_t stamp = 0;
};

// The event of one frame's payload (after the sync byte): the serial unit's event codes 1 contact
// and 2 release; on the USB units channel 0 (the mat) with 0 contact and 1 release. Anything else,
// and a payload too short for its layout, is Other.
MatEventFrame matEventOf(std::span<const uint8_t> payload, EventClock unit);

// One timer tick of the jump test: at most one event from the link to the test. The mat's quiet
// and a rebound test's running time are counted in the line's own time (trials::eventComing,
// takeGap, lineReadTo): up to each event's or gap's arrival, then up to where the reading stopped,
// so the events left for later ticks count none of it. The window may arm the mat before each
// event or gap (trials::ArmPoint). The reader follows the unit in use (GLO:KVTYPE); a unit that went away is
// told once ("Kinovar is not connected").
ReadTick ReadJumpEvent(JumpTest& test, FrameReader& reader, const trials::ArmPoint& armPoint = {});

}  // namespace kinovar::jump_test
