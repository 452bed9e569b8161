/*
 * Applies clicks, drags, keys and whole-list changes to the queue's marks, and writes a mark only
 * when it changes. Between calls the rules keep the fixed end of a Shift range, where the last
 * range ended, and the row a plain click marked.
 */
#include "widgets/marking_rules.h"

#include <utility>

namespace kinovar {

MarkingRules::MarkingRules(MarkedQueue queue) : queue_(std::move(queue)) {}

void MarkingRules::setMark(int row, bool on) {
  if (valid(row) && queue_.marked(row) != on) queue_.setMarked(row, on);
}

void MarkingRules::toggle(int row) {
  setMark(row, !isMarked(row));
  rangeOrigin_ = row;
  rangeExtent_ = row;
}

void MarkingRules::markRange(int row) {
  // For example, with origin 2 and last extent 6, a Shift+click on 4 unmarks rows 6, 5 and 4, then
  // marks rows 4, 3 and 2.
  const int from = rangeExtent_ >= 0 ? rangeExtent_ : row;
  if (rangeOrigin_ < 0) rangeOrigin_ = row;
  const int to = rangeOrigin_;
  // The part of the previous range beyond the new end is unmarked first.
  const int away = row >= from ? 1 : -1;
  for (int r = from;; r += away) {
    setMark(r, from == row);
    if (r == row) break;
  }
  const int back = to >= row ? 1 : -1;
  for (int r = row;; r += back) {
    setMark(r, true);
    if (r == to) break;
  }
  rangeExtent_ = row;
  singleMark_ = -1;
}

void MarkingRules::click(int row, bool shift, bool ctrl) {
  if (!valid(row)) return;
  current_ = row;
  if (shift) {
    markRange(row);
  } else if (ctrl) {
    toggle(row);
    singleMark_ = -1;
  } else {
    // After a Shift or Ctrl click singleMark_ is -1, so the next plain click clears every row.
    if (singleMark_ >= 0) {
      setMark(singleMark_, false);
    } else {
      clearAll();
    }
    // Unmarking first makes the toggle mark the row even when it was already marked.
    setMark(row, false);
    toggle(row);
    singleMark_ = row;
  }
}

bool MarkingRules::drag(int row) {
  if (singleMark_ < 0 || !valid(row)) return false;
  setMark(singleMark_, false);
  toggle(row);
  // Resetting singleMark_ lets a drag move the mark only once.
  singleMark_ = -1;
  return true;
}

bool MarkingRules::key(Qt::Key key) {
  if (key != Qt::Key_Home && key != Qt::Key_End) return false;
  clearAll();
  return true;
}

void MarkingRules::clearAll() {
  for (int r = 0, n = queue_.count(); r < n; ++r) setMark(r, false);
  singleMark_ = -1;
}

void MarkingRules::markAll() {
  for (int r = 0, n = queue_.count(); r < n; ++r) setMark(r, true);
  singleMark_ = -1;
}

}  // namespace kinovar
