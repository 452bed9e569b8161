// How the rows of a marked list get marked, apart from any window: a click marks one row, Shift+click
// a range from the last click, Ctrl+click adds or removes one row, Home and End clear every mark.
// The marks live in the window's own queue (one mark byte per row), reached through MarkedQueue.
// Rows are 0-based.
#pragma once
#include <Qt>
#include <cstdint>
#include <functional>

namespace kinovar {

// The window's queue as a marked list sees it.
struct MarkedQueue {
  std::function<int()> count;
  std::function<bool(int row)> marked;
  std::function<void(int row, bool marked)> setMarked;
  // Grows whenever the window refills the queue; left empty, every refresh redraws.
  std::function<uint64_t()> changes;

  // A queue of the window's rows with a BYTE mark field (1 = marked).
  template <class Row, class Rows>
  static MarkedQueue of(Rows& rows, uint8_t Row::*mark) {
    return MarkedQueue{
        .count = [&rows] { return int(rows.size()); },
        .marked = [&rows, mark](int row) { return rows[size_t(row)].*mark == 1; },
        .setMarked = [&rows, mark](int row, bool on) { rows[size_t(row)].*mark = on ? 1 : 0; },
        .changes = {},
    };
  }
};

class MarkingRules {
 public:
  explicit MarkingRules(MarkedQueue queue);

  // A mouse click on `row`: Shift (with or without Ctrl) marks the range from the last plain or
  // Ctrl click; Ctrl alone toggles the row; a plain click leaves only that row marked.
  void click(int row, bool shift, bool ctrl);
  // The mouse dragged, with the button held since a plain click, onto `row` (the row the list's
  // highlight now stands on): the mark of that click moves to `row`, once; after it the drag
  // changes no mark. True when marks changed.
  bool drag(int row);
  // A key pressed in the list: Home and End clear every mark (true); Up, Down, Page Up, Page Down
  // and any other key leave the marks alone (false).
  bool key(Qt::Key key);
  // Every row unmarked or marked; only rows whose mark changes are written.
  void clearAll();
  void markAll();

  // The row of the last click, -1 before any.
  int currentRow() const { return current_; }
  const MarkedQueue& queue() const { return queue_; }

 private:
  bool valid(int row) const { return row >= 0 && row < queue_.count(); }
  bool isMarked(int row) const { return valid(row) && queue_.marked(row); }
  void setMark(int row, bool on);
  void toggle(int row);
  void markRange(int row);

  MarkedQueue queue_;
  int current_ = -1;
  int rangeExtent_ = -1;  // where the last range ended; moves with every Shift+click
  int rangeOrigin_ = -1;  // the fixed end of a Shift range: the last plain or Ctrl click
  // The row of the last plain click, which the next plain click unmarks; -1 when there is none,
  // and the next plain click unmarks every row. The first row counts as that row at first, so a
  // first plain click leaves the marks the window put into the queue on other rows alone.
  int singleMark_ = 0;
};

}  // namespace kinovar
