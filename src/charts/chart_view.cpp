#include "charts/chart_view.h"

#include <QPainter>

#include "charts/chart_painter.h"

namespace kinovar::charts {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(80, 60);
}

void ChartView::setModel(ChartModel model) {
  model_ = std::move(model);
  frameValid_ = false;
  update();
}

const PlotFrame& ChartView::frame() const {
  if (!frameValid_) {
    frame_ = layoutChart(model_, QRectF(rect()), const_cast<ChartView*>(this));
    frameValid_ = true;
  }
  return frame_;
}

QPointF ChartView::valueAt(QPointF position, bool secondAxis) const { return frame().toValue(position, secondAxis); }

QPointF ChartView::positionOf(QPointF value, bool secondAxis) const { return frame().toPixel(value, secondAxis); }

void ChartView::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter painter(this);
  paintChart(painter, model_, frame());
}

void ChartView::resizeEvent(QResizeEvent* event) {
  frameValid_ = false;
  QWidget::resizeEvent(event);
}

}  // namespace kinovar::charts
