// A chart on screen: a widget that draws a ChartModel and follows its own size. A window puts it
// into a ChartRegion (setChart), so the region's mouse events reach the window; positions the
// region posts are in the view's coordinates too (the view fills the region), and valueAt()
// turns them into data values. Setting a new model replaces the chart shown.
#pragma once
#include <QWidget>

#include "charts/chart_frame.h"
#include "charts/chart_model.h"

class QPrinter;

namespace kinovar::charts {

class ChartView : public QWidget {
  Q_OBJECT
 public:
  explicit ChartView(QWidget* parent = nullptr);

  void setModel(ChartModel model);
  const ChartModel& model() const { return model_; }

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

  ChartModel model_;
  mutable ChartModel shown_;  // the model reduced for the view's width
  mutable bool shownValid_ = false;
  mutable PlotFrame frame_;
  mutable bool frameValid_ = false;
  int paints_ = 0;
};

}  // namespace kinovar::charts
