// Drawing long curves. A redraw of a 1,000-pixel-wide plot must cost about the same for a ten-minute
// 1 kHz curve (600,000 points) as for a 10,000-point one drawing the same picture, at any zoom:
// within 1.3 times; a
// pan by a tenth of the width of a zoomed 600,000-point curve under 2 ms; the curve's min/max
// pyramid built in under 5 ms, in under a third of the curve's own memory.
// Baselines in the same run: the chart drawn whole from its model at every redraw (the road before
// the pyramid: every point read each time), and the same curves through Qt Charts. On a busy
// machine compare the two ten-minute curves with --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true, so a change of load falls on both alike.
#include <benchmark/benchmark.h>

#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <cmath>

#include "charts/chart_frame.h"
#include "charts/chart_index.h"
#include "charts/chart_model.h"
#include "charts/chart_painter.h"

namespace {

using namespace kinovar::charts;

constexpr int kWidth = 1100;  // a plot of about 1,000 pixels between the axis labels
constexpr int kHeight = 500;

// A force curve of `points` samples over `seconds` (1 kHz unless told: a 10,000-point curve over
// ten minutes draws the same picture as the 600,000-point one, which tells reading apart from
// painting: a ten-minute curve across 1,000 pixels is a band of ink, costlier to paint than
// ten seconds of it).
ChartModel curveOf(int64_t points, double seconds = 0) {
  ChartModel model;
  model.title = QStringLiteral("Force");
  model.x.title = QStringLiteral("Time[s]");
  ChartCurve curve;
  curve.x.resize(size_t(points));
  curve.y.resize(size_t(points));
  const double step = seconds > 0 ? seconds / double(points) : 0.001;
  for (int64_t i = 0; i < points; ++i) {
    const double ms = double(i) * step * 1000;
    curve.x[size_t(i)] = double(i) * step;
    curve.y[size_t(i)] = 800 + 400 * std::sin(ms * 0.0031) + 50 * std::sin(ms * 0.37);
  }
  model.curves.push_back(std::move(curve));
  return model;
}

// The X axis showing `share` of the curve from its middle (1: the whole curve).
ChartAxis zoomed(const ChartModel& model, double share, double shift = 0) {
  const double end = model.curves[0].x.back();
  const double low = end * (0.5 - share / 2 + shift);
  return ChartAxis{.title = model.x.title, .automatic = share >= 1, .low = low, .high = low + end * share};
}

void checkPlotWidth(benchmark::State& state, const PlotFrame& frame) {
  if (frame.plot.width() < 950 || frame.plot.width() > 1050) state.SkipWithError("plot is not about 1,000 pixels");
}

// The road before the pyramid: extents and column extremes found in every point at every redraw.
void BM_WholeCurveRedrawBaseline(benchmark::State& state) {
  ChartModel model = curveOf(state.range(0));
  model.x = zoomed(model, 1.0 / double(state.range(1)));
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  checkPlotWidth(state, layoutChart(model, QRectF(0, 0, kWidth, kHeight), &image));
  for (auto _ : state) {
    QPainter painter(&image);
    paintChart(painter, model, layoutChart(model, QRectF(0, 0, kWidth, kHeight), &image));
  }
  state.counters["points"] = double(state.range(0));
}
BENCHMARK(BM_WholeCurveRedrawBaseline)
    ->Args({10'000, 1})
    ->Args({600'000, 1})
    ->Args({600'000, 60})
    ->Unit(benchmark::kMillisecond);

// A view's redraw: the index made once with the model; each redraw lays out from its extents and
// cuts the curve to the plot's columns through the pyramid. Args: points, the zoom (1: the whole
// curve, 60: ten seconds of the ten minutes), and the curve's length in seconds (0: at 1 kHz).
void BM_Redraw(benchmark::State& state) {
  ChartModel model = curveOf(state.range(0), double(state.range(2)));
  const ChartIndex index(model);
  model.x = zoomed(model, 1.0 / double(state.range(1)));
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  checkPlotWidth(state, layoutChart(model, index.extents(), QRectF(0, 0, kWidth, kHeight), &image));
  for (auto _ : state) {
    QPainter painter(&image);
    const PlotFrame frame = layoutChart(model, index.extents(), QRectF(0, 0, kWidth, kHeight), &image);
    paintChart(painter, index.shownModel(model, frame), frame);
  }
  state.counters["points"] = double(state.range(0));
}
BENCHMARK(BM_Redraw)
    ->Args({10'000, 1, 0})
    ->Args({10'000, 1, 600})
    ->Args({600'000, 1, 0})
    ->Args({600'000, 6, 0})
    ->Args({600'000, 60, 0})
    ->Args({600'000, 600, 0})
    ->Unit(benchmark::kMillisecond);

// The reading part of a redraw alone: the curve cut to its column extremes through the pyramid,
// for the two curves of ten minutes that draw about the same picture. What is left of a redraw is
// painting, which the picture decides.
void BM_CutToColumns(benchmark::State& state) {
  ChartModel model = curveOf(state.range(0), double(state.range(1)));
  const ChartIndex index(model);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const PlotFrame frame = layoutChart(model, index.extents(), QRectF(0, 0, kWidth, kHeight), &image);
  for (auto _ : state) {
    ChartModel shown = index.shownModel(model, frame);
    benchmark::DoNotOptimize(shown);
  }
  state.counters["points"] = double(state.range(0));
}
BENCHMARK(BM_CutToColumns)->Args({10'000, 600})->Args({600'000, 0})->Unit(benchmark::kMicrosecond);

// Panning a zoomed 600,000-point curve: each redraw moves the X range on by a tenth of its width.
void BM_PanZoomedLongCurve(benchmark::State& state) {
  ChartModel model = curveOf(600'000);
  const ChartIndex index(model);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const double share = 1.0 / double(state.range(0));
  int step = 0;
  for (auto _ : state) {
    model.x = zoomed(model, share, share * 0.1 * (step++ % 20 - 10));
    QPainter painter(&image);
    const PlotFrame frame = layoutChart(model, index.extents(), QRectF(0, 0, kWidth, kHeight), &image);
    paintChart(painter, index.shownModel(model, frame), frame);
  }
}
BENCHMARK(BM_PanZoomedLongCurve)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_BuildPyramid(benchmark::State& state) {
  const ChartModel model = curveOf(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    const ChartIndex index(model);
    bytes = index.bytes();
    benchmark::DoNotOptimize(bytes);
  }
  const double curveBytes = double(model.curves[0].x.size() + model.curves[0].y.size()) * sizeof(double);
  state.counters["pyramid_share_of_curve"] = double(bytes) / curveBytes;
  if (double(bytes) >= curveBytes / 3) state.SkipWithError("the pyramid takes a third of the curve's memory or more");
}
BENCHMARK(BM_BuildPyramid)->Arg(600'000)->Unit(benchmark::kMillisecond);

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
