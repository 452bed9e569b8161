// The sprint report work tables built from the marked list rows: SprRep (a zero row, then one row
// per split of each test) for the single-test report and the graph, and SprintCol1 to SprintCol3
// (the tests side by side by distance, with the mean per distance) for the columns report and the
// Excel and text exports. The rows are worked out by plain functions; the writes empty and
// refill the tables in one transaction.
#pragma once
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

#include "report_selection/work_table_write.h"
#include "reports_field_rehab/sprint_list.h"

namespace kinovar::reports_field_rehab {

// One SprintTest2 row.
struct SprintSplit {
  int16_t distance = 0;
  float time = 0;
  float averageVelocity = 0;
  float intervalVelocity = 0;
};
using SprintSplits = std::map<int32_t, std::vector<SprintSplit>>;  // by test number

// The splits of the tests, each test's in stored order; one pass over SprintTest2.
SprintSplits readSprintSplits(const std::vector<int32_t>& testNumbers);

// The marked rows in list order, and their test numbers.
std::vector<const SprintListRow*> markedRows(const std::vector<SprintListRow>& rows);
std::vector<int32_t> testNumbers(const std::vector<const SprintListRow*>& rows);

struct SprRepRow {
  int32_t testNo = 0;
  QString athlete;
  int32_t date = 0;
  int32_t time = 0;
  QString startMode;  // translated
  int16_t distance = 0;
  float intTime = 0;
  float averageVelocity = 0;
  float intervalVelocity = 0;
};

// A zero row before the splits of each test; a test without splits adds nothing.
std::vector<SprRepRow> sprRepRows(const std::vector<const SprintListRow*>& marked, const SprintSplits& splits);

inline constexpr int kMaxSprintDistances = 500;  // SPC1:DISTANCE, SPC2:DATA, SPC3:MEAN

struct SprintColumns {
  QString startMode;               // translated name of the window's start mode
  std::vector<int32_t> distances;  // distinct split distances, ascending, at most 500
  struct Row {
    int32_t testNo = 0;
    QString name;
    int32_t date = 0;
    std::vector<float> times;  // by distance; 0 where the test has none
  };
  std::vector<Row> rows;     // the marked tests that have at least one split
  std::vector<float> means;  // by distance, over the tests that have it
};

SprintColumns sprintColumns(const std::vector<const SprintListRow*>& marked, const SprintSplits& splits,
                            int16_t startMode);

using SprintBuildOutcome = report_selection::WorkTableOutcome;
SprintBuildOutcome writeSprRep(const std::vector<SprRepRow>& rows);
SprintBuildOutcome writeSprintColumns(const SprintColumns& columns);

// Reads SprRep in stored order.
std::vector<SprRepRow> readSprRep();

// The message that the report tables could not be written.
QString sprintTablesNotWritten(const QString& error);

}  // namespace kinovar::reports_field_rehab
