// Pictures read for a report's box: never kept larger than the box at the output's resolution
// (kOutputDpi), so a 12-megapixel photograph goes into the document, and into every page of its
// PDF, at the few hundred thousand dots its box shows.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

namespace kinovar::report {

// The picture in `bytes` (a BLOB), or null when they hold no picture.
QImage pictureForBox(const QByteArray& bytes, const QSizeF& boxMm);
// The picture file at `path`, or null when it cannot be read.
QImage pictureFileForBox(const QString& path, const QSizeF& boxMm);

}  // namespace kinovar::report
