/*
 * Estimates the pixel width a list column needs from its display picture. The picture is parsed,
 * the widest sample value for its kind is measured with the given font metrics, and fixed cell
 * margins are added. An empty or invalid picture gives 0.
 */
#include "presenters/column_room.h"

#include <QDate>
#include <QFontMetrics>
#include <algorithm>

#include "core/day_time.h"
#include "core/picture.h"

namespace kinovar {

int pictureRoom(const QString& text, const QFontMetrics& metrics) {
  // A text picture 40 wide at an average character width of 7 gives 7 × 25 + 12 = 187.
  constexpr int kMostCharacters = 25, kCellMargins = 12;
  if (text.isEmpty()) return 0;
  const Picture picture = Picture::parse(text);
  switch (picture.kind()) {
    case Picture::Kind::Text: return metrics.averageCharWidth() * std::min(picture.width(), kMostCharacters) + kCellMargins;
    // Measured as zeros: a picture 6 wide is measured as "000000".
    case Picture::Kind::Number: return metrics.horizontalAdvance(QString(picture.width(), u'0')) + kCellMargins;
    case Picture::Kind::Date:
      // A day and month of two digits and a long month name.
      return metrics.horizontalAdvance(picture.format(daytime::dayNumber(QDate(2026, 9, 28))).trimmed()) + kCellMargins;
    case Picture::Kind::Time:
      // 23:59:59.99 in hundredths of a second is ((23 × 60 + 59) × 60 + 59) × 100 + 99 = 8639999.
      return metrics.horizontalAdvance(picture.format(((23 * 60 + 59) * 60 + 59) * 100 + 99).trimmed()) + kCellMargins;
    case Picture::Kind::Invalid: return 0;
  }
  return 0;
}

}  // namespace kinovar
