/*
 * Smooths each channel as a running mean of five words: each word overwrites the next slot,
 * counting down from five.
 */
#include "numeric/angle_smoothing.h"

namespace kinovar {

int32_t AngleSmoother::next(uint16_t word) {
  if (position_ == 0) position_ = 5;
  slots_[size_t(position_ - 1)] = word;
  --position_;
  int32_t sum = 0;
  for (uint16_t slot : slots_) sum += slot;
  // Integer division: 10, 10, 10, 10, 12 give 52 / 5 = 10.
  return sum / 5;
}

int32_t SmoothAngle1(uint16_t word) {
  static AngleSmoother channel;
  return channel.next(word);
}

int32_t SmoothAngle2(uint16_t word) {
  static AngleSmoother channel;
  return channel.next(word);
}

}  // namespace kinovar
