// Drawing long curves. A ten-minute 1 kHz curve (600,000 points) must draw in a 1,000-pixel plot
// in under 1 s and no slower than twice a ten-second one (10,000 points): the curve is cut down to
// the lowest and highest point of each pixel column in one pass, so the time follows the plot's
// width more than the curve's length. Baseline in the same run: the same curves through Qt Charts, drawn whole.
#include <benchmark/benchmark.h>

#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <cmath>

#include "charts/chart_frame.h"
#include "charts/chart_model.h"
#include "charts/chart_output.h"
#include "charts/chart_painter.h"
#include "charts/curve_path.h"

namespace {

using namespace kinovar::charts;

constexpr int kWidth = 1100;  // a plot of about 1,000 pixels between the axis labels
constexpr int kHeight = 500;

ChartModel curveOf(int64_t points) {
  ChartModel model;
  model.title = QStringLiteral("Force");
  model.x.title = QStringLiteral("Time[s]");
  ChartCurve curve;
  curve.x.resize(size_t(points));
  curve.y.resize(size_t(points));
  for (int64_t i = 0; i < points; ++i) {
    curve.x[size_t(i)] = double(i) / 1000.0;
    curve.y[size_t(i)] = 800 + 400 * std::sin(double(i) * 0.0031) + 50 * std::sin(double(i) * 0.37);
  }
  model.curves.push_back(std::move(curve));
  return model;
}

void BM_ChartLayer(benchmark::State& state) {
  const ChartModel model = curveOf(state.range(0));
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const PlotFrame frame = layoutChart(model, QRectF(0, 0, kWidth, kHeight), &image);
  if (frame.plot.width() < 950 || frame.plot.width() > 1050) state.SkipWithError("plot is not about 1,000 pixels");
  for (auto _ : state) {
    // The whole road of a chart drawn afresh: reduced for the width, laid out, painted.
    QPainter painter(&image);
    const ChartModel shown = reducedModel(model, kWidth);
    paintChart(painter, shown, layoutChart(shown, QRectF(0, 0, kWidth, kHeight), &image));
  }
  state.counters["points"] = double(state.range(0));
}
BENCHMARK(BM_ChartLayer)->Arg(10'000)->Arg(600'000)->Unit(benchmark::kMillisecond);

void BM_QtChartsBaseline(benchmark::State& state) {
  QChart chart;
  auto* series = new QLineSeries;
  const ChartModel model = curveOf(state.range(0));
  QList<QPointF> points;
  points.reserve(qsizetype(state.range(0)));
  for (size_t i = 0; i < model.curves[0].y.size(); ++i) points.append(QPointF(model.curves[0].x[i], model.curves[0].y[i]));
  series->replace(points);
  chart.addSeries(series);
  chart.createDefaultAxes();
  chart.setTitle(model.title);
  QGraphicsScene scene;
  scene.addItem(&chart);
  chart.resize(kWidth, kHeight);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter);
  }
  scene.removeItem(&chart);
}
BENCHMARK(BM_QtChartsBaseline)->Arg(10'000)->Arg(600'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
