// What the page's two graphs show, as chart models built from the history: the movement graph
// (velocity, displacement, the angles, and force and power on a second axis) and the EMG graph.
// Graph mode 1 scrolls over the last 10 s; modes 2 and 3 plot every value against displacement or
// angle 1. Plain functions, so the drawing is tested and measured without a window.
#pragma once
#include "charts/chart_model.h"
#include "livepage/config.h"
#include "livepage/history.h"

namespace kinovar::livepage {

inline constexpr double kShownSeconds = 10;

// `columns`: the plot's width in pixels. A scrolling curve keeps at most its lowest and highest
// sample per column (two points per column), so a redraw costs the same however long the test.
charts::ChartModel movementGraph(const History& history, const Config& config, int32_t graphMode, int columns);
charts::ChartModel emgGraph(const History& history, const Config& config, int32_t graphMode, int columns);

// The EMG channel's name, or slot 31's for a channel that is off.
QString emgLegendName(const Config& config, int channel);

}  // namespace kinovar::livepage
