#include "load_test/load_reader.h"

#include "link/frames.h"
#include "link/unit_link.h"
#include "trials/serial_unit.h"

namespace kinovar::load_test {
namespace {

// A frame is taken while at least this many bytes wait: the serial unit's two frames, the USB
// units' one frame and a byte.
constexpr size_t kSerialQueued = 38;
constexpr size_t kUsbQueued = 32;

}  // namespace

FrameRule encoderFrameRule(bool serialUnit) {
  return serialUnit ? FrameRule{.format = FrameFormat::Com, .minQueued = kSerialQueued, .maxFrames = 0}
                    : FrameRule{.format = FrameFormat::F, .minQueued = kUsbQueued, .maxFrames = 0};
}

uint16_t encoderWord(std::span<const uint8_t> payload, bool serialUnit) {
  return serialUnit ? decodeComFrame(payload)->encoder() : decodeFrameF(payload)->encoder;
}

ReadTick ReadLoadFrames(LoadTest& test, FrameReader& reader) {
  const bool serial = trials::isSerialUnit();
  const FrameRule rule = encoderFrameRule(serial);
  if (reader.rule().format != rule.format || reader.rule().minQueued != rule.minQueued) reader.setRule(rule);
  const ReadTick tick = reader.tick([&](std::span<const uint8_t> payload) { test.onFrame(encoderWord(payload, serial)); });
  if (tick.lost) tellNotConnectedOnce();
  return tick;
}

}  // namespace kinovar::load_test
