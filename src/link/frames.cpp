#include "link/frames.h"

#include <bit>
#include <cstring>

namespace kinovar {
namespace {

// Little-endian values loaded whole (one load each on the usual little-endian host; byte-wise
// shifts were compiled into slow shuffles).
uint16_t word(std::span<const uint8_t> p, size_t offset) {
  uint16_t w;
  std::memcpy(&w, p.data() + offset, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = uint16_t((w >> 8) | (w << 8));
  return w;
}

uint32_t dword(std::span<const uint8_t> p, size_t offset) {
  uint32_t d;
  std::memcpy(&d, p.data() + offset, sizeof d);
  if constexpr (std::endian::native == std::endian::big)
    d = (d >> 24) | ((d >> 8) & 0xFF00u) | ((d << 8) & 0xFF0000u) | (d << 24);
  return d;
}

template <size_t N>
void words(std::span<const uint8_t> p, size_t offset, std::array<uint16_t, N>& out) {
  for (size_t i = 0; i < N; ++i) out[i] = word(p, offset + 2 * i);
}

}  // namespace

size_t payloadSize(FrameFormat format) {
  return withPayloadSize(format, []<size_t Size>() { return Size; });
}

// The frames of many words are filled in place: a local copied out was stored word by word and
// loaded back whole, which stalls the load until the stores land.
std::optional<UnitFrameF> decodeFrameF(std::span<const uint8_t> p) {
  std::optional<UnitFrameF> frame;
  if (p.size() < kPayloadF) return frame;
  UnitFrameF& f = frame.emplace();
  f.encoder = word(p, 0);
  words(p, 2, f.emg);
  words(p, 18, f.ad);
  f.ang1 = word(p, 26);
  f.ang2 = word(p, 28);
  return frame;
}

std::optional<UnitFrameG> decodeFrameG(std::span<const uint8_t> p) {
  std::optional<UnitFrameG> frame;
  if (p.size() < kPayloadG) return frame;
  UnitFrameG& g = frame.emplace();
  g.id = p[0];
  g.enc1 = word(p, 1);
  g.enc2 = word(p, 3);
  words(p, 5, g.emg);
  words(p, 21, g.ang);
  words(p, 37, g.ad);
  return frame;
}

std::optional<CheckStationFrame> decodeCheckStation(std::span<const uint8_t> p) {
  std::optional<CheckStationFrame> frame;
  if (p.size() < kPayloadCheckStation) return frame;
  CheckStationFrame& c = frame.emplace();
  c.id = p[0];
  c.enc1 = word(p, 1);
  c.enc2 = word(p, 3);
  words(p, 5, c.ad);
  return frame;
}

std::optional<UnitEventFrame> decodeEventF(std::span<const uint8_t> p) {
  if (p.size() < kPayloadF) return std::nullopt;
  return UnitEventFrame{p[0], p[1], dword(p, 2)};
}

std::optional<UnitEventFrame> decodeEventG(std::span<const uint8_t> p) {
  if (p.size() < kPayloadG) return std::nullopt;
  return UnitEventFrame{p[1], p[2], dword(p, kEventStampOffsetG)};
}

std::optional<ComFrame> decodeComFrame(std::span<const uint8_t> p) {
  std::optional<ComFrame> frame;
  if (p.size() < kPayloadCom) return frame;
  words(p, 0, frame.emplace().words);
  return frame;
}

std::optional<ComEventFrame> decodeComEvent(std::span<const uint8_t> p) {
  if (p.size() < kPayloadCom) return std::nullopt;
  return ComEventFrame{p[0], dword(p, 1), word(p, 5)};
}

std::optional<StairFrame> decodeStairFrame(std::span<const uint8_t> p) {
  if (p.size() < kPayloadCom) return std::nullopt;
  return StairFrame{p[0] != 0, p[1] != 0};
}

FrameStart eventStartOf(FrameFormat format) {
  switch (format) {
    case FrameFormat::F: return FrameStart::EventF;
    case FrameFormat::G: return FrameStart::EventG;
    case FrameFormat::Com: return FrameStart::EventCom;
    case FrameFormat::CheckStation: return FrameStart::Any;  // its events come in G-sized frames
  }
  return FrameStart::Any;
}

bool mayBeginFrame(FrameStart start, std::span<const uint8_t> bytes) {
  const auto holds = [&](size_t at, uint8_t least, uint8_t most) {
    return at >= bytes.size() || (bytes[at] >= least && bytes[at] <= most);
  };
  switch (start) {
    case FrameStart::Any: return true;
    case FrameStart::EventF: return holds(1, 0, 1) && holds(2, 0, 1);
    case FrameStart::EventG: return holds(2, 0, 1) && holds(3, 0, 1);
    case FrameStart::EventCom: return holds(1, 1, 4);
  }
  return true;
}

namespace {

enum class Verdict { Whole, WholeAtRest, CutShort, Undecided };

// Looks for the next frame beginning inside the frame at `frame[0]`: a sync byte inside its payload
// whose bytes after it may begin a frame (`start`) and whose own frame is followed by a sync byte. An
// 0xE9 whose bytes cannot begin a frame is data wherever the bytes after the frame end: noise
// followed by the next frame's sync byte just where a frame begun there would end cuts nothing
// short. Each candidate needs the byte one frame length after it; while the line is sending, a
// candidate whose byte has not arrived leaves it undecided (the candidates after it need even later
// bytes). Once the line is quiet that byte will not come soon: strays after the frame that do not
// reach it are the rest of a frame that began at the candidate (the line rests after a frame, not
// inside one; what is missing of the rest may still come after a pause): the frame is cut short
// there. With nothing after the frame it is taken at rest, the candidates left open.
Verdict nextFrameInside(std::span<const uint8_t> frame, size_t frameBytes, LineState line, FrameStart start,
                        size_t& at, uint64_t& openStarts) {
  const uint8_t* candidate = frame.data() + 1;
  const uint8_t* const payloadEnd = frame.data() + frameBytes;
  while ((candidate = static_cast<const uint8_t*>(
              std::memchr(candidate, kUnitSyncByte, size_t(payloadEnd - candidate))))) {
    at = size_t(candidate - frame.data());
    ++candidate;
    if (!mayBeginFrame(start, frame.subspan(at))) continue;
    if (at + frameBytes < frame.size()) {
      if (frame[at + frameBytes] == kUnitSyncByte) return Verdict::CutShort;
      continue;
    }
    if (line == LineState::Sending) return Verdict::Undecided;
    if (frame.size() > frameBytes) return Verdict::CutShort;
    openStarts |= uint64_t(1) << at;
  }
  return openStarts != 0 ? Verdict::WholeAtRest : Verdict::Whole;
}

}  // namespace

FrameScan detail::scanFrameFully(std::span<const uint8_t> bytes, size_t payloadSize, LineState line, FrameStart start) {
  FrameScan scan;
  if (bytes.empty() || payloadSize == 0) return scan;
  const void* sync = std::memchr(bytes.data(), kUnitSyncByte, bytes.size());
  scan.dropped = sync ? size_t(static_cast<const uint8_t*>(sync) - bytes.data()) : bytes.size();
  scan.consumed = scan.dropped;
  const std::span<const uint8_t> frame = bytes.subspan(scan.dropped);
  const size_t frameBytes = payloadSize + 1;
  if (frame.size() < frameBytes) return scan;
  // A frame followed by a sync byte is whole; else a frame may have begun inside it.
  if (frame.size() == frameBytes || frame[frameBytes] != kUnitSyncByte) {
    size_t next = 0;
    switch (nextFrameInside(frame, frameBytes, line, start, next, scan.openStarts)) {
      case Verdict::Undecided:
        return scan;
      case Verdict::CutShort:
        scan.damaged = next;
        scan.consumed += next;
        scan.openStarts = 0;
        return scan;
      case Verdict::WholeAtRest:
      case Verdict::Whole:
        break;
    }
  }
  scan.payload = frame.subspan(1, payloadSize);
  scan.consumed += frameBytes;
  return scan;
}

std::optional<uint16_t> encoderWord(std::span<const uint8_t> payload, bool serialUnit) {
  std::optional<uint16_t> word;
  readDataFrame(
      payload, serialUnit, [&](const ComFrame& frame) { word = frame.encoder(); },
      [&](const UnitFrameF& frame) { word = frame.encoder; });
  return word;
}

}  // namespace kinovar
