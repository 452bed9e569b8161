/*
 * Checks that a ChartRegion turns mouse presses, on itself or on a chart widget it holds, into
 * chart events posted to its window or set receiver. Each event carries the region's number and
 * the press point in region coordinates. The Recorder keeps every such event. Presses are sent
 * directly, and events arrive only once sendPostedEvents drains the queue.
 */
#include "widgets/chart_region.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace kinovar {
namespace {

// A window that keeps the chart events it is sent, as a curve window would handle them.
class Recorder : public QWidget {
 public:
  struct Seen {
    int type;
    int region;
    QPointF at;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;

 protected:
  bool event(QEvent* e) override {
    if (ChartRegionEvent::isChartEvent(e->type())) {
      auto* chart = static_cast<ChartRegionEvent*>(e);
      seen.push_back({int(e->type()), chart->region(), chart->position()});
      return true;
    }
    return QWidget::event(e);
  }
};

void press(QWidget* target, QPoint at, Qt::MouseButton button) {
  QMouseEvent e(QEvent::MouseButtonPress, at, target->mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(target, &e);
}

TEST(ChartRegion, PressesBecomeEventsThatCarryTheirRegion) {
  Recorder window;
  auto* third = new ChartRegion(3, &window);
  auto* fifth = new ChartRegion(5, &window);
  auto* test = new ChartRegion(kTestChartRegion, &window);
  for (ChartRegion* r : {third, fifth, test}) r->resize(100, 80);

  struct Case {
    ChartRegion* region;
    Qt::MouseButton button;
    std::vector<Recorder::Seen> expected;
  };
  // Event types are given as raw numbers. A press on a numbered region posts an event with no
  // position. Left and right presses then post a second event with the press point, while the
  // middle button posts only the first. kTestChartRegion reports region 0 and uses other types.
  const Case cases[] = {
      {third, Qt::LeftButton, {{1076, 3, {}}, {1060, 3, {10, 20}}}},
      {third, Qt::RightButton, {{1076, 3, {}}, {1061, 3, {10, 20}}}},
      {fifth, Qt::MiddleButton, {{1076, 5, {}}}},
      {test, Qt::LeftButton, {{1077, 0, {}}, {1062, 0, {10, 20}}}},
      {test, Qt::RightButton, {{1077, 0, {}}, {1072, 0, {10, 20}}}},
  };
  for (const Case& c : cases) {
    window.seen.clear();
    press(c.region, {10, 20}, c.button);
    EXPECT_TRUE(window.seen.empty()) << "posted, not sent";
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_EQ(window.seen, c.expected) << c.region->region() << " " << int(c.button);
  }
}

TEST(ChartRegion, AClickKeepsItsRegionWhenAnotherRegionIsTouchedBeforeHandling) {
  Recorder window;
  ChartRegion third(3), seventh(7);
  third.setReceiver(&window);
  seventh.setReceiver(&window);
  press(&third, {4, 4}, Qt::LeftButton);
  // Region 7's event is queued after the click's two. The click's event still reports 3, so the
  // region is fixed when the event is posted.
  seventh.notifyChosen();  // another region is touched before the window handles the click
  QCoreApplication::sendPostedEvents(&window);
  ASSERT_EQ(window.seen.size(), 3u);
  EXPECT_EQ(window.seen[1], (Recorder::Seen{1060, 3, {4, 4}}));
  EXPECT_EQ(window.seen[2].region, 7);
}

TEST(ChartRegion, PressesOnTheChartItHoldsCountInRegionCoordinates) {
  Recorder window;
  auto* region = new ChartRegion(2, &window);
  region->resize(200, 100);
  auto* chart = new QWidget;
  region->setChart(chart);
  // The chart sits 5 right and 6 down inside the region, so a press at (1,1) on the chart is
  // reported at (6,7).
  region->layout()->setContentsMargins(5, 6, 0, 0);
  region->layout()->activate();
  press(chart, {1, 1}, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(&window);
  ASSERT_EQ(window.seen.size(), 2u);
  EXPECT_EQ(window.seen[1], (Recorder::Seen{1060, 2, QPointF(6, 7)}));
}

}  // namespace
}  // namespace kinovar
