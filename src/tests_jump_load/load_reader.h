// The load test's reader of encoder frames. Every tick takes what the link has queued in one read
// and hands on frames by the test's rule, as if the bytes still waited in the link's queue: the
// serial unit's frames while 38 bytes wait, the USB units' while more than 31 wait. What the rule
// leaves (less than two frames) waits for the next tick. A byte other than the sync byte before
// a frame is dropped, so the reader gets in step again on the next 0xE9.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tests_jump_load/load_test.h"

namespace kinovar::tests_jump_load {

class LoadFrameReader {
 public:
  // ReadLoadFrames: one timer tick.
  void read(LoadTest& test);
  // The rule alone, on bytes given here instead of the link's (tests, benchmarks); `serial`
  // chooses the serial unit's frame and rule.
  void feed(LoadTest& test, std::span<const uint8_t> bytes, bool serial);
  // Forgets the bytes kept back (after the link's receive queue was emptied).
  void clear();

  size_t waiting() const { return bytes_.size() - start_; }
  uint64_t frames() const { return frames_; }
  uint64_t droppedBytes() const { return dropped_; }

 private:
  void process(LoadTest& test, bool serial);

  std::vector<uint8_t> bytes_;
  size_t start_ = 0;  // the first byte not yet taken
  uint64_t frames_ = 0;
  uint64_t dropped_ = 0;
};

}  // namespace kinovar::tests_jump_load
