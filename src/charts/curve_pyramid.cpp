#include "charts/curve_pyramid.h"

#include <algorithm>

namespace kinovar::charts {

namespace {

constexpr size_t kBase = size_t(1) << CurvePyramid::kBaseShift;

}  // namespace

void CurvePyramid::clear() {
  levels_.clear();
  count_ = 0;
}

bool CurvePyramid::build(const double* y, size_t count) {
  clear();
  return append(y, count);
}

bool CurvePyramid::append(const double* y, size_t count) {
  if (count < count_ || count > kMaxSamples) {
    clear();
    return false;
  }
  // The samples after the last whole block are checked here; those of whole blocks while their
  // block is made, so each value is read once.
  bool finite = true;
  for (size_t i = std::max(count_, count / kBase * kBase); i < count; ++i) finite &= y[i] - y[i] == 0;
  if (!finite) {
    clear();
    return false;
  }
  const size_t from = count_;
  count_ = count;
  extend(y, from, count);
  if (count_ == 0 && count > 0) return false;  // extend() found a value that is not finite
  return true;
}

void CurvePyramid::extend(const double* y, size_t from, size_t count) {
  if (levels_.empty()) levels_.emplace_back();
  // Level 0 from the samples: the first lowest and highest of each block of 16, without branches
  // on the data, so the pass runs at the speed of memory.
  std::vector<Block>& base = levels_[0];
  if (from == 0) base.reserve(count / kBase);
  bool finite = true;
  for (size_t b = from / kBase; b < count / kBase; ++b) {
    const size_t start = b * kBase;
    size_t low = start, high = start;
    double lowest = y[start], highest = y[start];
    for (size_t i = start; i < start + kBase; ++i) {
      const double v = y[i];
      finite &= v - v == 0;
      low = v < lowest ? i : low;
      lowest = v < lowest ? v : lowest;
      high = v > highest ? i : high;
      highest = v > highest ? v : highest;
    }
    base.push_back({uint32_t(low), uint32_t(high)});
  }
  if (!finite) {
    clear();
    return;
  }
  // Each higher level from pairs of the level below; on a tie the earlier sample stays.
  for (unsigned k = 1; (count >> (kBaseShift + k)) > 0; ++k) {
    if (levels_.size() <= k) levels_.emplace_back();
    const std::vector<Block>& below = levels_[k - 1];
    std::vector<Block>& level = levels_[k];
    for (size_t b = from >> (kBaseShift + k); b < (count >> (kBaseShift + k)); ++b) {
      const Block& a = below[2 * b];
      const Block& c = below[2 * b + 1];
      level.push_back({y[c.low] < y[a.low] ? c.low : a.low, y[c.high] > y[a.high] ? c.high : a.high});
    }
  }
}

CurvePyramid::Extremes CurvePyramid::extremes(const double* y, size_t begin, size_t end) const {
  Extremes out{begin, begin};
  const auto take = [&](size_t low, size_t high) {
    if (y[low] < y[out.low] || (y[low] == y[out.low] && low < out.low)) out.low = low;
    if (y[high] > y[out.high] || (y[high] == y[out.high] && high < out.high)) out.high = high;
  };
  // The samples before the first whole block and after the last one, one by one.
  size_t b = begin, e = end;
  const size_t headEnd = std::min(e, (b + kBase - 1) / kBase * kBase);
  for (; b < headEnd; ++b) take(b, b);
  const size_t tailStart = std::max(b, e / kBase * kBase);
  for (size_t i = tailStart; i < e; ++i) take(i, i);
  e = tailStart;
  // The whole blocks between, climbing: at each level at most one block at either end, so a
  // stretch reads no level above the one just below its own length.
  size_t first = b / kBase, last = e / kBase;
  for (size_t k = 0; first < last; ++k, first /= 2, last /= 2) {
    const std::vector<Block>& level = levels_[k];
    if (first & 1) {
      take(level[first].low, level[first].high);
      ++first;
    }
    if (last & 1) {
      --last;
      take(level[last].low, level[last].high);
    }
  }
  return out;
}

size_t CurvePyramid::bytes() const {
  size_t total = sizeof(*this) + levels_.capacity() * sizeof(std::vector<Block>);
  for (const std::vector<Block>& level : levels_) total += level.capacity() * sizeof(Block);
  return total;
}

}  // namespace kinovar::charts
