// The load test's reading of encoder frames through the window's frame reader
// (link/frame_reader.h): every tick takes every frame queued by the unit's rule, the serial unit's
// while 38 bytes wait, the USB units' while more than 31 wait; what the rule leaves (less than two
// frames) waits for the next tick. Stray bytes before a frame are dropped, so the reader gets in
// step again on the next 0xE9.
#pragma once
#include "link/frame_reader.h"
#include "load_test/load_test.h"

namespace kinovar::load_test {

// The reading rule of the encoder stream on the serial unit or a USB unit.
FrameRule encoderFrameRule(bool serialUnit);
// The encoder word of a frame read by that rule.
uint16_t encoderWord(std::span<const uint8_t> payload, bool serialUnit);

// ReadLoadFrames: one timer tick; each frame's encoder word (word 0) goes to the test. The reader
// follows the unit in use (GLO:KVTYPE); a unit that went away is told once ("Kinovar is not
// connected").
ReadTick ReadLoadFrames(LoadTest& test, FrameReader& reader);

}  // namespace kinovar::load_test
