// The one frame reader of every window that reads the unit: on each tick it takes what the port's
// reader thread queued, in bulk, and hands over the frames its rule allows, decoded by nobody but
// the caller (frames.h). Plain C++ without Qt.
//
// A rule says how a window reads: the frame format, how many bytes must be queued before a frame
// is read (a window that leaves the frame still arriving for its next tick asks for two frames),
// and at most how many frames one tick takes (one mat event per tick, or every frame queued). A
// payload is never read short: a frame is handed over only when all its bytes have come. Bytes
// that are not part of a frame are dropped and counted, and so are frames the line cut short
// (scanFrame in frames.h). A frame whose verdict needs bytes after it waits for them, so a stream
// gives the same frames however its bytes arrive while the line sends; when a tick brings no byte
// at all the line is quiet, and a frame still waiting is judged on what came (so an event waits at
// most one tick; strays that came after it cut it short at the 0xE9 inside it, since a line rests
// after a whole frame).
//
// What the line lost (an overrun of the receive buffer, a frame cut short, stray bytes) is part of
// the stream: it is handed over as one gap before the first frame after it, so a reader that sums
// or times frames never takes the step across lost frames for one frame's worth. The reader's
// owner may also watch the gaps (watchGaps), whoever reads the frames at the time.
//
// How far a frame is vouched for depends on the stream. A unit that sends a frame every tick never
// leaves the line idle, so stray bytes after a frame mean the line lost bytes there: a chunk lost
// across a frame boundary leaves the head of one frame joined to the tail of the next, whole in
// size but made of two halves. Such a frame is not handed over; it counts as one frame lost and the
// strays after it as one frame for each frame's worth begun, since they are what is left of the
// next frame (two frames for a chunk lost across a boundary; noise reads the same, the bytes cannot
// tell it from a loss: three bytes of noise count two frames). Each such frame counts with its own
// strays, so two in one gap count at least four. On an event stream the line rests between events,
// and stray bytes count in whole frames to the nearest (noise there loses nothing). A frame taken
// while the line rests with nothing after it (on an event stream, one that holds a 0xE9 whose
// verdict the quiet cut short: FrameScan::atRest) is vouched for only by what comes next: a sync
// byte. When stray bytes come instead, it may have been the head of one frame joined to the next
// one's first bytes: the gap after it says so (`previousInDoubt`), counts the strays as what is
// left of the next frame (at least one frame lost), and is handed over once the line rests again;
// the family drops what that frame did. An overrun of the receive buffer is placed where the port
// dropped the bytes. A unit that went away is read to its last whole frame, whatever the rule's
// byte count.
//
// One reader belongs to one window and is used on that window's thread only.
#pragma once
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "link/frames.h"
#include "link/stream_gap.h"
#include "link/sync_pattern.h"

namespace kinovar {

// Where a reader takes its bytes from: the unit link in the program (unitLinkSource()), a queue of
// bytes in tests and benchmarks (QueuedBytes).
class ByteSource {
 public:
  struct Take {
    size_t bytes = 0;         // bytes moved into the caller's buffer
    uint64_t generation = 0;  // the purge count of the receive queue when they were taken
    bool lost = false;        // the unit went away and every byte it sent has been read
    bool overrun = false;     // bytes were lost because the receive buffer was full
    uint64_t overrunAfter = 0;  // with overrun: the bytes, from the first one moved now, before the break
  };
  virtual ~ByteSource() = default;
  // Moves up to `max` queued bytes into `data` without waiting.
  virtual Take take(uint8_t* data, size_t max) = 0;
  // How often the receive queue has been emptied (purged, or the port changed) so far.
  virtual uint64_t generation() = 0;
};

// The unit link as a byte source: the clear-error call, then the bytes queued (unit_link.h).
ByteSource& unitLinkSource();

// A byte source fed by hand.
class QueuedBytes final : public ByteSource {
 public:
  void add(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    added_ += bytes.size();
  }
  // The receive buffer overflowed after the bytes added so far: what is added next comes after the
  // break. Told by the next take.
  void markOverrun() { breaks_.push_back(added_); }
  void purge() {
    bytes_.clear();
    breaks_.clear();
    taken_ = added_;
    ++generation_;
  }
  void setLost(bool lost) { lost_ = lost; }
  size_t size() const { return bytes_.size(); }

  Take take(uint8_t* data, size_t max) override;
  uint64_t generation() override { return generation_; }

 private:
  std::deque<uint8_t> bytes_;
  std::deque<uint64_t> breaks_;  // overruns as counts of bytes added before them
  uint64_t added_ = 0;
  uint64_t taken_ = 0;
  uint64_t generation_ = 0;
  bool lost_ = false;
};

// Whether a unit sends its frames without a pause (every tick: the recordings, the encoder, rehab,
// stair and tapping readings) or one at a time when something happens (the mat and photocells).
enum class StreamKind { Continuous, Events };

struct FrameRule {
  FrameFormat format = FrameFormat::F;
  // A frame is read only while at least this many bytes are queued; 0 (or less than one frame)
  // means one whole frame.
  size_t minQueued = 0;
  // At most this many frames are handed over per tick; 0 means every frame queued.
  int maxFrames = 0;
  StreamKind stream = StreamKind::Continuous;

  bool operator==(const FrameRule&) const = default;
};

// One step of a tick: a frame, or the gap before the next frame.
struct ReadItem {
  std::span<const uint8_t> payload;  // the frame's payload; empty for a gap
  const StreamGap* gap = nullptr;    // what was lost, for a gap (valid until the next call)
  bool isGap() const { return gap != nullptr; }
};

// What one tick brought.
struct ReadTick {
  int frames = 0;        // frames handed over
  bool lost = false;     // the unit went away: say "Kinovar is not connected" once (unit_link.h)
  bool overrun = false;  // the receive buffer overflowed since the last tick: frames were lost
};

class FrameReader {
 public:
  explicit FrameReader(FrameRule rule = {}, ByteSource& source = unitLinkSource());

  // One tick: takes what is queued and calls onFrame(std::span<const uint8_t> payload) for each
  // frame the rule allows, and onGap(const StreamGap&) before a frame that follows lost ones. The
  // payload is valid during the call only.
  template <class OnFrame, class OnGap>
  ReadTick tick(OnFrame&& onFrame, OnGap&& onGap) {
    ReadTick result = pull();
    for (;;) {
      result.frames += readInStep(onFrame);
      const std::optional<ReadItem> item = next();
      if (!item) break;
      if (item->isGap()) {
        onGap(*item->gap);
        continue;
      }
      onFrame(item->payload);
      ++result.frames;
    }
    return result;
  }
  // The same for a reader to which a lost frame means nothing (the monitors count them): the gaps
  // go to the watcher only.
  template <class OnFrame>
  ReadTick tick(OnFrame&& onFrame) {
    return tick(std::forward<OnFrame>(onFrame), [](const StreamGap&) {});
  }

  // The two halves of a tick, for readers that stop early: pull() takes what is queued, next()
  // gives the tick's frames and gaps one by one (valid until the next pull()).
  ReadTick pull();
  std::optional<ReadItem> next();

  // Called with every gap as it is handed over, before the reader of the moment sees it: the
  // window that owns the reader counts and tells it, whichever of its readers takes the frames.
  void watchGaps(std::function<void(const StreamGap&)> watcher) { watcher_ = std::move(watcher); }

  enum class From {
    Now,        // the bytes already taken are read by the new rule too
    NextPurge,  // they are dropped, and so is everything until the receive queue is next purged
  };
  // A new rule. From::NextPurge is for a mode change: the stream-off command and its purge go to
  // the unit after this call, and no frame of the old mode is read as one of the new.
  void setRule(FrameRule rule, From from = From::Now);
  const FrameRule& rule() const { return rule_; }

  // Forgets the bytes taken and not read yet, and what was lost among them.
  void clear();

  uint64_t framesRead() const { return frames_; }
  uint64_t droppedBytes() const { return tally_.droppedBytes(); }  // stray bytes where a frame should start
  uint64_t damagedFrames() const { return tally_.damagedFrames(); }  // frames cut short, skipped
  uint64_t doubtfulFrames() const { return tally_.doubtfulFrames(); }  // frames of a continuous stream followed by strays, skipped
  uint64_t overruns() const { return overruns_; }      // pulls that found the receive buffer had overflowed
  size_t pendingBytes() const { return end_ - begin_; }

 private:
  // The common case in bulk, for tick(): the frames in a row at the front that next() would hand
  // over as they are, each followed by a sync byte and (on a continuous stream) holding 0xE9 just
  // where the frames read before held it, none as a rule. Each costs one look at where its bytes
  // hold 0xE9; a frame that holds it elsewhere, and everything else, takes next()'s road.
  template <class OnFrame>
  int readInStep(OnFrame& onFrame) {
    if (tally_.open() || frameAtRest_ || !overrunsAhead_.empty()) return 0;
    if (rule_.stream == StreamKind::Continuous && !haveLast_) return 0;
    switch (payloadSize_) {
      case kPayloadF: return readInStep<kPayloadF>(onFrame);
      case kPayloadG: return readInStep<kPayloadG>(onFrame);
      case kPayloadCheckStation: return readInStep<kPayloadCheckStation>(onFrame);
      case kPayloadCom: return readInStep<kPayloadCom>(onFrame);
      default: return 0;
    }
  }
  template <size_t Size, class OnFrame>
  int readInStep(OnFrame& onFrame) {
    constexpr size_t frameBytes = Size + 1;
    const size_t needed = std::max(unitGone_ ? frameBytes : threshold_, frameBytes + 1);
    const int most = rule_.maxFrames > 0 ? rule_.maxFrames - tickFrames_ : INT_MAX;
    const bool continuous = rule_.stream == StreamKind::Continuous;
    // The payload's 0xE9s where the frames read before held them, and the next frame's sync byte.
    const uint64_t inStep = lastPattern_ | uint64_t(1) << Size;
    const uint8_t* const b = buffer_.get();
    size_t at = begin_;
    int n = 0;
    while (n < most && end_ - at >= needed && b[at] == kUnitSyncByte) {
      if (continuous ? syncPattern<frameBytes>(b + at + 1) != inStep : b[at + frameBytes] != kUnitSyncByte) break;
      onFrame(std::span<const uint8_t>(b + at + 1, Size));
      at += frameBytes;
      ++n;
    }
    begin_ = at;
    frames_ += uint64_t(n);
    tickFrames_ += n;
    if (n > 0) previousPattern_ = lastPattern_;  // as next() keeps it for a frame in step
    return n;
  }
  void makeRoom();
  void dropStrays();
  // Drops `count` bytes that make no frame; they open the gap.
  void dropBytes(size_t count);
  // Bytes came after a frame taken at rest: a sync byte vouches for it, anything else does not.
  void settleFrameAtRest();
  bool atOverrun();
  std::optional<size_t> outOfStep() const;
  ReadItem handOverGap();
  uint64_t readingAt() const { return streamTaken_ - pendingBytes(); }

  FrameRule rule_;
  ByteSource& source_;
  size_t payloadSize_ = 0;
  size_t threshold_ = 0;
  bool unitGone_ = false;  // the last pull found the unit gone: every whole frame left is read
  // Bytes taken and not read yet are buffer_[begin_, end_); the source writes straight behind them.
  std::unique_ptr<uint8_t[]> buffer_;
  size_t capacity_ = 0;
  size_t begin_ = 0;
  size_t end_ = 0;
  LineState line_ = LineState::Sending;  // whether the last pull brought any byte
  uint64_t generation_ = 0;
  uint64_t awaitedGeneration_ = 0;  // bytes of an older generation are dropped unread
  int tickFrames_ = 0;
  uint64_t frames_ = 0;
  uint64_t overruns_ = 0;
  // Bytes taken from the source in its present generation, and the overruns still ahead of the
  // reading as counts of those bytes before the break.
  uint64_t streamTaken_ = 0;
  std::deque<uint64_t> overrunsAhead_;
  // What was lost since the last frame handed over; open until it is handed over itself.
  GapTally tally_;
  // Where the frames handed over on a continuous stream held 0xE9, to stay in step (outOfStep): as
  // two in a row agreed, and as the last one did.
  uint64_t syncPatternAt(size_t at) const;
  uint64_t lastPattern_ = 0;
  uint64_t previousPattern_ = 0;
  bool haveLast_ = false;
  bool frameAtRest_ = false;  // the last frame handed over was taken at rest (FrameScan::atRest)
  std::function<void(const StreamGap&)> watcher_;
};

}  // namespace kinovar
