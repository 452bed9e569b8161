// The force-platform test's reading of the unit's frames through the window's frame reader
// (link/frame_reader.h), by the jump test's platform rule: the serial unit's "PLATFORM" frames
// while more than 38 bytes wait, the USB units' F frames while more than 90 wait, so up to two
// frames stay for the next tick. Stray bytes before a frame are dropped, and the reader gets in
// step again on the next 0xE9.
#pragma once
#include "link/frame_reader.h"
#include "link/frames.h"
#include "multichannel_test/platform_test.h"

namespace kinovar::multichannel_test {

// The cells 1 to 4 are the frame's cells A to D; the serial unit's frame carries EMG 1 to 4 and
// angle 1 beside them.
PlatformWords platformWords(const UnitFrameF& frame);
PlatformWords platformWords(const ComFrame& frame);

// ReadPlatformTestFrames: one timer tick; the frames go to the test in order until it ends the
// tick (a standing check that passed). A unit that went away is told once ("Kinovar is not
// connected") and stops a recording as STOP would.
ReadTick ReadPlatformTestFrames(PlatformTest& test, FrameReader& reader);

}  // namespace kinovar::multichannel_test
