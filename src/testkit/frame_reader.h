// The one frame reader of the test windows. On each tick it takes what the link's reader thread
// queued, in bulk, splits it into frames with the decoders' sync rule (link/frames.h) and hands
// each whole payload on; a frame cut between two ticks is completed on the next one, so a
// payload is never read short. The rules the windows differ in are parameters: bytes left queued
// for the next tick, and at most so many frames a tick (the jump mat takes one event per tick).
// Bytes before a sync byte are dropped and counted; nothing is shown for them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "link/frames.h"

namespace kinovar::testkit {

struct FrameRule {
  FrameFormat format = FrameFormat::F;
  size_t leaveQueued = 0;       // bytes left in the link's queue after a read
  size_t framesPerTick = 0;     // 0: every frame that came
};

// Where the bytes come from: the unit link (bytes waiting, then a read of that many).
struct ByteSource {
  std::function<size_t()> waiting;
  std::function<size_t(uint8_t*, size_t)> read;

  // The process-wide unit link (ClearUnitError, ReadUnit).
  static ByteSource unitLink();
};

class FrameReader {
 public:
  using OnPayload = std::function<void(std::span<const uint8_t> payload)>;

  explicit FrameReader(FrameRule rule, ByteSource source = ByteSource::unitLink());

  // Takes the queued bytes and hands each frame (up to the rule's number) to onPayload; returns
  // the frames handed on.
  size_t tick(const OnPayload& onPayload);
  // Forgets frames decoded but not handed on, and a partial frame (the queue was purged).
  void reset();

  const FrameRule& rule() const { return rule_; }
  uint64_t framesRead() const { return handed_; }
  uint64_t bytesRead() const { return bytes_; }
  uint64_t droppedBytes() const { return splitter_.droppedBytes(); }
  size_t pendingFrames() const { return pending_.size() / payloadSize(); }

 private:
  size_t payloadSize() const { return splitter_.payloadSize(); }

  FrameRule rule_;
  ByteSource source_;
  FrameSplitter splitter_;
  std::vector<uint8_t> buffer_;
  std::deque<uint8_t> pending_;  // whole payloads decoded but not yet handed on
  std::vector<uint8_t> payload_;
  uint64_t handed_ = 0;
  uint64_t bytes_ = 0;
};

}  // namespace kinovar::testkit
