// The rehab test's reading of the unit's frames through the window's frame reader
// (link/frame_reader.h) by the rehab rule (link/frame_rules.h): what is left for the next tick is
// less than two serial frames or one USB frame. Stray bytes before a frame are dropped.
#pragma once
#include "link/frame_reader.h"
#include "trials/family_reader.h"
#include "multichannel_test/rehab_test.h"

namespace kinovar::multichannel_test {

// The words this test reads of the serial unit's "MUSCLE" frame and of a USB unit's F frame.
RehabWords rehabWords(const ComFrame& frame);
RehabWords rehabWords(const UnitFrameF& frame);

// ReadRehabFrames: one timer tick. The reader follows the unit in use (GLO:KVTYPE); a unit that
// went away is told once ("Kinovar is not connected") and ends the trial in progress
// (RehabTest::unitLost). The window may arm the test before each frame or gap (trials::ArmPoint):
// the encoder's second of standing still reached inside one reading arms it there.
ReadTick ReadRehabFrames(RehabTest& test, FrameReader& reader, const trials::ArmPoint& armPoint = {});

}  // namespace kinovar::multichannel_test
