/*
 * Puts a chart on devices outside its view. paintChartOnce does in one step what a view spreads
 * over its redraws: it builds a throwaway ChartIndex, lays the chart out in the device's own font
 * metrics and columns, and paints it once. Rendering, clipboard, PNG export and printing all go
 * through it.
 */
#include "charts/chart_output.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include "charts/chart_frame.h"
#include "charts/chart_painter.h"
#include "charts/chart_index.h"
#include "core/work_progress.h"
#include "platform/file_replacement.h"
#include "platform/program_folder.h"

namespace kinovar::charts {

void paintChartOnce(QPainter& painter, const ChartModel& model, const QRectF& area) {
  const ChartIndex index(model);
  const PlotFrame frame = layoutChart(model, index.extents(), area, painter.device());
  paintChart(painter, index.shownModel(model, frame), frame);
}

QImage renderChart(const ChartModel& model, QSize size) {
  // The image is at least 1 by 1 pixel, since a QImage of zero size cannot be painted on.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  paintChartOnce(painter, model, QRectF(QPointF(0, 0), QSizeF(image.size())));
  return image;
}

void copyToClipboard(const ChartModel& model, QSize size) {
  QGuiApplication::clipboard()->setImage(renderChart(model, size));
}

QString pictureFileName(const QString& declaredName) {
  const QFileInfo info(declaredName);
  if (info.suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0) return declaredName;
  // Drops the old extension and its dot: "sway.wmf" becomes "sway.png", "sway" becomes "sway.png",
  // and "sway.PNG" is kept as it is.
  const QString base = declaredName.left(declaredName.size() - info.suffix().size() - (info.suffix().isEmpty() ? 0 : 1));
  return base + QStringLiteral(".png");
}

bool writePicture(const ChartModel& model, QSize size, const QString& fileName, QString* reason) {
  const QString path = ProgramFolder::resolve(pictureFileName(fileName));
  // Aside first, as every exported file: a cancel or a full disk leaves the earlier picture whole.
  if (WorkProgress::cancelled() || !ProgramFolder::makeFolderOf(pictureFileName(fileName), reason)) return false;
  const QString part = makeAsideFile(path, reason);
  if (part.isEmpty()) return false;
  // Made in memory (a picture is small) and written as a file, so a failed write names its reason.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!renderChart(model, size).save(&buffer, "PNG")) {
    if (reason) *reason = qt_error_string(ENOMEM);  // made in memory: nothing else stops it
    // Every failure after the aside file exists removes it again before returning.
    dropAsideFile(part, reason);
    return false;
  }
  if (!writeAside(part, png, reason)) {
    dropAsideFile(part, reason);
    return false;
  }
  return replaceWithPart(part, path, reason);
}

bool printChart(const ChartModel& model, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // The painter's origin on a printer is the printable area's corner, so the paint rectangle is
  // moved to (0, 0).
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
      -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
  paintChartOnce(painter, model, page);
  // end() reports whether the page was finished, so a failed print job returns false.
  return painter.end();
}

}  // namespace kinovar::charts
