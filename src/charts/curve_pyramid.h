// The min/max pyramid of a long curve: for every block of 2^k consecutive samples (16, 32, 64 ...
// up to the whole curve) the index of its first lowest and of its first highest value. The lowest
// and highest sample of any stretch [begin, end) then take a few samples at either end and at most
// two blocks of each level up to the one just below the stretch's length, so a pixel column of a
// ten-minute curve reads about as much as one of a ten-second curve.
//
// Built once in one pass; samples appended later extend it without building it again. Each block
// keeps its two values beside their indices, so a query reads the blocks alone and touches the
// curve only at the stretch's ends; the caller passes the curve's values to every query (they may
// move in memory as the curve grows). The values must be finite; ChartIndex (chart_index.h) makes
// pyramids only for such curves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kinovar::charts {

class CurvePyramid {
 public:
  static constexpr unsigned kBaseShift = 4;  // the smallest block: 16 samples
  static constexpr size_t kMaxSamples = UINT32_MAX;

  // Over y[0, count); false (and empty) when a value is not finite or there are too many.
  bool build(const double* y, size_t count);
  // Takes in y[count(), count) after samples were appended; false (and empty) as build().
  bool append(const double* y, size_t count);

  size_t count() const { return count_; }
  bool empty() const { return count_ == 0; }

  // The first lowest and the first highest sample of y[begin, end); begin < end <= count().
  struct Extremes {
    size_t low;
    size_t high;
  };
  Extremes extremes(const double* y, size_t begin, size_t end) const;
  // Has the memory fetch, ahead of time, what a stretch of about `length` samples ending near `at`
  // reads: the samples there and the block of each level it reads that holds them. A long curve's
  // pixel columns lie far apart in memory, so a redraw that asks for a later column's while it
  // reads this one does not wait for memory at every column. Changes nothing else.
  void prefetch(const double* y, size_t at, size_t length) const;

  // Memory held, in bytes.
  size_t bytes() const;

 private:
  struct Block {
    double lowest;
    double highest;
    uint32_t low;
    uint32_t high;
  };
  void clear();
  // Fills the blocks of every level that samples [from, count) completed.
  void extend(const double* y, size_t from, size_t count);

  std::vector<std::vector<Block>> levels_;  // levels_[k]: blocks of 2^(kBaseShift + k) samples
  size_t count_ = 0;
};

}  // namespace kinovar::charts
