#include "tables/shuttle_levels.h"

namespace kinovar::tables {

namespace {

constexpr double kShuttleMetres = 20.0;
// The age the adult rule assumes: from 18 years the estimate no longer depends on age.
constexpr double kAdultAge = 18.0;

double adultVO2(double speed) {
  return 31.025 + 3.238 * speed - 3.248 * kAdultAge + 0.1536 * kAdultAge * speed;
}

}  // namespace

double shuttleLevelSpeed(int level) { return 8.0 + 0.5 * level; }

// 60 s / (72 / v) shuttles with v = (16 + level) / 2, rounded half up, in whole numbers only.
int shuttlesInLevel(int level) { return (5 * (16 + level) + 6) / 12; }

std::vector<ShuttleLevelRow> shuttleLevelRows() {
  std::vector<ShuttleLevelRow> rows;
  int total = 0;
  double elapsed = 0;
  for (int level = 1; level <= kShuttleLevels; ++level) {
    const double speed = shuttleLevelSpeed(level);
    const double interval = kShuttleMetres * 3.6 / speed;
    for (int shuttle = 1; shuttle <= shuttlesInLevel(level); ++shuttle) {
      elapsed += interval;
      rows.push_back({level, shuttle, ++total, interval, elapsed, adultVO2(speed)});
    }
  }
  return rows;
}

}  // namespace kinovar::tables
