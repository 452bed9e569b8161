// A result chart in a test window's chart region: it fills the region and follows its size, a
// new chart replaces the old one, and a left click comes to the window as a pick whose position
// turns back into the data value under the mouse.
#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "charts/chart_view.h"
#include "charts/result_chart.h"
#include "widgets/chart_region.h"

namespace kinovar::charts {
namespace {

class PickRecorder : public QWidget {
 public:
  std::vector<std::pair<QEvent::Type, QPointF>> picks;

 protected:
  bool event(QEvent* event) override {
    if (ChartRegionEvent::isChartEvent(event->type()))
      picks.emplace_back(event->type(), static_cast<ChartRegionEvent*>(event)->position());
    return QWidget::event(event);
  }
};

TEST(ResultChart, FillsItsRegionAndAPickGivesTheValueUnderTheMouse) {
  PickRecorder window;
  auto* region = new ChartRegion(kTestChartRegion, &window);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(region);
  ResultChart chart(region);
  window.resize(500, 300);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(chart.view()->size(), region->size());

  ResultData data;
  data.kind = ResultKind::Curve;
  data.values = {10, 30, 20};
  data.x = {1, 2, 3};
  chart.show(data);
  ASSERT_EQ(chart.model().curves.size(), 1u);
  data.kind = ResultKind::Bars;
  chart.show(data);
  EXPECT_TRUE(chart.model().curves.empty());  // replaced, not added to
  EXPECT_EQ(chart.frame().info(FrameItem::XHigh), 3);

  window.resize(700, 400);
  QApplication::processEvents();
  EXPECT_EQ(chart.view()->size(), region->size());
  const QPointF at = chart.view()->positionOf({1.5, 20});
  QMouseEvent press(QEvent::MouseButtonPress, at, chart.view()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(chart.view(), &press);
  QApplication::processEvents();
  const auto pick = std::find_if(window.picks.begin(), window.picks.end(),
                                 [](const auto& p) { return p.first == kPickPointEvent; });
  ASSERT_NE(pick, window.picks.end());
  EXPECT_NEAR(chart.valueAt(pick->second).x(), 1.5, 0.01);
  EXPECT_NEAR(chart.valueAt(pick->second).y(), 20, 0.1);
}

}  // namespace
}  // namespace kinovar::charts
