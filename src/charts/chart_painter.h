// Draws a chart model on any paint device: a ChartView, a picture file, a printer page.
#pragma once

class QPainter;

namespace kinovar::charts {

struct ChartModel;
class PlotFrame;

// Paints the whole chart: background, titles, legend, axes with ticks, bars, curves, lines and
// markers, in the frame that layoutChart() gave for the same model and device.
void paintChart(QPainter& painter, const ChartModel& model, const PlotFrame& frame);

}  // namespace kinovar::charts
