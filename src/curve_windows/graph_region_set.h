// The ten graph regions of a curve window and what each shows: RebuildGraphRegions opens one
// region for every graph kind that has curves and is enabled, tiles them (graph_regions.h) and
// draws each kind's chart (curve_chart.h) in a chart view inside its ChartRegion; RetileGraphs,
// RedrawAllGraphs and a redraw of one kind follow a resize, a change of the shown values or of one
// family. The regions post 1060, 1061 and 1076 to the window with their region number; the window
// turns a click into a cursor with valueAt() of the region's view. GUI thread only.
//
// The regions live in a graph area of the window below its controls: the rectangles keep the
// window's units, in which the area starts at the top margin (kTopMargin).
#pragma once
#include <QEvent>
#include <QPointF>
#include <array>
#include <functional>

#include "charts/chart_model.h"
#include "curve_windows/graph_regions.h"

class QWidget;
class QObject;

namespace kinovar {
class ChartRegion;
namespace charts {
class ChartView;
}
}  // namespace kinovar

namespace kinovar::curve_windows {

// The user events a curve window posts to itself: the cursors moved (statistics and redraw), and
// the two zoom items.
inline constexpr QEvent::Type kCursorsMovedEvent = QEvent::Type(1312);
inline constexpr QEvent::Type kZoomTargetEvent = QEvent::Type(1315);
inline constexpr QEvent::Type kZoomFullEvent = QEvent::Type(1316);

class GraphRegionSet {
 public:
  // The chart a kind shows now (the window's legends, cursors and graphs).
  using ChartOfKind = std::function<charts::ChartModel(int kind)>;
  // Whether a kind has curves and is enabled in the window's menu.
  using KindShown = std::function<bool(int kind)>;

  // Ten hidden regions in `area`, posting their events to `receiver`.
  GraphRegionSet(QWidget* area, QObject* receiver, ChartOfKind chart, KindShown shown);

  void setColumns(int columns) { columns_ = columns; }
  int columns() const { return columns_; }

  // RebuildGraphRegions: every region closed and hidden, then one region per shown kind in kind
  // order, tiled and drawn.
  void rebuild();
  // RetileGraphs: the open regions tiled again over the area's size and drawn anew.
  void retile();
  // RedrawAllGraphs.
  void redrawAll();
  // The region of one kind drawn anew (the position unit, the EMG mode); nothing when it has none.
  void redrawKind(int kind);
  // HideGraphRegions: the ten regions hidden, with empty rectangles, and closed.
  void hideAll();

  int count() const { return open_; }
  // The kind region `region` (1..10) shows, 0 for none; the region of `kind`, 0 for none.
  int kindOf(int region) const;
  int regionOf(int kind) const;
  ChartRegion* region(int region) const;
  // The chart view of an open region, null for a region that is not open.
  charts::ChartView* view(int region) const;

 private:
  // PlaceAndDrawRegion: the region moved to its rectangle and its kind's chart set at that size.
  void placeAndDraw(int region);
  // ShowGraphRegion.
  void showRegion(int region);
  void tile();

  QWidget* area_;
  ChartOfKind chart_;
  KindShown shown_;
  std::array<ChartRegion*, kGraphRegions> regions_{};
  std::array<charts::ChartView*, kGraphRegions> views_{};
  std::array<int, kGraphRegions> kindOfRegion_{};
  int open_ = 0;
  int columns_ = 3;
};

}  // namespace kinovar::curve_windows
