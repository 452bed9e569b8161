// A fixed-capacity byte queue between one producer (the port's reader thread) and one consumer.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kinovar {

class ByteRing {
 public:
  explicit ByteRing(size_t capacity) : buffer_(capacity) {}

  size_t size() const { return size_; }
  size_t capacity() const { return buffer_.size(); }
  size_t space() const { return buffer_.size() - size_; }

  // Appends as much as fits; returns how many bytes were taken.
  size_t push(const uint8_t* data, size_t count) {
    count = std::min(count, space());
    size_t tail = (head_ + size_) % buffer_.size();
    for (size_t done = 0; done < count;) {
      const size_t run = std::min(count - done, buffer_.size() - tail);
      std::copy_n(data + done, run, buffer_.data() + tail);
      done += run;
      tail = (tail + run) % buffer_.size();
    }
    size_ += count;
    return count;
  }

  // Removes up to count bytes from the front into data; returns how many.
  size_t pop(uint8_t* data, size_t count) {
    count = std::min(count, size_);
    for (size_t done = 0; done < count;) {
      const size_t run = std::min(count - done, buffer_.size() - head_);
      std::copy_n(buffer_.data() + head_, run, data + done);
      done += run;
      head_ = (head_ + run) % buffer_.size();
    }
    size_ -= count;
    return count;
  }

  void clear() { head_ = size_ = 0; }

 private:
  std::vector<uint8_t> buffer_;
  size_t head_ = 0;
  size_t size_ = 0;
};

}  // namespace kinovar
