// Where the least and the greatest value of a stretch of a curve column first occur, the question
// every displayed point of a long curve asks in time mode. A column can carry a reduction: the
// least and greatest value of each block of kExtremesBlock samples with their first places, so a
// point covering a few hundred samples reads a few block entries and scans only its ragged ends.
// Both ways give the same places and values for finite values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kinovar::curve_analysis {

inline constexpr size_t kExtremesBlock = 16;

struct Extremes {
  float least, greatest;
  size_t leastAt, greatestAt;  // first places
};

// The extremes of v[first .. end - 1] (first < end), scanned.
Extremes scanExtremes(const float* v, size_t first, size_t end);

// The block reduction of one column. It knows the length it was built for, so a column resized
// since is scanned; whoever rewrites a column's values rebuilds its reduction (a copy of the
// column keeps it).
class ColumnExtremes {
 public:
  void build(std::span<const float> values);
  bool matches(std::span<const float> values) const { return built_ && size_ == values.size(); }
  // As scanExtremes over the column it was built for.
  Extremes extremes(const float* v, size_t first, size_t end) const;

 private:
  struct Block {
    float least, greatest;
    uint32_t leastAt, greatestAt;
  };
  bool built_ = false;
  size_t size_ = 0;
  std::vector<Block> blocks_;
};

// The extremes of column[first .. end - 1], through the reduction when it matches.
inline Extremes extremesIn(std::span<const float> column, const ColumnExtremes* reduction, size_t first,
                           size_t end) {
  return reduction != nullptr && reduction->matches(column) ? reduction->extremes(column.data(), first, end)
                                                            : scanExtremes(column.data(), first, end);
}

// The reduction a queue keeps for one of its columns (a queue has columns() and extremes in the
// same order); null for a vector that is not one of its columns.
template <class Queue>
const ColumnExtremes* extremesOf(const Queue& queue, const std::vector<float>& column) {
  const auto columns = queue.columns();
  for (size_t k = 0; k < columns.size(); ++k)
    if (columns[k] == &column) return &queue.extremes[k];
  return nullptr;
}

// Rebuilds the reduction of one column of a queue after its values changed.
template <class Queue>
void reduceColumn(Queue& queue, const std::vector<float>& column) {
  const auto columns = queue.columns();
  for (size_t k = 0; k < columns.size(); ++k)
    if (columns[k] == &column) queue.extremes[k].build(column);
}

template <class Queue>
void reduceColumns(Queue& queue) {
  const auto columns = queue.columns();
  for (size_t k = 0; k < columns.size(); ++k) queue.extremes[k].build(*columns[k]);
}

}  // namespace kinovar::curve_analysis
