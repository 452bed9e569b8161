#include <gtest/gtest.h>

#include <set>

#include "link/frame_rules.h"
#include "link/frames.h"

namespace kinovar {
namespace {

// Each family once; the serial unit always reads its Com frames and a USB unit its F frames, and a
// reader that takes one frame a tick waits for no more than that frame.
TEST(FrameRules, EachFamilyOnceWithItsUnitsFormat) {
  std::set<FrameFamily> seen;
  for (const FamilyFrameRules& rules : familyFrameRules()) {
    EXPECT_TRUE(seen.insert(rules.family).second) << int(rules.family);
    if (rules.family == FrameFamily::Tapping) {  // the Fitts pads are read on the USB unit only
      EXPECT_EQ(rules.usb.format, FrameFormat::G);
    } else if (rules.family == FrameFamily::Stair) {  // the stair mat on the serial unit only
      EXPECT_EQ(rules.serial.format, FrameFormat::Com);
    } else {
      EXPECT_EQ(rules.serial.format, FrameFormat::Com) << int(rules.family);
      EXPECT_EQ(rules.usb.format, FrameFormat::F) << int(rules.family);
    }
    for (const FrameRule& rule : {rules.serial, rules.usb}) {
      if (rule.maxFrames == 1) {
        EXPECT_EQ(rule.minQueued, 0u) << int(rules.family);
      }
    }
  }
  EXPECT_EQ(seen.size(), size_t(FrameFamily::Tapping) + 1);
}

// What each family waits for before it takes a frame, and how many it takes a tick.
TEST(FrameRules, WhatEachFamilyWaitsFor) {
  struct Case {
    FrameFamily family;
    size_t serialQueued;
    int serialFrames;
    StreamKind serialStream;
    size_t usbQueued;
    int usbFrames;
    StreamKind usbStream;
  };
  constexpr StreamKind kEvents = StreamKind::Events, kContinuous = StreamKind::Continuous;
  // The mat and the photocells send when something happens; every other unit a frame every tick,
  // and so does the serial sprint, whose velocity meter sends a sample every 0.01 s among the events.
  for (const Case& c : {Case{FrameFamily::Encoder, 38, 0, kContinuous, 32, 0, kContinuous},
                        Case{FrameFamily::Rehab, 39, 0, kContinuous, 32, 0, kContinuous},
                        Case{FrameFamily::Advanced, 39, 0, kContinuous, 62, 0, kContinuous},
                        Case{FrameFamily::ForcePlatform, 39, 0, kContinuous, 91, 0, kContinuous},
                        Case{FrameFamily::MatEvents, 0, 1, kEvents, 0, 1, kEvents},
                        Case{FrameFamily::SprintEvents, 19, 0, kContinuous, 0, 1, kEvents},
                        Case{FrameFamily::Stair, 19, 0, kContinuous, 19, 0, kContinuous},
                        Case{FrameFamily::Tapping, 100, 0, kContinuous, 100, 0, kContinuous}}) {
    const FrameRule serial = frameRuleOf(c.family, true);
    const FrameRule usb = frameRuleOf(c.family, false);
    EXPECT_EQ(serial.stream, c.serialStream) << int(c.family);
    EXPECT_EQ(usb.stream, c.usbStream) << int(c.family);
    EXPECT_EQ(serial.minQueued, c.serialQueued) << int(c.family);
    EXPECT_EQ(serial.maxFrames, c.serialFrames) << int(c.family);
    EXPECT_EQ(usb.minQueued, c.usbQueued) << int(c.family);
    EXPECT_EQ(usb.maxFrames, c.usbFrames) << int(c.family);
  }
}

}  // namespace
}  // namespace kinovar
