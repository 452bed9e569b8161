// Long curves through their min/max pyramid: every stretch and every pixel column keeps exactly
// the first lowest and first highest sample a plain scan finds, at any X range and width, with
// uneven X and gaps; a pyramid grown by appending answers as one built whole; curves it cannot
// serve are drawn the one-pass way; and bad input draws without a crash.
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "charts/chart_index.h"
#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "charts/curve_path.h"
#include "charts/curve_pyramid.h"

namespace kinovar::charts {
namespace {

// Values with many ties (whole numbers in a narrow band), so "first" lowest and highest matter.
std::vector<double> tiedValues(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(-20, 20);
  std::vector<double> y(n);
  for (double& v : y) v = value(random);
  return y;
}

CurvePyramid::Extremes scan(const std::vector<double>& y, size_t begin, size_t end) {
  CurvePyramid::Extremes e{begin, begin};
  for (size_t i = begin; i < end; ++i) {
    if (y[i] < y[e.low]) e.low = i;
    if (y[i] > y[e.high]) e.high = i;
  }
  return e;
}

TEST(CurvePyramid, EveryStretchHasTheExtremesOfAPlainScan) {
  const std::vector<double> y = tiedValues(100'003, 3);
  CurvePyramid pyramid;
  ASSERT_TRUE(pyramid.build(y.data(), y.size()));
  std::mt19937 random(11);
  // Stretches inside one block, across a block's edge, of whole blocks, and long ones starting
  // and ending inside blocks; then random ones.
  std::vector<std::pair<size_t, size_t>> stretches = {{0, 1},       {5, 9},         {15, 17},    {16, 32},
                                                      {0, 16},      {1, 4097},      {17, 99'999}, {0, 100'003},
                                                      {99'990, 100'003}, {65'535, 65'537}};
  for (int k = 0; k < 2000; ++k) {
    const size_t a = random() % y.size(), length = 1 + random() % (k % 2 ? 40 : y.size() - a);
    stretches.emplace_back(a, std::min(y.size(), a + length));
  }
  for (const auto& [begin, end] : stretches) {
    const CurvePyramid::Extremes want = scan(y, begin, end), got = pyramid.extremes(y.data(), begin, end);
    ASSERT_EQ(got.low, want.low) << begin << ".." << end;
    ASSERT_EQ(got.high, want.high) << begin << ".." << end;
  }
}

TEST(CurvePyramid, GrownByAppendingItAnswersAsOneBuiltWhole) {
  const std::vector<double> y = tiedValues(50'000, 5);
  CurvePyramid grown;
  ASSERT_TRUE(grown.build(y.data(), 7));
  for (size_t n = 7; n < y.size();) {
    n = std::min(y.size(), n + 1 + n % 613);  // uneven chunks, most ending inside a block
    ASSERT_TRUE(grown.append(y.data(), n));
  }
  CurvePyramid whole;
  ASSERT_TRUE(whole.build(y.data(), y.size()));
  EXPECT_EQ(grown.count(), whole.count());
  std::mt19937 random(2);
  for (int k = 0; k < 500; ++k) {
    const size_t a = random() % y.size(), b = a + 1 + random() % (y.size() - a);
    const auto g = grown.extremes(y.data(), a, b), w = whole.extremes(y.data(), a, b);
    ASSERT_EQ(g.low, w.low);
    ASSERT_EQ(g.high, w.high);
  }
  // Memory: under a third of the curve's own (its X and Y values).
  EXPECT_LT(whole.bytes(), y.size() * 2 * sizeof(double) / 3);
}

TEST(CurvePyramid, AValueThatIsNotFiniteLeavesItEmpty) {
  std::vector<double> y = tiedValues(1000, 1);
  y[500] = NAN;
  CurvePyramid pyramid;
  EXPECT_FALSE(pyramid.build(y.data(), y.size()));
  EXPECT_TRUE(pyramid.empty());
  y[500] = 1;
  ASSERT_TRUE(pyramid.build(y.data(), 990));
  y[995] = INFINITY;
  EXPECT_FALSE(pyramid.append(y.data(), y.size()));
  EXPECT_TRUE(pyramid.empty());
}

// The indices a plain scan keeps for the columns the plot shows and the nearest one with samples
// on either side: per column its first lowest and first highest, in their order.
std::vector<size_t> scanColumns(const std::vector<double>& x, const std::vector<double>& y, double ax, double bx,
                                int64_t firstColumn, int64_t lastColumn) {
  int64_t from = firstColumn, until = lastColumn;
  for (size_t i = 0; i < x.size(); ++i) {
    const int64_t c = pixelColumn(ax * x[i] + bx);
    if (c < firstColumn) from = c;  // rising: the last one is the nearest column before the plot
  }
  for (size_t i = x.size(); i-- > 0;) {
    const int64_t c = pixelColumn(ax * x[i] + bx);
    if (c > lastColumn) until = c;  // the first column after it
  }
  std::vector<size_t> out;
  size_t i = 0;
  while (i < x.size()) {
    const int64_t c = pixelColumn(ax * x[i] + bx);
    size_t end = i;
    while (end < x.size() && pixelColumn(ax * x[end] + bx) == c) ++end;
    if (c >= from && c <= until) {
      const CurvePyramid::Extremes e = scan(y, i, end);
      out.push_back(std::min(e.low, e.high));
      if (e.low != e.high) out.push_back(std::max(e.low, e.high));
    }
    i = end;
  }
  return out;
}

TEST(ColumnExtremes, EveryColumnKeepsWhatAPlainScanKeepsAtAnyRangeAndWidth) {
  const size_t n = 60'000;
  const std::vector<double> y = tiedValues(n, 9);
  // Even X, and uneven X with repeats and gaps of hundreds of columns (no NaN).
  std::vector<double> even(n), uneven(n);
  std::mt19937 random(4);
  std::uniform_real_distribution<double> gap(0, 2);
  for (size_t i = 0; i < n; ++i) {
    even[i] = double(i) / 1000;
    uneven[i] = i == 0 ? 0 : uneven[i - 1] + (i % 5000 == 0 ? 300 : i % 7 == 0 ? 0 : gap(random)) / 1000;
  }
  CurvePyramid pyramid;
  ASSERT_TRUE(pyramid.build(y.data(), n));
  struct Case {
    double from, to;  // the X range shown, as shares of the curve's
    int width;        // plot columns
  };
  const Case cases[] = {{0, 1, 1000}, {0, 1, 1}, {0, 1, 7},       {0.1, 0.2, 1000}, {0.4333, 0.4334, 500},
                        {0.5, 0.9, 333}, {-0.5, 0.1, 800}, {0.95, 1.5, 640}, {1.2, 1.4, 100}, {-1, -0.5, 100}};
  for (const std::vector<double>* x : {&even, &uneven}) {
    const double span = x->back() - x->front();
    for (const Case& c : cases) {
      const double low = x->front() + c.from * span, high = x->front() + c.to * span;
      const double ax = c.width / (high - low), bx = 10 - low * ax;  // the plot starts at pixel 10
      const int64_t first = 9, last = 10 + c.width;
      const std::vector<size_t> got = columnExtremes(x->data(), y.data(), n, pyramid, ax, bx, first, last);
      EXPECT_EQ(got, scanColumns(*x, y, ax, bx, first, last))
          << (x == &even ? "even" : "uneven") << " X, " << c.from << ".." << c.to << " in " << c.width;
    }
  }
}

ChartModel longCurve(size_t n) {
  ChartModel model;
  ChartCurve curve;
  for (size_t i = 0; i < n; ++i) {
    curve.x.push_back(double(i) / 1000);
    curve.y.push_back(800 + 400 * std::sin(double(i) * 0.0031) + 50 * std::sin(double(i) * 0.37));
  }
  model.curves.push_back(std::move(curve));
  return model;
}

TEST(ChartIndex, CurvesThePyramidCannotServeAreKeptWholeAndDrawnTheOnePassWay) {
  ChartModel model = longCurve(20'000);
  model.curves.push_back(model.curves[0]);
  model.curves.push_back(model.curves[0]);
  model.curves.push_back(model.curves[0]);
  model.curves[1].y[10'000] = NAN;                // a gap in the values
  model.curves[2].x[10'000] = model.curves[2].x[9'000];  // X falls
  model.curves[3].hidden.assign(20'000, false);   // points may be left out
  const ChartIndex index(model);
  EXPECT_TRUE(index.indexed(0));
  for (size_t c = 1; c < 4; ++c) EXPECT_FALSE(index.indexed(c)) << c;
  QImage image(1100, 500, QImage::Format_ARGB32_Premultiplied);
  const PlotFrame frame = layoutChart(model, index.extents(), QRectF(image.rect()), &image);
  const ChartModel shown = index.shownModel(model, frame);
  EXPECT_LE(shown.curves[0].y.size(), size_t(2 * frame.plot.width() + 8));
  for (size_t c = 1; c < 4; ++c) EXPECT_EQ(shown.curves[c].y.size(), 20'000u) << c;
}

TEST(ChartView, PointsAppendedToACurveShowAsInAViewGivenThemAtOnce) {
  const ChartModel whole = longCurve(30'000);
  ChartModel start = whole;
  start.curves[0].x.resize(5'000);
  start.curves[0].y.resize(5'000);
  ChartView grown, given;
  grown.resize(900, 400);
  given.resize(900, 400);
  grown.setModel(start);
  for (size_t at = 5'000; at < 30'000; at += 50) {
    if (at % 5'000 == 0) grown.grab();  // shown meanwhile: its index is made and then grows
    const std::span<const double> x(whole.curves[0].x.data() + at, 50), y(whole.curves[0].y.data() + at, 50);
    ASSERT_TRUE(grown.appendPoints(0, x, y));
  }
  given.setModel(whole);
  EXPECT_EQ(grown.frame().x.high, given.frame().x.high);
  EXPECT_EQ(grown.frame().y.low, given.frame().y.low);
  EXPECT_EQ(grown.grab().toImage(), given.grab().toImage());
  // Zoomed into a stretch and moved along it, the two still agree.
  for (double low : {3.0, 3.1, 17.25}) {
    const ChartAxis axis{.automatic = false, .low = low, .high = low + 1};
    grown.setXAxis(axis);
    given.setXAxis(axis);
    EXPECT_EQ(grown.grab().toImage(), given.grab().toImage()) << low;
  }
  EXPECT_FALSE(grown.appendPoints(1, {}, {}));
  EXPECT_FALSE(grown.appendPoints(0, std::span<const double>(whole.curves[0].x.data(), 2), {}));
}

TEST(ChartIndex, BadInputDrawsWithoutACrash) {
  struct Case {
    const char* name;
    std::vector<double> x, y;
    QSize size;
  };
  std::vector<double> many(10'000, 3.0), rising(10'000), huge(10'000), falling(10'000);
  for (size_t i = 0; i < rising.size(); ++i) {
    rising[i] = double(i);
    huge[i] = i < 5'000 ? double(i) : 1e300 * double(i);
    falling[i] = -double(i) * 1e290;
  }
  const Case cases[] = {
      {"no curve", {}, {}, {640, 400}},
      {"one sample", {1}, {5}, {640, 400}},
      {"all values equal", rising, many, {640, 400}},
      {"a width of 0", rising, rising, {0, 300}},
      {"a width of 1", rising, rising, {1, 300}},
      {"a picture of one pixel", rising, many, {1, 1}},
      {"huge X steps", huge, rising, {640, 400}},
      {"falling, huge X steps", falling, rising, {640, 400}},
  };
  for (const Case& c : cases) {
    ChartModel model;
    model.curves.push_back(ChartCurve{.x = c.x, .y = c.y});
    EXPECT_FALSE(renderChart(model, c.size).isNull()) << c.name;
    model.y = ChartAxis{.automatic = false, .low = 2, .high = 2};  // a Y range of 0
    model.x = ChartAxis{.automatic = false, .low = 5, .high = 5};
    EXPECT_FALSE(renderChart(model, c.size).isNull()) << c.name << ", empty ranges";
  }
}

}  // namespace
}  // namespace kinovar::charts
