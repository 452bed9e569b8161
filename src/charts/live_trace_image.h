// The picture of a scrolling live graph (Vel, Loadtrace, Gtrace, Platform, the eight EMG traces),
// kept from tick to tick so that a tick costs what it adds, not what the graph shows.
//
// Each pixel column of the plot stands for a fixed stretch of samples counted from the last
// reset of time, and shows the lowest and highest of them joined to the sample before: once its
// samples are in, a column never changes. A tick draws only the columns its new samples
// completed; once the trace reaches the right edge the plot is shifted left by as many columns
// and the time labels under it are drawn again over a copy of the backdrop (background, titles,
// legend, Y axis, border), which is drawn once. Everything is drawn again only when the window's
// size or the graph's look changes (LiveGraph::styleVersion: Y scale, EMG mode, texts, sample
// rate, a reset of time). A picture kept up tick by tick equals, pixel for pixel, one drawn whole
// from the same samples. GUI thread only.
#pragma once
#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

#include "charts/chart_frame.h"
#include "charts/chart_model.h"

namespace kinovar::charts {

class LiveGraph;

class LiveTraceImage {
 public:
  // Brings the picture up to the graph's samples for a window of `size`; returns the part that
  // changed (empty when nothing did).
  QRect follow(const LiveGraph& graph, QSize size);
  const QImage& image() const { return image_; }
  // The plot's pixels inside its border, and how many times the picture was drawn whole.
  QRect plotPixels() const { return interior_; }
  int redraws() const { return redraws_; }

 private:
  QRect redraw(const LiveGraph& graph, QSize size);
  QRect advance(const LiveGraph& graph);
  uint64_t completeColumns(uint64_t samples) const;
  uint64_t columnStart(uint64_t column) const;
  void shiftLeft(uint64_t columns);
  void drawTimeAxis();
  void drawColumns(const LiveGraph& graph, uint64_t from, uint64_t to);

  QImage image_;
  QImage backdrop_;
  ChartModel axes_;  // the graph's chart without samples: titles, fonts, legend, Y range
  PlotFrame frame_;
  QRect interior_;
  QRect timeBand_;                // under the plot: the time axis's marks and labels
  std::vector<QRgb> background_;  // one column of the plot without trace, top to bottom
  std::vector<QRgb> colors_;      // per channel
  double rate_ = 100;
  uint64_t shownSamples_ = 1;  // samples across the plot
  uint64_t first_ = 0;         // the column at the plot's left edge
  uint64_t drawn_ = 0;         // columns drawn since the reset of time
  uint64_t style_ = 0;
  int redraws_ = 0;
};

}  // namespace kinovar::charts
