/*
 * Turns the unit's data frames into PlatformWords and hands them to a PlatformTest, one timer tick
 * at a time. ReadPlatformTestFrames pulls the waiting bytes through the family reader, then walks
 * the reader's items: gaps go to streamGap, and each frame is decoded as a serial ComFrame or a
 * USB UnitFrameF and passed to onFrame until that returns false. A lost unit is reported after the
 * loop.
 */
#include "multichannel_test/platform_reader.h"

#include "trials/family_reader.h"
#include "trials/serial_unit.h"

namespace kinovar::multichannel_test {

PlatformWords platformWords(const UnitFrameF& frame) {
  PlatformWords w{.cells = {frame.cellA(), frame.cellB(), frame.cellC(), frame.cellD()},
                  .channels = channelWords(frame)};
  return w;
}

PlatformWords platformWords(const ComFrame& frame) {
  // The channels start zeroed, so every channel the serial frame lacks (angle 2, EMG 5 to 8) stays
  // 0.
  PlatformWords w{.cells = {frame.cellA(), frame.cellB(), frame.cellC(), frame.cellD()}, .channels = {}};
  w.channels.serial = true;
  w.channels.words[size_t(Channel::Angle1)] = frame.platformAngle1();
  for (int n = 1; n <= 4; ++n) w.channels.words[size_t(emgChannel(n))] = frame.platformEmg(n);
  return w;
}

ReadTick ReadPlatformTestFrames(PlatformTest& test, FrameReader& reader) {
  const bool serial = trials::isSerialUnit();
  ReadTick tick = trials::familyReader(reader, FrameFamily::ForcePlatform, serial).pull();
  while (const std::optional<ReadItem> item = reader.next()) {
    if (item->isGap()) {
      test.streamGap(*item->gap);
      continue;
    }
    ++tick.frames;
    bool goOn = true;
    const std::span<const uint8_t> payload = item->payload;
    readDataFrame(
        payload, serial, [&](const ComFrame& frame) { goOn = test.onFrame(platformWords(frame)); },
        [&](const UnitFrameF& frame) { goOn = test.onFrame(platformWords(frame)); });
    // Items not yet taken stay in the reader and are read on the next tick.
    if (!goOn) break;
  }
  if (tick.lost) test.unitLost();
  return tick;
}

}  // namespace kinovar::multichannel_test
