#include "field_test/spin_reader.h"

#include "load_test/load_reader.h"

namespace kinovar::field_test {

FrameRule spinFrameRule(bool serialUnit) { return load_test::encoderFrameRule(serialUnit); }

ReadTick ReadSpinFrames(SpinDetector& detector, FrameReader& reader, bool serialUnit,
                        const std::function<void(const SpinFrameEvents&)>& onEvents) {
  return reader.tick(
      [&](std::span<const uint8_t> payload) {
        const SpinFrameEvents events = detector.onFrame(load_test::encoderWord(payload, serialUnit));
        if (events.repetition || events.setEnded) onEvents(events);
      },
      [&](const StreamGap&) { detector.streamGap(); });
}

}  // namespace kinovar::field_test
