#include "browse_form/list_columns.h"

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "browse_form/browse_model.h"
#include "core/day_time.h"
#include "core/picture.h"

namespace kinovar::browse_form {

namespace {

// The room a column's picture needs for its widest value: a number's digits, a date's or time's
// longest text, a text's characters (up to 25 of them, at the font's average width), and the
// cell's margins. A column without a picture needs none.
int pictureRoom(const QString& text, const QFontMetrics& metrics) {
  constexpr int kMostCharacters = 25, kCellMargins = 12;
  if (text.isEmpty()) return 0;
  const Picture picture = Picture::parse(text);
  switch (picture.kind()) {
    case Picture::Kind::Text: return metrics.averageCharWidth() * std::min(picture.width(), kMostCharacters) + kCellMargins;
    case Picture::Kind::Number: return metrics.horizontalAdvance(QString(picture.width(), u'0')) + kCellMargins;
    case Picture::Kind::Date:
      // A day and month of two digits and a long month name.
      return metrics.horizontalAdvance(picture.format(daytime::dayNumber(QDate(2026, 9, 28))).trimmed()) + kCellMargins;
    case Picture::Kind::Time:
      return metrics.horizontalAdvance(picture.format(((23 * 60 + 59) * 60 + 59) * 100 + 99).trimmed()) + kCellMargins;
    case Picture::Kind::Invalid: return 0;
  }
  return 0;
}

}  // namespace

int fitColumns(QTableView& list, const std::vector<ColumnLayout>& columns) {
  QHeaderView* header = list.horizontalHeader();
  header->setResizeContentsPrecision(BrowseModel::kPageRows);
  const QFontMetrics metrics = list.fontMetrics();
  int width = 0;
  for (int c = 0; c < header->count(); ++c) {
    // The last column takes the rest of the list's width; it is sized as the others only here.
    list.resizeColumnToContents(c);
    const size_t at = size_t(c);
    const int room = at < columns.size() ? pictureRoom(columns[at].picture, metrics) : 0;
    header->resizeSection(c, std::max({header->sectionSize(c), header->sectionSizeHint(c), room}));
    width += header->sectionSize(c);
  }
  return width;
}

int listChrome(const QTableView& list) {
  return 2 * list.frameWidth() + list.verticalScrollBar()->sizeHint().width();
}

}  // namespace kinovar::browse_form
