// A chart out of the window: onto the clipboard, into a picture file, onto a printer page. The
// pictures are PNG, also where a caller names its file with another extension.
#pragma once
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class QPrinter;
class QRectF;

namespace kinovar::charts {

struct ChartModel;

// The chart drawn at `size` pixels.
// The chart painted once in `area` of any device (a picture, a printed page, a report band), laid
// out for that device and its long curves cut to the device's own columns, the way a view paints it.
void paintChartOnce(QPainter& painter, const ChartModel& model, const QRectF& area);
QImage renderChart(const ChartModel& model, QSize size);
// The chart on the clipboard as a picture.
void copyToClipboard(const ChartModel& model, QSize size);
// The chart as a PNG file; `fileName` as the system names it (resolved in the program folder, a
// ".WMF" name written as ".png"). Written aside and put in place whole (platform/file_replacement.h,
// with the other files of its export when they go together); false when the file cannot be
// written or the work was cancelled, and an earlier picture of the name is then as it was;
// `reason` says why it could not be written (empty after a cancel).
bool writePicture(const ChartModel& model, QSize size, const QString& fileName, QString* reason = nullptr);
// The name writePicture() gives a declared file name.
QString pictureFileName(const QString& declaredName);
// The chart on one page of `printer` (a PDF file or a printer), filling the page's printable area.
bool printChart(const ChartModel& model, QPrinter& printer);

}  // namespace kinovar::charts
