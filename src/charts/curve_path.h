// The pixel polylines of one curve. The line is broken at every left-out or non-finite point.
// Where X rises (a curve over time), each pixel column keeps at most its lowest and its highest
// point, in the order they come: a ten-minute curve of 600,000 samples then draws as about two
// points per column, and still shows every peak.
#pragma once
#include <QPolygonF>
#include <cstdint>
#include <vector>

#include "charts/chart_model.h"

namespace kinovar::charts {

class CurvePyramid;
class PlotFrame;

// The pixel column a position falls in: floor(px), held to ±2^62 (so a point far outside the plot,
// or at infinity, never overflows).
int64_t pixelColumn(double px);

std::vector<QPolygonF> curvePolylines(const ChartModel& model, const ChartCurve& curve, const PlotFrame& frame);

// The same for plain value arrays: x[i], y[i] for i < count, mapped by px = ax·x + bx and
// py = ay·y + by; `hidden` (may be null) leaves points out.
std::vector<QPolygonF> columnPolylines(const double* x, const double* y, const bool* hidden, size_t count,
                                       double ax, double bx, double ay, double by);

// Whether a polyline is a band of ink rather than a line: X never falls, there are clearly more
// points than the pixel columns they span (a long curve cut to each column's extremes), and the
// line climbs and falls on average more than a few pixels per point. Antialiasing such a band
// changes nothing a reader sees, and costs most of a long curve's redraw.
bool isInkBand(const QPolygonF& line);

// The samples a long curve draws in the pixel columns [firstColumn, lastColumn] of a plot where
// sample i lies in column pixelColumn(ax·x[i] + bx): per column its first lowest and first
// highest sample, in their order, found through the curve's pyramid; and the same for the nearest
// column with samples on either side, so the line runs on to the plot's edges. X must not fall and
// must be finite, and ax > 0 (ChartIndex checks both).
std::vector<size_t> columnExtremes(const double* x, const double* y, size_t count, const CurvePyramid& pyramid,
                                   double ax, double bx, int64_t firstColumn, int64_t lastColumn);

}  // namespace kinovar::charts
