/*
 * Builds the chart model of a result chart from a ResultData and keeps one chart view showing it.
 * resultChartModel starts from a frame with the titles and a grey background, then adds the
 * content for the data's kind: bars, one curve, or one symbol-only curve per set. A dashed
 * reference line is added last when a level is given. ResultChart passes each new model to its
 * view and reads the model, plot frame, value lookups and clipboard copy back from that view.
 */
#include "charts/result_chart.h"

#include <cmath>
#include <limits>
#include <utility>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "widgets/chart_region.h"

namespace kinovar::charts {

namespace {

ChartModel frameOf(const ResultData& data) {
  ChartModel model;
  model.title = data.title;
  model.x.title = data.xTitle;
  model.y.title = data.yTitle;
  model.background = QColor(0xC0, 0xC0, 0xC0);
  return model;
}

void addCurve(ChartModel& model, const ResultData& data, bool symbols) {
  ChartCurve curve;
  // The curve's colour is the first entry of data.colors, or colour 1 when that list is empty.
  curve.color = data.colors.empty() ? 1 : data.colors.front();
  curve.y = data.values;
  // Only Curve takes X positions; a LongCurve leaves x empty.
  if (data.kind == ResultKind::Curve) curve.x = data.x;
  curve.width = 2;
  curve.symbol = symbols ? PointSymbol::Circle : PointSymbol::None;
  model.curves.push_back(std::move(curve));
}

void addSets(ChartModel& model, const ResultData& data) {
  // Symbols go by set index: sets 0, 1 and 2 get circle, square and triangle, and a fourth set
  // would get circle again.
  static const PointSymbol symbols[] = {PointSymbol::Circle, PointSymbol::Square, PointSymbol::Triangle};
  for (size_t s = 0; s < data.sets.size(); ++s) {
    const ResultSet& set = data.sets[s];
    ChartCurve curve;
    curve.name = set.name;
    curve.color = set.color;
    curve.x = set.x;
    curve.y = set.y;
    curve.hidden = set.hidden;
    curve.labels = set.labels;
    // Sets are drawn as points only, with no line joining them.
    curve.line = LineStyle::None;
    curve.symbol = symbols[s % 3];
    model.curves.push_back(std::move(curve));
  }
  model.legend = true;
}

}  // namespace

// data is taken by value so the Bars case can move its lists into the model, while the curve kinds
// copy from it.
ChartModel resultChartModel(ResultData data) {
  ChartModel model = frameOf(data);
  switch (data.kind) {
    case ResultKind::Bars:
      model.bars.categories = std::move(data.labels);
      model.bars.sets.push_back(BarSet{.values = std::move(data.values), .colors = std::move(data.colors)});
      model.bars.valueDecimals = data.valueDecimals;
      break;
    case ResultKind::Curve: addCurve(model, data, true); break;
    case ResultKind::LongCurve: addCurve(model, data, false); break;
    case ResultKind::Sets: addSets(model, data); break;
  }
  if (data.referenceLevel) {
    // Across the whole plot, whatever the X range turns out to be.
    constexpr double inf = std::numeric_limits<double>::infinity();
    model.lines.push_back(ChartLine{.from = {-inf, *data.referenceLevel},
                                    .to = {inf, *data.referenceLevel},
                                    .color = data.referenceColor,
                                    .style = LineStyle::Dash,
                                    .width = 2});
  }
  return model;
}

ResultChart::ResultChart(ChartRegion* region) : view_(new ChartView) {
  region->setChart(view_);
  view_->setModel(ChartModel{});
}

void ResultChart::show(const ResultData& data) { view_->setModel(resultChartModel(data)); }

void ResultChart::show(ChartModel model) { view_->setModel(std::move(model)); }

// Unlike the constructor's default model, this keeps the same grey background that built charts
// use.
void ResultChart::clear() {
  ChartModel empty;
  empty.background = QColor(0xC0, 0xC0, 0xC0);
  view_->setModel(std::move(empty));
}

const ChartModel& ResultChart::model() const { return view_->model(); }

const PlotFrame& ResultChart::frame() const { return view_->frame(); }

QPointF ResultChart::valueAt(QPointF regionPosition) const { return view_->valueAt(regionPosition); }

// The picture is made at the view's current size.
void ResultChart::copyToClipboard() const { charts::copyToClipboard(view_->model(), view_->size()); }

}  // namespace kinovar::charts
