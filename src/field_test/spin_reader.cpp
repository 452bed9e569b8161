/*
 * Passes one tick's encoder frames and stream gaps from the reader to the detector, calling
 * armPoint before each one, and forwards only the events the window acts on.
 */
#include "field_test/spin_reader.h"

#include "link/frames.h"
#include "trials/family_reader.h"

namespace kinovar::field_test {

ReadTick ReadSpinFrames(SpinDetector& detector, FrameReader& reader, bool serialUnit,
                        const std::function<void(const SpinFrameEvents&)>& onEvents,
                        const trials::ArmPoint& armPoint) {
  return trials::familyReader(reader, FrameFamily::Encoder, serialUnit).tick(
      [&](std::span<const uint8_t> payload) {
        const std::optional<uint16_t> word = encoderWord(payload, serialUnit);
        // A payload that yields no encoder word is skipped whole: no arming call and no frame for
        // the detector.
        if (!word) return;
        if (armPoint) armPoint();
        const SpinFrameEvents events = detector.onFrame(*word);
        // Frames that end nothing and drop nothing are not reported.
        if (events.repetition || events.setEnded || events.repetitionDropped) onEvents(events);
      },
      [&](const StreamGap& gap) {
        if (armPoint) armPoint();
        const SpinFrameEvents events = detector.streamGap(gap);
        if (events.repetitionDropped) onEvents(events);
      });
}

}  // namespace kinovar::field_test
