// The list of the sprint report window without its widgets: the stored sprint tests read in the
// order of SPRT1:KeySortTests, the window's filters over them (start mode, group, person,
// distance, period, best trial) and the menu states the marks give.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "report_selection/selection_filters.h"

namespace kinovar::reports_field_rehab {

// SPRT1:STARTMODE: 1 "Stepping on mat", 2 "Leaving mat", 3 "Flying start".
inline constexpr int16_t kLeavingMat = 2;  // the start mode a window opens with
// The translated name of a start mode; blank for any other code.
QString sprintStartModeName(int mode);

struct SprintFilters {
  report_selection::SelectionFilters selection{};
  int16_t startMode = kLeavingMat;
  bool limitToDistance = false;
  float distance = 0;     // compared with SPRT1:TOTALDISTANCE as stored
  bool bestOnly = false;  // "Show only best trial for each distance each date"
};

// What the list reads of a SprintTest1 record.
struct StoredSprintTest {
  int32_t testNo = 0;
  int32_t personId = 0;
  int32_t date = 0;
  int32_t time = 0;
  float totalDistance = 0;
  float totalTime = 0;
  int16_t startMode = 0;
  int16_t photocells = 0;
};

// SprintTest1 whole, in SPRT1:KeySortTests order (person, date, total distance, total time), ties
// in stored order.
std::vector<StoredSprintTest> readSprintTests();

// The tests that pass, in the order given. `passes(person, date)` is the group, person and period
// check. Best trial: a test is left out when the test before it of the same start mode (listed or
// not) has the same person, date and stored distance; the order puts the fastest first.
template <class Check>
std::vector<StoredSprintTest> filterSprintTests(const std::vector<StoredSprintTest>& tests, const SprintFilters& f,
                                                const Check& passes) {
  std::vector<StoredSprintTest> kept;
  const StoredSprintTest* previous = nullptr;
  for (const StoredSprintTest& test : tests) {
    if (test.photocells == 0 || test.startMode != f.startMode) continue;
    const bool repeat = previous && previous->personId == test.personId && previous->date == test.date &&
                        previous->totalDistance == test.totalDistance;
    previous = &test;
    if (f.bestOnly && repeat) continue;
    if (f.limitToDistance && test.totalDistance != f.distance) continue;
    if (!passes(test.personId, test.date)) continue;
    kept.push_back(test);
  }
  return kept;
}

// One row of SprintTestQueue.
struct SprintListRow {
  int32_t testNo = 0;
  QString name;  // blank when the person is no longer stored
  int32_t date = 0;
  int32_t time = 0;
  float distance = 0;
  float totalTime = 0;
  QString startMode;  // the stored code as digits
  uint8_t mark = 0;
};

// Reads SprintTest1 and the registers once and gives the rows that pass `filters`, unmarked.
std::vector<SprintListRow> FillSprintList(const SprintFilters& filters);

// The items that need marks.
struct SprintMenuStates {
  bool reports = false;  // "Text - &single tests", "Text - &columns", "Export to &Kinovr format"
  bool graph = false;    // "&Graphic report": one series per test, at most five
};
SprintMenuStates sprintMenuStates(int marked);
inline constexpr int kMaxGraphTests = 5;

}  // namespace kinovar::reports_field_rehab
