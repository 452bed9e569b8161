// The running analysis report without its window: which stored running analyses the list shows,
// and the work tables RunRep1 and RunRep2 that the report and the Excel export read, one row
// each per marked test with its contact and flight time statistics and the running-economy model.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "report_selection/selection_filters.h"

namespace kinovar::reports_field_rehab {

// One row of the window's TestListQueue.
struct RunListRow {
  int32_t testNo = 0;
  QString athlete;  // the person's name; blank when the person is gone
  int32_t date = 0;
  int32_t time = 0;
  float velocity = 0;  // RUN1:AVGVEL, m/s
  int32_t athleteId = 0;
  uint8_t mark = 0;
};

// Reads RunAnalyse1 in test-number order and keeps the tests that pass `filters`, unmarked.
std::vector<RunListRow> FillRunList(const report_selection::SelectionFilters& filters);

struct RunBuildOutcome {
  bool written = false;  // otherwise `error` says why, and the tables hold the build before
  QString error;
  std::vector<int32_t> gone;  // marked tests no longer stored, left out
};

// Empties RunRep1 and RunRep2 and writes a row to each for every marked row of `rows`, in list
// order, in one transaction. The statistics of each test start afresh and take every stored
// time: a test without contact (or flight) times has mean, deviation and CV 0 for them.
RunBuildOutcome BuildRunReportTables(const std::vector<RunListRow>& rows);

}  // namespace kinovar::reports_field_rehab
