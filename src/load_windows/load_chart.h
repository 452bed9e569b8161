// The load test's result chart (DrawLoadChart): the lifts of the concentric or eccentric-concentric
// list as bars by side or as force over velocity in three sets, or the repetitions of the
// endurance set as bars or a line, with the target power and 1.3 times it dashed across.
#pragma once
#include <optional>

#include "charts/chart_model.h"
#include "load_test/load_test.h"

namespace kinovar::load_windows {

struct LoadChartChoice {
  bool forceVelocity = false;  // MForceVelGraph, else bars (types 1 and 2)
  bool line = false;           // MLineGraph, else bars (type 3)
};

// Lists longer than these are not drawn again (the chart keeps what it shows).
inline constexpr size_t kLiftsDrawn = 50;
inline constexpr size_t kRepetitionsDrawn = 200;

// The chart of `type`; nothing when the list is too long to draw again. An empty list gives an
// empty chart.
std::optional<charts::ChartModel> DrawLoadChart(const load_test::LoadTest& test,
                                                load_test::LoadTestType type, LoadChartChoice choice);

}  // namespace kinovar::load_windows
