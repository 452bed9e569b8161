// The chart layer: ranges and the plot frame, the column reduction of long curves, rendering of
// every kind to pictures, the clipboard and a printed page.
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "charts/chart_frame.h"
#include "charts/chart_output.h"
#include "charts/chart_painter.h"
#include "charts/curve_path.h"
#include "charts/result_chart.h"
#include "lists/curve_helpers.h"
#include "support/temp_home.h"
#include "support/screenshots.h"

namespace kinovar::charts {
namespace {

TEST(NiceRange, CoversTheDataWithRoundSteps) {
  struct Case {
    double low, high;
    double wantLow, wantHigh, wantStep;
  };
  const Case cases[] = {
      {0, 9.3, 0, 10, 2},
      {52.1, 58.7, 52, 60, 2},
      {-1.2, 4.7, -2, 6, 2},
      {0, 0.0042, 0, 0.005, 0.001},
      {3, 3, 2.6, 3.4, 0.2},   // one value: widened around it
      {0, 0, -1, 1, 0.5},
  };
  for (const Case& c : cases) {
    const AxisRange r = niceRange(c.low, c.high);
    EXPECT_NEAR(r.low, c.wantLow, 1e-9) << c.low << ".." << c.high;
    EXPECT_NEAR(r.high, c.wantHigh, 1e-9) << c.low << ".." << c.high;
    EXPECT_NEAR(r.step, c.wantStep, 1e-12) << c.low << ".." << c.high;
    EXPECT_LE(r.low, c.low);
    EXPECT_GE(r.high, c.high);
  }
}

// A time axis that scrolls starts anywhere: its marks stay on multiples of the step, so each
// label names the time at its mark.
TEST(AxisRange, TicksOfAFixedRangeAreMultiplesOfTheStep) {
  const AxisRange scrolled = fixedRange(1.3, 11.3);
  EXPECT_EQ(scrolled.ticks(), (std::vector<double>{2, 4, 6, 8, 10}));
  EXPECT_EQ(fixedRange(-4, 4).ticks(), (std::vector<double>{-4, -2, 0, 2, 4}));
}

ChartModel curveModel(std::vector<double> y, std::vector<double> x = {}) {
  ChartModel model;
  model.title = QStringLiteral("Curve");
  ChartCurve curve;
  curve.x = std::move(x);
  curve.y = std::move(y);
  model.curves.push_back(curve);
  return model;
}

TEST(PlotFrame, FixedAndAutomaticLimitsAndAPointThroughThePlotAndBack) {
  ChartModel model = curveModel({12, 18, 15}, {0.5, 1.0, 1.5});
  model.x.automatic = false;
  model.x.low = 0;
  model.x.high = 2;
  QImage device(640, 480, QImage::Format_ARGB32);
  const PlotFrame frame = layoutChart(model, QRectF(0, 0, 640, 480), &device);
  EXPECT_EQ(frame.info(FrameItem::XLow), 0);
  EXPECT_EQ(frame.info(FrameItem::XHigh), 2);
  EXPECT_LE(frame.info(FrameItem::YLow), 12);
  EXPECT_GE(frame.info(FrameItem::YHigh), 18);
  EXPECT_GT(frame.info(FrameItem::Width), 400);
  EXPECT_EQ(frame.info(FrameItem::Bottom), frame.plot.bottom());

  const QPointF value(1.25, 16.5);
  const QPointF pixel = frame.toPixel(value);
  EXPECT_TRUE(frame.contains(pixel));
  EXPECT_NEAR(frame.toValue(pixel).x(), 1.25, 1e-9);
  EXPECT_NEAR(frame.toValue(pixel).y(), 16.5, 1e-9);
  // The low end of the axes is the plot's lower left corner.
  EXPECT_NEAR(frame.toPixel({0, frame.y.low}).x(), frame.plot.left(), 1e-9);
  EXPECT_NEAR(frame.toPixel({0, frame.y.low}).y(), frame.plot.bottom(), 1e-9);
}

// A peak on the frame line cannot be seen: an automatic value axis keeps it below the top, a
// fixed one stays as the user set it.
TEST(PlotFrame, AMaximumOnARoundValueIsDrawnInsideThePlot) {
  struct Case {
    double peak;
    bool automatic;
    bool secondAxis;
    double wantHigh;
  };
  const Case cases[] = {
      {10, true, false, 12},
      {9.99, true, false, 12},  // a sampled ramp's last point, just short of the round value
      {10, true, true, 12},
      {9, true, false, 10},  // clear of the top already
      {10, false, false, 10},
  };
  QImage device(640, 480, QImage::Format_ARGB32);
  for (const Case& c : cases) {
    ChartModel model = curveModel({0, 5, c.peak}, {0, 1, 2});
    model.curves[0].secondAxis = c.secondAxis;
    model.secondAxisShown = c.secondAxis;
    ChartAxis& axis = c.secondAxis ? model.y2 : model.y;
    axis.automatic = c.automatic;
    axis.low = 0;
    axis.high = 10;
    const PlotFrame frame = layoutChart(model, QRectF(0, 0, 640, 480), &device);
    EXPECT_DOUBLE_EQ((c.secondAxis ? frame.y2 : frame.y).high, c.wantHigh) << c.peak << c.automatic << c.secondAxis;
    if (c.automatic) {
      EXPECT_GT(frame.toPixel({1, c.peak}, c.secondAxis).y(), frame.plot.top() + 2) << c.peak;
    }
  }
}

TEST(PlotFrame, AYAxisTitleLongerThanThePlotKeepsItsStart) {
  ChartModel model = curveModel({0, 5, 9}, {0, 1, 2});
  model.y.title = QStringLiteral("Angular velocity[degree/s]");
  QImage device(400, 400, QImage::Format_ARGB32);
  const QFontMetricsF metrics(model.axisFont, &device);
  const double needed = metrics.horizontalAdvance(model.y.title);
  // Taller than the title but with a plot shorter than it; then too short even for the chart.
  for (const double height : {needed + 4 * metrics.height(), needed * 0.6}) {
    const QRectF area(0, 0, 400, height);
    const PlotFrame frame = layoutChart(model, area, &device);
    if (height > needed) {
      ASSERT_LT(frame.plot.height(), needed) << "the case where centring on the plot cut it";
    }
    const VerticalTitle& title = frame.yTitle;
    EXPECT_TRUE(area.contains(title.box)) << height;
    EXPECT_LE(metrics.horizontalAdvance(title.text), title.box.height() + 1) << height;
    EXPECT_TRUE(title.text.startsWith(QStringLiteral("Angular"))) << title.text.toStdString();
    if (height > needed) {
      EXPECT_EQ(title.text, model.y.title) << "whole where the chart is tall enough";
    }
    renderChart(model, area.size().toSize())
        .save(kinovar::testing::screenshotPath(QStringLiteral("chart_pictures/y_title_%1.png").arg(int(height))));
  }
}

TEST(ColumnPolylines, KeepAtMostTwoPointsPerColumnAndEveryPeak) {
  const size_t n = 600000;
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = double(i);
    y[i] = std::sin(double(i) * 0.001);
  }
  y[123457] = 50;  // one sample's spike must still be drawn
  // 1000 pixel columns over the 600,000 samples; y scaled by -10 around 500.
  const auto lines = columnPolylines(x.data(), y.data(), nullptr, n, 1000.0 / n, 0, -10, 500);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LE(lines[0].size(), 2 * 1001);
  double highest = 1e9;
  for (const QPointF& p : lines[0]) highest = std::min(highest, p.y());
  EXPECT_DOUBLE_EQ(highest, 500 - 10 * 50);
}

// Uneven spacing, repeated X values and runs of empty columns: each column keeps exactly its
// lowest and highest value, as a plain scan of the points finds them.
TEST(ColumnPolylines, EachColumnKeepsTheExtremesAPlainScanFinds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> gap(0, 3), value(-100, 100);
  const size_t n = 50000;
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = i == 0 ? 0 : x[i - 1] + (i % 97 == 0 ? 400 : i % 5 == 0 ? 0 : gap(random));
    y[i] = value(random);
  }
  const double ax = 900 / (x[n - 1] - x[0]);
  std::map<int64_t, std::pair<double, double>> scanned;
  for (size_t i = 0; i < n; ++i) {
    const auto column = int64_t(std::floor(ax * x[i]));
    auto [at, fresh] = scanned.try_emplace(column, y[i], y[i]);
    if (!fresh) at->second = {std::min(at->second.first, y[i]), std::max(at->second.second, y[i])};
  }
  const auto lines = columnPolylines(x.data(), y.data(), nullptr, n, ax, 0, 1, 0);
  ASSERT_EQ(lines.size(), 1u);
  std::map<int64_t, std::pair<double, double>> kept;
  for (const QPointF& p : lines[0]) {
    const auto column = int64_t(std::floor(p.x() + 1e-9));
    auto [at, fresh] = kept.try_emplace(column, p.y(), p.y());
    if (!fresh) at->second = {std::min(at->second.first, p.y()), std::max(at->second.second, p.y())};
  }
  EXPECT_EQ(kept, scanned);
  EXPECT_LE(size_t(lines[0].size()), 2 * scanned.size());
}

TEST(ColumnPolylines, LeftOutPointsBreakTheLineAndUnorderedXKeepsEveryPoint) {
  const double x[] = {1, 2, 3, 4, 5};
  const double y[] = {1, 2, 3, 4, 5};
  const bool hidden[] = {false, false, true, false, false};
  EXPECT_EQ(columnPolylines(x, y, hidden, 5, 100, 0, 1, 0).size(), 2u);
  const double nan[] = {1, NAN, 3, 4, 5};
  EXPECT_EQ(columnPolylines(x, nan, nullptr, 5, 100, 0, 1, 0).size(), 2u);
  // A sway track goes back and forth: nothing may be merged.
  const double track[] = {0, 0.001, 0.0005, 0.002, 0.0001};
  EXPECT_EQ(columnPolylines(track, y, nullptr, 5, 100, 0, 1, 0)[0].size(), 5);
}

TEST(IsInkBand, OnlyADenseRisingLineThatClimbsAndFallsIsABand) {
  const auto zigzag = [](int points, double perColumn, double height) {
    QPolygonF line;
    for (int i = 0; i < points; ++i) line.append({i / perColumn, (i % 2) * height});
    return line;
  };
  QPolygonF falling = zigzag(400, 2, 50);
  falling[200].setX(0);
  const std::pair<QPolygonF, bool> cases[] = {
      {zigzag(400, 2, 50), true},    // two points a column, 50 pixels apart: ink
      {zigzag(400, 2, 1), false},    // a flat line: antialiasing shows
      {zigzag(400, 0.5, 50), false}, // fewer points than columns: a line
      {falling, false},              // a sway track
      {zigzag(2, 2, 50), false},
      {QPolygonF(), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(isInkBand(cases[i].first), cases[i].second) << i;
}

class ChartPictures : public ::testing::Test {
 protected:
  static QString buildPicture(const QString& name) { return kinovar::testing::screenshotPath(QStringLiteral("chart_pictures/") + name); }
  // How many pixels of the image have exactly this colour.
  static int pixelsOf(const QImage& image, QColor color, int row = -1) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      if (row >= 0 && y != row) continue;
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
    }
    return n;
  }
};

ResultData sampleOf(ResultKind kind) {
  ResultData data;
  data.kind = kind;
  data.title = QStringLiteral("Jump height [cm]");
  switch (kind) {
    case ResultKind::Bars:
      data.values = {31.2, 33.8, 30.1, 35.4};
      data.colors = {1, 1, 12, 1};
      data.labels = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
      data.valueDecimals = 1;
      break;
    case ResultKind::Curve:
      data.values = {1.2, 1.9, 2.4, 2.6, 2.7};
      data.x = {0, 5, 10, 20, 30};
      data.xTitle = QStringLiteral("Distance[m]");
      break;
    case ResultKind::LongCurve:
      for (int i = 0; i < 60; ++i) data.values.push_back(30 + 5 * std::sin(i * 0.3));
      break;
    case ResultKind::Sets:
      data.sets = {ResultSet{.name = QStringLiteral("Both"), .color = 9, .x = {0.5, 0.8, 1.1}, .y = {900, 750, 600},
                             .labels = {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")}},
                   ResultSet{.name = QStringLiteral("Right"), .color = 12, .x = {0.6, 0.9}, .y = {800, 640},
                             .hidden = {false, true}},
                   ResultSet{.name = QStringLiteral("Left"), .color = 10, .x = {0.7}, .y = {700}}};
      data.xTitle = QStringLiteral("Velocity[m/s]");
      data.yTitle = QStringLiteral("Force[N]");
      break;
  }
  return data;
}

TEST_F(ChartPictures, EveryResultKindRendersToAPicture) {
  const std::pair<ResultKind, const char*> kinds[] = {{ResultKind::Bars, "bars.png"},
                                                       {ResultKind::Curve, "curve.png"},
                                                       {ResultKind::LongCurve, "long_curve.png"},
                                                       {ResultKind::Sets, "sets.png"}};
  for (const auto& [kind, file] : kinds) {
    const ChartModel model = resultChartModel(sampleOf(kind));
    const QString path = buildPicture(QString::fromLatin1(file));
    ASSERT_TRUE(writePicture(model, QSize(640, 400), path)) << file;
    QImage image(path);
    ASSERT_EQ(image.size(), QSize(640, 400)) << file;
    EXPECT_GT(pixelsOf(image, Qt::black), 500) << file << ": axes and texts";
  }
  // A bar of colour 12 is red.
  QImage bars(buildPicture(QStringLiteral("bars.png")));
  EXPECT_GT(pixelsOf(bars, CurveColor(12)), 200);
}

TEST_F(ChartPictures, TheReferenceLineSitsAtItsDataLevelWhenTheAxisDoesNotStartAtZero) {
  ResultData data = sampleOf(ResultKind::Curve);
  data.values = {52, 54, 58, 57, 53};
  data.referenceLevel = 55;
  data.referenceColor = 12;
  const ChartModel model = resultChartModel(data);
  QImage image = renderChart(model, QSize(640, 400));
  const PlotFrame frame = layoutChart(model, QRectF(0, 0, 640, 400), &image);
  ASSERT_GT(frame.y.low, 0);  // the case where the level's naive placement goes wrong
  const int row = int(std::round(frame.toPixel({0, 55}).y()));
  int red = 0;
  for (int r = row - 1; r <= row + 1; ++r) red += pixelsOf(image, CurveColor(12), r);
  EXPECT_GT(red, frame.plot.width() * 0.4);  // dashed, across the plot
  // Nowhere else.
  EXPECT_EQ(pixelsOf(image, CurveColor(12)) - red, 0);
}

TEST_F(ChartPictures, TenMinutesOfANoisySignalFillTheirBandWithoutGaps) {
  ChartModel model;
  model.title = QStringLiteral("Force");
  ChartCurve curve;
  for (int i = 0; i < 600'000; ++i) {
    curve.x.push_back(i * 0.001);
    curve.y.push_back(800 + 400 * std::sin(i * 0.0031) + 50 * std::sin(i * 0.37));
  }
  model.curves.push_back(std::move(curve));
  const QString path = buildPicture(QStringLiteral("ten_minute_band.png"));
  ASSERT_TRUE(writePicture(model, QSize(1100, 500), path));
  QImage image(path);
  const PlotFrame frame = layoutChart(model, QRectF(0, 0, 1100, 500), &image);
  // Every pixel column of the plot has the curve's colour between its lowest and highest value.
  int columnsWithoutInk = 0;
  for (int x = int(frame.plot.left()) + 2; x < int(frame.plot.right()) - 2; ++x) {
    int ink = 0;
    for (int y = int(frame.plot.top()); y < int(frame.plot.bottom()); ++y) ink += image.pixelColor(x, y) == CurveColor(1);
    columnsWithoutInk += ink < 10;
  }
  EXPECT_EQ(columnsWithoutInk, 0);
}

// Bars are crisp: a black outline on the cells their edges fall in around their fill. Narrow
// bars are filled together as their skyline; the picture must equal the bars filled one by one.
TEST_F(ChartPictures, BarsCoverTheCellsTheirEdgesFallIn) {
  for (const int bars : {400, 12}) {
    ChartModel model;
    model.x = {.automatic = false, .low = 0, .high = double(bars)};
    model.y = {.automatic = false, .low = -30, .high = 110};
    std::mt19937 random(7);
    BarSet set{.color = 4};
    for (int i = 0; i < bars; ++i) set.values.push_back(i % 50 == 7 ? 0.0 : double(int(random() % 140)) - 30);
    model.bars.sets.push_back(set);
    const QSize size(600, 300);
    const QImage drawn = renderChart(model, size);
    ChartModel without = model;
    for (double& v : without.bars.sets[0].values) v = std::nan("");
    QImage expected = renderChart(without, size);
    const PlotFrame frame = layoutChart(model, QRectF(QPointF(0, 0), QSizeF(size)), &expected);
    QPainter p(&expected);
    p.setClipRect(frame.plot.adjusted(-1, -1, 1, 1));
    for (int i = 0; i < bars; ++i) {
      const QPointF top = frame.toPixel({i + 0.15, set.values[size_t(i)]});
      const QPointF base = frame.toPixel({i + 0.85, 0});
      const QRect cells(QPoint(int(pixelColumn(std::min(top.x(), base.x()))), int(pixelColumn(std::min(top.y(), base.y())))),
                        QPoint(int(pixelColumn(std::max(top.x(), base.x()))), int(pixelColumn(std::max(top.y(), base.y())))));
      p.fillRect(cells, Qt::black);
      if (cells.width() > 2 && cells.height() > 2) p.fillRect(cells.adjusted(1, 1, -1, -1), CurveColor(4));
    }
    p.end();
    EXPECT_EQ(drawn, expected) << bars << " bars";
  }
}

TEST_F(ChartPictures, AnEmptyChartShowsItsAxes) {
  const ChartModel empty;
  QImage image = renderChart(empty, QSize(300, 200));
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += image.pixelColor(x, y).lightness() < 128;
  EXPECT_GT(dark, 400);  // the plot's frame and tick labels
  ResultData none;
  none.kind = ResultKind::Bars;
  EXPECT_NO_FATAL_FAILURE(renderChart(resultChartModel(none), QSize(300, 200)));
}

TEST_F(ChartPictures, TheClipboardGetsThePicture) {
  QGuiApplication::clipboard()->clear();
  copyToClipboard(resultChartModel(sampleOf(ResultKind::Bars)), QSize(320, 200));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(320, 200));
}

TEST_F(ChartPictures, ADeclaredPictureNameIsWrittenAsPng) {
  kinovar::testing::TempHome home;
  EXPECT_EQ(pictureFileName(QStringLiteral("TMPGRP.WMF")), QStringLiteral("TMPGRP.png"));
  ASSERT_TRUE(writePicture(resultChartModel(sampleOf(ResultKind::Bars)), QSize(200, 150), QStringLiteral("TMPGRP1.WMF")));
  EXPECT_FALSE(QImage(home.path(QStringLiteral("tmpgrp1.png"))).isNull());
}

TEST_F(ChartPictures, APrintedPageCarriesTheTitleAsText) {
  kinovar::testing::TempHome home;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(home.path(QStringLiteral("chart.pdf")));
  ResultData data = sampleOf(ResultKind::Sets);
  data.title = QStringLiteral("Force velocity of Smith");
  ASSERT_TRUE(printChart(resultChartModel(data), printer));
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {home.path(QStringLiteral("chart.pdf")), QStringLiteral("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(10000));
  const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Force velocity of Smith"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Velocity[m/s]")));
}

// A legend entry's sample is drawn in its curve's line style: two curves of one colour differ there.
TEST(ChartLegend, TheSampleShowsTheCurvesLineStyle) {
  const auto legendOnly = [](LineStyle line) {
    ChartModel model;
    model.legend = true;
    model.x = {.automatic = false, .low = 0, .high = 1};
    model.y = {.automatic = false, .low = 0, .high = 1};
    model.curves.push_back(ChartCurve{.name = QStringLiteral("#2"), .color = 2, .line = line});
    return renderChart(model, QSize(300, 200));
  };
  EXPECT_NE(legendOnly(LineStyle::Dash), legendOnly(LineStyle::Solid));
  EXPECT_EQ(legendOnly(LineStyle::None), legendOnly(LineStyle::Solid));  // a curve of points only
}

TEST(LabelStride, AsManyLabelsAreDrawnAsFitSideBySide) {
  struct Case {
    double widest, slot;
    int stride;
  };
  const Case cases[] = {{20, 40, 1}, {20, 24, 1}, {20, 23, 2}, {28, 15, 3}, {28, 2, 16}, {0, 5, 1}};
  for (const Case& c : cases) EXPECT_EQ(labelStride(c.widest, c.slot), c.stride) << c.widest << " in " << c.slot;
  EXPECT_GT(labelStride(10, 0), 1000);  // no room at all: the first label only
}

// The columns of `image` between rows `top` and `bottom` that hold ink, as runs: one run per
// label drawn, two labels that run together make one run wider than a label.
std::vector<int> inkRuns(const QImage& image, int top, int bottom, int left, int right) {
  std::vector<int> runs;
  int run = 0;
  for (int x = left; x <= right; ++x) {
    bool ink = false;
    for (int y = top; y <= bottom && !ink; ++y) ink = qGray(image.pixel(x, y)) < 128;
    if (ink) ++run;
    if ((!ink || x == right) && run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

// Under thirty narrow bars the labels and the values over the bars stand apart, every few bars,
// each whole ("30.730.730.7" and "...B...B..." before).
TEST_F(ChartPictures, ManyNarrowBarsKeepTheirLabelsAndValuesApart) {
  ChartModel model;
  model.y = {.automatic = false, .low = 0, .high = 110};
  BarSet set{.color = 4};
  for (int i = 0; i < 30; ++i) {
    set.values.push_back(30.7);
    model.bars.categories.push_back(QStringLiteral("B%1").arg(i + 1));
  }
  model.bars.sets.push_back(set);
  model.bars.valueDecimals = 1;
  const QSize size(420, 300);
  QImage image = renderChart(model, size);
  EXPECT_TRUE(image.save(buildPicture(QStringLiteral("thirty_bars.png"))));
  const PlotFrame frame = layoutChart(model, QRectF(QPointF(0, 0), QSizeF(size)), &image);
  const QFontMetricsF metrics(model.axisFont, &image);
  const int left = int(frame.plot.left()) + 2, right = int(frame.plot.right()) - 2;
  // The category labels under the plot.
  const int labelsTop = int(frame.plot.bottom()) + 3;
  const std::vector<int> labels = inkRuns(image, labelsTop, labelsTop + int(metrics.height()) - 2, left, right);
  EXPECT_GE(labels.size(), 5u);
  for (int width : labels) EXPECT_LE(width, int(metrics.horizontalAdvance(QStringLiteral("B30"))) + 1);
  // The values over the bars, which stand at one height.
  const int barTop = int(frame.toPixel({0, 30.7}).y());
  const std::vector<int> values = inkRuns(image, barTop - int(metrics.height()) + 2, barTop - 2, left, right);
  EXPECT_GE(values.size(), 3u);
  for (int width : values) EXPECT_LE(width, int(metrics.horizontalAdvance(QStringLiteral("30.7"))) + 1);
}

}  // namespace
}  // namespace kinovar::charts
