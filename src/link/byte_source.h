// Where the frame reader takes its bytes from: the unit link in the program (unitLinkSource()), a
// queue of bytes fed by hand in tests and benchmarks (QueuedBytes). Plain C++ without Qt.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace kinovar {

using ArrivalClock = std::chrono::steady_clock;

// When bytes came off the line: every byte before `upTo` (counted from the first byte of one
// take) had arrived by `at`. A reading held up (a question open, a busy window) thus still knows
// when what it reads late was sent.
struct ByteArrival {
  size_t upTo = 0;
  ArrivalClock::time_point at{};
};

// A queue's record of when the bytes it holds arrived, by counts of bytes over its stream.
class ArrivalLog {
 public:
  // Every byte before `upTo` has arrived by `at`. Past a few tens of thousands of runs not taken
  // yet, a run joins the one before it (stamped with the later time).
  void arrived(uint64_t upTo, ArrivalClock::time_point at);
  // The arrivals of the `count` bytes from `from` on, which leave the queue now, counted from the
  // first of them (into `taken`, which is replaced); what they covered is forgotten.
  void take(uint64_t from, size_t count, std::vector<ByteArrival>& taken);
  // When the bytes before `count` had all arrived; nothing when the log no longer knows.
  std::optional<ArrivalClock::time_point> arrivalOf(uint64_t count) const;
  // Forgets what it knows of the bytes before `count`.
  void forget(uint64_t count);
  void clear() {
    runs_.clear();
    first_ = 0;
  }

 private:
  struct Run {
    uint64_t upTo;
    ArrivalClock::time_point at;
  };
  // The runs from first_ on; the room of those forgotten is used again, so a reading that keeps
  // up allocates nothing.
  std::vector<Run> runs_;
  size_t first_ = 0;
};

class ByteSource {
 public:
  struct Take {
    size_t bytes = 0;         // bytes moved into the caller's buffer
    uint64_t generation = 0;  // the purge count of the receive queue when they were taken
    bool lost = false;        // the unit went away and every byte it sent has been read
    bool overrun = false;     // bytes were lost because the receive buffer was full
    uint64_t overrunAfter = 0;  // with overrun: the bytes, from the first one moved now, before the break
    // When the bytes moved had arrived, in order, the last covering them all; valid until the next
    // take. Empty: they arrived just now.
    std::span<const ByteArrival> arrivals{};
  };
  virtual ~ByteSource() = default;
  // Moves up to `max` queued bytes into `data` without waiting.
  virtual Take take(uint8_t* data, size_t max) = 0;
  // How often the receive queue has been emptied (purged, or the port changed) so far.
  virtual uint64_t generation() = 0;
  // The moment now on the clock that stamps the arrivals: the line's own time, against which what
  // arrived can be told to have come before or after something the window did. Read before taking,
  // it is how far the takes after it hear the line: every byte that had arrived by then is in them
  // or in an earlier one.
  virtual ArrivalClock::time_point now() const { return ArrivalClock::now(); }
};

// The unit link as a byte source: the clear-error call, then the bytes queued (unit_link.h).
ByteSource& unitLinkSource();

// A byte source fed by hand; what is added arrived when it is added, or at the moment given.
class QueuedBytes final : public ByteSource {
 public:
  void add(std::span<const uint8_t> bytes, ArrivalClock::time_point at = ArrivalClock::now()) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    added_ += bytes.size();
    if (!bytes.empty()) arrived_.arrived(added_, at);
  }
  // The receive buffer overflowed after the bytes added so far: what is added next comes after the
  // break. Told by the next take.
  void markOverrun() { breaks_.push_back(added_); }
  void purge() {
    bytes_.clear();
    breaks_.clear();
    arrived_.clear();
    taken_ = added_;
    ++generation_;
  }
  void setLost(bool lost) { lost_ = lost; }
  size_t size() const { return bytes_.size(); }
  // The line's time stands at `at` until it is set again (a line played in simulated time: what
  // arrives later is added later, and a take hears the line up to it); unset, it is the arrival
  // clock's.
  void setNow(ArrivalClock::time_point at) { now_ = at; }
  ArrivalClock::time_point now() const override { return now_ ? *now_ : ArrivalClock::now(); }

  Take take(uint8_t* data, size_t max) override;
  uint64_t generation() override { return generation_; }

 private:
  std::deque<uint8_t> bytes_;
  std::deque<uint64_t> breaks_;  // overruns as counts of bytes added before them
  ArrivalLog arrived_;
  std::vector<ByteArrival> taking_;  // the arrivals of the last take
  uint64_t added_ = 0;
  uint64_t taken_ = 0;
  uint64_t generation_ = 0;
  bool lost_ = false;
  std::optional<ArrivalClock::time_point> now_;
};

}  // namespace kinovar
