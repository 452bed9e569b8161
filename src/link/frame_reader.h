// The one frame reader of every window that reads the unit: on each tick it takes what the port's
// reader thread queued, in bulk, and hands over the frames its rule allows, decoded by nobody but
// the caller (frames.h). Plain C++ without Qt.
//
// A rule says how a window reads: the frame format, how many bytes must be queued before a frame
// is read, at most how many frames one tick takes, and whether the unit sends a frame every tick or
// one when something happens. A payload is never read short. A frame whose verdict needs bytes
// after it waits for them, so a stream gives the same frames however its bytes arrive while the
// line sends; when a tick brings no byte at all the line is quiet, and a frame still waiting is
// judged on what came (scanFrame in frames.h).
//
// What the line lost (an overrun of the receive buffer, a frame cut short, stray bytes, a frame not
// vouched for) is part of the stream: it is handed over as one gap (StreamGap, stream_gap.h) before
// the first frame after it, so a reader that sums or times frames never takes the step across lost
// frames for one frame's worth. Stray bytes count burst by burst, a burst being what came between
// two rests of the line in the line's own time: on an event line where the bytes' arrivals lie more
// than kLineRest apart, and on any line where a read brought nothing, each placed in the stream where
// it fell, so neither a tick held up (an open question) nor a rule that reads one frame a tick joins
// bursts that came apart; on an event line a burst counted as a frame lost is handed over at the rest that ended it,
// not with the next frame. The owner may watch the gaps too (watchGaps). How far a frame is
// vouched for depends on the stream: on a line that is never idle, strays after a frame put it in
// doubt, and it is not handed over; a frame taken while the line rests is vouched for by what comes
// next (docs/unit-link.md, "Lost frames", tells every case). An overrun is placed where the port
// dropped the bytes. A unit that went away is read to its last whole frame, whatever the rule.
//
// Each step of the reading judges the bytes at the front (judge()) and does what the verdict says.
// One reader belongs to one window and is used on that window's thread only.
#pragma once
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "link/byte_source.h"
#include "link/frames.h"
#include "link/stream_gap.h"
#include "link/sync_pattern.h"

namespace kinovar {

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

  // On an event line, arrivals further apart than this are a rest of the line. A unit sends a frame
  // in one go: 5 ms on the wire at 38400 baud, handed over by a USB adapter at most 16 ms apart; the
  // window's tick (50 ms) is longer, so noise a tick apart is two bursts.
  static constexpr ArrivalClock::duration kLineRest = std::chrono::milliseconds(25);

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

  // From now on the reader keeps when the bytes it takes came off the line (a store a frame more).
  void stampFrames() { stamping_ = true; }
  // With stampFrames(): when the bytes of the frame handed over last (since the last pull) had come
  // off the line, as the source told (what a window reads late, after a question held its ticks,
  // was made then). Nothing before a frame of this pull was handed over, or when the source told
  // no arrivals.
  std::optional<ArrivalClock::time_point> frameArrival() const;
  // With stampFrames(): when the bytes of the gap handed over last had come off the line, to its last
  // byte, also when an earlier pull took them: how far an event line was heard when the gap came,
  // before the frame after it (asked as the gap is handed over). Nothing when none of its bytes were
  // passed (a frame put in doubt alone), or the source told no arrivals.
  std::optional<ArrivalClock::time_point> gapArrival() const { return gapCame_; }
  // The line's time now, on the clock of the arrivals (ByteSource::now()).
  ArrivalClock::time_point lineNow() const { return source_.now(); }
  // With stampFrames(): how far the line has been heard, in its own time: to the last byte of a gap
  // not handed over yet that may still lose a frame (on an event line a burst of strays no rest has
  // ended yet; on a line that is never idle, any gap while the line sends, as the frame after it
  // hands it over); else to the arrival of the first byte taken and not read yet, or, every byte
  // read, to when the source was last asked (the line brought nothing more by then). A reading held
  // up (a question open) thus counts the time the line stood quiet meanwhile, a rule that reads one
  // frame a tick stops where it stopped, and a tick that ends inside a gap counts no quiet past it.
  std::optional<ArrivalClock::time_point> heardUntil() const;
  // With stampFrames(): when the first byte taken and not read yet came off the line; nothing when
  // every byte taken was read.
  std::optional<ArrivalClock::time_point> unreadArrival() const;

  uint64_t framesRead() const { return frames_; }
  uint64_t droppedBytes() const { return tally_.droppedBytes(); }  // stray bytes where a frame should start
  uint64_t damagedFrames() const { return tally_.damagedFrames(); }  // frames cut short, skipped
  uint64_t doubtfulFrames() const { return tally_.doubtfulFrames(); }  // frames of a continuous stream followed by strays, skipped
  uint64_t overruns() const { return overruns_; }      // pulls that found the receive buffer had overflowed
  size_t pendingBytes() const { return end_ - begin_; }

 private:
  // What one step does with the bytes at the front.
  struct Step {
    enum Kind {
      Wait,         // a byte that decides has not come, or too few bytes wait: the tick ends here
      Vouch,        // what came after a frame taken at rest leaves it standing (a sync byte, or noise)
      PutInDoubt,   // what came after a frame taken at rest may be the rest of the next frame
      DropRest,     // ...and on an event line it is: `bytes` long, dropped as what is left of it
      DropStrays,   // `bytes` before the next sync byte: no frame starts there
      ReachOverrun,  // the reading came to an overrun; `bytes` of a frame the break cut in two
      CutShort,     // a frame cut short: `bytes` up to the frame that began inside it
      Doubtful,     // a whole frame of a line that is never idle, followed by strays
      SkipToStart,  // out of step: `bytes` up to the true start
      HandOverGap,  // a frame follows the open gap: the gap goes first
      Take,         // a frame
    };
    Step(Kind k, size_t count = 0) : kind(k), bytes(count) {}
    Kind kind;
    size_t bytes;
    FrameScan scan;        // Take
    uint64_t pattern = 0;  // Take on a continuous line: where the payload holds 0xE9
  };
  Step judge() const;
  Step judgeAfterRest() const;
  bool restMayBeginFrame(size_t place, std::span<const uint8_t> after) const;
  std::optional<size_t> overrunHere() const;
  ReadItem take(const Step& step);

  // The common case in bulk, for tick(): the frames in a row at the front that next() would hand
  // over as they are, each followed by a sync byte and (on a continuous stream) in step: holding
  // 0xE9 just where the frames read before held it, none as a rule, or elsewhere with none of those
  // 0xE9s beginning frames in step (outOfStep). Each costs one look at where its bytes hold 0xE9;
  // a frame whose check waits for bytes or finds the true start inside it, and everything else,
  // takes next()'s road.
  template <class OnFrame>
  int readInStep(OnFrame& onFrame) {
    if (tally_.open() || restingStarts_ || !overrunsAhead_.empty()) return 0;
    if (rule_.stream == StreamKind::Continuous && !haveLast_) return 0;
    return withPayloadSize(rule_.format, [&]<size_t Size>() {
      return stamping_ ? readInStep<Size, true>(onFrame) : readInStep<Size, false>(onFrame);
    });
  }
  template <size_t Size, bool Stamp, class OnFrame>
  int readInStep(OnFrame& onFrame) {
    constexpr size_t frameBytes = Size + 1;
    const size_t needed = std::max(unitGone_ ? frameBytes : threshold_, frameBytes + 1);
    const int most = rule_.maxFrames > 0 ? rule_.maxFrames - tickFrames_ : INT_MAX;
    const bool continuous = rule_.stream == StreamKind::Continuous;
    const uint8_t* const b = buffer_.get();
    size_t at = begin_;
    int n = 0;
    while (n < most && end_ - at >= needed && b[at] == kUnitSyncByte && b[at + frameBytes] == kUnitSyncByte) {
      if (continuous) {
        const uint64_t pattern = syncPattern<Size>(b + at + 1);
        if (pattern == lastPattern_) {
          previousPattern_ = pattern;  // all that followPattern() changes for a frame in step
        } else {
          if (outOfStep(at, pattern) != 0) break;
          followPattern(pattern);
        }
      }
      if constexpr (Stamp) frameEnd_ = at + frameBytes;
      onFrame(std::span<const uint8_t>(b + at + 1, Size));
      at += frameBytes;
      ++n;
    }
    begin_ = at;
    frames_ += uint64_t(n);
    tickFrames_ += n;
    // No gap was open and whole frames open none, so a rest passed here counts no frame lost.
    if (restsFirst_ < rests_.size()) passRests(readingAt());
    return n;
  }
  // Where a frame handed over on a continuous stream held 0xE9: the pattern to stay in step by is
  // that of the frames read once two in a row agree on it, so a frame that differs once (a channel
  // passing the sync value, a frame after a loss) does not move it.
  void followPattern(uint64_t pattern) {
    if (!haveLast_ || pattern == previousPattern_) lastPattern_ = pattern;
    previousPattern_ = pattern;
    haveLast_ = true;
  }
  void makeRoom();
  // Drops `count` bytes that make no frame; they open the gap, a burst ending at each rest among them.
  // Stops at a rest that counted a frame lost, and says so: the gap is handed over there.
  bool dropBytes(size_t count);
  // Where the line rested, as a count of the stream's bytes before the rest; every rest the reading
  // has come to (at or before `upTo`) ends the burst of strays then (passRests, which says whether
  // the gap then counts a frame lost, to be handed over at once).
  void markRest(uint64_t at);
  void noteArrivals(const ByteSource::Take& taken);
  // With stampFrames(): the reading passed bytes of the open gap; the last of them came when.
  void noteGapBytes() {
    if (stamping_) openGapCame_ = arrivals_.arrivalOf(readingAt());
  }
  bool passRests(uint64_t upTo);
  // Where the frame at `here` truly starts on a continuous stream (outOfStep): the bytes before it,
  // or kUndecided while a byte that decides has not come.
  static constexpr size_t kUndecided = SIZE_MAX;
  size_t outOfStep(size_t here, uint64_t pattern) const;
  ReadItem handOverGap();
  uint64_t readingAt() const { return streamTaken_ - pendingBytes(); }
  // Which bytes of the payload of the frame at `at` hold 0xE9, so staying in step costs little a frame.
  uint64_t syncPatternAt(size_t at) const;

  FrameRule rule_;
  ByteSource& source_;
  size_t payloadSize_ = 0;
  size_t threshold_ = 0;
  FrameStart start_ = FrameStart::Any;  // what may begin a frame where only that can tell (frames.h)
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
  // When the bytes taken and not read yet had arrived, by those counts; and where in the buffer the
  // frame handed over last ends (kNoFrame: none since the last pull).
  bool stamping_ = false;
  ArrivalLog arrivals_;
  static constexpr size_t kNoFrame = SIZE_MAX;
  size_t frameEnd_ = kNoFrame;
  // What was lost since the last frame handed over; open until it is handed over itself.
  GapTally tally_;
  // The rests of the line not yet reached by the reading, from restsFirst_ on (the room of those
  // passed is used again), and when the last bytes taken on an event line had arrived.
  std::vector<uint64_t> rests_;
  size_t restsFirst_ = 0;
  std::optional<ArrivalClock::time_point> lastArrival_;
  // Where the frames handed over on a continuous stream held 0xE9, to stay in step (outOfStep): as
  // two in a row agreed, and as the last one did.
  uint64_t lastPattern_ = 0;
  uint64_t previousPattern_ = 0;
  bool haveLast_ = false;
  // The last frame handed over was taken while the line rested with nothing after it: on an event
  // line the places of the 0xE9s inside it where the next frame may have begun (FrameScan::openStarts),
  // and its last bytes, which with the bytes that come after it tell whether one of its last 0xE9s
  // may begin a frame.
  std::optional<uint64_t> restingStarts_;
  std::array<uint8_t, kFrameStartBytes> restingTail_{};
  std::function<void(const StreamGap&)> watcher_;
  // With stampFrames(): when the source was last asked. Last, as it is read only when a window asks,
  // so the members every frame's reading uses keep their places together.
  std::optional<ArrivalClock::time_point> heard_;
  // With stampFrames(): when the last byte the reading passed of the open gap came, and of the gap
  // handed over last (gapArrival()); written on the gap's road alone.
  std::optional<ArrivalClock::time_point> openGapCame_;
  std::optional<ArrivalClock::time_point> gapCame_;
};

}  // namespace kinovar
