// How each kind of reading takes the unit's stream, on the serial unit and on a USB unit: the
// frame format, how many bytes must wait before a frame is taken (so what a tick leaves for the
// next is less than a frame or two), how many frames a tick takes, and whether the unit sends a
// frame every tick or only when something happens (StreamKind: how far a frame after stray bytes
// is vouched for). One table, so that which family waits for what is read at a glance. The sensor
// form alone keeps rules of its own (registers/sensor_live.h): it reads by sensor type, not by
// test family.
#pragma once
#include <span>

#include "link/frame_reader.h"

namespace kinovar {

enum class FrameFamily {
  Encoder,        // the encoder word: the load test, the flywheel, the lower-position dialog
  Rehab,          // encoder, two analogue inputs and the angle
  Advanced,       // every channel of the advanced test
  ForcePlatform,  // the four cells of the force platform, with the channels beside them
  MatEvents,      // one event a tick: the jump mat, the running analysis
  SprintEvents,   // the sprint's mat and photocells
  SprintMeter,    // the sprint's mat and photocells with the velocity meter (serial unit only)
  Stair,          // the stair mat's left and right contacts, a frame every 1/100 s (serial unit only)
  Tapping,        // the Fitts pads, G frames (USB unit only)
};

struct FamilyFrameRules {
  FrameFamily family;
  FrameRule serial;  // the serial unit (Q62x)
  FrameRule usb;     // the USB units
  // A family read on one kind of unit only has its one rule in both columns.
};

std::span<const FamilyFrameRules> familyFrameRules();

FrameRule frameRuleOf(FrameFamily family, bool serialUnit);

}  // namespace kinovar
