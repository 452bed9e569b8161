#include "link/frame_reader.h"

#include <algorithm>

namespace kinovar {
namespace {

// Bytes taken from the source in one go, and at most this many kept unread: a window that reads
// one event per tick leaves the rest in the link's receive buffer, which counts what overflows.
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kPullLimit = 1024 * 1024;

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
  buffer_.clear();
  begin_ = 0;
}

void FrameReader::compact() {
  if (begin_ == 0) return;
  buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(begin_));
  begin_ = 0;
}

ReadTick FrameReader::pull() {
  tickFrames_ = 0;
  compact();
  ReadTick result;
  while (buffer_.size() < kPullLimit) {
    const size_t at = buffer_.size();
    buffer_.resize(at + kChunk);
    const ByteSource::Take taken = source_.take(buffer_.data() + at, kChunk);
    buffer_.resize(at + taken.bytes);
    result.lost = result.lost || taken.lost;
    result.overrun = result.overrun || taken.overrun;
    if (taken.generation < awaitedGeneration_) {
      buffer_.resize(at);  // still the old mode's bytes
    } else if (taken.generation != generation_) {
      // The queue was purged after the bytes kept here were taken: they went with it.
      buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(at));
      generation_ = taken.generation;
    }
    if (taken.bytes < kChunk) break;
  }
  return result;
}

void FrameReader::dropStrays() {
  const std::span<const uint8_t> rest = std::span(buffer_).subspan(begin_);
  const auto sync = std::find(rest.begin(), rest.end(), kUnitSyncByte);
  const size_t strays = size_t(sync - rest.begin());
  dropped_ += strays;
  begin_ += strays;
}

std::optional<std::span<const uint8_t>> FrameReader::next() {
  if (rule_.maxFrames > 0 && tickFrames_ >= rule_.maxFrames) return std::nullopt;
  // Bytes before the first sync byte belong to no frame, whatever comes after them.
  dropStrays();
  while (pendingBytes() >= threshold_) {
    const FrameScan scan = scanFrame(std::span(buffer_).subspan(begin_), payloadSize_);
    dropped_ += scan.dropped;
    if (scan.damaged > 0) ++damaged_;
    begin_ += scan.consumed;
    if (scan.found()) {
      ++frames_;
      ++tickFrames_;
      return scan.payload;
    }
    if (scan.needsMore()) break;
  }
  return std::nullopt;
}

}  // namespace kinovar
