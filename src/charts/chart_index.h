// What a chart on screen keeps beside its model so that a redraw reads what it shows, not what is
// stored: the extents of the model's data (for automatic axes) and a min/max pyramid
// (curve_pyramid.h) of every long curve whose X rises. A redraw at any size and X range lays the
// chart out from the extents and cuts each long curve down to the first lowest and highest point
// of each pixel column through its pyramid (shownModel), so a ten-minute 1 kHz curve redraws,
// zoomed or not, at about the cost of a ten-second one.
//
// A curve the pyramid cannot serve (left-out points, a value that is not finite, X that falls,
// symbols or labels) is kept whole in the shown model and reduced while it is painted, in one pass.
// The index belongs to one model: build it again when the curves change, or tell it about points
// appended to a curve (appended). GUI thread, like the view that owns it.
#pragma once
#include <vector>

#include "charts/chart_frame.h"
#include "charts/chart_model.h"
#include "charts/curve_pyramid.h"

namespace kinovar::charts {

class ChartIndex {
 public:
  static constexpr size_t kLongCurve = 4096;  // points from which a curve gets a pyramid

  ChartIndex() = default;
  explicit ChartIndex(const ChartModel& model) { build(model); }

  void build(const ChartModel& model);
  // Curve `curve` of the model grew from `before` points: the extents and its pyramid take in the
  // new ones (a curve that reaches kLongCurve gets its pyramid now).
  void appended(const ChartModel& model, size_t curve, size_t before);

  const ChartExtents& extents() const { return extents_; }
  // The model to paint in `frame` (laid out from extents()): long curves cut to their column
  // extremes in the frame's X range, the rest as it is.
  ChartModel shownModel(const ChartModel& model, const PlotFrame& frame) const;

  // Whether curve `curve` has a pyramid, and the memory all pyramids hold.
  bool indexed(size_t curve) const { return curve < pyramids_.size() && !pyramids_[curve].empty(); }
  size_t bytes() const;

 private:
  void index(const ChartModel& model, size_t curve);

  ChartExtents extents_;
  std::vector<CurvePyramid> pyramids_;  // one per curve; empty for curves kept whole
};

}  // namespace kinovar::charts
