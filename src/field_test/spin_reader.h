// ReadSpinFrames: one timer tick of the flywheel test. Every encoder frame queued goes to the
// detector by the encoder's rule (FrameFamily::Encoder, link/frame_rules.h), which the window sets
// on the reader; `onEvents` hears each frame that ended a repetition or a set, and each gap or
// frame that dropped a repetition, in stream order, so a save at the end of a set comes before the
// next frame is read. The window may arm the detector before any frame or gap (trials::ArmPoint),
// so a pull right after the wheel's second at rest is measured however many frames one tick reads,
// and a gap right after it is judged by the detector armed.
#pragma once
#include <functional>

#include "field_test/spin_detector.h"
#include "link/frame_reader.h"
#include "trials/family_reader.h"

namespace kinovar::field_test {

ReadTick ReadSpinFrames(SpinDetector& detector, FrameReader& reader, bool serialUnit,
                        const std::function<void(const SpinFrameEvents&)>& onEvents,
                        const trials::ArmPoint& armPoint = {});

}  // namespace kinovar::field_test
