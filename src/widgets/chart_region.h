// Graph regions of the curve, report and test windows. A region turns the mouse notifications of
// the chart it holds into numbered user events posted to its window:
//
//   analysis and report regions (numbered 1 to 10 in the window's order of regions):
//     1060 kCursorT1Event      left button pressed: cursor t1 to the clicked point
//     1061 kCursorT2Event      right button pressed: cursor t2 to the clicked point
//     1076 kRegionChosenEvent  the region was chosen (pressed, or reached with the keyboard): it
//                              becomes the current one; a press posts it before its click event
//   the one chart of a test or graph window (region 0):
//     1062 kPickPointEvent     left button pressed: pick a point
//     1072 kTestChartRightEvent, 1077 kTestChartChosenEvent  posted for completeness; no window uses them
//
// Every event carries its region and the point, so a window that handles it later moves the cursor
// of the region that was clicked, even when another region was touched in between.
#pragma once
#include <QEvent>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kinovar {

inline constexpr QEvent::Type kCursorT1Event = QEvent::Type(1060);
inline constexpr QEvent::Type kCursorT2Event = QEvent::Type(1061);
inline constexpr QEvent::Type kRegionChosenEvent = QEvent::Type(1076);
inline constexpr QEvent::Type kPickPointEvent = QEvent::Type(1062);
inline constexpr QEvent::Type kTestChartRightEvent = QEvent::Type(1072);
inline constexpr QEvent::Type kTestChartChosenEvent = QEvent::Type(1077);

// The region number of a test or graph window's single chart.
inline constexpr int kTestChartRegion = 0;
inline constexpr int kMaxChartRegions = 10;

class ChartRegionEvent : public QEvent {
 public:
  ChartRegionEvent(QEvent::Type type, int region, QPointF position)
      : QEvent(type), region_(region), position_(position) {}

  // 1 to 10, or kTestChartRegion.
  int region() const { return region_; }
  // Where the mouse was, in the coordinates of the region; (0, 0) for kRegionChosenEvent.
  QPointF position() const { return position_; }

  static bool isChartEvent(QEvent::Type type);

 private:
  int region_;
  QPointF position_;
};

// The mouse notifications a chart reports.
enum class ChartMouse {
  Primary,    // left button pressed
  Secondary,  // right button pressed
  Other,      // any other button: nothing is posted
};

class ChartRegion : public QWidget {
  Q_OBJECT
 public:
  // `region` 1 to 10 for an analysis or report window, kTestChartRegion for a test window's chart.
  explicit ChartRegion(int region, QWidget* parent = nullptr);

  int region() const { return region_; }
  // The object that receives the events; the region's top-level window when none is set.
  void setReceiver(QObject* receiver) { receiver_ = receiver; }
  QObject* receiver() const;

  // Puts a chart widget (a chart view or a painter widget of our own) into the region; its mouse
  // presses are notified like the region's own. The region owns it.
  void setChart(QWidget* chart);
  QWidget* chart() const { return chart_; }

  // The two notifications, as a chart reports them; public so that a chart that draws itself can
  // report a press it took.
  void notifyMouse(ChartMouse mouse, QPointF position);
  void notifyChosen();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void post(QEvent::Type type, QPointF position);
  bool takeMouse(QObject* source, QEvent* event);

  int region_;
  QPointer<QObject> receiver_;
  QPointer<QWidget> chart_;
  struct TakenPress {
    quint64 time;
    QPointF where;
  };
  std::optional<TakenPress> takenFromChart_;  // the last press notified from the chart
};

}  // namespace kinovar
