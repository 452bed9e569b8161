// The frames the measuring unit sends: layouts, decoders and the sync rule. Plain C++ without Qt,
// so the decoders can be built alone (fuzzing, benchmarks) and used by the simulated unit.
//
// Every frame is the sync byte 0xE9 followed by a fixed-size payload whose size depends on the
// frame format chosen by command. Multi-byte values are little-endian and packed without alignment.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kinovar {

inline constexpr uint8_t kUnitSyncByte = 0xE9;

inline constexpr size_t kPayloadF = 30;             // UnitFrameF and the F-format event frame
inline constexpr size_t kPayloadG = 49;             // UnitFrameG and every G-format event frame
inline constexpr size_t kPayloadCheckStation = 37;  // CheckStationFrame in continuous mode
inline constexpr size_t kPayloadCom = 18;           // ComFrame, ComEventFrame, the stair frame

// One tick of the USB unit's event clock is exactly 1/14400 s; of the serial unit's 1/153600 s.
inline constexpr uint32_t kUsbTicksPerSecond = 14400;
inline constexpr uint32_t kComTicksPerSecond = 153600;
inline constexpr double kUsbTickSeconds = 1.0 / kUsbTicksPerSecond;
inline constexpr double kComTickSeconds = 0.00000651041667;

// In a G-format (and check-station) event payload the time stamp is the 32-bit word at this
// offset, right after the Id, channel and event bytes.
inline constexpr size_t kEventStampOffsetG = 3;

enum class FrameFormat { F, G, CheckStation, Com };
size_t payloadSize(FrameFormat format);

// Calls `f.template operator()<Size>()` with the format's payload size as a constant, so code that
// reads frames in bulk is compiled once for each size: the one place a new format is added.
template <class F>
decltype(auto) withPayloadSize(FrameFormat format, F&& f) {
  switch (format) {
    case FrameFormat::F: return f.template operator()<kPayloadF>();
    case FrameFormat::G: return f.template operator()<kPayloadG>();
    case FrameFormat::CheckStation: return f.template operator()<kPayloadCheckStation>();
    case FrameFormat::Com: return f.template operator()<kPayloadCom>();
  }
  __builtin_unreachable();
}

// USB unit, format F, continuous mode: 15 words.
struct UnitFrameF {
  uint16_t encoder = 0;
  std::array<uint16_t, 8> emg{};
  std::array<uint16_t, 4> ad{};  // AD1..AD4; force-platform cells A, B, C, D are AD3, AD2, AD1, AD4
  uint16_t ang1 = 0;
  uint16_t ang2 = 0;

  uint16_t cellA() const { return ad[2]; }
  uint16_t cellB() const { return ad[1]; }
  uint16_t cellC() const { return ad[0]; }
  uint16_t cellD() const { return ad[3]; }
};

// USB unit, format G, continuous mode: Id byte and 24 words starting at odd offsets.
struct UnitFrameG {
  uint8_t id = 0;
  uint16_t enc1 = 0;
  uint16_t enc2 = 0;
  std::array<uint16_t, 8> emg{};
  std::array<uint16_t, 8> ang{};  // the Fitts pads use ANG1..ANG4
  std::array<uint16_t, 6> ad{};
};

// A check-station unit in format G, continuous mode.
struct CheckStationFrame {
  uint8_t id = 0;
  uint16_t enc1 = 0;
  uint16_t enc2 = 0;
  std::array<uint16_t, 16> ad{};
};

// USB unit in event mode: channel 0 contact mat or switch, 1 photocell; event 0 contact (or beam
// broken), 1 release; stamp in ticks of 1/14400 s counted from the start of the stream.
struct UnitEventFrame {
  uint8_t channel = 0;
  uint8_t event = 0;
  uint32_t stamp = 0;

  double seconds() const { return stamp * kUsbTickSeconds; }
};

// Serial unit, continuous modes: nine words whose meaning follows the mode's start text.
struct ComFrame {
  std::array<uint16_t, 9> words{};

  // "MUSCLE" and "VUVE"
  uint16_t encoder() const { return words[0]; }
  uint16_t emg(int channel) const { return words[size_t(channel)]; }  // "MUSCLE", channel 1..4
  uint16_t angle1() const { return words[5]; }
  uint16_t angle2() const { return words[6]; }
  uint16_t analogue1() const { return words[7]; }
  uint16_t analogue2() const { return words[8]; }
  // "PLATFORM"
  uint16_t platformEmg(int channel) const { return words[size_t(channel - 1)]; }  // 1..4
  uint16_t platformAngle1() const { return words[4]; }
  uint16_t cellA() const { return words[8]; }
  uint16_t cellB() const { return words[7]; }
  uint16_t cellC() const { return words[6]; }
  uint16_t cellD() const { return words[5]; }
};

// Serial unit in "JUMP" and "SPRINT" modes: event 1 contact, 2 release, 3 photocell,
// 4 velocity-meter sample (with its 16-bit pulse count); stamp in ticks of 6.51041667 us.
struct ComEventFrame {
  uint8_t event = 0;
  uint32_t stamp = 0;
  uint16_t velocityCount = 0;

  double seconds() const { return stamp * kComTickSeconds; }
};

// Serial unit in "STAIR" mode; one frame counts as 1/100 s.
struct StairFrame {
  bool left = false;
  bool right = false;
};

// Decoders take the payload after the sync byte; a payload shorter than its layout gives nothing.
std::optional<UnitFrameF> decodeFrameF(std::span<const uint8_t> payload);
std::optional<UnitFrameG> decodeFrameG(std::span<const uint8_t> payload);
std::optional<CheckStationFrame> decodeCheckStation(std::span<const uint8_t> payload);
std::optional<UnitEventFrame> decodeEventF(std::span<const uint8_t> payload);
// G-format and check-station event payloads (49 bytes): channel and event at 1 and 2.
std::optional<UnitEventFrame> decodeEventG(std::span<const uint8_t> payload);
std::optional<ComFrame> decodeComFrame(std::span<const uint8_t> payload);
std::optional<ComEventFrame> decodeComEvent(std::span<const uint8_t> payload);
std::optional<StairFrame> decodeStairFrame(std::span<const uint8_t> payload);

// A unit data frame read under a Com or F rule, decoded by the serial unit's or a USB unit's layout
// and handed to `onCom` or `onF`: the one place a reader of data frames answers the decoders'
// "maybe". The frame reader hands over only whole frames of its rule's format, so a payload too
// short for its layout means a reader whose rule and layout disagree: it is passed over, not read
// past, and false says so.
template <class OnCom, class OnF>
bool readDataFrame(std::span<const uint8_t> payload, bool serialUnit, OnCom&& onCom, OnF&& onF) {
  if (serialUnit) {
    const std::optional<ComFrame> frame = decodeComFrame(payload);
    if (frame) onCom(*frame);
    return frame.has_value();
  }
  const std::optional<UnitFrameF> frame = decodeFrameF(payload);
  if (frame) onF(*frame);
  return frame.has_value();
}

// The encoder word (word 0) of a unit data frame; nothing for a payload too short for its layout.
std::optional<uint16_t> encoderWord(std::span<const uint8_t> payload, bool serialUnit);

// The movement between two successive encoder counter words: the counters wrap at 2^16.
inline int16_t encoderStep(uint16_t previous, uint16_t current) {
  return static_cast<int16_t>(static_cast<uint16_t>(current - previous));
}

// The time between two event stamps of one unit; the 32-bit counters wrap.
inline double eventInterval(uint32_t first, uint32_t second, double tickSeconds) {
  return static_cast<uint32_t>(second - first) * tickSeconds;
}

// What must follow a sync byte for a frame to begin there, where nothing else tells a frame's start
// from a 0xE9 among data (a frame taken while the line rests): on an event line the channel and
// event bytes of an event of the format (F: channel 0 or 1 and event 0 or 1 at payload bytes 0 and
// 1; G: the same at 1 and 2; the serial unit: event 1 to 4 at byte 0); on a continuous line, or in a
// format without events, anything.
enum class FrameStart { Any, EventF, EventG, EventCom };
FrameStart eventStartOf(FrameFormat format);
// Whether `bytes` (from a sync byte on) may be the start of a frame; bytes not there yet may.
bool mayBeginFrame(FrameStart start, std::span<const uint8_t> bytes);
// How many bytes from a sync byte on mayBeginFrame looks at, the sync byte included.
inline constexpr size_t kFrameStartBytes = 4;

// The outcome of looking for one frame at the front of a byte range.
struct FrameScan {
  size_t dropped = 0;   // stray bytes before the sync byte (readers count them as errors)
  size_t damaged = 0;   // bytes of a frame cut short: the next frame began inside its payload
  size_t consumed = 0;  // bytes the caller is done with: the dropped and damaged ones, and the frame
  std::span<const uint8_t> payload;  // the frame's payload; empty when no whole frame was found
  // A frame taken whole only because the line fell quiet with nothing after it: the places (bit j
  // for frame byte j) of the 0xE9s inside it where the next frame may have begun, never followed by
  // the byte that would tell. Bytes that come after it would show it to be two halves if they may be
  // the rest of that next frame: j bytes followed by a sync byte or the line's rest, or fewer (the
  // rest still coming); FrameReader counts it lost then. Longer strays without a sync byte where the
  // rest would end are noise.
  uint64_t openStarts = 0;

  bool found() const { return !payload.empty(); }
  bool atRest() const { return openStarts != 0; }
  // Nothing could be decided: a frame is still arriving.
  bool needsMore() const { return consumed == 0; }
};

// Whether more bytes may still come after the ones scanned: while the line is sending, a frame whose
// verdict hangs on a byte not yet arrived waits for it; once the line fell quiet (a tick brought
// nothing), bytes that never came are taken as no sync byte.
enum class LineState { Sending, Quiet };

namespace detail {
FrameScan scanFrameFully(std::span<const uint8_t> bytes, size_t payloadSize, LineState line, FrameStart start);
}

// Looks for one frame at the front of `bytes`: skips to the first sync byte and takes the payload
// after it without looking at it, so a 0xE9 inside a payload is data. There is no checksum, so a
// frame that lost bytes on the line is told by what follows it: it was cut short when the byte after
// its payload is not a sync byte and a sync byte inside its payload starts a frame that is followed
// by one. Only a sync byte whose bytes after it may begin a frame (`start`) starts one: on an event
// line an 0xE9 in a time stamp is rarely followed by what begins an event, so noise after such an
// event never cuts it short, whatever follows the noise. The frame's bytes up to that sync byte are
// skipped (damaged) and the next scan finds the frame there. Stray bytes after a whole frame leave it
// whole. The verdict rests only on bytes that have arrived: while one it needs is missing, or the
// frame is not complete, nothing from the sync byte on is consumed. So however the bytes of a
// stream are cut into reads, the frames are the same. Once the line is quiet, a byte that has not
// come is no sync byte, except that a frame followed by stray bytes, with a sync byte inside it
// whose frame would reach past them, is cut short there: a line rests after a whole frame, so those
// strays are the rest of the frame that began inside it (what is missing of it may come after a
// pause). A frame with such a sync byte and nothing after it is taken at rest
// (`FrameScan::openStarts`).
inline FrameScan scanFrame(std::span<const uint8_t> bytes, size_t payloadSize, LineState line = LineState::Sending,
                           FrameStart start = FrameStart::Any) {
  // The common case, inline for the readers' every frame: a frame at the front followed by a sync
  // byte is whole.
  const size_t frameBytes = payloadSize + 1;
  if (payloadSize > 0 && bytes.size() > frameBytes && bytes[0] == kUnitSyncByte && bytes[frameBytes] == kUnitSyncByte)
    return {0, 0, frameBytes, bytes.subspan(1, payloadSize)};
  return detail::scanFrameFully(bytes, payloadSize, line, start);
}

}  // namespace kinovar
