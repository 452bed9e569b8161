// Pictures read for a report's box: never kept larger than the box at kPictureDpi, so a
// 12-megapixel photograph goes into the document, and into every page of its PDF, at the few
// hundred thousand dots its box shows.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

namespace kinovar::report {

// The dots of a box of `mm` at kPictureDpi: the most a picture placed in it keeps.
QSize pictureDots(const QSizeF& mm);
// The picture in `bytes` (a BLOB), or null when they hold no picture.
QImage pictureForBox(const QByteArray& bytes, const QSizeF& boxMm);
// The picture file at `path`, or null when it cannot be read.
QImage pictureFileForBox(const QString& path, const QSizeF& boxMm);

}  // namespace kinovar::report
