// What the sprint window's result chart shows: in the "Time" view a bar per split row with its
// distance under it, in the "Vel" view the velocity meter's curve over the distance run.
#pragma once
#include "charts/result_chart.h"
#include "field_test/sprint_run.h"

namespace kinovar::field_windows {

enum class SprintGraph { Time, Vel };

// Every split row is a bar; the curve needs two samples. `title` is translated.
charts::ResultData sprintChartData(const field_test::SprintRun& run, SprintGraph graph, const QString& title);

}  // namespace kinovar::field_windows
