// The columns a report's work-table row opens with: the test, the person's name and when the test
// was made. Each report build copied them field by field; the tables differ only in whether they
// keep the test number and whether the name column is NAME or ATHLETE.
#pragma once
#include <QString>
#include <cstdint>

namespace kinovar::tables {
class Record;
}

namespace kinovar::report_selection {

struct PersonHeader {
  int32_t testNo = 0;
  QString name;
  int32_t date = 0;
  int32_t time = 0;
};

// Clears `record` (a work table's) and writes `person` into its TESTNO (where the table has one),
// its NAME or ATHLETE, its DATE and its TIME.
void copyPersonHeader(tables::Record& record, const PersonHeader& person);

}  // namespace kinovar::report_selection
