// The chart of one graph kind of a curve window, as a chart-layer model: the curves of
// GraphParameters with their names, colours and width, the axes of the window's kind, and the
// cursors (dashed lines at t1 and t2 on a time axis, the two cursor points on an XY graph).
#pragma once
#include "charts/chart_model.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_parameters.h"

namespace kinovar::curve_windows {

// At most this many characters of curve names, each followed by a tab, make up a legend.
inline constexpr int kLegendCharacters = 100;

// An empty model (the region only cleared) when the kind has no points.
charts::ChartModel curveChartModel(const curve_analysis::GraphParameters& graphs, int kind,
                                   const curve_analysis::CursorState& cursors, bool legends);

}  // namespace kinovar::curve_windows
