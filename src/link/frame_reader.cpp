#include "link/frame_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kinovar {
namespace {

// At most this many bytes are kept unread: a window that reads one event per tick leaves the rest
// in the link's receive buffer, which counts what overflows. The buffer starts at kFirstCapacity and
// doubles only when what waits unread fills half of it.
constexpr size_t kPullLimit = 1024 * 1024;
constexpr size_t kFirstCapacity = 64 * 1024;

}  // namespace

FrameReader::FrameReader(FrameRule rule, ByteSource& source) : source_(source) { setRule(rule); }

void FrameReader::setRule(FrameRule rule, From from) {
  if (payloadSize(rule.format) != payloadSize_) haveLast_ = false;
  rule_ = rule;
  payloadSize_ = payloadSize(rule.format);
  threshold_ = std::max(rule.minQueued, payloadSize_ + 1);
  start_ = rule.stream == StreamKind::Events ? eventStartOf(rule.format) : FrameStart::Any;
  tally_.setFrameBytes(payloadSize_ + 1);
  tally_.setEventLine(rule.stream == StreamKind::Events);
  if (from == From::NextPurge) {
    clear();
    awaitedGeneration_ = source_.generation() + 1;
  }
}

void FrameReader::clear() {
  begin_ = end_ = 0;
  frameEnd_ = kNoFrame;
  openGapCame_.reset();
  gapCame_.reset();
  tally_.forget();
  rests_.clear();
  restsFirst_ = 0;
  haveLast_ = false;
  restingStarts_.reset();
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
  // How far the takes of this pull hear the line: read before them, so a byte that comes during
  // them is after. Only while stamping: a reader that does not keep the line's time reads no clock.
  ArrivalClock::time_point asked{};
  if (stamping_) {
    frameEnd_ = kNoFrame;
    arrivals_.forget(readingAt());
    asked = source_.now();
  }
  // A pull that finds its limit still unread asks the source nothing: it hears neither a rest nor
  // the unit, and the line stays as the last pull found it.
  if (pendingBytes() >= kPullLimit) return {};
  ReadTick result;
  size_t arrived = 0;
  bool sourceEmptied = false;  // else the pull stopped at its limit, and the source holds more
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
          haveLast_ = false;
          restingStarts_.reset();
        }
        generation_ = taken.generation;
        overrunsAhead_.clear();
      }
      // The break stands where the port dropped the bytes, which may be ticks ahead of the reading.
      if (taken.overrun) overrunsAhead_.push_back(streamTaken_ + taken.overrunAfter);
      if (stamping_) {
        for (const ByteArrival& a : taken.arrivals) arrivals_.arrived(streamTaken_ + a.upTo, a.at);
        heard_ = asked;
      }
      if (rule_.stream == StreamKind::Events) noteArrivals(taken);
      end_ += taken.bytes;
      streamTaken_ += taken.bytes;
      arrived += taken.bytes;
    }
    if (taken.bytes < room) {
      sourceEmptied = true;
      break;
    }
  }
  // A unit that went away sends nothing more: what it sent last is judged on what came, and read to
  // its last whole frame.
  unitGone_ = result.lost;
  line_ = arrived > 0 && !result.lost ? LineState::Sending : LineState::Quiet;
  // A read that brought nothing is a rest after every byte taken. On an event line it ends the burst
  // where the reading comes to it, so the strays still unread before it (behind an event a rule
  // reads one a tick) count with their own burst; a line that is never idle counts them now.
  if (line_ == LineState::Quiet) {
    if (rule_.stream == StreamKind::Events) {
      markRest(streamTaken_);
    } else {
      tally_.lineRested();
    }
  } else if (stamping_ && rule_.stream == StreamKind::Events && sourceEmptied && lastArrival_ &&
             asked - *lastArrival_ > kLineRest) {
    // The last bytes came well before the source was asked: the line has rested after them since,
    // in its own time, as a read that came later and found nothing would say. A tick held up (a
    // question open) thus ends their burst as the ticks that ran meanwhile would have. Not when the
    // pull stopped at its limit: the bytes left in the source came before the ask, maybe with no
    // rest before them.
    markRest(streamTaken_);
  }
  return result;
}

// Arrivals further apart than kLineRest are a rest between the bytes before and after; the stamps
// are the port's own (the bytes' arrival), so when the window read them changes nothing. Only the
// last arrival is kept: a few operations a take.
void FrameReader::noteArrivals(const ByteSource::Take& taken) {
  if (taken.bytes == 0) return;
  size_t from = 0;
  const auto arrived = [&](size_t upTo, ArrivalClock::time_point at) {
    if (lastArrival_ && at - *lastArrival_ > kLineRest) markRest(streamTaken_ + from);
    lastArrival_ = at;
    from = upTo;
  };
  if (taken.arrivals.empty()) {
    arrived(taken.bytes, ArrivalClock::now());  // they arrived just now
    return;
  }
  for (const ByteArrival& a : taken.arrivals) arrived(a.upTo, a.at);
}

void FrameReader::markRest(uint64_t at) {
  if (restsFirst_ < rests_.size() && rests_.back() >= at) return;
  // The rests passed give their room back, also while the reading never catches up with the line
  // (one event a tick behind a backlog).
  if (restsFirst_ == rests_.size()) {
    rests_.clear();
    restsFirst_ = 0;
  } else if (restsFirst_ >= 64 && restsFirst_ >= rests_.size() / 2) {
    rests_.erase(rests_.begin(), rests_.begin() + std::ptrdiff_t(restsFirst_));
    restsFirst_ = 0;
  }
  rests_.push_back(at);
}

bool FrameReader::passRests(uint64_t upTo) {
  bool lost = false;
  while (restsFirst_ < rests_.size() && rests_[restsFirst_] <= upTo) {
    lost = tally_.lineRested();
    ++restsFirst_;
  }
  return lost;
}

bool FrameReader::dropBytes(size_t count) {
  // The strays before each rest among them are a burst of their own.
  uint64_t at = readingAt();
  const uint64_t to = at + count;
  while (restsFirst_ < rests_.size() && rests_[restsFirst_] <= to) {
    const uint64_t rest = std::max(rests_[restsFirst_], at);
    tally_.strays(rest - at);
    ++restsFirst_;
    // A loss counted there is handed over at the rest, before the strays after it.
    if (tally_.lineRested()) {
      begin_ += size_t(rest - readingAt());
      noteGapBytes();
      return true;
    }
    at = rest;
  }
  tally_.strays(to - at);
  begin_ += count;
  noteGapBytes();
  return false;
}

std::optional<ReadItem> FrameReader::next() {
  if (rule_.maxFrames > 0 && tickFrames_ >= rule_.maxFrames) return std::nullopt;
  for (;;) {
    // A burst of strays that a rest of the line counted as a frame lost (the tail of a frame that
    // lost its head) is told at that rest, not with the next frame: the event it carried is told
    // when it came, not seconds later on the next event, which may be the next person's. The rest
    // is where the bytes' arrivals put it, so the gaps are the same however the window read them.
    // Only passing a rest counts such a loss (here or in dropBytes), so a frame's road never asks.
    if (restsFirst_ < rests_.size() && passRests(readingAt())) return handOverGap();
    const Step step = judge();
    switch (step.kind) {
      case Step::Wait:
        // A frame taken at rest that the strays after it put in doubt is told once the line rests
        // again, not with the next frame: what a family made of it (a run it ended) is not kept
        // meanwhile.
        if (tally_.inDoubt() && line_ == LineState::Quiet) return handOverGap();
        return std::nullopt;
      case Step::Vouch:
        restingStarts_.reset();
        break;
      case Step::PutInDoubt:
        // The frame stands in the place of the first of the frames it may be made of; the strays
        // are what is left of the next one, each started frame's worth counted, so at least one
        // frame lost.
        restingStarts_.reset();
        tally_.previousInDoubt();
        break;
      case Step::DropRest:
        restingStarts_.reset();
        tally_.previousInDoubt();
        if (dropBytes(step.bytes)) return handOverGap();
        break;
      case Step::DropStrays:
        if (dropBytes(step.bytes)) return handOverGap();
        break;
      case Step::ReachOverrun:
        begin_ += step.bytes;
        tally_.overrun(step.bytes > 0);
        overrunsAhead_.pop_front();
        noteGapBytes();
        break;
      case Step::CutShort:
        tally_.cutShort(step.bytes);
        begin_ += step.bytes;
        noteGapBytes();
        break;
      case Step::Doubtful:
        tally_.doubtful();
        begin_ += payloadSize_ + 1;
        noteGapBytes();
        break;
      case Step::SkipToStart:
        tally_.remainsFollow();
        if (dropBytes(step.bytes)) return handOverGap();
        break;
      case Step::HandOverGap:
        // The gap goes first; the frame stays where it is and is judged again by the next call.
        return handOverGap();
      case Step::Take:
        return take(step);
    }
  }
}

// Bytes before a sync byte belong to no frame, whatever comes after them; the rule's count of bytes
// is counted from the sync byte, so strays never make a frame be read sooner.
FrameReader::Step FrameReader::judge() const {
  const uint8_t* const b = buffer_.get();
  if (restingStarts_ && pendingBytes() > 0) return judgeAfterRest();
  if (pendingBytes() > 0 && b[begin_] != kUnitSyncByte) {
    const void* const sync = std::memchr(b + begin_, kUnitSyncByte, pendingBytes());
    return {Step::DropStrays, sync ? size_t(static_cast<const uint8_t*>(sync) - (b + begin_)) : pendingBytes()};
  }
  if (const std::optional<size_t> cut = overrunHere()) return {Step::ReachOverrun, *cut};
  if (pendingBytes() < (unitGone_ ? payloadSize_ + 1 : threshold_)) return {Step::Wait};
  Step take{Step::Take};
  take.scan = scanFrame({b + begin_, pendingBytes()}, payloadSize_, line_, start_);
  if (take.scan.damaged > 0) return {Step::CutShort, take.scan.damaged};
  if (!take.scan.found()) return {Step::Wait};
  if (rule_.stream == StreamKind::Continuous) {
    // On a line that is never idle, stray bytes after a frame mean bytes lost there: the frame may
    // be the head of one and the tail of the next. Whether a sync byte follows is waited for.
    const size_t after = begin_ + take.scan.consumed;
    if (after == end_ && line_ == LineState::Sending) return {Step::Wait};
    const bool overrunFollows = !overrunsAhead_.empty() && overrunsAhead_.front() == readingAt() + take.scan.consumed;
    if (after < end_ && b[after] != kUnitSyncByte && !overrunFollows) return {Step::Doubtful};
    take.pattern = syncPatternAt(begin_);
    if (haveLast_ && take.pattern != lastPattern_ && after < end_ && b[after] == kUnitSyncByte) {
      const size_t skip = outOfStep(begin_, take.pattern);
      if (skip == kUndecided) return {Step::Wait};
      if (skip > 0) return {Step::SkipToStart, skip};
    }
  }
  if (tally_.open()) return {Step::HandOverGap};
  return take;
}

// Bytes came after a frame taken while the line rested. A sync byte vouches for it. On a line that
// is never idle anything else puts it in doubt. On an event line the frame may be the head of a
// frame cut short joined to the first bytes of the next frame, which began at one of its open
// 0xE9s: then the strays are the rest of that next frame, as many bytes as the 0xE9's place in the
// frame taken at rest, followed by a sync byte or by the line's rest; while fewer have come, more of
// the rest may follow a pause. An 0xE9 in the frame's last bytes was left open for bytes that had
// not come; the strays are those bytes, and where they cannot begin an event no frame began there.
// Strays that run past every such rest without a sync byte where it would end, or that begin no
// event where one of them would, are noise, and the frame stands.
FrameReader::Step FrameReader::judgeAfterRest() const {
  const uint8_t* const after = buffer_.get() + begin_;
  const size_t count = pendingBytes();
  if (after[0] == kUnitSyncByte) return {Step::Vouch};
  if (rule_.stream == StreamKind::Continuous) return {Step::PutInDoubt};
  for (uint64_t starts = *restingStarts_; starts != 0; starts &= starts - 1) {
    const size_t rest = size_t(std::countr_zero(starts));
    if (!restMayBeginFrame(rest, {after, count})) continue;
    if (count > rest) {
      if (after[rest] == kUnitSyncByte) return {Step::DropRest, rest};
      continue;
    }
    if (line_ == LineState::Sending) return {Step::Wait};
    return count == rest ? Step{Step::DropRest, rest} : Step{Step::PutInDoubt};
  }
  return {Step::Vouch};
}

// Whether a frame may have begun at the 0xE9 at `place` in the frame taken at rest, judged on its
// bytes up to the frame's end and the ones that came after it. One further from the end was judged
// on its own bytes when the frame was taken.
bool FrameReader::restMayBeginFrame(size_t place, std::span<const uint8_t> after) const {
  const size_t frameBytes = payloadSize_ + 1;
  if (place + kFrameStartBytes <= frameBytes) return true;
  std::array<uint8_t, kFrameStartBytes> start;
  const size_t inFrame = frameBytes - place;
  std::copy_n(restingTail_.end() - std::ptrdiff_t(inFrame), inFrame, start.begin());
  const size_t came = std::min(after.size(), kFrameStartBytes - inFrame);
  std::copy_n(after.begin(), came, start.begin() + std::ptrdiff_t(inFrame));
  return mayBeginFrame(start_, {start.data(), inFrame + came});
}

// An overrun the reading has come to: nothing when none; else how many bytes of the frame at the
// reading the break cut off (0 when the break is where the reading stands). A frame that begins
// before the break and ends after it is two halves: it is cut short at the break.
std::optional<size_t> FrameReader::overrunHere() const {
  if (overrunsAhead_.empty()) return std::nullopt;
  const uint64_t at = readingAt();
  const uint64_t breakAt = overrunsAhead_.front();
  if (breakAt <= at) return 0;
  if (breakAt >= at + payloadSize_ + 1 || breakAt > streamTaken_) return std::nullopt;
  return size_t(breakAt - at);
}

ReadItem FrameReader::take(const Step& step) {
  begin_ += step.scan.consumed;
  frameEnd_ = begin_;
  ++frames_;
  ++tickFrames_;
  // A frame taken with nothing after it while the line rests is vouched for only by what comes
  // next: on an event stream when a 0xE9 inside it was left open, on a line that is never idle always.
  if (rule_.stream == StreamKind::Continuous) {
    if (begin_ == end_) restingStarts_ = 0;
    followPattern(step.pattern);
  } else if (step.scan.atRest()) {
    restingStarts_ = step.scan.openStarts;
    std::copy_n(step.scan.payload.end() - std::ptrdiff_t(kFrameStartBytes), kFrameStartBytes, restingTail_.begin());
  }
  // Rebuilt from its start: the scan's span, stored in halves, stalls when loaded whole.
  return ReadItem{std::span<const uint8_t>(step.scan.payload.data(), payloadSize_)};
}

// On a continuous stream a channel that holds the sync value repeats 0xE9 a frame apart, as the sync
// byte does: after a loss the reading may begin at such a byte, and every frame read from there is
// followed by one, so the reading would stay out of step. A frame out of step holds the true sync
// byte in its payload, so a whole frame that holds 0xE9 elsewhere than the frames read before it
// (where data changes, or out of step) is checked: the first 0xE9 inside the frame at `here` from
// which three frames in a row are followed by 0xE9 and hold 0xE9 just where those frames did is the
// true start. Returns how many bytes come before it (0: take the frame here), or kUndecided while a
// byte that decides it has not come. Finding where a payload holds 0xE9 costs a few operations a
// frame (syncPatternAt), and only the places of its 0xE9s (`pattern`, the frame's own) are looked
// at, not every byte. (A plain number, not an optional one: this runs for every frame whose data
// passes the sync value, and an optional returned from here stalled the reading on its reload.)
size_t FrameReader::outOfStep(size_t here, uint64_t pattern) const {
  constexpr size_t kInStep = 3;
  const uint8_t* const b = buffer_.get();
  const size_t frameBytes = payloadSize_ + 1;
  const auto likeLast = [&](size_t at) { return syncPatternAt(at) == lastPattern_; };
  for (; pattern != 0; pattern &= pattern - 1) {
    const size_t at = here + 1 + size_t(std::countr_zero(pattern));
    if (at + kInStep * frameBytes >= end_) {
      if (line_ == LineState::Sending) return kUndecided;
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

std::optional<ArrivalClock::time_point> FrameReader::frameArrival() const {
  if (!stamping_ || frameEnd_ == kNoFrame) return std::nullopt;
  return arrivals_.arrivalOf(streamTaken_ - (end_ - frameEnd_));
}

std::optional<ArrivalClock::time_point> FrameReader::heardUntil() const {
  // Without stampFrames() nothing below is kept (no arrivals, no gap's bytes, no last asking), and
  // nothing is told.
  // Strays not handed over yet may be a frame lost, handed over as a gap where the reading finds the
  // rest after them (an event line) or the frame after them (a line that is never idle): the line is
  // heard to them, as a read that went on hears it before that gap (gapArrival()), not past them.
  // openGapCame_ is set only while a gap is open: a tick without one pays one test for it.
  if (openGapCame_ &&
      (rule_.stream == StreamKind::Events ? tally_.burstOpen() : tally_.open() && line_ == LineState::Sending))
    return openGapCame_;
  if (pendingBytes() > 0) return arrivals_.arrivalOf(readingAt() + 1);
  return heard_;
}

std::optional<ArrivalClock::time_point> FrameReader::unreadArrival() const {
  if (!stamping_ || pendingBytes() == 0) return std::nullopt;
  return arrivals_.arrivalOf(readingAt() + 1);
}

uint64_t FrameReader::syncPatternAt(size_t at) const {
  const uint8_t* const payload = buffer_.get() + at + 1;
  return withPayloadSize(rule_.format, [&]<size_t Size>() { return syncPattern<Size>(payload); });
}

ReadItem FrameReader::handOverGap() {
  gapCame_ = std::exchange(openGapCame_, std::nullopt);
  const StreamGap& gap = tally_.handOver();
  if (watcher_) watcher_(gap);
  return ReadItem{{}, &gap};
}

}  // namespace kinovar
