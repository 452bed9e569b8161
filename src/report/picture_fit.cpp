#include "report/picture_fit.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>

#include "report/report_document.h"

namespace kinovar::report {

QSize pictureDots(const QSizeF& mm) {
  const auto dots = [](double length) { return std::max(1, int(std::ceil(length / 25.4 * kPictureDpi))); };
  return QSize(dots(mm.width()), dots(mm.height()));
}

namespace {

// A reader that knows the picture's size beforehand decodes it straight at the box's size (a
// JPEG decoder then reads only what it needs); the rest are scaled down after reading.
QImage readFitted(QImageReader& reader, const QSizeF& boxMm) {
  const QSize box = pictureDots(boxMm);
  if (const QSize full = reader.size(); full.isValid()) {
    const QSize fitted = full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (fitted.width() < full.width()) reader.setScaledSize(fitted);
  }
  QImage image = reader.read();
  if (image.isNull()) return image;
  const QSize fitted = image.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  if (fitted.width() < image.width()) image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}

}  // namespace

QImage pictureForBox(const QByteArray& bytes, const QSizeF& boxMm) {
  if (bytes.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return readFitted(reader, boxMm);
}

QImage pictureFileForBox(const QString& path, const QSizeF& boxMm) {
  QImageReader reader(path);
  return readFitted(reader, boxMm);
}

}  // namespace kinovar::report
