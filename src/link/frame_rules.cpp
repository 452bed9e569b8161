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

// Frame lengths with the sync byte: the serial unit's 19 bytes, an F frame's 31, a G frame's 50.
constexpr size_t kComFrame = kPayloadCom + 1;
constexpr size_t kFFrame = kPayloadF + 1;
constexpr size_t kGFrame = kPayloadG + 1;

// Each row says what its unit sends, and how many bytes must be queued before a frame is taken. The
// serial unit's encoder waits for 38 bytes (two frames), its rehab and multichannel readings for 39
// (more than two frames); a USB encoder or rehab reading for 32 (more than one frame), the advanced
// test for 62 (two frames), the platform for 91 (more than 90: two frames and 29 bytes); the stair
// mat for 19 (one frame; the last of a finished stream is judged once the line is quiet), the Fitts
// pads for 100 (two G frames). Events are read one a tick, except the sprint's on the serial unit:
// drained every tick while a whole frame (19 bytes) waits.
constexpr std::array kRules{
    // A frame every sample at the commanded rate: the encoder word (and the serial unit's VUVE words).
    FamilyFrameRules{FrameFamily::Encoder, com(2 * kComFrame), f(kFFrame + 1)},
    // A frame every sample: encoder, analogue inputs and angle.
    FamilyFrameRules{FrameFamily::Rehab, com(2 * kComFrame + 1), f(kFFrame + 1)},
    // A frame every sample with every channel.
    FamilyFrameRules{FrameFamily::Advanced, com(2 * kComFrame + 1), f(2 * kFFrame)},
    // A frame every sample with the four cells.
    FamilyFrameRules{FrameFamily::ForcePlatform, com(2 * kComFrame + 1), f(91)},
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
    FamilyFrameRules{FrameFamily::Stair, com(kComFrame), com(kComFrame)},
    // A G frame every sample with the pads.
    FamilyFrameRules{FrameFamily::Tapping, g(2 * kGFrame), g(2 * kGFrame)},
};

// The rows stand in the order of FrameFamily, so a family's row is found by its number (every
// reading asks for it on every tick).
constexpr bool rowsInFamilyOrder() {
  for (size_t i = 0; i < kRules.size(); ++i)
    if (size_t(kRules[i].family) != i) return false;
  return true;
}
static_assert(rowsInFamilyOrder(), "kRules must list the families in the order of FrameFamily");

}  // namespace

std::span<const FamilyFrameRules> familyFrameRules() { return kRules; }

FrameRule frameRuleOf(FrameFamily family, bool serialUnit) {
  const size_t row = size_t(family);
  if (row >= kRules.size()) return {};
  return serialUnit ? kRules[row].serial : kRules[row].usb;
}

}  // namespace kinovar
