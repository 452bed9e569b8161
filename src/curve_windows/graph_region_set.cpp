/*
 * Keeps the ten ChartRegion widgets of a graph area and maps the open ones, numbered from 1, to
 * the graph kinds they show. rebuild() closes all of them, then opens one region for each kind the
 * KindShown callback accepts, in kind order, tiles the shared rectangles and draws each region.
 * retile(), redrawAll() and redrawKind() act only on regions 1 to open_. The widgets stay
 * allocated for the set's life; only their chart, geometry and visibility change.
 */
#include "curve_windows/graph_region_set.h"

#include <QWidget>

#include "charts/chart_view.h"
#include "curve_analysis/graph_parameters.h"
#include "widgets/chart_region.h"

namespace kinovar::curve_windows {

GraphRegionSet::GraphRegionSet(QWidget* area, QObject* receiver, ChartOfKind chart, KindShown shown)
    : area_(area), chart_(std::move(chart)), shown_(std::move(shown)) {
  // Regions are numbered 1 to 10 and stored at index r - 1; each starts hidden until rebuild()
  // opens it.
  for (int r = 1; r <= kGraphRegions; ++r) {
    auto* region = new ChartRegion(r, area);
    region->setObjectName(QStringLiteral("GRAPHREGION%1").arg(r));
    region->setReceiver(receiver);
    region->hide();
    regions_[size_t(r - 1)] = region;
  }
}

int GraphRegionSet::kindOf(int region) const {
  // Regions beyond the open count answer 0, as do numbers outside 1..10.
  return region >= 1 && region <= open_ ? kindOfRegion_[size_t(region - 1)] : 0;
}

int GraphRegionSet::regionOf(int kind) const {
  // rebuild() opens each kind at most once, so the first match is the only one.
  for (int r = 1; r <= open_; ++r)
    if (kindOfRegion_[size_t(r - 1)] == kind) return r;
  return 0;
}

ChartRegion* GraphRegionSet::region(int region) const {
  return region >= 1 && region <= kGraphRegions ? regions_[size_t(region - 1)] : nullptr;
}

charts::ChartView* GraphRegionSet::view(int region) const {
  return region >= 1 && region <= open_ ? views_[size_t(region - 1)] : nullptr;
}

void GraphRegionSet::hideAll() {
  for (size_t r = 0; r < regions_.size(); ++r) {
    regions_[r]->hide();
    regions_[r]->setGeometry(0, 0, 0, 0);
    regions_[r]->setChart(nullptr);
    views_[r] = nullptr;
    kindOfRegion_[r] = 0;
  }
  open_ = 0;
}

void GraphRegionSet::showRegion(int region) { regions_[size_t(region - 1)]->show(); }

void GraphRegionSet::rebuild() {
  hideAll();
  for (int kind = 1; kind <= curve_analysis::kGraphKinds; ++kind) {
    if (!shown_(kind)) continue;
    kindOfRegion_[size_t(open_)] = kind;
    ++open_;
    auto* view = new charts::ChartView;
    views_[size_t(open_ - 1)] = view;
    regions_[size_t(open_ - 1)]->setChart(view);
    showRegion(open_);
  }
  tile();
  for (int r = 1; r <= open_; ++r) placeAndDraw(r);
}

void GraphRegionSet::tile() {
  // The area's height plus the margin stands for the window's height, which TileGraphWindows
  // reduces by the margin again, so the rows share exactly the area's height.
  TileGraphWindows(open_, columns_, area_->height() + kTopMargin, area_->width());
}

void GraphRegionSet::retile() {
  tile();
  for (int r = 1; r <= open_; ++r) placeAndDraw(r);
}

void GraphRegionSet::redrawAll() {
  for (int r = 1; r <= open_; ++r) placeAndDraw(r);
}

void GraphRegionSet::redrawKind(int kind) {
  if (const int r = regionOf(kind)) placeAndDraw(r);
}

void GraphRegionSet::placeAndDraw(int region) {
  const GraphRect& rect = graphWindowRects()[size_t(region - 1)];
  // The rectangles are in window units, where the area starts at kTopMargin; subtracting it gives
  // area coordinates, so a rectangle at y 80 lands at the area's top.
  regions_[size_t(region - 1)]->setGeometry(rect.x, rect.y - kTopMargin, rect.width, rect.height);
  views_[size_t(region - 1)]->setModel(chart_(kindOfRegion_[size_t(region - 1)]));
}

}  // namespace kinovar::curve_windows
