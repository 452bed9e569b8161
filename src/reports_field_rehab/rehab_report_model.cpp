/*
 * Presents the window's rows as an eleven-column read-only table. data() looks up a row by index
 * and answers display text, colours or alignment for its column, and headerData() answers
 * translated titles, with an override for the Load column. The model holds a const reference to
 * the rows vector, not a copy, so its owner changes the rows in place and then calls
 * rowsReplaced() after a refill or textsChanged() after a refresh, and views reread them.
 * RehabListDelegate works with the colour roles: for the two coloured columns it drops the
 * selected state, so a selected row still shows their own colours.
 */
#include "reports_field_rehab/rehab_report_model.h"

#include <QColor>

#include "core/picture.h"
#include "lists/curve_helpers.h"
#include "platform/shown_text.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

namespace {

constexpr int kWhiteIndex = 15;
const QColor kParameterBackground(0x00, 0xFF, 0xFF);  // aqua

// Indexed by RehabListColumn; the texts are only marked here and are translated at each headerData
// call, so the title follows the current language.
const char* const kRehabListTitles[kRehabListColumns] = {
    shownText("Id"),        shownText("Name"),    shownText("Date"),      shownText("time of day|Time"),
    shownText("Test Type"), shownText("Load"),    shownText("Parameter"), shownText("This side"),
    shownText("Both[%]"),   shownText("Left[%]"), shownText("Right[%]")};

// The Id and Parameter columns, the only ones for which data() answers foreground and background
// colours.
bool keepsColours(int column) { return column == kRehabIdColumn || column == kRehabParameterColumn; }

}  // namespace

RehabTestListModel::RehabTestListModel(const std::vector<RehabListRow>& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {}

void RehabTestListModel::setLoadTitle(const QString& title) {
  loadTitle_ = title;
  // Only the Load section is announced as changed, so views repaint just that title.
  emit headerDataChanged(Qt::Horizontal, kRehabLoadColumn, kRehabLoadColumn);
}

// An empty reset pair: the referenced vector has already been replaced, so the reset only makes
// views reread the row count and every cell and drop their selection, which is how a refill clears
// the marks.
void RehabTestListModel::rowsReplaced() {
  beginResetModel();
  endResetModel();
}

void RehabTestListModel::textsChanged() {
  // Guarded because an empty list has no valid index to give the range; otherwise every cell from
  // (0, 0) to the last row's Right column is reread.
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, kRehabListColumns - 1));
}

int RehabTestListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int RehabTestListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kRehabListColumns;
}

QVariant RehabTestListModel::data(const QModelIndex& index, int role) const {
  // An index past the end of the referenced rows answers an empty variant instead of reading
  // outside the vector.
  if (!index.isValid() || size_t(index.row()) >= rows_.size()) return {};
  const RehabListRow& row = rows_[size_t(index.row())];
  const int column = index.column();
  if (role == Qt::ForegroundRole) {
    // Other columns answer nothing for the colour roles and fall back to the view's style.
    if (column == kRehabIdColumn) return CurveColor(row.idColour);
    if (column == kRehabParameterColumn) return QColor(Qt::black);
    return {};
  }
  if (role == Qt::BackgroundRole) {
    if (column == kRehabIdColumn) return CurveColor(kWhiteIndex);
    if (column == kRehabParameterColumn) return kParameterBackground;
    return {};
  }
  // Load is the only right-aligned column; every remaining role except display gets an empty
  // answer on the next line.
  if (role == Qt::TextAlignmentRole && column == kRehabLoadColumn) return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (column) {
    case kRehabIdColumn: return row.id;
    case kRehabNameColumn: return row.name;
    case kRehabDateColumn: return formatPicture(u"@D6", row.date);
    case kRehabTimeColumn: return formatPicture(u"@T8", row.time);
    case kRehabTestTypeColumn: return row.testTypeText;
    case kRehabLoadColumn: return shownPicture(u"@n5.1", row.load);
    // The figures the printout shares, shown in the program's language.
    case kRehabParameterColumn: return shownNotation(row.parameterText);
    case kRehabThisSideColumn: return row.sideText;
    case kRehabBothColumn: return shownNotation(row.both);
    case kRehabLeftColumn: return shownNotation(row.left);
    case kRehabRightColumn: return shownNotation(row.right);
    default: return {};
  }
}

QVariant RehabTestListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers, other roles and sections outside the column range go to the base class.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kRehabListColumns)
    return QAbstractTableModel::headerData(section, orientation, role);
  // While loadTitle_ is empty the Load column keeps its table title.
  if (section == kRehabLoadColumn && !loadTitle_.isEmpty()) return loadTitle_;
  return translated(kRehabListTitles[section]);
}

void RehabListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // With State_Selected removed, the style paints these two cells with the colours data() gives
  // even on a selected row; every other column keeps the selection highlight.
  if (keepsColours(index.column())) option->state &= ~QStyle::State_Selected;
}

}  // namespace kinovar::reports_field_rehab
