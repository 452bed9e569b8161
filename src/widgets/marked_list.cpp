#include "widgets/marked_list.h"

#include "core/picture.h"
#include "presenters/column_room.h"
#include "widgets/marked_list_model.h"

#include <QAbstractItemView>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

namespace kinovar {

namespace {

QColor rgb(uint32_t value) { return QColor::fromRgb(QRgb(value)); }

// Draws a selected cell like any other, so the row's own colours show through the highlight bar.
class RowColourDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_Selected;
  }
};

// A cell as the window shows it (core/picture.h: Picture::shown), in the program's language.
QString formatCell(const QString& picture, const QVariant& value) {
  QString text;
  switch (value.typeId()) {
    case QMetaType::QString:
      text = shownPicture(picture, value.toString());
      break;
    case QMetaType::QByteArray:
      text = shownPicture(picture, QString::fromLatin1(value.toByteArray()));
      break;
    case QMetaType::Float:  // a 4-byte real as the decimal it was stored for
      text = shownPicture(picture, value.toFloat());
      break;
    default:
      text = value.canConvert<double>() ? shownPicture(picture, value.toDouble()) : value.toString();
  }
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

}  // namespace

// ---- model

MarkedListModel::MarkedListModel(MarkedQueue queue, int columns, QObject* parent)
    : QAbstractTableModel(parent), queue_(std::move(queue)), columns_(size_t(std::max(columns, 0))) {
  rows_ = queue_.count();
  if (queue_.changes) seenChanges_ = queue_.changes();
}

void MarkedListModel::setColumn(int column, const QString& picture, std::function<QVariant(int)> field,
                                const QString& title) {
  if (column < 1 || column > int(columns_.size())) return;
  QString clipped = picture;
  while (clipped.endsWith(u' ')) clipped.chop(1);
  columns_[size_t(column - 1)] =
      Column{clipped.isEmpty() ? QStringLiteral("@s20") : clipped, std::move(field), title};
  emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
  if (rows_ > 0) emit dataChanged(index(0, column - 1), index(rows_ - 1, column - 1));
}

void MarkedListModel::refresh() {
  if (queue_.changes) {
    const uint64_t now = queue_.changes();
    if (now == seenChanges_ && queue_.count() == rows_) return;
    seenChanges_ = now;
  }
  // Rows added at the end are inserted and the rows shown are told to read again: the view keeps
  // its scroll position and highlighted row, and lays out only what is new. A list that shrank is
  // read anew.
  const int count = queue_.count();
  if (count < rows_) {
    beginResetModel();
    rows_ = count;
    endResetModel();
    return;
  }
  if (count > rows_) {
    beginInsertRows({}, rows_, count - 1);
    const int known = rows_;
    rows_ = count;
    endInsertRows();
    if (known > 0) emit dataChanged(index(0, 0), index(known - 1, columnCount() - 1));
    return;
  }
  marksChanged();
}

void MarkedListModel::marksChanged() {
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

void MarkedListModel::setCellColours(std::function<std::optional<std::pair<QColor, QColor>>(int, int)> colours) {
  cellColours_ = std::move(colours);
  marksChanged();
}

int MarkedListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int MarkedListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant MarkedListModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  // A queue that shrank since the last refresh shows empty rows until the view is reset.
  if (!index.isValid() || row >= queue_.count()) return {};
  const bool marked = queue_.marked(row);
  if (!marked && cellColours_ && (role == Qt::ForegroundRole || role == Qt::BackgroundRole)) {
    if (const auto own = cellColours_(row, index.column() + 1)) return role == Qt::ForegroundRole ? own->first : own->second;
  }
  switch (role) {
    case Qt::DisplayRole: {
      const Column& column = columns_[size_t(index.column())];
      return column.field ? formatCell(column.picture, column.field(row)) : QString();
    }
    case kValueRole: {
      const Column& column = columns_[size_t(index.column())];
      return column.field ? column.field(row) : QVariant();
    }
    case Qt::ForegroundRole:
      return rgb(marked ? MarkedList::kMarkedText : MarkedList::kNormalText);
    case Qt::BackgroundRole:
      return rgb(marked ? MarkedList::kMarkedBackground : MarkedList::kNormalBackground);
    default:
      return {};
  }
}

QVariant MarkedListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != kPictureRole)) return {};
  if (section < 0 || section >= int(columns_.size())) return {};
  if (role == kPictureRole) return columns_[size_t(section)].picture;
  return columns_[size_t(section)].title;
}

// ---- list

MarkedList::MarkedList(QObject* parent) : QObject(parent) {}

MarkedList::~MarkedList() { kill(); }

void MarkedList::init(QAbstractItemView* list, MarkedQueue queue, int columns) {
  kill();
  list_ = list;
  rules_ = std::make_unique<MarkingRules>(queue);
  model_ = new MarkedListModel(std::move(queue), columns, this);
  delegate_ = new RowColourDelegate(this);
  list_->setModel(model_);
  list_->setItemDelegate(delegate_);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
}

void MarkedList::addColumn(int column, const QString& picture, std::function<QVariant(int)> field,
                           const QString& title) {
  if (!model_) return;
  model_->setColumn(column, picture, std::move(field), title);
  // A heading is never cut, in any language: the column is at least as wide as its title. A column
  // of numbers, dates or times is as wide as its title or its widest value, no wider, so a list of
  // five figures shows them side by side ("tf" stood past the edge of the jump series list); a
  // text column keeps its room for the longer words of other languages.
  if (auto* table = qobject_cast<QTableView*>(list_.data())) {
    const int section = column - 1;
    const int heading = table->horizontalHeader()->sectionSizeHint(section);
    const Picture::Kind kind = Picture::parse(picture).kind();
    if (kind == Picture::Kind::Number || kind == Picture::Kind::Date || kind == Picture::Kind::Time)
      table->setColumnWidth(section, std::max(heading, pictureRoom(picture, table->fontMetrics())));
    else if (table->columnWidth(section) < heading)
      table->setColumnWidth(section, heading);
  }
}

void MarkedList::setCellColours(CellColouring colours) {
  if (!model_) return;
  model_->setCellColours([colours = std::move(colours)](int row, int column) -> std::optional<std::pair<QColor, QColor>> {
    const std::optional<CellColours> own = colours ? colours(row, column) : std::nullopt;
    if (!own) return std::nullopt;
    return std::pair{own->text, own->background};
  });
}

void MarkedList::refresh() {
  if (model_) model_->refresh();
}

void MarkedList::redraw() {
  if (model_) model_->marksChanged();
}

void MarkedList::clearAll() {
  if (!rules_) return;
  rules_->clearAll();
  redraw();
}

void MarkedList::markAll() {
  if (!rules_) return;
  rules_->markAll();
  redraw();
}

void MarkedList::kill() {
  if (list_) {
    list_->removeEventFilter(this);
    if (list_->viewport()) list_->viewport()->removeEventFilter(this);
    if (list_->model() == model_) list_->setModel(nullptr);
    if (list_->itemDelegate() == delegate_) list_->setItemDelegate(nullptr);
  }
  delete model_;
  delete delegate_;
  model_ = nullptr;
  delegate_ = nullptr;
  rules_.reset();
  list_ = nullptr;
}

bool MarkedList::eventFilter(QObject* watched, QEvent* event) {
  if (!list_ || !rules_) return false;
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QModelIndex at = list_->indexAt(mouse->position().toPoint());
    pressedRow_ = at.isValid() ? at.row() : -1;
    if (!at.isValid()) return false;
    const Qt::KeyboardModifiers held = mouse->modifiers();
    rules_->click(at.row(), held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier));
    list_->setCurrentIndex(at);
    redraw();
    emit marksChanged();
    return true;
  }
  // The press of a double click has marked already; its second click changes nothing (a Ctrl
  // double click would otherwise take its own mark back).
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick)
    return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  if (watched == list_->viewport() && event->type() == QEvent::MouseMove) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (!(mouse->buttons() & Qt::LeftButton) || pressedRow_ < 0) return false;
    // The highlight follows the mouse; leaving the pressed row is the drag.
    const QModelIndex at = list_->indexAt(mouse->position().toPoint());
    if (!at.isValid() || at.row() == list_->currentIndex().row()) return true;
    list_->setCurrentIndex(at);
    if (rules_->drag(at.row())) {
      redraw();
      emit marksChanged();
    }
    return true;
  }
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    if (rules_->key(Qt::Key(static_cast<QKeyEvent*>(event)->key()))) {
      redraw();
      emit marksChanged();
    }
    return false;  // the view still moves its highlight
  }
  return false;
}

}  // namespace kinovar
