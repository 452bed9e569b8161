// The jump test's reader of mat events: at most one event per timer tick, taken from the link
// only when a whole frame waits (serial unit 19 bytes, USB units 31), in front of the pure event
// handler of JumpTest.
#pragma once
#include <cstdint>
#include <span>

#include "tests_jump_load/jump_test.h"

namespace kinovar::tests_jump_load {

struct MatEventFrame {
  MatEvent event = MatEvent::Other;
  uint32_t stamp = 0;
};

// The event of one frame's payload (after the sync byte): the serial unit's event codes 1 contact
// and 2 release; on the USB units channel 0 (the mat) with 0 contact and 1 release. Anything else,
// and a payload too short for its layout, is Other.
MatEventFrame matEventOf(std::span<const uint8_t> payload, EventClock unit);

// What the reader has taken from the link so far.
struct MatReadCounts {
  uint64_t frames = 0;        // event frames read
  uint64_t droppedBytes = 0;  // bytes that were not a sync byte, one per tick
};

// One timer tick of the jump test: the rebound running time, then at most one event frame from
// the link to the test. A byte other than the sync byte is dropped and ends the tick.
void ReadJumpEvent(JumpTest& test, MatReadCounts& counts);

}  // namespace kinovar::tests_jump_load
