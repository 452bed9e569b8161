// The frames of a whole stream, read plainly from the wire description one byte at a time, for the
// frame reader's tests and its fuzzer to compare with:
// - a frame is the sync byte 0xE9 and a payload of the format's size; a byte other than 0xE9 where a
//   frame should start is a stray, dropped;
// - a frame is cut short when the byte after its payload is not 0xE9 while a 0xE9 inside its payload
//   starts a frame that is followed by 0xE9; reading goes on at the first such byte; on an event
//   stream only a 0xE9 whose bytes may begin an event of the format starts a frame (F: channel and
//   event 0 or 1 at its bytes 1 and 2; G: at 2 and 3; the serial unit: event 1 to 4 at byte 1;
//   bytes past the end may);
// - a byte past the end of the stream is not 0xE9, except that a frame followed by bytes other than
//   0xE9, with a 0xE9 inside its payload that may start a frame and whose frame would reach past the
//   end, is cut short at the first such 0xE9 (the line rests after a whole frame);
// - on a continuous stream, a frame that is not cut short but is followed by a byte other than
//   0xE9 is doubtful: skipped, and reading goes on after it;
// - on a continuous stream, a frame that is whole and followed by 0xE9 but holds 0xE9 elsewhere
//   than the frames read before it (where the last two frames read that agreed held them) may be out
//   of step: the first 0xE9 inside it from which three frames in a row are followed by 0xE9 and hold
//   0xE9 just there is the true start; the bytes before it are strays;
// - a frame is read only while at least `minQueued` bytes (and one whole frame) are left from its
//   sync byte on; the rest waits.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/frame_reader.h"
#include "link/frames.h"

namespace kinovar::plain {

struct Reading {
  std::vector<std::vector<uint8_t>> payloads;
  uint64_t dropped = 0;
  uint64_t damaged = 0;
  uint64_t doubtful = 0;
  size_t pending = 0;

  bool operator==(const Reading&) const = default;
};

inline Reading readStream(std::span<const uint8_t> s, FrameFormat format, size_t minQueued,
                          StreamKind stream = StreamKind::Continuous) {
  const size_t payloadSize = kinovar::payloadSize(format);
  const size_t frameBytes = payloadSize + 1;
  const size_t wait = std::max(minQueued, frameBytes);
  const auto syncAt = [&](size_t k) { return k < s.size() && s[k] == kUnitSyncByte; };
  const auto eventMayBeginAt = [&](size_t at) {
    const auto holds = [&](size_t k, uint8_t least, uint8_t most) {
      return at + k >= s.size() || (s[at + k] >= least && s[at + k] <= most);
    };
    if (stream != StreamKind::Events) return true;
    if (format == FrameFormat::F) return holds(1, 0, 1) && holds(2, 0, 1);
    if (format == FrameFormat::G) return holds(2, 0, 1) && holds(3, 0, 1);
    if (format == FrameFormat::Com) return holds(1, 1, 4);
    return true;
  };
  Reading r;
  std::vector<uint8_t> last;      // a payload whose 0xE9s two frames in a row read agreed on
  std::vector<uint8_t> previous;  // the payload of the last frame read
  const auto likeLast = [&](size_t at) {
    for (size_t q = 0; q < payloadSize; ++q)
      if ((s[at + 1 + q] == kUnitSyncByte) != (last[q] == kUnitSyncByte)) return false;
    return true;
  };
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != kUnitSyncByte) {
      ++r.dropped;
      ++i;
      continue;
    }
    if (s.size() - i < wait) break;
    size_t nextInside = 0;
    if (!syncAt(i + frameBytes)) {
      for (size_t q = 1; q < frameBytes; ++q) {
        if (s[i + q] != kUnitSyncByte || !eventMayBeginAt(i + q)) continue;
        if (i + q + frameBytes >= s.size()) {  // the stream ends before the byte that would tell
          if (i + frameBytes < s.size()) {
            nextInside = q;
            break;
          }
          continue;
        }
        if (syncAt(i + q + frameBytes)) {
          nextInside = q;
          break;
        }
      }
    }
    if (nextInside > 0) {
      ++r.damaged;
      i += nextInside;
      continue;
    }
    if (stream == StreamKind::Continuous && i + frameBytes < s.size() && !syncAt(i + frameBytes)) {
      ++r.doubtful;
      i += frameBytes;
      continue;
    }
    if (stream == StreamKind::Continuous && !last.empty() && syncAt(i + frameBytes) && !likeLast(i)) {
      size_t start = 0;
      for (size_t q = i + 1; q < i + frameBytes && start == 0; ++q) {
        bool inStep = true;
        for (size_t k = 0; k < 3 && inStep; ++k) {
          const size_t at = q + k * frameBytes;
          inStep = syncAt(at) && syncAt(at + frameBytes) && likeLast(at);
        }
        if (inStep) start = q;
      }
      if (start > 0) {
        r.dropped += start - i;
        i = start;
        continue;
      }
    }
    r.payloads.emplace_back(s.begin() + std::ptrdiff_t(i + 1), s.begin() + std::ptrdiff_t(i + frameBytes));
    if (stream == StreamKind::Continuous) {
      const std::vector<uint8_t>& taken = r.payloads.back();
      const auto sameSyncs = [&](const std::vector<uint8_t>& a) {
        for (size_t q = 0; q < payloadSize; ++q)
          if ((a[q] == kUnitSyncByte) != (taken[q] == kUnitSyncByte)) return false;
        return true;
      };
      if (last.empty() || sameSyncs(previous)) last = taken;
      previous = taken;
    }
    i += frameBytes;
  }
  r.pending = s.size() - i;
  return r;
}

// The same stream through a FrameReader, arriving in pieces of `piece` bytes (0: all at once) with a
// tick after each, then ticks without new bytes until one reads nothing.
inline Reading readInPieces(FrameRule rule, std::span<const uint8_t> s, size_t piece) {
  QueuedBytes source;
  FrameReader reader(rule, source);
  Reading r;
  const auto keep = [&](std::span<const uint8_t> p) { r.payloads.emplace_back(p.begin(), p.end()); };
  if (piece == 0) piece = std::max<size_t>(s.size(), 1);
  for (size_t at = 0; at < s.size(); at += piece) {
    source.add(s.subspan(at, std::min(piece, s.size() - at)));
    reader.tick(keep);
  }
  while (reader.tick(keep).frames > 0) {
  }
  r.dropped = reader.droppedBytes();
  r.damaged = reader.damagedFrames();
  r.doubtful = reader.doubtfulFrames();
  r.pending = reader.pendingBytes();
  return r;
}

// The pieces the port may hand a stream over in: all at once, USB packets, two F frames, odd sizes.
inline constexpr size_t kPieceSizes[] = {0, 1500, 62, 7, 1};

}  // namespace kinovar::plain
