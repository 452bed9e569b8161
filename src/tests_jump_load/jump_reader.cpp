/*
 * Turns bytes from the link into mat events for the jump test. ReadJumpEvent first updates the
 * test's running time. It then waits until the link holds a sync byte and a whole payload for the
 * test's unit, reads one frame, and passes the decoded event and stamp to JumpTest::onMatEvent.
 * matEventOf picks the serial or USB layout by the event clock, and the caller's MatReadCounts
 * adds up frames and dropped bytes.
 */
#include "tests_jump_load/jump_reader.h"

#include <array>

#include "link/frames.h"
#include "link/unit_link.h"

namespace kinovar::tests_jump_load {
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
    // A payload the serial decoder rejects gives the default frame: Other with stamp 0.
    if (!frame) return {};
    return {eventOf(frame->event, kComContact, kComRelease), frame->stamp};
  }
  const auto frame = decodeEventF(payload);
  if (!frame) return {};
  // A USB frame from another channel keeps its stamp but reports Other.
  if (frame->channel != kUsbMatChannel) return {MatEvent::Other, frame->stamp};
  return {eventOf(frame->event, kUsbContact, kUsbRelease), frame->stamp};
}

void ReadJumpEvent(JumpTest& test, MatReadCounts& counts) {
  test.updateRunningTime();
  const EventClock unit = test.eventClock();
  const size_t payloadSize = unit == EventClock::Serial ? kPayloadCom : kPayloadF;
  if (ClearUnitError() < payloadSize + 1) return;  // a frame not yet whole waits
  uint8_t sync = 0;
  if (ReadUnit(&sync, 1) != 1) return;
  // The stray byte is already taken from the link, so each tick drops at most one such byte.
  if (sync != kUnitSyncByte) {
    ++counts.droppedBytes;
    return;
  }
  // Sized for the USB payload; a serial read fills only its first payloadSize bytes.
  std::array<uint8_t, kPayloadF> payload{};
  if (ReadUnit(payload.data(), payloadSize) != payloadSize) return;
  ++counts.frames;
  const MatEventFrame frame = matEventOf(std::span(payload.data(), payloadSize), unit);
  test.onMatEvent(frame.event, frame.stamp);
}

}  // namespace kinovar::tests_jump_load
