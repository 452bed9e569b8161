/*
 * Turns mat-event frames from the link into JumpTest calls, one timer tick at a time. matEventOf
 * decodes a payload by the unit's layout and maps its code to an event. readMatEvents picks the
 * mat-event reader for the unit, then passes each event and each gap to the test.
 */
#include "jump_test/jump_reader.h"

#include "link/frames.h"
#include "trials/family_reader.h"

namespace kinovar::jump_test {
namespace {

constexpr uint8_t kComContact = 1, kComRelease = 2;
constexpr uint8_t kUsbMatChannel = 0, kUsbContact = 0, kUsbRelease = 1;

MatEvent eventOf(uint8_t code, uint8_t contact, uint8_t release) {
  if (code == contact) return MatEvent::Contact;
  if (code == release) return MatEvent::Release;
  return MatEvent::Other;
}

}  // namespace

MatEventFrame matEventOf(std::span<const uint8_t> payload, EventClock unit) {
  if (unit == EventClock::Serial) {
    const auto frame = decodeComEvent(payload);
    // A payload too short to decode gives the default frame: Other with stamp 0.
    if (!frame) return {};
    return {eventOf(frame->event, kComContact, kComRelease), frame->stamp};
  }
  const auto frame = decodeEventF(payload);
  if (!frame) return {};
  // A frame from another channel keeps its stamp but reaches the test only as Other.
  if (frame->channel != kUsbMatChannel) return {MatEvent::Other, frame->stamp};
  return {eventOf(frame->event, kUsbContact, kUsbRelease), frame->stamp};
}

namespace {

ReadTick readMatEvents(JumpTest& test, FrameReader& reader, const trials::ArmPoint& armPoint) {
  const EventClock unit = test.eventClock();
  FrameReader& events = trials::familyReader(reader, FrameFamily::MatEvents, unit == EventClock::Serial);
  const ReadTick read = events.tick(
      [&](std::span<const uint8_t> payload) {
        // This runs before the event is handed on, so the line's time is counted up to this
        // event's arrival.
        trials::eventComing(events, test, armPoint);
        const MatEventFrame frame = matEventOf(payload, unit);
        test.onMatEvent(frame.event, frame.stamp);
      },
      [&](const StreamGap& gap) { trials::takeGap(events, test, gap, armPoint); });
  // After a lost link the line's time is not carried forward.
  if (!read.lost) trials::lineReadTo(events, test);
  return read;
}

}  // namespace

ReadTick ReadJumpEvent(JumpTest& test, FrameReader& reader, const trials::ArmPoint& armPoint) {
  return readMatEvents(test, reader, armPoint);
}

}  // namespace kinovar::jump_test
