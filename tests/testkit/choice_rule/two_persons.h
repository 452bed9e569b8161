// What the choice-rule tables compare: where each row's two persons stand on their script
// (tools/unitsim/scripts/rearm_*.txt: Ann measured, then Bo after a pause), and a measurement's rows
// as a person reads them in the window's lists and as a save stored them.
#pragma once
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "choice_rows.h"

namespace kinovar::choice_rule {

// Where a row's two persons stand on their script.
struct TwoPersons {
  const char* script = nullptr;  // null: each measurement of the family waits on the operator's START
  double changeAt = 0;           // Ann's measurement under way: Bo chosen
  double quietAt = 0;            // Ann has stopped, and the line was quiet for the family's time
  double nextBegins = 0;         // Bo's first movement
  double duration = 0;
};

// By row name; every row of the choice table has one.
const std::map<std::string, TwoPersons>& twoPersonRoads();

// A measurement's rows, each cell by cell: the header or field that names it, and what it holds.
using Cell = std::pair<QString, QString>;
using Row = std::vector<Cell>;
using Rows = std::vector<Row>;

// The measurements a window lists, as a person reads them: every row of the lists it shows (a
// choice's drop-down list is shown only while open), cell by cell.
Rows shownRows(QWidget& window);
// What a save stored for `person` in the row's table and in its children: every field but those
// that say who, when and under which choices it was stored (the test's number and its links, the
// person, group and exercise, the date and time of day).
Rows storedFor(const ChoiceRow& row, int32_t person);
// The rows as the row's family can hold them whoever came before: a figure that counts from the
// moment the family armed, as the differences from its first to the millisecond (one alone, not at
// all: the arming and the unit's clock meet at different ticks); and the figures of the first
// measurement that the line before it sets.
Rows comparable(Rows rows, const ChoiceRow& row);
// The rows of one measurement against those of another (`other` says which), the first that
// differ named.
::testing::AssertionResult sameRows(const char* what, const Rows& measured, const Rows& expected,
                                    const char* other = "when Bo is measured alone");

}  // namespace kinovar::choice_rule
