// What the bar graph window "Graph" shows, without its widgets: the parameters of a mode, and
// the bars of one parameter read from the report work tables (a bar per repetition of TRAIN2Rep,
// or per jump of JumpRep3b), with the caption from the test's own row (TRAIN1Rep, JumpRep3a)
// and the reference line where the test had a feedback level.
#pragma once
#include <QString>
#include <vector>

#include "charts/result_chart.h"

namespace kinovar::report_selection {

// GraphWinBars' mode.
enum class BarGraphMode { TrainingSeries = 1, JumpSeries = 2, ReboundJumps = 3 };

inline constexpr int kMaxBars = 1000;
inline constexpr int kReferenceColour = 12;

struct BarParameter {
  QString name;  // untranslated, "Average power[W]"
  int code = 0;  // 1, 2 ...
  int colour = 0;
};
std::vector<BarParameter> barParameters(BarGraphMode mode);

struct BarGraph {
  QString caption;  // "<person> - <exercise or description>"
  charts::ResultData chart;
};
// The bars of `parameterCode` under `title` (already translated, as the parameter's name is made
// here). No rows: no bars.
BarGraph buildBarGraph(BarGraphMode mode, int parameterCode, const QString& title);
// The graph title a mode starts with (untranslated).
QString defaultBarTitle(BarGraphMode mode);

}  // namespace kinovar::report_selection
