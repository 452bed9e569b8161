// The result chart of a test window: one chart in the window's chart region (kTestChartRegion)
// that shows the trials of the list in one of four kinds, with a dashed reference line at a data
// level, and goes to the clipboard on request. The region posts the window its mouse events
// (left button: pick a point); valueAt() turns their positions into data values.
#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "charts/chart_model.h"

namespace kinovar {
class ChartRegion;
}

namespace kinovar::charts {

class ChartView;
class PlotFrame;

// The four kinds of result chart.
enum class ResultKind {
  Bars,       // one bar per trial with its label under it (values over the bars where asked)
  Curve,      // a curve through the values, over the given X positions (1, 2, 3 ... without)
  LongCurve,  // more than 20 values: a curve through them without labels
  Sets,       // up to three sets of XY points, each point with a symbol and its label
};

struct ResultSet {
  QString name{};
  int color = 1;
  std::vector<double> x{};
  std::vector<double> y{};
  std::vector<bool> hidden{};  // points not taken
  std::vector<QString> labels{};
};

struct ResultData {
  ResultKind kind = ResultKind::Bars;
  QString title{};  // already translated, as every text here
  QString xTitle{};
  QString yTitle{};
  std::vector<double> values{};  // Bars, Curve, LongCurve
  std::vector<int> colors{};    // Bars: per bar; Curve, LongCurve: the first is the curve's
  std::vector<QString> labels{};  // Bars: under each bar
  std::vector<double> x{};        // Curve: X positions
  int valueDecimals = -1;       // Bars: the values over the bars with these decimals; -1 none
  std::vector<ResultSet> sets{};  // Sets
  std::optional<double> referenceLevel{};  // a dashed line across the plot at this Y value
  int referenceColor = 12;
};

// The chart model of a result chart (its lists moved in from `data`).
ChartModel resultChartModel(ResultData data);

class ResultChart {
 public:
  // Puts a chart view into the region; it fills the region and follows its size.
  explicit ResultChart(ChartRegion* region);

  // Replaces the chart shown.
  void show(const ResultData& data);
  void show(ChartModel model);
  // An empty chart.
  void clear();

  const ChartModel& model() const;
  // The shown plot's axis limits and plot area.
  const PlotFrame& frame() const;
  QPointF valueAt(QPointF regionPosition) const;
  void copyToClipboard() const;
  ChartView* view() const { return view_; }

 private:
  ChartView* view_;
};

}  // namespace kinovar::charts
