// The chart of the force-velocity graph window, made from its model: the visible curves of each
// set in the set's colour (the rows past a set's intercept left out), the measured points with
// their own velocities and the set's symbol, the right-hand load axis (the left one divided by
// 9.81) and the dashed marker line.
#pragma once
#include "charts/chart_model.h"
#include "reports_strength_jump/fv_graph_model.h"

namespace kinovar::reports_strength_jump {

// `loadUnit` 2: pounds (the per-body-weight titles read [N/lb]); `loadUnitText` names the load axis.
charts::ChartModel forceVelocityChart(const ForceVelocityGraph& graph, int loadUnit, const QString& loadUnitText);

}  // namespace kinovar::reports_strength_jump
