// The advanced test's reading of the unit's frames through the window's frame reader
// (link/frame_reader.h), the one road from the reader to the test: each tick takes every frame the
// rule allows, the USB units' while 62 bytes wait, the serial unit's while more than 38 wait, so
// less than two frames stay for the next tick. What the line lost goes to the test as a gap before
// the frame after it (AdvancedTest::streamGap).
#pragma once
#include "link/frame_reader.h"
#include "multichannel_test/advanced_test.h"

namespace kinovar::multichannel_test {

// ReadAdvancedFrames: one timer tick; every frame goes to the test in order. A unit that went
// away is told once ("Kinovar is not connected") and stops a recording as STOP would.
ReadTick ReadAdvancedFrames(AdvancedTest& test, FrameReader& reader);

}  // namespace kinovar::multichannel_test
