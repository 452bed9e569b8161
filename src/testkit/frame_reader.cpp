/*
 * Turns bytes from a ByteSource into whole frame payloads. Each tick reads what is waiting,
 * keeping the rule's leaveQueued bytes back, and feeds it to the splitter. With no frame limit
 * each payload goes to the callback at once; otherwise payloads queue in pending_ and at most
 * framesPerTick leave per tick.
 */
#include "testkit/frame_reader.h"

#include "link/unit_link.h"

namespace kinovar::testkit {

ByteSource ByteSource::unitLink() {
  return {[] { return size_t(ClearUnitError()); }, [](uint8_t* data, size_t size) { return ReadUnit(data, size); }};
}

FrameReader::FrameReader(FrameRule rule, ByteSource source)
    : rule_(rule), source_(std::move(source)), splitter_(rule.format) {
  // Sized once, so the queued path copies into it without allocating.
  payload_.resize(splitter_.payloadSize());
}

size_t FrameReader::tick(const OnPayload& onPayload) {
  const size_t waiting = source_.waiting();
  // With 10 bytes waiting and leaveQueued 4, 6 are read; at 4 or fewer nothing is read, but queued
  // frames are still handed on.
  if (waiting > rule_.leaveQueued) {
    buffer_.resize(waiting - rule_.leaveQueued);
    const size_t got = source_.read(buffer_.data(), buffer_.size());
    // Only the bytes the read returned are counted and fed.
    bytes_ += got;
    const std::span<const uint8_t> bytes(buffer_.data(), got);
    if (rule_.framesPerTick == 0) {
      // Every frame goes on at once: no copy into the pending queue.
      size_t handed = 0;
      splitter_.feed(bytes, [&](std::span<const uint8_t> payload) {
        ++handed;
        ++handed_;
        onPayload(payload);
      });
      return handed;
    }
    splitter_.feed(bytes, [this](std::span<const uint8_t> payload) {
      pending_.insert(pending_.end(), payload.begin(), payload.end());
    });
  }
  size_t handed = 0;
  const size_t size = payloadSize();
  // With framesPerTick 1 and three payloads queued, one goes now and two wait for later ticks.
  while (pending_.size() >= size && (rule_.framesPerTick == 0 || handed < rule_.framesPerTick)) {
    std::copy_n(pending_.begin(), size, payload_.begin());
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(size));
    ++handed;
    ++handed_;
    onPayload(payload_);
  }
  return handed;
}

void FrameReader::reset() {
  // Counters and the byte total are kept.
  pending_.clear();
  splitter_.reset();
}

}  // namespace kinovar::testkit
