// Where a chart's plot lies and how data values map to it: the axis ranges with their tick steps,
// the plot rectangle inside the chart, and the two mappings between data values and positions.
// A window reads the frame of the chart it shows to place the mouse on the data (the value under
// the cursor), and the read-back of the shown plot (axis limits and plot area) is info().
#pragma once
#include <QPointF>
#include <QRectF>
#include <QString>
#include <limits>
#include <vector>

class QPaintDevice;

namespace kinovar::charts {

struct ChartModel;

struct AxisRange {
  double low = 0;
  double high = 1;
  double step = 0.2;  // between ticks

  double span() const { return high - low; }
  // The multiples of the step from low to high (at most a few dozen), so a label names the value
  // at its mark also in a fixed range that does not start on a multiple (a scrolling time axis).
  std::vector<double> ticks() const;
  // Decimals that tell the ticks apart.
  int decimals() const;
};

// A range covering [low, high] whose ends are multiples of a round step (1, 2 or 5 times a power
// of ten) and that has about `intervals` steps. An empty range is widened around its value.
AxisRange niceRange(double low, double high, int intervals = 5);
// A fixed range [low, high] (an empty one made one unit wide) with the tick step a nice range of
// it would have.
AxisRange fixedRange(double low, double high);

// How far values reach along one axis; infinite and NaN values are left out.
struct Extent {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();

  void add(double v) {
    if (!(v - v == 0)) return;  // x - x is 0 only when x is finite
    if (v < low) low = v;
    if (v > high) high = v;
  }
  bool any() const { return low <= high; }
};

// How far a model's curves, bars, lines and markers reach along each axis. A window that redraws
// the same model at other sizes or X ranges finds them once (ChartIndex, chart_index.h).
struct ChartExtents {
  Extent x;
  Extent y;
  Extent y2;
};
ChartExtents extentsOf(const ChartModel& model);

// The read-back items of a shown plot.
enum class FrameItem { XHigh = 0, XLow = 1, YHigh = 2, YLow = 3, Width = 4, Height = 5, Left = 6, Bottom = 7 };

// A Y axis title as it is drawn, turned upwards: `box` is the upright band it covers in the
// chart's pixels, `text` the title, shortened at its end when even the chart's height is too short.
struct VerticalTitle {
  QString text;
  QRectF box;
};

class PlotFrame {
 public:
  QRectF area;  // the whole chart
  QRectF plot;  // in the chart's own pixels (y grows downwards)
  AxisRange x;
  AxisRange y;
  AxisRange y2;
  VerticalTitle yTitle;
  VerticalTitle y2Title;

  QPointF toPixel(QPointF value, bool secondAxis = false) const;
  QPointF toValue(QPointF pixel, bool secondAxis = false) const;
  bool contains(QPointF pixel) const { return plot.contains(pixel); }
  // The axis limits and plot area of the shown plot; the bottom edge in the chart's pixels.
  double info(FrameItem item) const;
};

// The axis ranges a model asks for: fixed limits as given, automatic ones around its data's
// extents (and 0 where asked, and for bars; with room for symbols).
void rangesOf(const ChartModel& model, const ChartExtents& extents, AxisRange& x, AxisRange& y, AxisRange& y2);

// Lays the chart out in `area` of a paint device (a widget, a picture, a printer page), leaving
// room for the titles, the legend and the tick labels in the model's fonts. Without `extents`
// they are found in the model, which reads every point.
PlotFrame layoutChart(const ChartModel& model, const QRectF& area, QPaintDevice* device);
PlotFrame layoutChart(const ChartModel& model, const ChartExtents& extents, const QRectF& area, QPaintDevice* device);

}  // namespace kinovar::charts
