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
    base.push_back({lowest, highest, uint32_t(low), uint32_t(high)});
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
    if (from == 0) level.reserve(count >> (kBaseShift + k));
    for (size_t b = from >> (kBaseShift + k); b < (count >> (kBaseShift + k)); ++b) {
      const Block& a = below[2 * b];
      const Block& c = below[2 * b + 1];
      const bool lowRight = c.lowest < a.lowest, highRight = c.highest > a.highest;
      level.push_back({lowRight ? c.lowest : a.lowest, highRight ? c.highest : a.highest, lowRight ? c.low : a.low,
                       highRight ? c.high : a.high});
    }
  }
}

CurvePyramid::Extremes CurvePyramid::extremes(const double* y, size_t begin, size_t end) const {
  Block best{y[begin], y[begin], uint32_t(begin), uint32_t(begin)};
  const auto take = [&](double lowest, double highest, uint32_t low, uint32_t high) {
    if (lowest < best.lowest || (lowest == best.lowest && low < best.low)) {
      best.lowest = lowest;
      best.low = low;
    }
    if (highest > best.highest || (highest == best.highest && high < best.high)) {
      best.highest = highest;
      best.high = high;
    }
  };
  // A run of single samples: its extremes without a branch on the data, then where they first are.
  const auto samples = [&](size_t from, size_t to) {
    if (from >= to) return;
    double lowest = y[from], highest = y[from];
    for (size_t i = from + 1; i < to; ++i) {
      lowest = y[i] < lowest ? y[i] : lowest;
      highest = y[i] > highest ? y[i] : highest;
    }
    size_t low = from, high = from;
    while (y[low] != lowest) ++low;
    while (y[high] != highest) ++high;
    take(lowest, highest, uint32_t(low), uint32_t(high));
  };
  const auto block = [&](const Block& b) { take(b.lowest, b.highest, b.low, b.high); };
  // The samples before the first whole block and after the last one.
  size_t b = begin, e = end;
  const size_t headEnd = std::min(e, (b + kBase - 1) / kBase * kBase);
  samples(b, headEnd);
  b = headEnd;
  const size_t tailStart = std::max(b, e / kBase * kBase);
  samples(tailStart, e);
  e = tailStart;
  // The whole blocks between, climbing: at each level at most one block at either end, so a
  // stretch reads no level above the one just below its own length.
  size_t first = b / kBase, last = e / kBase;
  for (size_t k = 0; first < last; ++k, first /= 2, last /= 2) {
    const std::vector<Block>& level = levels_[k];
    if (first & 1) block(level[first++]);
    if (last & 1) block(level[--last]);
  }
  return {best.low, best.high};
}

void CurvePyramid::prefetch(const double* y, size_t at, size_t length) const {
  if (at >= count_) return;
  __builtin_prefetch(y + at);
  __builtin_prefetch(y + at / kBase * kBase);  // where the samples after the last whole block start
  // The levels a stretch of `length` reads: those of blocks shorter than itself.
  for (size_t k = 0; k < levels_.size() && (kBase << k) < length; ++k) {
    const size_t b = at >> (kBaseShift + k);
    if (b >= levels_[k].size()) break;
    __builtin_prefetch(levels_[k].data() + b);
  }
}

size_t CurvePyramid::bytes() const {
  size_t total = sizeof(*this) + levels_.capacity() * sizeof(std::vector<Block>);
  for (const std::vector<Block>& level : levels_) total += level.capacity() * sizeof(Block);
  return total;
}

}  // namespace kinovar::charts
