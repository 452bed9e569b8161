/*
 * ChartView keeps its model and three caches that are rebuilt lazily: the index, the frame laid
 * out for the widget's size, and the shown model cut down for that frame. Edits mark the frame and
 * the shown model stale and request a repaint; only setModel drops the index. A paint rebuilds
 * whatever is stale, index first, then frame, then shown model.
 */
#include "charts/chart_view.h"

#include <QPainter>

#include "charts/chart_painter.h"

namespace kinovar::charts {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(80, 60);
}

void ChartView::changed() {
  shownValid_ = false;
  frameValid_ = false;
  update();
}

void ChartView::setModel(ChartModel model) {
  model_ = std::move(model);
  indexValid_ = false;
  changed();
}

void ChartView::setXAxis(const ChartAxis& axis) {
  model_.x = axis;
  changed();
}

bool ChartView::appendPoints(size_t curve, std::span<const double> x, std::span<const double> y) {
  if (curve >= model_.curves.size() || x.size() != y.size()) return false;
  ChartCurve& target = model_.curves[curve];
  const size_t before = target.y.size();
  // Only a curve holding as many X values as Y values takes points, and an empty one is refused
  // while the model has shared X values.
  if (target.x.size() != before || (before == 0 && !model_.sharedX.empty())) return false;
  target.x.insert(target.x.end(), x.begin(), x.end());
  target.y.insert(target.y.end(), y.begin(), y.end());
  // An index already built takes in only the points from `before` on; an unbuilt one is built
  // whole at its next read.
  if (indexValid_) index_.appended(model_, curve, before);
  changed();
  return true;
}

const ChartIndex& ChartView::index() const {
  if (!indexValid_) {
    index_.build(model_);
    indexValid_ = true;
  }
  return index_;
}

const ChartModel& ChartView::shown() const {
  if (!shownValid_) {
    shown_ = index().shownModel(model_, frame());
    shownValid_ = true;
  }
  return shown_;
}

const PlotFrame& ChartView::frame() const {
  if (!frameValid_) {
    frame_ = layoutChart(model_, index().extents(), QRectF(rect()), const_cast<ChartView*>(this));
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
  // The index stays, since a resize changes only the layout and the cut made for it.
  shownValid_ = false;
  frameValid_ = false;
  QWidget::resizeEvent(event);
}

}  // namespace kinovar::charts
