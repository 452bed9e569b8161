// The stair test report without its window: the list of stored stair tests (StairTest1 with a
// StairTest2 row per step) that pass the filters, and the three work tables of the report:
// StairRep1 (a row per marked test), StairRep3 (a row per step with its power) and StairRep2
// (the average power per side).
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "report_selection/selection_filters.h"
#include "report_selection/work_table_write.h"

namespace kinovar::reports_field_rehab {

struct StairListRow {
  uint8_t mark = 0;
  QString name;         // empty when ATHLETE does not hold the person
  QString description;  // the first 30 characters of STAIR1:COMMENTS
  QString testType;     // "Normal", "Half", "Crutches"; blank for another code
  int32_t date = 0;
  int32_t time = 0;
  int32_t testNo = 0;
};

// The tests in person order (STAIR1:KeyPersonId), a person's tests in the order they were stored.
// The group filter takes the group stored with the test, not the person's groups today.
std::vector<StairListRow> FillStairTestList(const report_selection::SelectionFilters& filters);

// Empties the three tables and fills them from the marked rows in list order, in one
// transaction. A test's steps are read 1, 2, ... up to the first number missing; a side's average
// is over its steps with a time (0 when it has none), and a step of an unknown side counts in none.
report_selection::MarkedRowsBuild BuildStairReports(const std::vector<StairListRow>& rows);

}  // namespace kinovar::reports_field_rehab
