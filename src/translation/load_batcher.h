// Paces the load of a language table so its progress window stays responsive on any machine:
// each step reads a batch and keeps reading, doubling the batch, until about half the target time
// has passed; a step that overran the target by half halves the batch for the next one.
#pragma once
#include <cstdint>
#include <functional>

namespace kinovar {

class LoadBatcher {
 public:
  // Milliseconds from any fixed origin.
  using Clock = std::function<int64_t()>;
  // Reads and stores one record; false at the end of the table.
  using ReadOne = std::function<bool()>;

  static constexpr int64_t kTargetMs = 1000;

  LoadBatcher(int64_t recordCount, Clock clock) : total_(recordCount), clock_(std::move(clock)) {}

  // One timer event of the progress window.
  void step(const ReadOne& readOne);

  bool complete() const { return complete_; }
  int64_t batchSize() const { return batch_; }
  int64_t recordsRead() const { return read_; }
  // Records read × 100 / record count, never above 100.
  int percent() const;

 private:
  int64_t total_;
  Clock clock_;
  int64_t batch_ = 1;
  int64_t read_ = 0;
  bool complete_ = false;
};

}  // namespace kinovar
