// The rehab report's graph: the curves of up to eight marked tests, each test's shift point at
// x = 0. With S the largest shift point of the marked tests, sample i of a test with shift point p
// goes to point i + S - p (1-based), and point j lies at x = 0.01 (j - S) s; the arrays hold S + M
// points, M the largest SAMPLES - p, so every sample of every curve has its point. A stored value
// of exactly 0.0 is not drawn.
#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "charts/chart_model.h"
#include "reports_field_rehab/rehab_report_rows.h"

namespace kinovar::reports_field_rehab {

inline constexpr int kRehabCurves = 8;

enum class RehabColourMode { BySide = 1, ByTest = 2 };
enum class RehabXAxis { Time = 1, Position = 2 };

struct RehabCurve {
  QString label;                  // "#k"
  int colour = 0;                 // curve colour index
  std::vector<double> values;     // one per point
  std::vector<double> positions;  // m, one per point
  std::vector<bool> hidden;       // no sample there, or a value of exactly 0.0
};

struct RehabCurves {
  int shift = 0;          // S
  int after = 0;          // M
  int points = 0;         // S + M
  std::vector<double> x;  // s, one per point
  std::vector<RehabCurve> curves;
};

// The curve colour of the k-th marked test (k from 1) of side code `side`.
int rehabCurveColour(RehabColourMode mode, int k, int side);

// The aligned curves of the marked tests in list order (at most eight are given); a test no
// longer stored (nullopt) keeps its label and colour and draws nothing.
RehabCurves alignRehabCurves(const std::vector<std::optional<RehabTest>>& marked, RehabColourMode mode);

// DrawRehabGraph's chart: power over time or each curve's own positions, force over time whatever
// the x-axis choice; empty while there are no points.
charts::ChartModel rehabGraphModel(const RehabCurves& curves, RehabTestType type, RehabXAxis axis);

}  // namespace kinovar::reports_field_rehab
