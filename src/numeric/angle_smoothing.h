// Five-sample running mean of the two joint-angle channels of the live tests.
#pragma once
#include <array>
#include <cstdint>

namespace kinovar {

// Keeps the last five words of one channel; starts with five zeros, so the first four results
// after a start still include them.
class AngleSmoother {
 public:
  // Stores the word and returns the mean of the last five, the fraction dropped.
  int32_t next(uint16_t word);

 private:
  std::array<uint16_t, 5> slots_{};
  int position_ = 0;  // slot written next counts down 5, 4, ... 1, then 5 again
};

// One process-wide ring per channel, kept for the whole run, so a new test continues from the
// last words of the previous one. Meant for the main frame's thread, where the tests run.
int32_t SmoothAngle1(uint16_t word);
int32_t SmoothAngle2(uint16_t word);

}  // namespace kinovar
