// The advanced curve window's test list without the window: the stored advanced tests of one
// exercise that pass the group and person filters, sorted by name, date and time. The window
// shows them in its marked list; nothing is listed until an exercise is chosen.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "report_selection/selection_filters.h"

namespace kinovar::curve_windows {

// One row of TestListQueue.
struct AdvancedTestRow {
  QString name;         // NAMETQ: the person's name, 20 characters at most
  int32_t date = 0;     // DATETQ
  int32_t time = 0;     // TIMETQ
  QString side;         // SIDETQ: the side's text
  int16_t sideCode = 0;
  QString description;  // DESCRTQ: 20 characters at most
  int32_t testNo = 0;   // TESTNOTQ
  int32_t personId = 0;
  uint8_t mark = 0;     // MARKTQ
};

// The tests of `exerciseId` (0: none) that pass `filters` (group, person; the period is not
// asked for here and stays off).
std::vector<AdvancedTestRow> FillAdvancedTestList(int32_t exerciseId, const report_selection::SelectionFilters& filters);

// The test numbers of the marked rows in list order, at most `most` (CollectMarkedTests).
std::vector<int32_t> CollectMarkedTests(const std::vector<AdvancedTestRow>& rows, size_t most = 500);

}  // namespace kinovar::curve_windows
