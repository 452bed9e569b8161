// The sprint test's reading of the unit: the serial unit's event frames are drained on every tick
// (while a whole frame waits), a USB unit's read one per tick as the jump test reads the mat, and
// each frame's event goes to the run.
#pragma once
#include <cstdint>
#include <span>

#include "field_test/sprint_run.h"
#include "link/frame_reader.h"
#include "link/frame_rules.h"
#include "trials/family_reader.h"

namespace kinovar::field_test {

// The sprint's row of the frame-rule table. Without a velocity meter the serial unit sends the mat's
// and the photocells' events alone, and its line rests between them; a meter sends a sample every
// 0.01 s, so the line never rests: the serial unit is read so once a sample came, whatever the
// setting says (a meter set in use but not sending leaves a line that rests, and one plugged in
// with the setting off sends all the same), so that a loss among its samples is told as on any line
// that never rests and noise between events on a resting line loses nothing.
FrameFamily sprintFamily(const SprintRun& run);

// The event of one frame's payload (after the sync byte). Serial unit: 1 contact, 2 release,
// 3 photocell, 4 velocity-meter sample. USB units: channel 0 (mat or switch) with 0 contact and
// 1 release, channel 1 (photocell) with 0. Anything else, and a payload too short, is Other.
SprintEvent sprintEventOf(std::span<const uint8_t> payload, EventClock unit);

// One timer tick: "Sprinting.." when due, then the frames the rule allows into the run; the
// serial loop stops at the event that ended the run (the rest waits in the reader). A unit that
// went away is told once ("Kinovar is not connected").
// The run's quiet is counted in the line's own time (trials::eventComing, takeGap, lineReadTo),
// and the window may arm the run before each event or gap (trials::ArmPoint).
ReadTick ReadSprintEvents(SprintRun& run, FrameReader& reader, const trials::ArmPoint& armPoint = {});

}  // namespace kinovar::field_test
