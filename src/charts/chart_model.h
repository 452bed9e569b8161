// What a chart shows, as plain data: titles and fonts, a legend, curves coloured by curve colour
// index with width, line style and left-out points, shared X values, labelled bars, XY points with
// symbols, automatic or fixed axis ranges, a second Y axis, and lines and markers placed in data
// coordinates. A window fills a model and hands it to a ChartView (chart_view.h); the same model
// renders to a picture file or a printed page (chart_output.h). See docs/charts.md.
#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <vector>

namespace kinovar::charts {

enum class LineStyle { Solid, Dash, Dot, DashDot, None };
enum class PointSymbol { None, Circle, Square, Triangle, Diamond, Cross };

struct ChartAxis {
  QString title{};
  // Automatic: the range covers the data, widened to round tick steps. Fixed: [low, high].
  bool automatic = true;
  double low = 0;
  double high = 1;
  // Automatic ranges that must show 0 (bar heights are measured from it).
  bool includeZero = false;
};

struct ChartCurve {
  QString name{};  // its legend entry
  int color = 1;  // curve colour index (ColorOfIndex)
  double width = 1;
  LineStyle line = LineStyle::Solid;
  PointSymbol symbol = PointSymbol::None;
  std::vector<double> x{};  // empty: the chart's shared X values, else 1, 2, 3 ...
  std::vector<double> y{};
  // Per point: left out, and the line broken around it. Empty: every point is drawn.
  std::vector<bool> hidden{};
  std::vector<QString> labels{};  // per point, written beside it; may be shorter than y
  bool secondAxis = false;      // measured against the right Y axis
};

// One set of bars, one bar per category; several sets stand side by side in each category.
struct BarSet {
  QString name{};
  std::vector<double> values{};
  std::vector<int> colors{};  // per bar; missing entries take `color`
  int color = 1;
};

struct ChartBars {
  std::vector<QString> categories{};  // the label under each category
  std::vector<BarSet> sets{};
  int valueDecimals = -1;  // -1: no value over the bars, else the value with these decimals

  bool empty() const { return sets.empty(); }
  int count() const;  // the number of categories drawn
};

// A straight line between two points in data coordinates (a reference level, a cursor).
struct ChartLine {
  QPointF from{};
  QPointF to{};
  int color = 0;
  LineStyle style = LineStyle::Dash;
  double width = 1;
  bool secondAxis = false;
};

struct ChartMarker {
  QPointF at{};
  PointSymbol symbol = PointSymbol::Cross;
  int color = 12;
  QString text{};
};

struct ChartModel {
  QString title{};
  QFont titleFont{};
  QFont axisFont{};
  bool legend = false;
  QColor background = Qt::white;
  ChartAxis x{};
  ChartAxis y{};
  ChartAxis y2{};
  bool secondAxisShown = false;
  std::vector<double> sharedX{};
  std::vector<ChartCurve> curves{};
  ChartBars bars{};
  std::vector<ChartLine> lines{};
  std::vector<ChartMarker> markers{};

  ChartModel();
  bool empty() const;
};

// The X value of point `i` of a curve.
double pointX(const ChartModel& model, const ChartCurve& curve, size_t i);
// The curve's X values as one array as long as its Y values (its own or the shared ones); null
// when it has neither (1, 2, 3 ...) or they are too short.
const double* pointXs(const ChartModel& model, const ChartCurve& curve);

}  // namespace kinovar::charts
