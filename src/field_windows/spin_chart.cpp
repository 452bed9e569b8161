/*
 * Turns the flywheel window's repetitions or log days into a bar-chart model. Bars are capped at
 * kMostSpinBars, the History labels come from spinHistoryLabels(), and charts::resultChartModel()
 * builds the bars and the reference line that spinChartModel() then doubles at 80 %.
 */
#include "field_windows/spin_chart.h"

#include <algorithm>
#include <utility>

#include "charts/result_chart.h"
#include "core/picture.h"
#include "lists/curve_helpers.h"
#include "testkit/window_controls.h"

namespace kinovar::field_windows {

using field_test::SpinMeasure;

// The first label is a date and each later one is an offset from it: dates 100, 103 and 110 give
// the date of day 100, then "3" and "10". No days give no labels.
std::vector<QString> spinHistoryLabels(const std::vector<field_test::SpinLogDay>& days) {
  std::vector<QString> labels;
  labels.reserve(days.size());
  for (const field_test::SpinLogDay& day : days)
    labels.push_back(labels.empty() ? formatPicture(localeDatePicture(), double(day.date))
                                    : QString::number(day.date - days.front().date));
  return labels;
}

charts::ChartModel spinChartModel(const SpinChartOf& chart) {
  charts::ResultData data;
  data.kind = charts::ResultKind::Bars;
  if (chart.kind == SpinGraph::Normal) {
    data.title = translated(chart.measure == SpinMeasure::Power ? "Power[W]" : "Work[J]");
    // Capacity for at most kMostSpinBars bars, so a long list never reserves more than the chart
    // draws.
    data.values.reserve(std::min(chart.rows.size(), kMostSpinBars));
    data.labels.reserve(data.values.capacity());
    for (const field_test::SpinRepetition& row : chart.rows) {
      if (data.values.size() == kMostSpinBars) break;
      data.values.push_back(field_test::measureOf(row, chart.measure));
      data.labels.push_back(QString::number(row.repNo));
    }
  } else {
    data.title = translated("History - best rep each day");
    for (const field_test::SpinLogDay& day : chart.days) {
      // The cap counts days, so with more than kMostSpinBars days the later ones are left out.
      if (data.values.size() == kMostSpinBars) break;
      data.values.push_back(chart.measure == SpinMeasure::Power ? day.power : day.work);
    }
    data.labels = spinHistoryLabels(chart.days);
    // Labels are made for every day and then cut to the bars kept, so each bar has exactly one
    // label.
    data.labels.resize(data.values.size());
  }
  charts::ChartModel model;
  if (!data.values.empty()) {
    data.colors.assign(data.values.size(), chart.barColour);
    data.referenceLevel = chart.referenceLevel;
    model = charts::resultChartModel(std::move(data));
    if (chart.referenceLevel && !model.lines.empty()) {
      // The second line, 80 % of the level, is drawn as the first.
      charts::ChartLine eighty = model.lines.back();
      // The copy keeps the x extent of the level line and only moves it down: a level of 200 puts
      // it at 160.
      eighty.from.setY(*chart.referenceLevel * 0.8);
      eighty.to.setY(*chart.referenceLevel * 0.8);
      model.lines.push_back(eighty);
    }
  }
  // The background is set even on an empty model, so an empty chart still shows the chosen colour.
  model.background = CurveColor(chart.background);
  return model;
}

}  // namespace kinovar::field_windows
