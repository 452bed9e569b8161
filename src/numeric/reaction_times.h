// The mean and deviation a reaction test stores, the one road for its save, its window at the end
// and the data check that mends tests stored earlier.
#pragma once
#include <span>

namespace kinovar {

// Mean and sample standard deviation of the trials' times (MeanAndSD, kind 2) as the decimals
// they are stored for, as the reaction report works them out, kept as 4-byte reals; the
// deviation is 0 below two trials.
struct ReactionSummary {
  float mean = 0;
  float sd = 0;
};
ReactionSummary summariseReactionTimes(std::span<const float> times);

}  // namespace kinovar
