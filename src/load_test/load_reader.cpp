#include "load_test/load_reader.h"

#include "link/frame_rules.h"
#include "link/frames.h"
#include "link/unit_link.h"
#include "trials/serial_unit.h"

namespace kinovar::load_test {

ReadTick ReadLoadFrames(LoadTest& test, FrameReader& reader) {
  const bool serial = trials::isSerialUnit();
  const FrameRule rule = frameRuleOf(FrameFamily::Encoder, serial);
  if (reader.rule() != rule) reader.setRule(rule);
  const ReadTick tick = reader.tick(
      [&](std::span<const uint8_t> payload) {
        if (const std::optional<uint16_t> word = encoderWord(payload, serial)) test.onFrame(*word);
      },
      [&](const StreamGap& gap) { test.streamGap(gap); });
  if (tick.lost) tellNotConnectedOnce();
  return tick;
}

}  // namespace kinovar::load_test
