#include "widgets/chart_region.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kinovar {

bool ChartRegionEvent::isChartEvent(QEvent::Type type) {
  return type == kCursorT1Event || type == kCursorT2Event || type == kRegionChosenEvent ||
         type == kPickPointEvent || type == kTestChartRightEvent || type == kTestChartChosenEvent;
}

ChartRegion::ChartRegion(int region, QWidget* parent) : QWidget(parent), region_(region) {
  setFocusPolicy(Qt::ClickFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

QObject* ChartRegion::receiver() const {
  return receiver_ ? receiver_.data() : static_cast<QObject*>(window());
}

void ChartRegion::setChart(QWidget* chart) {
  if (chart_) {
    chart_->removeEventFilter(this);
    delete chart_;
  }
  chart_ = chart;
  if (!chart) return;
  layout()->addWidget(chart);
  chart->installEventFilter(this);
  // A chart view takes its presses on its viewport.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(chart)) area->viewport()->installEventFilter(this);
}

void ChartRegion::post(QEvent::Type type, QPointF position) {
  if (QObject* target = receiver())
    QCoreApplication::postEvent(target, new ChartRegionEvent(type, region_, position));
}

void ChartRegion::notifyMouse(ChartMouse mouse, QPointF position) {
  const bool test = region_ == kTestChartRegion;
  switch (mouse) {
    case ChartMouse::Primary:
      post(test ? kPickPointEvent : kCursorT1Event, position);
      break;
    case ChartMouse::Secondary:
      post(test ? kTestChartRightEvent : kCursorT2Event, position);
      break;
    case ChartMouse::Other:
      break;
  }
}

void ChartRegion::notifyChosen() {
  post(region_ == kTestChartRegion ? kTestChartChosenEvent : kRegionChosenEvent, {});
}

namespace {
ChartMouse mouseOf(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return ChartMouse::Primary;
  if (button == Qt::RightButton) return ChartMouse::Secondary;
  return ChartMouse::Other;
}
}  // namespace

bool ChartRegion::takeMouse(QObject* source, QEvent* event) {
  auto* press = static_cast<QMouseEvent*>(event);
  // Positions are given in the region's coordinates, wherever the press was taken.
  QPointF at = press->position();
  if (auto* widget = qobject_cast<QWidget*>(source); widget && widget != this)
    at = widget->mapTo(this, press->position().toPoint());
  // Every press chooses its region before the click is handled.
  notifyChosen();
  notifyMouse(mouseOf(press->button()), at);
  return false;
}

void ChartRegion::mousePressEvent(QMouseEvent* event) {
  // A press the chart left unhandled comes on to the region (as a copy): it was notified already.
  const bool fromChart = takenFromChart_ && takenFromChart_->time == event->timestamp() &&
                         takenFromChart_->where == event->globalPosition();
  takenFromChart_.reset();
  if (!fromChart) takeMouse(this, event);
  QWidget::mousePressEvent(event);
}

void ChartRegion::focusInEvent(QFocusEvent* event) {
  // A press posts its own choice; the keyboard chooses a region by moving the focus to it.
  if (event->reason() != Qt::MouseFocusReason) notifyChosen();
  QWidget::focusInEvent(event);
}

bool ChartRegion::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    takenFromChart_ = TakenPress{press->timestamp(), press->globalPosition()};
    return takeMouse(watched, event);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kinovar
