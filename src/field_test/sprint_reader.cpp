/*
 * Turns frame payloads into sprint events and runs one read tick. The frame family is chosen from
 * the unit and from whether a velocity meter has been heard. Gaps and the line's elapsed time go
 * to the shared trial helpers, and every other frame's event goes to the run.
 */
#include "field_test/sprint_reader.h"

#include "link/frames.h"
#include "trials/family_reader.h"

namespace kinovar::field_test {
namespace {

constexpr uint8_t kUsbMat = 0, kUsbPhotocell = 1;
constexpr uint8_t kUsbContact = 0, kUsbRelease = 1;

SprintEventKind serialKind(uint8_t code) {
  switch (code) {
    case 1: return SprintEventKind::Contact;
    case 2: return SprintEventKind::Release;
    case 3: return SprintEventKind::Photocell;
    case 4: return SprintEventKind::VelocitySample;
    default: return SprintEventKind::Other;
  }
}

SprintEventKind usbKind(uint8_t channel, uint8_t event) {
  if (channel == kUsbMat && event == kUsbContact) return SprintEventKind::Contact;
  if (channel == kUsbMat && event == kUsbRelease) return SprintEventKind::Release;
  if (channel == kUsbPhotocell && event == kUsbContact) return SprintEventKind::Photocell;
  return SprintEventKind::Other;  // a photocell's beam restored among them
}

}  // namespace

SprintEvent sprintEventOf(std::span<const uint8_t> payload, EventClock unit) {
  if (unit == EventClock::Serial) {
    const auto frame = decodeComEvent(payload);
    if (!frame) return {};
    // Only serial frames carry the meter's pulse count; USB events get a count of 0.
    return {serialKind(frame->event), frame->stamp, frame->velocityCount};
  }
  const auto frame = decodeEventF(payload);
  if (!frame) return {};
  // A payload that does not decode gives the default event, kind Other with stamp 0.
  return {usbKind(frame->channel, frame->event), frame->stamp, 0};
}

FrameFamily sprintFamily(const SprintRun& run) {
  return run.unit() == EventClock::Serial && run.meterOnLine() ? FrameFamily::SprintMeter : FrameFamily::SprintEvents;
}

ReadTick ReadSprintEvents(SprintRun& run, FrameReader& reader, const trials::ArmPoint& armPoint) {
  run.beginTick();
  const EventClock unit = run.unit();
  const bool serial = unit == EventClock::Serial;
  ReadTick tick = trials::familyReader(reader, sprintFamily(run), serial).pull();
  while (const std::optional<ReadItem> item = reader.next()) {
    if (item->isGap()) {
      // A gap is not counted in tick.frames and never reaches onEvent.
      trials::takeGap(reader, run, *item->gap, armPoint);
      continue;
    }
    ++tick.frames;
    trials::eventComing(reader, run, armPoint);
    // The state is taken before the event, so the family switches at the very frame that brought
    // the first sample.
    const bool meterBefore = run.meterOnLine();
    const bool ended = run.onEvent(sprintEventOf(item->payload, unit));
    // A meter's first sample: the line never rests from here on, and the bytes after it are read so.
    if (run.meterOnLine() != meterBefore) trials::familyReader(reader, sprintFamily(run), serial);
    if (ended) break;
  }
  // The line's time is only brought up to date when the tick's pull did not report the unit lost.
  if (!tick.lost) trials::lineReadTo(reader, run);
  return tick;
}

}  // namespace kinovar::field_test
