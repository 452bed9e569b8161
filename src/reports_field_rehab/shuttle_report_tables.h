// The shuttle run report without its window: the list of stored shuttle run tests (ShuttleRun)
// that pass the filters, and the work table ShuttleReport, a row per marked test in list order.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "report_selection/selection_filters.h"
#include "report_selection/work_table_write.h"

namespace kinovar::reports_field_rehab {

struct ShuttleListRow {
  uint8_t mark = 0;
  QString name;         // empty when ATHLETE does not hold the person
  QString description;  // the first 30 characters of SHUT:DESCRIPTION
  int32_t date = 0;
  int32_t time = 0;
  float vo2 = 0;  // ml/kg/min, as stored (a 4-byte real reads as its decimal everywhere)
  int32_t level = 0;
  int32_t shuttle = 0;
  int32_t testNo = 0;
  int32_t age = 0;
};

// The tests in person order (SHUT:KeyAthleteId), a person's tests in the order they were stored.
std::vector<ShuttleListRow> FillShuttleTestList(const report_selection::SelectionFilters& filters);

// Empties ShuttleReport and adds a row per marked list row, in list order, from the row itself.
report_selection::WorkTableOutcome BuildShuttleReport(const std::vector<ShuttleListRow>& rows);

}  // namespace kinovar::reports_field_rehab
