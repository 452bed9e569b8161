#include "curve_analysis/column_extremes.h"

#include <algorithm>
#include <array>

namespace kinovar::curve_analysis {

namespace {

// Takes a later stretch's extremes: a value replaces one only when strictly beyond it, so each
// keeps its first place. Written as selections, without branches.
void take(Extremes& e, float low, size_t lowAt, float high, size_t highAt) {
  const bool lower = low < e.least, higher = high > e.greatest;
  e.least = lower ? low : e.least;
  e.leastAt = lower ? lowAt : e.leastAt;
  e.greatest = higher ? high : e.greatest;
  e.greatestAt = higher ? highAt : e.greatestAt;
}

void takeEach(Extremes& e, const float* v, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) take(e, v[i], i, v[i], i);
}

}  // namespace

Extremes scanExtremes(const float* v, size_t first, size_t end) {
  // The values come first, in eight independent lanes the compiler turns into vector
  // instructions, then their first places.
  constexpr size_t kLanes = 8;
  std::array<float, kLanes> least, greatest;
  least.fill(v[first]);
  greatest.fill(v[first]);
  size_t i = first;
  for (; i + kLanes <= end; i += kLanes)
    for (size_t k = 0; k < kLanes; ++k) {
      least[k] = v[i + k] < least[k] ? v[i + k] : least[k];
      greatest[k] = v[i + k] > greatest[k] ? v[i + k] : greatest[k];
    }
  float low = *std::min_element(least.begin(), least.end());
  float high = *std::max_element(greatest.begin(), greatest.end());
  for (; i < end; ++i) {
    low = std::min(low, v[i]);
    high = std::max(high, v[i]);
  }
  size_t lowAt = first, highAt = first;
  while (lowAt < end && !(v[lowAt] == low)) ++lowAt;
  while (highAt < end && !(v[highAt] == high)) ++highAt;
  if (lowAt == end) lowAt = first;
  if (highAt == end) highAt = first;
  return {v[lowAt], v[highAt], lowAt, highAt};
}

void ColumnExtremes::build(std::span<const float> values) {
  blocks_.resize(values.size() / kExtremesBlock);
  for (size_t b = 0; b < blocks_.size(); ++b) {
    const Extremes e = scanExtremes(values.data(), b * kExtremesBlock, (b + 1) * kExtremesBlock);
    blocks_[b] = {e.least, e.greatest, uint32_t(e.leastAt), uint32_t(e.greatestAt)};
  }
  built_ = true;
  size_ = values.size();
}

Extremes ColumnExtremes::extremes(const float* v, size_t first, size_t end) const {
  const size_t firstBlock = (first + kExtremesBlock - 1) / kExtremesBlock;
  const size_t endBlock = std::min(end / kExtremesBlock, blocks_.size());
  if (firstBlock >= endBlock) return scanExtremes(v, first, end);
  // The ragged end of the next stretch of the same length, read while this one is summed: the
  // display walk asks for the stretches in order, and waiting for each end's memory costs most.
  const size_t nextEnd = std::min(end + (end - first), size_);
  __builtin_prefetch(v + nextEnd - 1);
  const size_t headEnd = firstBlock * kExtremesBlock;
  Extremes e = first < headEnd ? Extremes{v[first], v[first], first, first}
                               : Extremes{blocks_[firstBlock].least, blocks_[firstBlock].greatest,
                                          blocks_[firstBlock].leastAt, blocks_[firstBlock].greatestAt};
  takeEach(e, v, first, headEnd);
  for (size_t b = firstBlock; b < endBlock; ++b) {
    const Block& block = blocks_[b];
    take(e, block.least, block.leastAt, block.greatest, block.greatestAt);
  }
  takeEach(e, v, endBlock * kExtremesBlock, end);
  return e;
}

}  // namespace kinovar::curve_analysis
