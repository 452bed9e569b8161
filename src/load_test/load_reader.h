// The load test's reading of encoder frames through the window's frame reader
// (link/frame_reader.h) by the encoder's rule (link/frame_rules.h): every tick takes every frame
// the rule lets through; what it leaves (less than two frames) waits for the next tick. Stray bytes
// before a frame are dropped, so the reader gets in step again on the next 0xE9.
#pragma once
#include "link/frame_reader.h"
#include "load_test/load_test.h"
#include "trials/family_reader.h"

namespace kinovar::load_test {

// ReadLoadFrames: one timer tick; each frame's encoder word (word 0) goes to the test, and a gap
// of the stream before the frame after it (LoadTest::streamGap). The reader follows the unit in use
// (GLO:KVTYPE); a unit that went away is told once ("Kinovar is not connected"). The load test
// window reads through it; the lower-position dialog borrows the window's reader for the words
// alone. The window may arm the test before any frame or gap (trials::ArmPoint), once the frames
// before it showed the encoder still for its second, so a lift right after that is measured however
// many frames one tick reads, and a gap right after it is judged by the test armed.
ReadTick ReadLoadFrames(LoadTest& test, FrameReader& reader, const trials::ArmPoint& armPoint = {});

}  // namespace kinovar::load_test
