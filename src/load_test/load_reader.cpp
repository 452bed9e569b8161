/*
 * Feeds one tick of encoder frames into the load test: each encoder word, and each gap in the
 * stream, first fires the arm point if one is given.
 */
#include "load_test/load_reader.h"

#include "link/frames.h"
#include "trials/family_reader.h"
#include "trials/serial_unit.h"

namespace kinovar::load_test {

ReadTick ReadLoadFrames(LoadTest& test, FrameReader& reader, const trials::ArmPoint& armPoint) {
  const bool serial = trials::isSerialUnit();
  return trials::familyReader(reader, FrameFamily::Encoder, serial).tick(
      [&](std::span<const uint8_t> payload) {
        const std::optional<uint16_t> word = encoderWord(payload, serial);
        // A frame without an encoder word neither arms the test nor reaches it.
        if (!word) return;
        if (armPoint) armPoint();
        test.onFrame(*word);
      },
      [&](const StreamGap& gap) {
        if (armPoint) armPoint();
        test.streamGap(gap);
      });
}

}  // namespace kinovar::load_test
