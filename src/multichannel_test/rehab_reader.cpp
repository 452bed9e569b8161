/*
 * Turns the unit's frames, serial MUSCLE or USB F frames, into the four words the rehab test reads
 * and feeds them to it, one timer tick at a time, together with each gap and the loss of the unit.
 */
#include "multichannel_test/rehab_reader.h"

#include "link/frames.h"
#include "trials/family_reader.h"
#include "trials/serial_unit.h"

namespace kinovar::multichannel_test {

RehabWords rehabWords(const ComFrame& frame) {
  return {.encoder = frame.encoder(), .ad1 = frame.analogue1(), .ad2 = frame.analogue2(), .angle = frame.angle1()};
}

RehabWords rehabWords(const UnitFrameF& frame) {
  return {.encoder = frame.encoder, .ad1 = frame.ad[0], .ad2 = frame.ad[1], .angle = frame.ang1};
}

ReadTick ReadRehabFrames(RehabTest& test, FrameReader& reader, const trials::ArmPoint& armPoint) {
  // Read once per tick, so the family reader's framing and readDataFrame's choice of frame layout
  // agree.
  const bool serial = trials::isSerialUnit();
  const ReadTick tick = trials::familyReader(reader, FrameFamily::Rehab, serial).tick(
      [&](std::span<const uint8_t> payload) {
        // Arming runs before the frame is handed on, so the test is armed at that point of the
        // stream, even within one reading.
        if (armPoint) armPoint();
        readDataFrame(
            payload, serial, [&](const ComFrame& frame) { test.onFrame(rehabWords(frame)); },
            [&](const UnitFrameF& frame) { test.onFrame(rehabWords(frame)); });
      },
      [&](const StreamGap& gap) {
        if (armPoint) armPoint();
        test.streamGap(gap);
      });
  // Told after the tick's frames and gaps have all been handed to the test.
  if (tick.lost) test.unitLost();
  return tick;
}

}  // namespace kinovar::multichannel_test
