// The level table of the multistage 20 m shuttle run (lang\shutdat.dat, table ShuttleData): one
// row per shuttle, in running order. The test starts at 8.5 km/h and speeds up by 0.5 km/h a
// level; a level lasts about a minute; the VO2 of a shuttle is the estimate for an adult who
// reaches it (docs/shuttle-levels.md cites the protocol and the rule).
#pragma once
#include <vector>

namespace kinovar::tables {

struct ShuttleLevelRow {
  int level = 0;
  int shuttle = 0;             // within the level, from 1
  int totalShuttles = 0;       // from the start of the test
  double interval = 0;         // seconds one shuttle of this level takes
  double totalTime = 0;        // seconds from the start of the test to the end of this shuttle
  double vo2 = 0;              // ml/kg/min
};

inline constexpr int kShuttleLevels = 21;

// Running speed of a level, km/h.
double shuttleLevelSpeed(int level);
// Shuttles of a level: the whole number of 20 m shuttles nearest to one minute, halves up.
int shuttlesInLevel(int level);
// Every row of the table, level 1 shuttle 1 first.
std::vector<ShuttleLevelRow> shuttleLevelRows();

}  // namespace kinovar::tables
