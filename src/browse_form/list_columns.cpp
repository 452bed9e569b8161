#include "browse_form/list_columns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "browse_form/browse_model.h"
#include "presenters/column_room.h"

namespace kinovar::browse_form {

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
