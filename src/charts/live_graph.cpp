/*
 * Keeps one graph per signal family in a process-wide array, made on first use and destroyed by
 * resetAll(). Setters return early when the value is unchanged and otherwise call restyle(), which
 * bumps the style counter and marks the graph fresh. The update calls only push samples into the
 * channel rings and mark the graph fresh. refreshAll() then has each open, fresh window advance
 * once. The window is held through a QPointer, so a window deleted on close reads as null, and its
 * last geometry is kept for getPos() and the next open().
 */
#include "charts/live_graph.h"

#include <QWidget>
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "charts/live_graph_window.h"
#include "presenters/window_place.h"

namespace kinovar::charts {

LiveShape shapeOf(LiveFamily family) {
  switch (family) {
    case LiveFamily::EMGs: return LiveShape::Emg;
    case LiveFamily::F1:
    case LiveFamily::F2: return LiveShape::Bar;
    case LiveFamily::ANG1:
    case LiveFamily::ANG2: return LiveShape::Gauge;
    case LiveFamily::Sway: return LiveShape::Sway;
    case LiveFamily::Pos: return LiveShape::Position;
    default: return LiveShape::Trace;
  }
}

namespace {

// Slots are indexed by the family's enum value, so kLiveFamilies must cover every LiveFamily.
std::array<std::unique_ptr<LiveGraph>, kLiveFamilies>& graphs() {
  static std::array<std::unique_ptr<LiveGraph>, kLiveFamilies> all;
  return all;
}

int channelsOf(LiveShape shape) {
  switch (shape) {
    case LiveShape::Emg: return LiveGraph::kEmgChannels;
    case LiveShape::Sway: return 2;
    default: return 1;
  }
}

// QRect's right() and bottom() are inclusive, so adding 1 gives exclusive corners: a rect at left
// 0, 10 pixels wide, gives x2 = 10; open() subtracts the 1 again.
GraphRect cornersOf(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

LiveGraph::LiveGraph(LiveFamily family) : family_(family) {
  // The rings exist from construction, so update() can always push to rings_[0] even before any
  // window opens.
  rings_.assign(size_t(channelsOf(shape())), SampleRing(kCapacity));
  if (shape() == LiveShape::Gauge) upper_ = 180;
}

LiveGraph& LiveGraph::of(LiveFamily family) {
  auto& slot = graphs()[size_t(family)];
  if (!slot) slot.reset(new LiveGraph(family));
  return *slot;
}

void LiveGraph::refreshAll() {
  for (auto& graph : graphs())
    if (graph) graph->refresh();
}

void LiveGraph::resetAll() {
  for (auto& graph : graphs()) {
    if (!graph) continue;
    // Deleting the widget sends no close event, so windowClosing() is not called on a graph about
    // to be reset.
    if (graph->window_) delete graph->window_.data();
    graph.reset();
  }
}

GraphRect LiveGraph::getPos() const { return window_ ? cornersOf(window_->geometry()) : rect_; }

void LiveGraph::setTitle(int slot, const QString& text) {
  if (slot < 0 || slot >= int(texts_.size())) return;
  if (texts_[size_t(slot)] == text) return;
  texts_[size_t(slot)] = text;
  restyle();
  if (slot == 0 && window_) window_->setWindowTitle(text);
}

void LiveGraph::open(QWidget* parent) {
  if (window_) return;
  window_ = new LiveGraphWindow(*this, parent);
  window_->setWindowTitle(texts_[0]);
  const QRect wanted(QPoint(rect_.x1, rect_.y1), QPoint(rect_.x2 - 1, rect_.y2 - 1));
  // A rectangle never set (all zero) has width 0 here and falls back to the default size.
  if (wanted.width() > 20 && wanted.height() > 20) placeWindow(window_, wanted);
  else window_->resize(shape() == LiveShape::Emg ? QSize(520, 420) : QSize(360, 240));
  // In front of the test window it belongs to.
  window_->show();
  window_->raise();
  fresh_ = false;
}

LiveGraphWindow* LiveGraph::window() const { return static_cast<LiveGraphWindow*>(window_.data()); }

bool LiveGraph::status() const { return !window_.isNull(); }

// A setter given the value it holds returns before this: a window that sets its scale at every
// tick must not have its graphs drawn whole at every tick.
void LiveGraph::restyle() {
  ++style_;
  fresh_ = true;
}

void LiveGraph::scaleY(float lower, float upper) {
  if (!std::isfinite(lower) || !std::isfinite(upper)) return;
  // An empty range is one unit wide, or as little wider as a float can be at its size.
  float high = upper > lower ? upper : lower + 1;
  // For large values lower + 1 can equal lower (1e8f + 1 == 1e8f); nextafter then gives the next
  // float up.
  if (!(high > lower)) high = std::nextafter(lower, INFINITY);
  if (lower == lower_ && high == upper_) return;
  lower_ = lower;
  upper_ = high;
  restyle();
}

void LiveGraph::setEmgMode(EmgMode mode) {
  if (mode == emgMode_) return;
  emgMode_ = mode;
  restyle();
}

void LiveGraph::showCurves(std::vector<LiveCurve> curves) {
  // Out-of-range channels are dropped before the comparison, so a list that differs only in them
  // causes no redraw.
  std::erase_if(curves, [this](const LiveCurve& c) { return c.channel < 0 || c.channel >= channels(); });
  if (curves == curves_) return;
  curves_ = std::move(curves);
  restyle();
}

std::vector<LiveCurve> LiveGraph::shownCurves() const {
  if (curves_) return *curves_;
  std::vector<LiveCurve> every;
  for (int c = 0; c < channels(); ++c)
    every.push_back(channels() > 1 ? LiveCurve{c, QStringLiteral("EMG%1").arg(c + 1), c + 1} : LiveCurve{});
  return every;
}

void LiveGraph::setPlatformSize(int sizeX, int sizeZ) {
  // Compares the clamped sizes, so passing 0 again after 0 does not restyle.
  if (std::max(1, sizeX) == sizeX_ && std::max(1, sizeZ) == sizeZ_) return;
  sizeX_ = std::max(1, sizeX);
  sizeZ_ = std::max(1, sizeZ);
  restyle();
}

void LiveGraph::zoomSway(int factor) {
  // Clamped to 1..128, then rounded down to a power of two: 100 becomes 64, and 0 becomes 1.
  const int zoom = int(std::bit_floor(unsigned(std::clamp(factor, 1, 128))));
  if (zoom == zoom_) return;
  zoom_ = zoom;
  restyle();
}

void LiveGraph::setSampleRate(double perSecond) {
  // A rate of 0, a negative rate or NaN becomes 100, so the time axis never divides by zero.
  const double rate = perSecond > 0 && std::isfinite(perSecond) ? perSecond : 100;
  if (rate == rate_) return;
  rate_ = rate;
  restyle();
}

void LiveGraph::update(float value) {
  rings_[0].push(value);
  fresh_ = true;
}

void LiveGraph::updateEmg(const float* eightChannels) {
  // Reads one value per ring: eight for the EMG family.
  for (size_t c = 0; c < rings_.size(); ++c) rings_[c].push(eightChannels[c]);
  fresh_ = true;
}

void LiveGraph::updateSway(float x, float z) {
  rings_[0].push(x);
  if (rings_.size() > 1) rings_[1].push(z);
  fresh_ = true;
}

void LiveGraph::resetTime() {
  for (SampleRing& ring : rings_) ring.clear();
  restyle();
}

void LiveGraph::close() {
  if (window_) window_->close();
}

void LiveGraph::refresh() {
  // fresh_ is cleared before painting, so samples that arrive during advance() mark the graph for
  // the next tick.
  if (!window_ || !fresh_) return;
  fresh_ = false;
  window()->advance();
}

void LiveGraph::windowClosing(const QRect& geometry) { rect_ = cornersOf(geometry); }

}  // namespace kinovar::charts
