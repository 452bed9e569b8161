/*
 * Small helpers for chart models: the number of bar categories, the default fonts, and how a
 * curve's X values are found, from its own array, from the shared one or as 1-based point numbers.
 */
#include "charts/chart_model.h"

#include <algorithm>

namespace kinovar::charts {

int ChartBars::count() const {
  // The larger of the label count and the longest set: 3 labels and a set of 5 values draw 5
  // categories.
  size_t n = categories.size();
  for (const BarSet& set : sets) n = std::max(n, set.values.size());
  return int(n);
}

ChartModel::ChartModel() {
  titleFont.setPointSizeF(12);
  titleFont.setBold(true);
  axisFont.setPointSizeF(9);
}

bool ChartModel::empty() const {
  const bool noCurve = std::all_of(curves.begin(), curves.end(), [](const ChartCurve& c) { return c.y.empty(); });
  return noCurve && bars.count() == 0 && lines.empty() && markers.empty();
}

double pointX(const ChartModel& model, const ChartCurve& curve, size_t i) {
  if (!curve.x.empty()) return i < curve.x.size() ? curve.x[i] : double(i + 1);
  if (i < model.sharedX.size()) return model.sharedX[i];
  return double(i + 1);
}

const double* pointXs(const ChartModel& model, const ChartCurve& curve) {
  const size_t n = curve.y.size();
  if (curve.x.size() >= n && !curve.x.empty()) return curve.x.data();
  if (curve.x.empty() && model.sharedX.size() >= n && !model.sharedX.empty()) return model.sharedX.data();
  return nullptr;
}

}  // namespace kinovar::charts
