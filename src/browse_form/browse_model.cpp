/*
 * Serves a browse list to a Qt view by asking the ViewReader for rows one page of kPageRows at a
 * time and caching the formatted cells. page() is the only place rows are read; data() and
 * colours() both go through it, so a page's text and its own cell colours are filled together and
 * dropped together. recent_ holds the cached page numbers oldest first, and once kPagesKept are
 * cached the oldest is evicted before a new page is stored. reload() clears every cache inside a
 * model reset, and setData writes an edited cell through the primary table and drops that row's
 * page so it is read again.
 */
#include "browse_form/browse_model.h"

#include <limits>

#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "browse_form/record_store.h"
#include "browse_form/view_reader.h"
#include "presenters/window_translator.h"
#include "translation/tp_str.h"

namespace kinovar::browse_form {

// Titles are taken once from the layout's columns in column order, so headers_.size() is the
// column count that columnCount reports.
BrowseModel::BrowseModel(ViewReader& reader, QObject* parent) : QAbstractTableModel(parent), reader_(reader) {
  // A title may name its sense ("time of day|Time"), which shows without it in English too.
  for (const ColumnLayout& column : reader.definition().columns) headers_ << TranslateString(column.header);
  setProperty(kTitlesTranslatedProperty, true);
}

// The reset brackets both the cache clearing and the reader's reload, so the view never mixes row
// counts or cells of the old order with the new one; pagesRead_ restarts at zero.
void BrowseModel::reload(int tab) {
  beginResetModel();
  pages_.clear();
  pageColours_.clear();
  recent_.clear();
  pagesRead_ = 0;
  reader_.reload(tab);
  endResetModel();
}

int BrowseModel::rowCount(const QModelIndex& parent) const {
  // The reader counts rows in 64 bits while Qt models count in int, so a longer list shows only
  // its first INT_MAX rows.
  return parent.isValid() ? 0 : int(std::min<qint64>(reader_.count(), std::numeric_limits<int>::max()));
}

int BrowseModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

// A cached page moves to the end of recent_ so it is evicted last; otherwise rows number*kPageRows
// up to the reader's count are read, e.g. page 2 covers rows 128 to 191, or 128 to 149 when the
// count is 150.
const QList<QStringList>& BrowseModel::page(int number) const {
  auto found = pages_.find(number);
  if (found != pages_.end()) {
    recent_.removeOne(number);
    recent_.append(number);
    return *found;
  }
  // Each page shows the joined records as they are when it is read.
  reader_.forgetJoined();
  QList<QStringList> rows;
  QList<QList<std::optional<CellColours>>> colours;
  const auto& colourOf = reader_.definition().cellColours;
  const qint64 first = qint64(number) * kPageRows;
  const qint64 end = std::min(first + kPageRows, reader_.count());
  rows.reserve(int(end - first));
  for (qint64 i = first; i < end; ++i) {
    QStringList cells;
    QList<std::optional<CellColours>> rowColours;
    // A row deleted by another window since the list was read shows blank until the next reset.
    const bool present = reader_.read(i);
    for (int c = 0; c < columnCount(); ++c) {
      cells << (present ? reader_.cell(c) : QString());
      // Colours are gathered only when the layout gives cellColours, so without them pageColours_
      // stays empty and colours() returns its shared empty value.
      if (colourOf) rowColours << (present ? colourOf(reader_, c) : std::nullopt);
    }
    rows.append(cells);
    if (colourOf) colours.append(rowColours);
  }
  ++pagesRead_;
  // Eviction comes before the new number is appended, so at most kPagesKept pages stay cached:
  // with 16 kept, reading a 17th drops the one least recently touched.
  if (recent_.size() >= kPagesKept) {
    const int dropped = recent_.takeFirst();
    pages_.remove(dropped);
    pageColours_.remove(dropped);
  }
  recent_.append(number);
  if (colourOf) pageColours_.insert(number, colours);
  // The reference points into pages_; data() uses it at once, before any other page can be
  // inserted or evicted.
  return *pages_.insert(number, rows);
}

// Reading the page first makes sure its colours are cached; row % kPageRows and the column pick
// the entry, e.g. row 130 is entry 2 of page 2.
const std::optional<CellColours>& BrowseModel::colours(const QModelIndex& index) const {
  static const std::optional<CellColours> none;
  if (!reader_.definition().cellColours) return none;
  const int number = index.row() / kPageRows;
  page(number);
  const auto found = pageColours_.constFind(number);
  return found == pageColours_.constEnd() ? none : (*found)[index.row() % kPageRows][index.column()];
}

// Colour roles return nothing for a cell without its own colours, so the view keeps its palette;
// alignment puts text fields left and every other field right.
QVariant BrowseModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const tables::FieldDef* field = reader_.columnField(index.column());
  switch (role) {
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case kSelectedTextRole:
    case kSelectedBackgroundRole: {
      const std::optional<CellColours>& own = colours(index);
      if (!own) return {};
      return role == Qt::ForegroundRole   ? own->text
             : role == Qt::BackgroundRole ? own->background
             : role == kSelectedTextRole  ? own->selectedText
                                          : own->selectedBackground;
    }
    case Qt::DisplayRole:
    case Qt::EditRole: {
      const QList<QStringList>& rows = page(index.row() / kPageRows);
      return rows[index.row() % kPageRows][index.column()];
    }
    case Qt::TextAlignmentRole:
      return int(field->isText() ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    // CellEditor reads this to cap the in-place line editor's length.
    case kLengthRole: return field->length;
    default: return {};
  }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
    return headers_[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

// Only horizontal EditRole titles can be replaced; headerDataChanged makes the window widen that
// column again to fit its new title.
bool BrowseModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= headers_.size()) return false;
  headers_[section] = value.toString();
  emit headerDataChanged(orientation, section, section);
  return true;
}

// A cell is editable only when the window has switched on in-place editing and the layout marks
// its column editable.
Qt::ItemFlags BrowseModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (editable_ && index.isValid() && reader_.definition().columns[size_t(index.column())].editable)
    flags |= Qt::ItemIsEditable;
  return flags;
}

// An unchanged value returns true without touching the record; otherwise the row is read and made
// current so the primary table's buffer holds that record before the field is set and updateRecord
// writes it.
bool BrowseModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  if (value.toString() == data(index, Qt::EditRole).toString()) return true;
  if (!reader_.read(index.row())) return false;
  reader_.makeCurrent();
  const tables::FieldDef* field = reader_.columnField(index.column());
  tables::TableAccess& table =
      tables::TableAccess::of(*tables::Dictionary::instance().table(reader_.definition().primary), reader_.context());
  table.record().setValue(field, value);
  // A refused write (a record another window changed meanwhile) has been reported; the cell
  // shows the stored value again.
  const bool written = updateRecord(table);
  // The row's page is dropped whether or not the write went through, so the next data() reads the
  // stored value, and the whole row is signalled because its other columns come from the same
  // record.
  const int number = index.row() / kPageRows;
  pages_.remove(number);
  pageColours_.remove(number);
  recent_.removeOne(number);
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return written;
}

}  // namespace kinovar::browse_form
