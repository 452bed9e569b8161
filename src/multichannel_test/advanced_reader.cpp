#include "multichannel_test/advanced_reader.h"

#include "link/frame_rules.h"
#include "link/frames.h"
#include "link/unit_link.h"
#include "trials/serial_unit.h"

namespace kinovar::multichannel_test {

ReadTick ReadAdvancedFrames(AdvancedTest& test, FrameReader& reader) {
  const bool serial = trials::isSerialUnit();
  const FrameRule rule = frameRuleOf(FrameFamily::Advanced, serial);
  if (reader.rule() != rule) reader.setRule(rule);
  const ReadTick tick = reader.tick(
      [&](std::span<const uint8_t> payload) {
        readDataFrame(
            payload, serial, [&](const ComFrame& frame) { test.onFrame(channelWords(frame)); },
            [&](const UnitFrameF& frame) { test.onFrame(channelWords(frame)); });
      },
      [&](const StreamGap& gap) { test.streamGap(gap); });
  if (tick.lost) {
    tellNotConnectedOnce();
    test.unitLost();
  }
  return tick;
}

}  // namespace kinovar::multichannel_test
