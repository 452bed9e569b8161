// A trial list of a test window: rows that live only in the window until they are stored, parked or
// thrown away, each with a mark byte the list view sets for the rows the user marks, and the
// list's trial counter. The jump test and the load test keep all their lists in this form, so the
// list buttons (delete marked, best only, reset) are written once.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kinovar::trials {

template <class Row>
class TrialList {
 public:
  const std::vector<Row>& rows() const { return rows_; }
  // For the list view, which marks rows; every other change goes through the operations below.
  std::vector<Row>& rowsForMarking() { return rows_; }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const Row& operator[](size_t i) const { return rows_[i]; }
  const Row& back() const { return rows_.back(); }

  // The trial counter that numbers the rows (starts at 0; reset with the list).
  uint16_t counter() const { return counter_; }
  void setCounter(uint16_t counter) { counter_ = counter; }
  uint16_t nextTrial() { return ++counter_; }

  // Grows with every change of the rows, so a list view knows when to read them again.
  uint64_t changes() const { return changes_; }

  void add(const Row& row) {
    rows_.push_back(row);
    ++changes_;
  }
  // Takes one row out (a row whose trial left elsewhere).
  void removeAt(size_t i) {
    if (i >= rows_.size()) return;
    rows_.erase(rows_.begin() + std::ptrdiff_t(i));
    ++changes_;
  }
  // Empties the list; the counter stays.
  void clear() {
    rows_.clear();
    ++changes_;
  }
  // Empties the list and starts the numbering again.
  void reset() {
    clear();
    counter_ = 0;
  }

  // Deletes the rows whose mark byte is set; false when no row was marked.
  template <class Mark>
  bool deleteMarked(Mark Row::*mark) {
    const auto from = std::remove_if(rows_.begin(), rows_.end(), [mark](const Row& r) { return r.*mark != 0; });
    if (from == rows_.end()) return false;
    rows_.erase(from, rows_.end());
    ++changes_;
    return true;
  }

  // Keeps in every group of rows (sameGroup(a, b)) only the rows of the group's highest value;
  // rows of equal value all stay, and the order of the rows is kept.
  template <class SameGroup, class Value>
  void keepBest(SameGroup sameGroup, Value value) {
    std::vector<Row> kept;
    kept.reserve(rows_.size());
    for (const Row& candidate : rows_) {
      const bool beaten = std::any_of(rows_.begin(), rows_.end(), [&](const Row& other) {
        return sameGroup(other, candidate) && value(candidate) < value(other);
      });
      if (!beaten) kept.push_back(candidate);
    }
    if (kept.size() == rows_.size()) return;
    rows_ = std::move(kept);
    ++changes_;
  }

 private:
  std::vector<Row> rows_;
  uint16_t counter_ = 0;
  uint64_t changes_ = 0;
};

}  // namespace kinovar::trials
