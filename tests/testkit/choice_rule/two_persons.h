// Every row of the choice table on a script of two persons (tools/unitsim/scripts/rearm_*.txt):
// Ann measured, then Bo after a pause. The tables that change Ann for Bo (the re-arming rule, the
// quiet line, the noise bursts) read where the two stand from here, by the row's name; and a
// measurement's rows as a person reads them in the window's lists and as a save stored them.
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

struct TwoPersons {
  const char* script = nullptr;  // null: each measurement of the family waits on the operator's START
  double changeAt = 0;           // Ann's measurement under way: Bo chosen
  double annDone = 0;            // Ann's last movement is over, the line not yet quiet for the family's time
  double quietAt = 0;            // Ann has stopped, and the line was quiet for the family's time
  double boBegins = 0;           // Bo's first movement
  double duration = 0;
  bool events = false;  // the mat and the cells: their scripts can be moved in time line by line
};

inline const std::map<std::string, TwoPersons>& twoPersonRoads() {
  static const std::map<std::string, TwoPersons> roads{
      {"MatSingleJumps", {"rearm_jumps_two.txt", 1.2, 5.0, 7.0, 7.6, 10.0, true}},
      {"MatSingleJumpsSerial", {"rearm_jumps_two.txt", 1.2, 5.0, 7.0, 7.6, 10.0, true}},
      {"MatDropJumps", {"rearm_drop_two.txt", 1.5, 5.8, 7.0, 8.0, 12.0, true}},
      {"MatReboundTest", {"rearm_rebound_two.txt", 2.0, 5.8, 7.0, 8.0, 13.0, true}},
      {"MatSeries", {"rearm_series_two.txt", 1.5, 4.5, 5.5, 7.0, 10.0, true}},
      {"SprintFromTheMatContact", {"rearm_sprint_mat_two.txt", 2.5, 8.5, 12.5, 13.0, 21.0, true}},
      {"SprintFromTheMatRelease", {"rearm_sprint_mat_two.txt", 2.5, 8.5, 12.5, 13.0, 21.0, true}},
      {"SprintFromTheFirstCell", {"rearm_sprint_laps_two.txt", 6.0, 22.0, 26.0, 27.0, 47.0, true}},
      {"SprintFromTheMatContactSerial", {"rearm_sprint_mat_two.txt", 2.5, 8.5, 12.5, 13.0, 21.0, true}},
      {"SprintWithTheMeterSerial", {"rearm_sprint_meter_two.txt", 2.5, 7.0, 11.0, 12.2, 20.0, true}},
      {"RunningAnalysis", {"rearm_run_two.txt", 1.5, 7.5, 11.5, 12.0, 15.0, true}},
      {"LoadLift", {"rearm_lift_two.txt", 1.2, 7.0, 7.6, 8.0, 13.0}},
      {"LoadLiftSerial", {"rearm_lift_two.txt", 1.2, 7.0, 7.6, 8.0, 13.0}},
      {"RehabDynamic", {"rearm_rise_two.txt", 1.5, 7.5, 8.0, 8.5, 13.0}},
      {"RehabDynamicSerial", {"rearm_rise_two.txt", 1.5, 7.5, 8.0, 8.5, 13.0}},
      {"StairClimb", {"rearm_stair_two.txt", 2.5, 6.3, 7.5, 9.5, 15.0}},
      {"FlywheelSet", {"flywheel_sets.txt", 1.42, 11.5, 15.0, 31.0, 43.0}},
      {"TappingReciprocal", {"rearm_fitts_rc1_two.txt", 1.2, 5.0, 5.5, 6.49, 11.0}},
      {"TappingDiscrete", {"rearm_fitts_tc1_two.txt", 1.2, 5.0, 6.0, 6.69, 12.0}},
      {"TappingPairs13", {"rearm_fitts_wc3_two.txt", 1.1, 4.7, 5.2, 5.99, 10.0}},
      {"TappingPairs14", {"rearm_fitts_rc2_two.txt", 1.1, 4.7, 5.2, 5.99, 10.0}},
      // Every recording, trial or run of these waits on its own START: nothing arms by itself.
      {"PlatformJump", {}},
      {"AdvancedRecording", {}},
      {"ForcePlatformRecording", {}},
      {"RehabIsometric", {}},
      {"ShuttleRun", {}},
      {"ReactionTest", {}},
  };
  return roads;
}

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
