// Byte strings for the frame reader's tests: frames, streams of them, and the items a reader hands
// over as a short string.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "link/frame_reader.h"
#include "link/frames.h"

namespace kinovar::reader_test {

using Bytes = std::vector<uint8_t>;

// A frame whose payload counts up from `seed` (and may pass the sync value).
inline Bytes frame(size_t payloadSize, uint8_t seed) {
  Bytes f{kUnitSyncByte};
  for (size_t i = 0; i < payloadSize; ++i) f.push_back(uint8_t(seed + i));
  return f;
}

// Frame number `n` of a stream whose payloads never hold the sync value.
inline Bytes numberedFrame(size_t payloadSize, size_t n) {
  Bytes f{kUnitSyncByte};
  for (size_t i = 0; i < payloadSize; ++i) f.push_back(uint8_t((n * 7 + i) % 200));
  return f;
}

// An event frame as the unit sends it: on a USB unit (F and G) channel 0 and event `what` (0 contact,
// 1 release), on the serial unit the event code 1 + `what`; then the stamp, and zeros.
inline Bytes eventFrame(FrameFormat format, uint32_t stamp, uint8_t what = 0) {
  Bytes f{kUnitSyncByte};
  if (format == FrameFormat::Com) f.push_back(uint8_t(1 + what));
  if (format == FrameFormat::G) f.push_back(7);  // the unit's Id
  if (format != FrameFormat::Com) f.insert(f.end(), {0, what});
  for (int shift = 0; shift < 32; shift += 8) f.push_back(uint8_t(stamp >> shift));
  f.resize(payloadSize(format) + 1, 0);
  return f;
}

// Where an event frame's stamp begins, counted from its sync byte.
inline size_t stampOffset(FrameFormat format) {
  return format == FrameFormat::Com ? 2 : format == FrameFormat::G ? 1 + kEventStampOffsetG : 3;
}

inline Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline Bytes head(const Bytes& bytes, size_t n) { return Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)); }
inline Bytes tail(const Bytes& bytes, size_t n) { return Bytes(bytes.end() - std::ptrdiff_t(n), bytes.end()); }

// A gap as a string: the frames lost, ? where the count is not known (an overrun), then ! when it
// puts the frame before it in doubt and = when its count is exact.
inline std::string gapItem(const StreamGap& gap) {
  std::string item = gap.countKnown() ? std::to_string(gap.lostFrames) : "?";
  if (gap.previousInDoubt) item += '!';
  if (gap.countExact) item += '=';
  return item;
}

// The items of a reading whose ticks bring the given bytes, an empty one being a tick in which the
// line rests: F a frame, a gap as gapItem() writes it. The bytes of two ticks in a row arrive a
// millisecond apart, however long the machine takes between them, so only an empty tick is a rest.
inline std::string itemsAtPace(FrameRule rule, const std::vector<Bytes>& ticks) {
  QueuedBytes source;
  FrameReader reader(rule, source);
  std::string items;
  ArrivalClock::time_point at = ArrivalClock::now();
  for (const Bytes& bytes : ticks) {
    at += std::chrono::milliseconds(1);
    source.add(bytes, at);
    reader.tick([&](auto) { items += 'F'; }, [&](const StreamGap& gap) { items += gapItem(gap); });
  }
  return items;
}

}  // namespace kinovar::reader_test
