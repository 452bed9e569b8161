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
  return {n, generation_, lost_ && bytes_.empty(), false};
}

FrameReader::FrameReader(FrameRule rule, ByteSource& source) : source_(source) { setRule(rule); }

void FrameReader::setRule(FrameRule rule, From from) {
  rule_ = rule;
  payloadSize_ = payloadSize(rule.format);
  threshold_ = std::max(rule.minQueued, payloadSize_ + 1);
  if (from == From::NextPurge) {
    clear();
    awaitedGeneration_ = source_.generation() + 1;
  }
}

void FrameReader::clear() {
  begin_ = end_ = 0;
  gap_ = {};
  gapOpen_ = false;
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
    if (taken.overrun) {
      // Where in the stream the bytes went is not known: the gap comes before this tick's frames.
      ++overruns_;
      gap_.overrun = gapOpen_ = true;
    }
    if (taken.generation >= awaitedGeneration_) {  // else still the old mode's bytes
      if (taken.generation != generation_) {
        // The queue was purged after the bytes kept here were taken: they went with it.
        begin_ = end_;
        generation_ = taken.generation;
      }
      end_ += taken.bytes;
      arrived += taken.bytes;
    }
    if (taken.bytes < room) break;
  }
  line_ = arrived > 0 ? LineState::Sending : LineState::Quiet;
  return result;
}

void FrameReader::dropStrays() {
  const uint8_t* const rest = buffer_.get() + begin_;
  const void* const sync = std::memchr(rest, kUnitSyncByte, pendingBytes());
  const size_t strays = sync ? size_t(static_cast<const uint8_t*>(sync) - rest) : pendingBytes();
  dropped_ += strays;
  begin_ += strays;
  if (strays > 0) {
    gap_.droppedBytes += strays;
    gapOpen_ = true;
  }
}

ReadItem FrameReader::handOverGap() {
  const size_t frameBytes = payloadSize_ + 1;
  handedOver_ = gap_;
  handedOver_.lostFrames = gap_.damagedFrames + (gap_.droppedBytes + frameBytes / 2) / frameBytes;
  gap_ = {};
  gapOpen_ = false;
  if (watcher_) watcher_(handedOver_);
  return ReadItem{{}, &handedOver_};
}

std::optional<ReadItem> FrameReader::next() {
  if (rule_.maxFrames > 0 && tickFrames_ >= rule_.maxFrames) return std::nullopt;
  for (;;) {
    // Bytes before a sync byte belong to no frame, whatever comes after them; the rule's count of
    // bytes is counted from the sync byte, so strays never make a frame be read sooner.
    if (pendingBytes() > 0 && buffer_[begin_] != kUnitSyncByte) dropStrays();
    if (pendingBytes() < threshold_) break;
    const FrameScan scan = scanFrame({buffer_.get() + begin_, pendingBytes()}, payloadSize_, line_);
    if (scan.damaged > 0) {
      ++damaged_;
      ++gap_.damagedFrames;
      gapOpen_ = true;
    }
    // The gap goes first; the frame stays where it is and is found again by the next call.
    if (scan.found() && gapOpen_) return handOverGap();
    begin_ += scan.consumed;
    if (scan.found()) {
      ++frames_;
      ++tickFrames_;
      // Rebuilt from its start: the scan's span, stored in halves, stalls when loaded whole.
      return ReadItem{std::span<const uint8_t>(scan.payload.data(), payloadSize_)};
    }
    if (scan.needsMore()) break;
  }
  return std::nullopt;
}

}  // namespace kinovar
