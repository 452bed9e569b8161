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
  // The ragged end of a stretch a few ahead of this one, asked for while this one is summed: the
  // display walk asks for stretches of one length in order, and waiting for each end's memory
  // costs most (one stretch ahead is too close to hide it).
  constexpr size_t kAhead = 4;
  const size_t aheadEnd = std::min(end + kAhead * (end - first), size_);
  __builtin_prefetch(v + (aheadEnd - 1) / kExtremesBlock * kExtremesBlock);
  __builtin_prefetch(v + aheadEnd - 1);
  // Four stretches in order (the head before the first whole block, two halves of the blocks, the
  // tail), each reduced on its own so that their chains of selections run side by side, then
  // taken in order: a later stretch replaces a value only when strictly beyond it, so the first
  // places stay first.
  const size_t headEnd = firstBlock * kExtremesBlock, tailBegin = endBlock * kExtremesBlock;
  const size_t middle = firstBlock + (endBlock - firstBlock) / 2;
  const auto blockOf = [this](size_t b) {
    const Block& block = blocks_[b];
    return Extremes{block.least, block.greatest, block.leastAt, block.greatestAt};
  };
  const auto takeBlocks = [this](Extremes& e, size_t from, size_t to) {
    for (size_t b = from; b < to; ++b) {
      const Block& block = blocks_[b];
      take(e, block.least, block.leastAt, block.greatest, block.greatestAt);
    }
  };
  Extremes head{v[first], v[first], first, first};
  takeEach(head, v, first + 1, headEnd);
  Extremes early = blockOf(firstBlock);
  takeBlocks(early, firstBlock + 1, middle);
  Extremes late = blockOf(middle);
  takeBlocks(late, middle + 1, endBlock);
  Extremes tail = tailBegin < end ? Extremes{v[tailBegin], v[tailBegin], tailBegin, tailBegin} : late;
  takeEach(tail, v, tailBegin + 1, end);
  Extremes e = first < headEnd ? head : early;
  if (first < headEnd) take(e, early.least, early.leastAt, early.greatest, early.greatestAt);
  if (middle > firstBlock) take(e, late.least, late.leastAt, late.greatest, late.greatestAt);
  take(e, tail.least, tail.leastAt, tail.greatest, tail.greatestAt);
  return e;
}

}  // namespace kinovar::curve_analysis
