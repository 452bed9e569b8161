#include "link/frame_rules.h"

#include <array>

#include "link/frames.h"

namespace kinovar {
namespace {

constexpr FrameRule com(size_t minQueued, int maxFrames = 0) { return {FrameFormat::Com, minQueued, maxFrames}; }
constexpr FrameRule f(size_t minQueued, int maxFrames = 0) { return {FrameFormat::F, minQueued, maxFrames}; }
constexpr FrameRule g(size_t minQueued) { return {FrameFormat::G, minQueued, 0}; }
constexpr FrameRule events(FrameRule rule) {
  rule.stream = StreamKind::Events;
  return rule;
}

// Each row says what its unit sends. The serial unit's encoder waits for two whole frames (38
// bytes) and the rehab and multichannel readings for a byte more; a USB encoder or rehab reading
// for one frame and a byte, the advanced test for two frames and two bytes, the platform for three
// frames and a byte; the stair mat for a whole frame (the last of a finished stream is judged once
// the line is quiet), the Fitts pads for two G frames and two bytes. Events are read one a tick,
// except the sprint's on the serial unit: drained every tick while a whole frame waits.
constexpr std::array kRules{
    // A frame every sample at the commanded rate: the encoder word (and the serial unit's VUVE words).
    FamilyFrameRules{FrameFamily::Encoder, com(38), f(32)},
    // A frame every sample: encoder, analogue inputs and angle.
    FamilyFrameRules{FrameFamily::Rehab, com(39), f(32)},
    // A frame every sample with every channel.
    FamilyFrameRules{FrameFamily::Advanced, com(39), f(62)},
    // A frame every sample with the four cells.
    FamilyFrameRules{FrameFamily::ForcePlatform, com(39), f(91)},
    // An event frame when a foot lands or takes off (or a photocell is passed); the line rests
    // between them.
    FamilyFrameRules{FrameFamily::MatEvents, events(com(0, 1)), events(f(0, 1))},
    // The events of the mat and the photocells; the line rests between them. Without a velocity
    // meter the serial unit in sprint mode sends these alone (the running analysis reads the same
    // mode one frame a tick, which a sample every 0.01 s would leave ever further behind).
    FamilyFrameRules{FrameFamily::SprintEvents, events(com(kPayloadCom + 1)), events(f(0, 1))},
    // The serial unit with a velocity meter plugged in: the events among the meter's samples, one
    // every 0.01 s, so the line never rests. (A USB unit has no meter: its events alone.)
    FamilyFrameRules{FrameFamily::SprintMeter, com(kPayloadCom + 1), events(f(0, 1))},
    // A frame every 1/100 s with the two contacts.
    FamilyFrameRules{FrameFamily::Stair, com(kPayloadCom + 1), com(kPayloadCom + 1)},
    // A G frame every sample with the pads.
    FamilyFrameRules{FrameFamily::Tapping, g(100), g(100)},
};

}  // namespace

std::span<const FamilyFrameRules> familyFrameRules() { return kRules; }

FrameRule frameRuleOf(FrameFamily family, bool serialUnit) {
  for (const FamilyFrameRules& rules : kRules)
    if (rules.family == family) return serialUnit ? rules.serial : rules.usb;
  return {};
}

}  // namespace kinovar
