// The curve windows' test list without the window: the stored tests of one exercise that pass the
// group and person filters, sorted by name, date and time. The windows show them in their marked
// list; nothing is listed until an exercise is chosen.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "report_selection/selection_filters.h"

namespace kinovar::curve_windows {

// The person's name as the list shows it (NAMETQ): its first 20 characters.
inline QString listedName(const QString& storedName) { return storedName.left(20); }

// One row of TestListQueue.
struct CurveTestRow {
  QString name;         // NAMETQ: the person's name, 20 characters at most
  int32_t date = 0;     // DATETQ
  int32_t time = 0;     // TIMETQ
  QString side;         // SIDETQ: the side's text
  int16_t sideCode = 0;
  QString eyes;         // EYESTQ: the condition of a force-platform test, translated; empty otherwise
  int16_t swayTestType = 0;  // 1 eyes open, 2 eyes closed, 3 biofeedback; 0 for an advanced test
  QString description;  // DESCRTQ: 20 characters at most
  int32_t testNo = 0;   // TESTNOTQ
  int32_t personId = 0;
  uint8_t mark = 0;     // MARKTQ
};

// The advanced tests of `exerciseId` (0: none) that pass `filters` (group, person; the period is
// not asked for here and stays off).
std::vector<CurveTestRow> FillAdvancedTestList(int32_t exerciseId, const report_selection::SelectionFilters& filters);

// The force-platform tests likewise, each with its condition (FillPlatformTestList).
std::vector<CurveTestRow> FillPlatformTestList(int32_t exerciseId, const report_selection::SelectionFilters& filters);

// The condition of a force-platform test as the list shows it ("Open", "Closed", "Feedback") and
// as the printed result names it ("Eyes open", "Eyes closed", "Biofeedback"), translated; empty
// for another value.
QString swayConditionShort(int16_t swayTestType);
QString swayConditionLong(int16_t swayTestType);

// The test numbers of the marked rows in list order (CollectMarkedTests).
std::vector<int32_t> CollectMarkedTests(const std::vector<CurveTestRow>& rows);

// The knee and ankle analysis takes at most this many tests.
inline constexpr size_t kMostAnalysedTests = 500;
// The first kMostAnalysedTests of `marked`; when more are marked, one message says how many of
// them go.
std::vector<int32_t> LimitAnalysedTests(std::vector<int32_t> marked);

}  // namespace kinovar::curve_windows
