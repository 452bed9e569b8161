/*
 * Lays out the bytes the simulated unit sends, as a chain of steps. lineLayout snapshots the
 * unit's mode into a LineLayout. appendFrame and appendEvent write one frame after the sync byte,
 * with fields in little-endian order. FaultyLine wraps both and applies the script's faults to the
 * frame just appended. FaultyLine carries lossAhead_ and dropsAhead_ from frame to frame, so one
 * instance must see a script's frames in the order they are sent.
 */
#include "line_layout.h"

#include <algorithm>
#include <cmath>

#include "link/frames.h"
#include "simulated_unit.h"

namespace kinovar::unitsim {
namespace {

// The serial unit's frame rate, fixed whatever rateDivisor holds.
constexpr double kSerialFrameRate = 100.0;

// Low byte first: 0x1234 is written as 0x34, 0x12.
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Rounds to the nearest tick: t = 0.0125 s at 1000 per second is 12.5, and llround gives 13.
// Narrowing to 32 bits wraps modulo 2^32.
uint32_t ticks(double t, uint32_t perSecond) {
  return static_cast<uint32_t>(static_cast<uint64_t>(std::llround(t * perSecond)));
}

// For example, numbered("emg", 3) gives "emg3".
std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

}  // namespace

LineLayout lineLayout(Personality personality, const UnitState& state, bool checkStation, uint8_t unitId) {
  return {.personality = personality,
          .format = state.format,
          .rateDivisor = state.rateDivisor,
          .stream = state.stream,
          .serialMode = state.serialMode,
          .checkStation = checkStation,
          .unitId = unitId};
}

// USB sends events only on stream 'D'; the serial unit sends them only in JUMP and SPRINT. Every
// other mode sends continuous frames.
bool sendsEvents(const LineLayout& layout) {
  if (layout.personality == Personality::Usb) return layout.stream == 'D';
  return layout.serialMode == "JUMP" || layout.serialMode == "SPRINT";
}

double frameRate(const LineLayout& layout) {
  if (layout.personality == Personality::Serial) return kSerialFrameRate;
  // Divisor 9 gives 1000 / 10 = 100 frames per second, and divisor 0 gives 1000.
  return 1000.0 / (double(layout.rateDivisor) + 1.0);
}

void appendFrame(std::vector<uint8_t>& out, const LineLayout& layout, const UnitScript& script, double t) {
  const auto v = [&](const std::string& channel) { return script.value(channel, t); };
  const size_t before = out.size();
  out.push_back(kUnitSyncByte);
  if (layout.personality == Personality::Usb) {
    // Format F is fifteen 16-bit words after the sync byte: the encoder, 8 EMG, 4 AD and 2 angles,
    // which is 30 bytes.
    if (layout.format == 'F') {
      put16(out, v("encoder"));
      for (int i = 1; i <= 8; ++i) put16(out, v(numbered("emg", i)));
      for (int i = 1; i <= 4; ++i) put16(out, v(numbered("ad", i)));
      put16(out, v("ang1"));
      put16(out, v("ang2"));
    } else if (layout.checkStation) {
      out.push_back(layout.unitId);
      put16(out, v("encoder"));
      put16(out, v("enc2"));
      for (int i = 1; i <= 16; ++i) put16(out, v(numbered("ad", i)));
    } else {
      out.push_back(layout.unitId);
      put16(out, v("encoder"));
      put16(out, v("enc2"));
      for (int i = 1; i <= 8; ++i) put16(out, v(numbered("emg", i)));
      for (int i = 1; i <= 8; ++i) put16(out, v(numbered("ang", i)));
      for (int i = 1; i <= 6; ++i) put16(out, v(numbered("ad", i)));
    }
  } else if (layout.serialMode == "STAIR") {
    // Any nonzero script value counts as pressed.
    out.push_back(v("left") ? 1 : 0);
    out.push_back(v("right") ? 1 : 0);
    // Zero-pads to the fixed serial payload measured from this frame's sync byte, so every mode's
    // frame has one length.
    out.resize(before + 1 + kPayloadCom, 0);
  } else if (layout.serialMode == "PLATFORM") {
    for (int i = 1; i <= 4; ++i) put16(out, v(numbered("emg", i)));
    put16(out, v("ang1"));
    // cells D, C, B, A: the same analogue inputs the USB unit calls AD4, AD1, AD2, AD3
    for (const char* cell : {"ad4", "ad1", "ad2", "ad3"}) put16(out, v(cell));
  } else {  // "MUSCLE", "VUVE"
    put16(out, v("encoder"));
    for (int i = 1; i <= 4; ++i) put16(out, v(numbered("emg", i)));
    for (const char* channel : {"ang1", "ang2", "ad1", "ad2"}) put16(out, v(channel));
  }
}

void appendRestFrame(std::vector<uint8_t>& out, const LineLayout& layout, const UnitScript& script) {
  const size_t before = out.size();
  appendFrame(out, layout, script, 0.0);
  // Zeroes the two stair bytes just after the sync byte, so the rest frame shows both stairs clear
  // whatever the script holds at time 0.
  if (layout.personality == Personality::Serial && layout.serialMode == "STAIR") out[before + 1] = out[before + 2] = 0;
}

bool appendEvent(std::vector<uint8_t>& out, const LineLayout& layout, const ScriptEvent& event, double t) {
  const size_t before = out.size();
  if (layout.personality == Personality::Usb) {
    if (event.kind == EventKind::Velocity) return false;  // the USB unit has no velocity meter
    // Photocells report on channel 1 and everything else on 0. A release is marked 1 and every
    // other kind 0.
    const uint8_t channel = event.kind == EventKind::Photocell ? 1 : 0;
    const uint8_t what = event.kind == EventKind::Release ? 1 : 0;
    out.push_back(kUnitSyncByte);
    if (layout.format == 'G') out.push_back(layout.unitId);
    out.push_back(channel);
    out.push_back(what);
    put32(out, ticks(t, kUsbTicksPerSecond));  // in format G at kEventStampOffsetG
    // Zero-pads the event to the length of the format's continuous frame.
    out.resize(before + 1 + (layout.format == 'G' ? kPayloadG : kPayloadF), 0);
    return true;
  }
  // Indexed by the enum's integer value, so the event kinds must keep the order this comment
  // lists.
  const uint8_t codes[] = {1, 2, 3, 4};  // contact, release, photocell, velocity
  out.push_back(kUnitSyncByte);
  out.push_back(codes[int(event.kind)]);
  put32(out, ticks(t, kComTicksPerSecond));
  put16(out, event.count);
  out.resize(before + 1 + kPayloadCom, 0);
  return true;
}

bool FaultyLine::appendFrame(std::vector<uint8_t>& out, const LineLayout& layout, const UnitScript& script, double t) {
  const size_t start = out.size();
  // Faults are looked up by time and frame rate, so the script can strike a particular frame.
  const std::vector<ScriptFault> faults = script.faultsAt(t, frameRate(layout));
  unitsim::appendFrame(out, layout, script, t);
  // Flipping every bit makes the first byte differ from the sync byte, so the receiver sees no
  // frame start there.
  if (std::any_of(faults.begin(), faults.end(), [](const ScriptFault& f) { return f.kind == LineFault::BadStart; }))
    out[start] = uint8_t(kUnitSyncByte ^ 0xFF);
  return damage(out, start, faults);
}

bool FaultyLine::appendEvent(std::vector<uint8_t>& out, const LineLayout& layout, const UnitScript& script,
                             const ScriptEvent& event, double t) {
  const size_t start = out.size();
  if (!unitsim::appendEvent(out, layout, event, t)) return false;
  // Event faults are found by the event's own script time, not by the send time `t`.
  return damage(out, start, script.eventFaults(event.time));
}

// What the line does to the frame that begins at `start` (the last in `out`); false when it was
// lost whole.
bool FaultyLine::damage(std::vector<uint8_t>& out, size_t start, const std::vector<ScriptFault>& faults) {
  if (lossAhead_ > 0) {  // the head of this frame went with the tail of the one before
    // Capped at this frame's length; what is left stays in lossAhead_ and eats into the next
    // frame.
    const size_t lost = std::min(lossAhead_, out.size() - start);
    out.erase(out.begin() + std::ptrdiff_t(start), out.begin() + std::ptrdiff_t(start + lost));
    lossAhead_ -= lost;
  }
  // An earlier Drop still running loses this frame before its own faults are looked at.
  if (dropsAhead_ > 0) {
    --dropsAhead_;
    out.resize(start);
    return false;
  }
  for (const ScriptFault& fault : faults) {
    const size_t size = out.size() - start;
    switch (fault.kind) {
      case LineFault::BadStart: break;  // written with the start byte
      // Keeps the first half: a 31-byte frame is cut to 15.
      case LineFault::Cut: out.resize(start + size / 2); break;
      case LineFault::Drop:
        out.resize(start);
        // The amount counts this frame, so amount 3 loses this frame and the next two.
        dropsAhead_ = fault.amount - 1;
        return false;
      case LineFault::Lose: {
        // Up to half the amount comes off this frame's tail, keeping at least one byte, and the
        // rest comes off the next frame's head. With amount 10 on a 31-byte frame, 5 bytes go here
        // (26 remain) and 5 go from the next.
        const size_t tail = std::min<size_t>(fault.amount / 2, size > 0 ? size - 1 : 0);
        out.resize(start + size - tail);
        lossAhead_ = fault.amount - tail;
        break;
      }
      case LineFault::Noise:
        // Appends the repeating bytes 0x11, 0x33, 0x55, 0x77 after the frame.
        for (unsigned i = 0; i < fault.amount; ++i) out.push_back(uint8_t(0x11 + 0x22 * (i % 4)));
        break;
    }
  }
  // True even when the frame was cut, shortened or padded; only a drop counts as lost whole.
  return true;
}

}  // namespace kinovar::unitsim
