// The pixel polylines of one curve. The line is broken at every left-out or non-finite point.
// Where X rises (a curve over time), each pixel column keeps at most its lowest and its highest
// point, in the order they come: a ten-minute curve of 600,000 samples then draws as about two
// points per column, and still shows every peak.
#pragma once
#include <QPolygonF>
#include <vector>

#include "charts/chart_model.h"

namespace kinovar::charts {

class PlotFrame;

// A copy of the model in which every long curve whose X rises (more than four points per column)
// keeps only the lowest and highest point of each of `columns` equal stretches of its X range.
// Laying out and painting the copy gives the same picture at a fraction of the cost: a window
// reduces once for its width and repaints from the copy.
ChartModel reducedModel(const ChartModel& model, int columns);

std::vector<QPolygonF> curvePolylines(const ChartModel& model, const ChartCurve& curve, const PlotFrame& frame);

// The same for plain value arrays: x[i], y[i] for i < count, mapped by px = ax·x + bx and
// py = ay·y + by; `hidden` (may be null) leaves points out.
std::vector<QPolygonF> columnPolylines(const double* x, const double* y, const bool* hidden, size_t count,
                                       double ax, double bx, double ay, double by);

}  // namespace kinovar::charts
