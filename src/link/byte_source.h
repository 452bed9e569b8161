// Where the frame reader takes its bytes from: the unit link in the program (unitLinkSource()), a
// queue of bytes fed by hand in tests and benchmarks (QueuedBytes). Plain C++ without Qt.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

namespace kinovar {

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

}  // namespace kinovar
