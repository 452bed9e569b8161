/*
 * Runs a MarkingRules object against a queue of 13 rows whose marks it reads back from the rows'
 * own mark field after each user step. Each Sequence starts from fresh rows, optionally
 * pre-marked, and lists clicks, drags, keys, mark-all and clear-all steps, each with the full set
 * of rows expected to be marked afterwards. A second test wraps the queue's setMarked callback to
 * count how many row writes markAll and clearAll make.
 */
#include "widgets/marking_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kinovar {
namespace {

// Any nonzero mark counts as marked in marksOf, and the preset writes 1.
struct Row {
  uint8_t mark = 0;
};

// One step of the user: a click (row, Shift, Ctrl) or a key, and the marked rows afterwards.
struct Step {
  // Click, Shift, Ctrl and ShiftCtrl become the (shift, ctrl) flags of click(). Key reuses row to
  // carry a Qt key code, which is cast back to Qt::Key.
  enum Kind { Click, Shift, Ctrl, ShiftCtrl, Drag, Key, MarkAll, ClearAll } kind;
  int row;  // the row clicked or dragged onto, or the key
  // The whole expected marked set after the step, not the change it makes.
  std::set<int> marked;
};

struct Sequence {
  std::string name;
  std::vector<Step> steps;
  // Rows marked before MarkingRules is built. It is empty unless a sequence gives it.
  std::set<int> preset{};  // marks the window put into the queue
};

// Collects the indices with a nonzero mark in ascending order, so the result compares directly
// with a Step's expected set.
std::set<int> marksOf(const std::vector<Row>& rows) {
  std::set<int> marked;
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r].mark) marked.insert(int(r));
  return marked;
}

TEST(MarkingRules, Sequences) {
  const Sequence sequences[] = {
      {"click then Shift ranges then Ctrl",
       {{Step::Click, 5, {5}},
        {Step::Shift, 9, {5, 6, 7, 8, 9}},
        {Step::Shift, 7, {5, 6, 7}},
        {Step::Ctrl, 12, {5, 6, 7, 12}}}},
      {"a range upwards",
       {{Step::Click, 6, {6}}, {Step::Shift, 3, {3, 4, 5, 6}}, {Step::Shift, 8, {6, 7, 8}}}},
      {"plain clicks keep one row", {{Step::Click, 3, {3}}, {Step::Click, 6, {6}}, {Step::Click, 6, {6}}}},
      {"Ctrl toggles one row",
       {{Step::Click, 2, {2}}, {Step::Ctrl, 4, {2, 4}}, {Step::Ctrl, 2, {4}}, {Step::Ctrl, 2, {2, 4}}}},
      {"Shift with no earlier click", {{Step::Shift, 4, {4}}}},
      {"Shift with Ctrl is a range", {{Step::Click, 1, {1}}, {Step::ShiftCtrl, 3, {1, 2, 3}}}},
      {"a range from a Ctrl click",
       {{Step::Click, 1, {1}}, {Step::Ctrl, 5, {1, 5}}, {Step::Shift, 7, {1, 5, 6, 7}}}},
      {"Home and End clear, arrows and pages do not",
       {{Step::Click, 2, {2}},
        {Step::Ctrl, 3, {2, 3}},
        {Step::Key, Qt::Key_Down, {2, 3}},
        {Step::Key, Qt::Key_PageUp, {2, 3}},
        {Step::Key, Qt::Key_Home, {}},
        {Step::MarkAll, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {Step::Key, Qt::Key_End, {}}}},
      // The first row stands for the last plain click at first: only its mark goes.
      {"the first plain click unmarks the first row only", {{Step::Click, 4, {1, 4, 7}}}, {0, 1, 7}},
      {"a second plain click unmarks the first",
       {{Step::Click, 4, {1, 4, 7}}, {Step::Click, 5, {1, 5, 7}}},
       {0, 1, 7}},
      {"a drag after a click moves its mark once",
       {{Step::Click, 3, {3}}, {Step::Drag, 4, {4}}, {Step::Drag, 6, {4}}, {Step::Click, 8, {8}}}},
      {"a drag after a Ctrl click changes nothing",
       {{Step::Click, 1, {1}}, {Step::Ctrl, 3, {1, 3}}, {Step::Drag, 5, {1, 3}}}},
      {"a plain click after a drag clears every mark",
       {{Step::Click, 2, {2}}, {Step::Drag, 3, {3}}, {Step::Ctrl, 6, {3, 6}}, {Step::Click, 9, {9}}}},
      {"after mark all a plain click leaves one row",
       {{Step::MarkAll, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {Step::Click, 9, {9}}}},
      {"clicks outside the queue change nothing",
       {{Step::Click, 2, {2}}, {Step::Click, 13, {2}}, {Step::Shift, -1, {2}}, {Step::Ctrl, 99, {2}}}},
  };
  for (const Sequence& s : sequences) {
    // Rows 0 to 12 exist, which is why MarkAll expects 0..12 and why 13, -1 and 99 count as clicks
    // outside the queue.
    std::vector<Row> rows(13);
    // The preset is applied before the rules object sees the queue.
    for (int r : s.preset) rows[size_t(r)].mark = 1;
    MarkingRules rules(MarkedQueue::of(rows, &Row::mark));
    for (size_t i = 0; i < s.steps.size(); ++i) {
      const Step& step = s.steps[i];
      switch (step.kind) {
        case Step::Click: rules.click(step.row, false, false); break;
        case Step::Shift: rules.click(step.row, true, false); break;
        case Step::Ctrl: rules.click(step.row, false, true); break;
        case Step::ShiftCtrl: rules.click(step.row, true, true); break;
        case Step::Drag: rules.drag(step.row); break;
        case Step::Key: rules.key(Qt::Key(step.row)); break;
        case Step::MarkAll: rules.markAll(); break;
        case Step::ClearAll: rules.clearAll(); break;
      }
      // Checked after every step; the message names the sequence and the step counted from 1.
      EXPECT_EQ(marksOf(rows), step.marked) << s.name << ", step " << i + 1;
    }
  }
}

// Row 1 starts marked, so markAll writes only the 4 others (writes 4). clearAll then writes all 5
// marked rows (4 + 5 = 9), and a second clearAll finds nothing marked and writes none.
TEST(MarkingRules, MarkAllWritesOnlyTheRowsThatChange) {
  std::vector<Row> rows(5);
  rows[1].mark = 1;
  int writes = 0;
  MarkedQueue queue = MarkedQueue::of(rows, &Row::mark);
  // The original setter is kept so the counting wrapper still writes into rows.
  auto set = queue.setMarked;
  queue.setMarked = [&](int row, bool on) {
    ++writes;
    set(row, on);
  };
  MarkingRules rules(queue);
  rules.markAll();
  EXPECT_EQ(writes, 4);
  rules.clearAll();
  EXPECT_EQ(writes, 9);
  rules.clearAll();
  EXPECT_EQ(writes, 9);
}

}  // namespace
}  // namespace kinovar
