// A fixed-capacity ring of samples: the newest `capacity` values of a live signal. Appending is
// O(1) and never allocates; the oldest value is overwritten once the ring is full.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kinovar::charts {

class SampleRing {
 public:
  explicit SampleRing(size_t capacity = 0) : values_(capacity) {}

  void push(float value) {
    if (values_.empty()) return;
    values_[next_] = value;
    next_ = next_ + 1 == values_.size() ? 0 : next_ + 1;
    if (size_ < values_.size()) ++size_;
    ++total_;
  }
  void clear() {
    next_ = 0;
    size_ = 0;
    total_ = 0;
  }

  size_t capacity() const { return values_.size(); }
  size_t size() const { return size_; }
  // Samples appended since the last clear (also those overwritten).
  uint64_t total() const { return total_; }
  // The i-th oldest of the samples held (0 .. size() - 1).
  float at(size_t i) const {
    // No division: this runs for every sample a trace shows, at every repaint.
    size_t k = next_ + i + (values_.size() - size_);
    if (k >= values_.size()) k -= values_.size();
    if (k >= values_.size()) k -= values_.size();
    return values_[k];
  }
  float newest() const { return size_ ? at(size_ - 1) : 0.0f; }

 private:
  std::vector<float> values_;
  size_t next_ = 0;
  size_t size_ = 0;
  uint64_t total_ = 0;
};

}  // namespace kinovar::charts
