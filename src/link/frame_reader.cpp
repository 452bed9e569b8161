#include "link/frame_reader.h"

#include <algorithm>
#include <cstring>

namespace kinovar {
namespace {

// At most this many bytes are kept unread: a window that reads one event per tick leaves the rest
// in the link's receive buffer, which counts what overflows. The buffer starts at kFirstCapacity and
// doubles only when what waits unread fills half of it.
constexpr size_t kPullLimit = 1024 * 1024;
constexpr size_t kFirstCapacity = 64 * 1024;

}  // namespace

ByteSource::Take QueuedBytes::take(uint8_t* data, size_t max) {
  const size_t n = std::min(max, bytes_.size());
  std::copy_n(bytes_.begin(), n, data);
  bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(n));
  Take taken{n, generation_, lost_ && bytes_.empty()};
  if (!breaks_.empty()) {  // one break a take, as a port tells the first since it was last asked
    taken.overrun = true;
    taken.overrunAfter = breaks_.front() - taken_;
    breaks_.pop_front();
  }
  taken_ += n;
  return taken;
}

FrameReader::FrameReader(FrameRule rule, ByteSource& source) : source_(source) { setRule(rule); }

void FrameReader::setRule(FrameRule rule, From from) {
  if (payloadSize(rule.format) != payloadSize_) haveLast_ = false;
  rule_ = rule;
  payloadSize_ = payloadSize(rule.format);
  threshold_ = std::max(rule.minQueued, payloadSize_ + 1);
  tally_.setFrameBytes(payloadSize_ + 1);
  if (from == From::NextPurge) {
    clear();
    awaitedGeneration_ = source_.generation() + 1;
  }
}

void FrameReader::clear() {
  begin_ = end_ = 0;
  tally_.forget();
  haveLast_ = frameAtRest_ = false;
  // An overrun among the bytes forgotten goes with them; one in the bytes still to come stays.
  while (!overrunsAhead_.empty() && overrunsAhead_.front() <= streamTaken_) overrunsAhead_.pop_front();
}

// Free room behind the unread bytes, without touching bytes that are not there: the unread bytes
// (a partial frame, as a rule) move to the front only when the room behind them runs short and they
// take at most half the buffer, so each byte is moved at most about once; else the buffer doubles.
void FrameReader::makeRoom() {
  if (begin_ == end_) begin_ = end_ = 0;
  if (capacity_ > 0 && capacity_ - end_ >= capacity_ / 4) return;
  const size_t unread = end_ - begin_;
  if (capacity_ > 0 && unread <= capacity_ / 2) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, unread);
  } else {
    const size_t capacity = std::max(kFirstCapacity, 2 * capacity_);
    auto grown = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    if (unread > 0) std::memcpy(grown.get(), buffer_.get() + begin_, unread);
    buffer_ = std::move(grown);
    capacity_ = capacity;
  }
  begin_ = 0;
  end_ = unread;
}

ReadTick FrameReader::pull() {
  tickFrames_ = 0;
  ReadTick result;
  size_t arrived = 0;
  while (pendingBytes() < kPullLimit) {
    makeRoom();
    const size_t room = std::min(capacity_ - end_, kPullLimit - pendingBytes());
    const ByteSource::Take taken = source_.take(buffer_.get() + end_, room);
    result.lost = result.lost || taken.lost;
    result.overrun = result.overrun || taken.overrun;
    if (taken.overrun) ++overruns_;
    if (taken.generation >= awaitedGeneration_) {  // else still the old mode's bytes
      if (taken.generation != generation_) {
        // The queue was purged after the bytes kept here were taken: they went with it. A unit that
        // went away purged nothing: what it sent last is still read.
        if (!taken.lost) {
          begin_ = end_;
          haveLast_ = frameAtRest_ = false;
        }
        generation_ = taken.generation;
        overrunsAhead_.clear();
      }
      // The break stands where the port dropped the bytes, which may be ticks ahead of the reading.
      if (taken.overrun) overrunsAhead_.push_back(streamTaken_ + taken.overrunAfter);
      end_ += taken.bytes;
      streamTaken_ += taken.bytes;
      arrived += taken.bytes;
    }
    if (taken.bytes < room) break;
  }
  // A unit that went away sends nothing more: what it sent last is judged on what came, and read to
  // its last whole frame.
  unitGone_ = result.lost;
  line_ = arrived > 0 && !result.lost ? LineState::Sending : LineState::Quiet;
  return result;
}

void FrameReader::dropStrays() {
  const uint8_t* const rest = buffer_.get() + begin_;
  const void* const sync = std::memchr(rest, kUnitSyncByte, pendingBytes());
  dropBytes(sync ? size_t(static_cast<const uint8_t*>(sync) - rest) : pendingBytes());
}

void FrameReader::dropBytes(size_t count) {
  begin_ += count;
  tally_.strays(count);
}

void FrameReader::settleFrameAtRest() {
  frameAtRest_ = false;
  if (buffer_[begin_] == kUnitSyncByte) return;
  // The frame stands in the place of the first of the frames it may be made of; the strays are
  // what is left of the next one, each started frame's worth counted, so at least one frame lost.
  tally_.previousInDoubt();
}

// Opens the gap of an overrun once the reading has come to it. A frame that begins before the break
// and ends after it is two halves: it is cut short at the break.
bool FrameReader::atOverrun() {
  if (overrunsAhead_.empty()) return false;
  const uint64_t at = readingAt();
  const uint64_t breakAt = overrunsAhead_.front();
  if (breakAt > at) {
    if (breakAt >= at + payloadSize_ + 1 || breakAt > streamTaken_) return false;
    begin_ += size_t(breakAt - at);
  }
  tally_.overrun(breakAt > at);
  overrunsAhead_.pop_front();
  return true;
}

// On a continuous stream a channel that holds the sync value repeats 0xE9 a frame apart, as the sync
// byte does: after a loss the reading may begin at such a byte, and every frame read from there is
// followed by one, so the reading would stay out of step. A frame out of step holds the true sync
// byte in its payload, so a whole frame that holds 0xE9 elsewhere than the frames read before it
// (where data changes, or out of step) is checked: the first 0xE9 inside it from which three frames
// in a row are followed by 0xE9 and hold 0xE9 just where those frames did is the true start. Returns how many
// bytes come before it (0: take the frame here), or nothing while a byte that decides it has not
// come. Finding where a payload holds 0xE9 costs a few operations a frame (syncPatternAt).
std::optional<size_t> FrameReader::outOfStep() const {
  constexpr size_t kInStep = 3;
  const uint8_t* const b = buffer_.get();
  const size_t frameBytes = payloadSize_ + 1;
  const auto likeLast = [&](size_t at) { return syncPatternAt(at) == lastPattern_; };
  const size_t here = begin_;
  for (size_t at = here + 1; at < here + frameBytes; ++at) {
    if (b[at] != kUnitSyncByte) continue;  // the frame's bytes are all here: no start to wait for
    if (at + kInStep * frameBytes >= end_) {
      if (line_ == LineState::Sending) return std::nullopt;
      if (at >= end_) break;
    }
    bool inStep = true;
    for (size_t k = 0; k < kInStep && inStep; ++k) {
      const size_t start = at + k * frameBytes;
      inStep = start + frameBytes < end_ && b[start] == kUnitSyncByte && b[start + frameBytes] == kUnitSyncByte &&
               likeLast(start);
    }
    if (inStep) return at - here;
  }
  return 0;
}

// Which bytes of the payload of the frame at `at` hold 0xE9, so staying in step costs little a frame.
uint64_t FrameReader::syncPatternAt(size_t at) const {
  const uint8_t* const payload = buffer_.get() + at + 1;
  switch (payloadSize_) {
    case kPayloadF: return syncPattern<kPayloadF>(payload);
    case kPayloadG: return syncPattern<kPayloadG>(payload);
    case kPayloadCheckStation: return syncPattern<kPayloadCheckStation>(payload);
    case kPayloadCom: return syncPattern<kPayloadCom>(payload);
    default: return 0;
  }
}

ReadItem FrameReader::handOverGap() {
  const StreamGap& gap = tally_.handOver();
  if (watcher_) watcher_(gap);
  return ReadItem{{}, &gap};
}

std::optional<ReadItem> FrameReader::next() {
  if (rule_.maxFrames > 0 && tickFrames_ >= rule_.maxFrames) return std::nullopt;
  for (;;) {
    // Bytes before a sync byte belong to no frame, whatever comes after them; the rule's count of
    // bytes is counted from the sync byte, so strays never make a frame be read sooner.
    if (frameAtRest_ && pendingBytes() > 0) settleFrameAtRest();
    if (pendingBytes() > 0 && buffer_[begin_] != kUnitSyncByte) dropStrays();
    if (atOverrun()) continue;
    if (pendingBytes() < (unitGone_ ? payloadSize_ + 1 : threshold_)) break;
    const bool continuous = rule_.stream == StreamKind::Continuous;
    const FrameScan scan = scanFrame({buffer_.get() + begin_, pendingBytes()}, payloadSize_, line_);
    if (scan.damaged > 0) tally_.cutShort(scan.damaged);
    uint64_t pattern = 0;
    if (scan.found() && continuous) {
      // On a line that is never idle, stray bytes after a frame mean bytes lost there: the frame
      // may be the head of one and the tail of the next. Whether a sync byte follows is waited for.
      const size_t after = begin_ + scan.consumed;
      const bool overrunFollows = !overrunsAhead_.empty() && overrunsAhead_.front() == readingAt() + scan.consumed;
      if (after == end_ && line_ == LineState::Sending) break;
      if (after < end_ && buffer_[after] != kUnitSyncByte && !overrunFollows) {
        tally_.doubtful();
        begin_ = after;
        continue;
      }
      pattern = syncPatternAt(begin_);
      if (haveLast_ && pattern != lastPattern_ && after < end_ && buffer_[after] == kUnitSyncByte) {
        const std::optional<size_t> skip = outOfStep();
        if (!skip) break;
        if (*skip > 0) {
          tally_.remainsFollow();
          dropBytes(*skip);
          continue;
        }
      }
    }
    // The gap goes first; the frame stays where it is and is found again by the next call.
    if (scan.found() && tally_.open()) return handOverGap();
    begin_ += scan.consumed;
    if (scan.found()) {
      ++frames_;
      ++tickFrames_;
      // A frame taken with nothing after it while the line rests is vouched for only by a sync
      // byte to come: on an event stream when a 0xE9 inside it is left open, on a line that is
      // never idle always.
      frameAtRest_ = scan.atRest || (continuous && begin_ == end_);
      if (continuous) {
        // The pattern to stay in step by: that of the frames read, once two in a row agree on it; a
        // frame that differs once (a channel passing the sync value, a frame after a loss) does not
        // move it.
        if (!haveLast_ || pattern == previousPattern_) lastPattern_ = pattern;
        previousPattern_ = pattern;
        haveLast_ = true;
      }
      // Rebuilt from its start: the scan's span, stored in halves, stalls when loaded whole.
      return ReadItem{std::span<const uint8_t>(scan.payload.data(), payloadSize_)};
    }
    if (scan.needsMore()) break;
  }
  // A frame taken at rest that the strays after it put in doubt is told once the line rests again,
  // not with the next frame: what a family made of it (a run it ended) is not kept meanwhile.
  if (tally_.inDoubt() && line_ == LineState::Quiet) return handOverGap();
  return std::nullopt;
}

}  // namespace kinovar
