/*
 * Summarises trial times on their stored decimals through MeanAndSD, keeping the mean and
 * deviation as 4-byte reals.
 */
#include "numeric/reaction_times.h"

#include <vector>

#include "core/decimal_rounding.h"
#include "numeric/statistics.h"

namespace kinovar {

ReactionSummary summariseReactionTimes(std::span<const float> times) {
  std::vector<double> decimals;
  decimals.reserve(times.size());
  for (const float time : times) decimals.push_back(storedDecimal(time));
  double mean = 0, sd = 0;
  MeanAndSD(decimals, kSampleSD, mean, sd);
  // Under two trials the deviation is set to 0.
  return {float(mean), times.size() < 2 ? 0.0F : float(sd)};
}

}  // namespace kinovar
