/*
 * Hands each frame of one timer tick to the advanced test as channel words, decoded in the layout
 * the serial flag picks, passes stream gaps to the test in their place, and tells the test when
 * the tick reports the unit lost.
 */
#include "multichannel_test/advanced_reader.h"

#include "link/frames.h"
#include "trials/family_reader.h"
#include "trials/serial_unit.h"

namespace kinovar::multichannel_test {

ReadTick ReadAdvancedFrames(AdvancedTest& test, FrameReader& reader) {
  // Asked once per tick; the same flag picks the reader's rule and the frame layout.
  const bool serial = trials::isSerialUnit();
  const ReadTick tick = trials::familyReader(reader, FrameFamily::Advanced, serial).tick(
      [&](std::span<const uint8_t> payload) {
        readDataFrame(
            payload, serial, [&](const ComFrame& frame) { test.onFrame(channelWords(frame)); },
            [&](const UnitFrameF& frame) { test.onFrame(channelWords(frame)); });
      },
      [&](const StreamGap& gap) { test.streamGap(gap); });
  // Runs after every frame and gap of the tick has reached the test, so a recording stops with all
  // of them taken.
  if (tick.lost) test.unitLost();
  return tick;
}

}  // namespace kinovar::multichannel_test
