// Draws a chart model on any paint device: a ChartView, a picture file, a printer page.
#pragma once

class QPainter;

namespace kinovar::charts {

struct ChartModel;
class PlotFrame;

// Paints the whole chart: background, titles, legend, axes with ticks, bars, curves, lines and
// markers, in the frame that layoutChart() gave for the same model and device.
void paintChart(QPainter& painter, const ChartModel& model, const PlotFrame& frame);

// For a window that draws its curves itself (the live traces): everything of the chart that does
// not move with the X range (background, titles, legend, the Y axes with their grid, the plot's
// border), and apart from it the X axis's tick marks and labels under the plot.
void paintChartBackdrop(QPainter& painter, const ChartModel& model, const PlotFrame& frame);
void paintXAxisTicks(QPainter& painter, const ChartModel& model, const PlotFrame& frame);

// Every how many-th of a row of labels is drawn so that none runs into the next: 1 while the widest
// label (pixels) fits the slot each label has (pixels, the bar's or the category's width), more
// under many narrow bars. A bar's value and a category's label are drawn whole, never cut.
int labelStride(double widest, double slot);

}  // namespace kinovar::charts
