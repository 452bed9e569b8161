/*
 * Turns a sprint run into chart data. The Time view gives one bar per split row, its height the
 * split time and its colour index 9. The other view gives the velocity meter's first `samples`
 * velocities over their positions, and stays empty below two samples.
 */
#include "field_windows/sprint_chart.h"

#include "core/picture.h"

namespace kinovar::field_windows {
namespace {

constexpr int kBarColour = 9;
constexpr int kLabelWidth = 5;

}  // namespace

charts::ResultData sprintChartData(const field_test::SprintRun& run, SprintGraph graph, const QString& title) {
  charts::ResultData data;
  data.title = title;
  if (graph == SprintGraph::Time) {
    data.kind = charts::ResultKind::Bars;
    for (const field_test::SplitRow& row : run.rows()) {
      data.values.push_back(row.time);
      data.colors.push_back(kBarColour);
      // The label is the distance rounded to whole metres plus "m", cut to 5 characters: 100 gives
      // "100m", and 10000 gives "10000".
      data.labels.push_back((shownFigure(row.dist, 0) + QStringLiteral("m")).left(kLabelWidth));
    }
    return data;
  }
  data.kind = charts::ResultKind::Curve;
  const field_test::VelocityMeter& meter = run.meter();
  if (meter.samples < 2) return data;
  data.x.assign(meter.position.begin(), meter.position.begin() + meter.samples);
  data.values.assign(meter.velocity.begin(), meter.velocity.begin() + meter.samples);
  data.colors.push_back(kBarColour);
  return data;
}

}  // namespace kinovar::field_windows
