// A chart on screen: a widget that draws a ChartModel and follows its own size. A window puts it
// into a ChartRegion (setChart), so the region's mouse events reach the window; positions the
// region posts are in the view's coordinates too (the view fills the region), and valueAt()
// turns them into data values. Setting a new model replaces the chart shown.
//
// The view keeps a ChartIndex of its model (chart_index.h), so a redraw reads what it shows: a
// resize, another X range (setXAxis: zoom and pan) or points appended to a curve (appendPoints)
// never read a long curve whole again.
#pragma once
#include <QWidget>
#include <span>

#include "charts/chart_frame.h"
#include "charts/chart_index.h"
#include "charts/chart_model.h"

class QPrinter;

namespace kinovar::charts {

class ChartView : public QWidget {
  Q_OBJECT
 public:
  explicit ChartView(QWidget* parent = nullptr);

  void setModel(ChartModel model);
  const ChartModel& model() const { return model_; }
  // Shows the same curves over another X axis (a zoom or a pan): the index stays.
  void setXAxis(const ChartAxis& axis);
  // Adds points to the end of curve `curve`, which has X values of its own (x and y as long as
  // each other): the index takes in only the new points. False (nothing added) for another curve
  // or arrays of different lengths.
  bool appendPoints(size_t curve, std::span<const double> x, std::span<const double> y);

  // The plot as it is shown now: axis limits and plot area (laid out for the current size).
  const PlotFrame& frame() const;
  // The data value at a position of the view; the second Y axis's value with `secondAxis`.
  QPointF valueAt(QPointF position, bool secondAxis = false) const;
  // The position of a data value.
  QPointF positionOf(QPointF value, bool secondAxis = false) const;

  // How many times the chart was painted (lets tests see that nothing paints needlessly).
  int paints() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  const ChartModel& shown() const;
  const ChartIndex& index() const;
  void changed();

  ChartModel model_;
  mutable ChartIndex index_;  // made at the first paint or read-back after setModel
  mutable bool indexValid_ = false;
  mutable ChartModel shown_;  // the model cut down for the current frame
  mutable bool shownValid_ = false;
  mutable PlotFrame frame_;
  mutable bool frameValid_ = false;
  int paints_ = 0;
};

}  // namespace kinovar::charts
