#include "charts/chart_view.h"

#include <QPainter>

#include "charts/chart_painter.h"
#include "charts/curve_path.h"

namespace kinovar::charts {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(80, 60);
}

void ChartView::setModel(ChartModel model) {
  model_ = std::move(model);
  shownValid_ = false;
  frameValid_ = false;
  update();
}

const ChartModel& ChartView::shown() const {
  if (!shownValid_) {
    shown_ = reducedModel(model_, std::max(1, width()));
    shownValid_ = true;
  }
  return shown_;
}

const PlotFrame& ChartView::frame() const {
  if (!frameValid_) {
    frame_ = layoutChart(shown(), QRectF(rect()), const_cast<ChartView*>(this));
    frameValid_ = true;
  }
  return frame_;
}

QPointF ChartView::valueAt(QPointF position, bool secondAxis) const { return frame().toValue(position, secondAxis); }

QPointF ChartView::positionOf(QPointF value, bool secondAxis) const { return frame().toPixel(value, secondAxis); }

void ChartView::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter painter(this);
  paintChart(painter, shown(), frame());
}

void ChartView::resizeEvent(QResizeEvent* event) {
  shownValid_ = false;
  frameValid_ = false;
  QWidget::resizeEvent(event);
}

}  // namespace kinovar::charts
