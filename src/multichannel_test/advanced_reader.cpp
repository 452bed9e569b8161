#include "multichannel_test/advanced_reader.h"

#include "link/frames.h"
#include "link/unit_link.h"
#include "trials/serial_unit.h"

namespace kinovar::multichannel_test {

FrameRule advancedFrameRule(bool serialUnit) {
  return serialUnit ? FrameRule{.format = FrameFormat::Com, .minQueued = 39, .maxFrames = 0}
                    : FrameRule{.format = FrameFormat::F, .minQueued = 62, .maxFrames = 0};
}

ReadTick ReadAdvancedFrames(AdvancedTest& test, FrameReader& reader) {
  const bool serial = trials::isSerialUnit();
  const FrameRule rule = advancedFrameRule(serial);
  if (reader.rule().format != rule.format || reader.rule().minQueued != rule.minQueued) reader.setRule(rule);
  const ReadTick tick = reader.tick(
      [&](std::span<const uint8_t> payload) {
        if (serial) {
          if (const std::optional<ComFrame> f = decodeComFrame(payload)) test.onFrame(channelWords(*f));
        } else if (const std::optional<UnitFrameF> f = decodeFrameF(payload)) {
          test.onFrame(channelWords(*f));
        }
      },
      [&](const StreamGap& gap) { test.streamGap(gap); });
  if (tick.lost) {
    tellNotConnectedOnce();
    test.unitLost();
  }
  return tick;
}

}  // namespace kinovar::multichannel_test
