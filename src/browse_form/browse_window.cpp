/*
 * Runs a browse or picker dialog driven wholly by a BrowseLayout: the constructor builds a
 * ViewReader and a BrowseModel over it, opens the view's tables through the controller and, for a
 * picker, copies each table's record buffer so closing can put it back. refresh() is the central
 * step: it applies the current sort tab, reloads the model and puts the highlight back on a record
 * by row id or by position. Insert, Change, Delete and own buttons put the highlighted row into
 * the thread's buffers through takeHighlighted(), call their procedure, then refresh. Steps that
 * touch records activate the window's thread context first, and key presses on the list drive the
 * actions and the locators.
 */
#include "browse_form/browse_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "core/typed_number.h"
#include "presenters/help_window.h"
#include "presenters/window_owner.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "presenters/window_translator.h"
#include "browse_form/browse_model.h"
#include "browse_form/list_columns.h"
#include "browse_form/record_form.h"
#include "browse_form/view_reader.h"
#include "translation/tp_str.h"

namespace kinovar::browse_form {

namespace {

// Creates a push button with the given caption and object name and appends it to the end of the
// row.
QPushButton* addButton(QHBoxLayout* row, const QString& text, const QString& name) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  row->addWidget(button);
  return button;
}

// The in-place editor of a text cell takes no more characters than its field holds; a cell in
// colours of its own keeps them, in their highlighted form, on a highlighted row.
class CellEditor : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Takes the highlight colours from the model's selected-colour roles, so a cell with its own
  // colours keeps a highlighted form of them instead of the style's highlight.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant text = index.data(BrowseModel::kSelectedTextRole);
    const QVariant background = index.data(BrowseModel::kSelectedBackgroundRole);
    if (text.isValid()) option->palette.setColor(QPalette::HighlightedText, text.value<QColor>());
    if (background.isValid()) option->palette.setColor(QPalette::Highlight, background.value<QColor>());
  }
  // A line editor is capped at the kLengthRole value, and a length of zero or less leaves it
  // uncapped; the count of open editors lets eventFilter tell when an editor is live.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const int length = index.data(BrowseModel::kLengthRole).toInt();
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && length > 0) line->setMaxLength(length);
    ++openEditors_;
    return editor;
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    --openEditors_;
    QStyledItemDelegate::destroyEditor(editor, index);
  }
  // From the opening of an editor until the view lets it go (a committed editor waits for that).
  bool editing() const { return openEditors_ > 0; }

 private:
  // Mutable because Qt's editor hooks are const; it counts editors created and not yet destroyed.
  mutable int openEditors_ = 0;
};


// The primary table comes first and then each join in layout order; the picker's copies and their
// restore in closeBrowse pair buffers by this same order.
std::vector<const tables::TableDef*> viewTables(const BrowseLayout& definition) {
  std::vector<const tables::TableDef*> defs{tables::Dictionary::instance().table(definition.primary)};
  for (const JoinLayout& join : definition.joins) defs.push_back(tables::Dictionary::instance().table(join.table));
  return defs;
}

}  // namespace

// Everything below runs with the window's context active. ready_ stays false when the view or any
// table fails to open, and then no rows are read and runBrowse never shows the window.
BrowseWindow::BrowseWindow(BrowseLayout definition, QWidget* parent)
    : QDialog(parent), definition_(std::move(definition)), controller_(definition_.procedure) {
  ContextActivation active(context());
  reader_ = std::make_unique<ViewReader>(definition_, context());
  model_ = std::make_unique<BrowseModel>(*reader_);
  // The context's own use of the view's tables, for the writes made from the list itself.
  ready_ = reader_->open();
  for (const tables::TableDef* def : viewTables(definition_))
    ready_ = ready_ && controller_.openTable(tables::TableAccess::of(*def, context()));
  if (isPicker()) {
    for (const tables::TableDef* def : viewTables(definition_))
      pickerStart_.push_back(std::make_unique<tables::Record>(tables::TableAccess::of(*def, context()).record()));
  }
  buildWindow();
  controller_.setHelpTopic(definition_.helpTopic);
  showHelpOnF1(this, [this] { showHelp(); });
  if (ready_) refresh(0);
  fitColumns();
  TranslateWhenShown(this);
}

// The view is detached and the model destroyed before the reader, since the model holds a
// reference to the reader.
BrowseWindow::~BrowseWindow() {
  ContextActivation active(context());
  list_->setModel(nullptr);
  model_.reset();
  reader_.reset();
}

// The window opens wide enough to show the columns side by side, as far as the screen allows
// ("16:0" under "Heure").
void BrowseWindow::fitColumns() {
  // For example columns 600 wide with a chrome of 80 want 680 pixels; on a 1000-pixel screen the
  // cap is 900, and the window only grows when 680 exceeds its size hint. Without a screen there
  // is no cap.
  const int columns = browse_form::fitColumns(*list_, definition_.columns);
  const int chrome = listChrome(*list_) + 2 * layout()->spacing() + layout()->contentsMargins().left() +
                     layout()->contentsMargins().right() + 24;
  const int screenWidth = screen() ? screen()->availableGeometry().width() * 9 / 10 : columns + chrome;
  const QSize hint = sizeHint();
  const int wanted = std::min(columns + chrome, screenWidth);
  if (wanted > hint.width()) resize(wanted, hint.height());
}

void BrowseWindow::buildWindow() {
  setObjectName(definition_.procedure);
  // A caption the English words of many windows share names its sense ("persons|Browse file").
  setWindowTitle(TranslateString(definition_.caption));
  setSizeGripEnabled(definition_.resizable);
  auto* layout = new QVBoxLayout(this);

  // Tabs are added in layout order, so a tab's index is the index into definition_.tabs that
  // refresh and the model's reload use.
  tabs_ = new QTabBar;
  tabs_->setObjectName(QStringLiteral("CurrentTab"));
  for (const SortTabLayout& tab : definition_.tabs) tabs_->addTab(tab.title);
  layout->addWidget(tabs_);
  // The entry locator exists in every browse; refresh shows it only on tabs whose locator is
  // Entry.
  entryLocator_ = new QLineEdit;
  entryLocator_->setObjectName(QStringLiteral("Locator"));
  layout->addWidget(entryLocator_);

  list_ = new QTableView;
  list_->setObjectName(QStringLiteral("Browse"));
  list_->setModel(model_.get());
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->horizontalHeader()->setStretchLastSection(true);
  // A column is never narrower than its title, so no title is cut; a translated title refits it.
  const auto fitTitles = [header = list_->horizontalHeader()] {
    for (int c = 0; c < header->count(); ++c)
      header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
  };
  fitTitles();
  connect(model_.get(), &QAbstractItemModel::headerDataChanged, list_, fitTitles);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->setItemDelegate(new CellEditor(list_));
  // The filter routes the list's key presses through eventFilter for the action keys and the
  // locators.
  list_->installEventFilter(this);
  listRow_ = new QHBoxLayout;
  listRow_->addWidget(list_, 1);
  layout->addLayout(listRow_, 1);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  const BrowseButtonTexts& texts = definition_.texts;
  select_ = addButton(buttons, texts.select, QStringLiteral("Select"));
  // Select shows in a picker, where it is the default button, and elsewhere only when the layout
  // both asks for it and lets it end the browse.
  select_->setVisible(isPicker() || (definition_.selectEndsBrowse && definition_.buttons & SelectButton));
  select_->setDefault(isPicker());
  // Insert and Delete buttons are made only when there is an update form; without one, Change
  // becomes the way into the in-place editor.
  const bool editInPlace = !definition_.update;
  if (offersUpdates()) {
    if (definition_.buttons & InsertButton && !editInPlace) insert_ = addButton(buttons, texts.insert, QStringLiteral("Insert"));
    if (definition_.buttons & ChangeButton) {
      change_ = addButton(buttons, definition_.changeShowsIconOnly ? QString() : texts.change, QStringLiteral("Change"));
      if (definition_.changeShowsIconOnly) {
        change_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        change_->setToolTip(QStringLiteral("Change the Record"));
      }
    }
    if (definition_.buttons & DeleteButton && !editInPlace) delete_ = addButton(buttons, texts.remove, QStringLiteral("Delete"));
  }
  // In-place editing needs the Change button: without ChangeButton in the layout no cell is
  // editable and the list ignores edit triggers.
  model_->setEditable(editInPlace && change_);
  if (editInPlace && change_) {
    change_->setToolTip(QStringLiteral("Change the Record"));
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  } else {
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  for (const OwnButtonLayout& own : definition_.ownButtons) {
    QPushButton* button = addButton(buttons, own.text, own.objectName);
    // The lambda keeps a reference into definition_.ownButtons, which lives as long as the window
    // and its buttons.
    connect(button, &QPushButton::clicked, this, [this, &own] { callStep(own); });
    // Buttons tied to a tab title are recorded so refresh can show each only on its tab.
    if (!own.tab.isEmpty()) tabButtons_.emplace_back(button, own.tab);
  }
  buttons->addStretch();
  if (definition_.buttons & HelpButton) connect(addButton(buttons, QStringLiteral("&Help"), QStringLiteral("Help")), &QPushButton::clicked, this, &BrowseWindow::showHelp);
  QPushButton* close = addButton(buttons, definition_.closeShowsIconOnly ? QString() : texts.close, QStringLiteral("Close"));
  close->setToolTip(QStringLiteral("Close Window"));
  if (definition_.closeShowsIconOnly) close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

  connect(select_, &QPushButton::clicked, this, &BrowseWindow::selectRecord);
  if (insert_) connect(insert_, &QPushButton::clicked, this, &BrowseWindow::insertRecord);
  if (change_) connect(change_, &QPushButton::clicked, this, &BrowseWindow::changeRecord);
  if (delete_) connect(delete_, &QPushButton::clicked, this, &BrowseWindow::deleteRecord);
  connect(close, &QPushButton::clicked, this, &BrowseWindow::closeBrowse);
  // Changing tab reorders the list; refresh is given no row id, so no record is sought in the new
  // order.
  connect(tabs_, &QTabBar::currentChanged, this, [this] { refresh(0); });
  connect(entryLocator_, &QLineEdit::textEdited, this, &BrowseWindow::typeInEntryLocator);
  // Double-click selects in a picker and opens the update form elsewhere; in-place editing starts
  // through the view's own edit triggers instead.
  connect(list_, &QAbstractItemView::doubleClicked, this, [this] {
    if (isPicker()) selectRecord();
    else if (definition_.update && change_) changeRecord();
  });
  connect(list_, &QWidget::customContextMenuRequested, this, &BrowseWindow::showPopup);
  if (definition_.highlighted) {
    // The highlighted callback gets the reader positioned on the new current row, and is skipped
    // when that row can no longer be read.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
      ContextActivation active(context());
      if (current.isValid() && reader_->read(current.row())) definition_.highlighted(*this, *reader_);
    });
  }
  if (definition_.build) definition_.build(*this);
  // The thumb shows the key value it stands on while it is dragged.
  connect(list_->verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
    ContextActivation active(context());
    if (!reader_->read(value)) return;
    if (const QString thumb = reader_->thumbText(); !thumb.isEmpty()) QToolTip::showText(QCursor::pos(), thumb, list_);
  });
}

void BrowseWindow::addBesideList(QWidget* widget) { listRow_->addWidget(widget); }

int BrowseWindow::currentRow() const {
  const QModelIndex index = list_->currentIndex();
  return index.isValid() ? index.row() : -1;
}

// Change and Delete need a row to act on, so they are disabled on an empty list.
void BrowseWindow::enableButtons() {
  const bool rows = model_->rowCount() > 0;
  select_->setEnabled(rows || !isPicker());  // outside a picker it only ends the browse
  if (change_) change_->setEnabled(rows);
  if (delete_) delete_->setEnabled(rows);
}

// Reapplies the current tab's locator and buttons, clears the typed step prefix, takes the reset
// fields' values as the new baseline and reloads the model. The highlight goes to the row holding
// rowId if it is still listed, otherwise to fallbackRow clamped to the list: fallback 10 on a
// 4-row list lands on row 3.
void BrowseWindow::refresh(int64_t rowId, int fallbackRow) {
  ContextActivation active(context());
  // currentIndex is -1 when the bar has no current tab, and the first layout tab is used then.
  const int tab = std::max(0, tabs_->currentIndex());
  const SortTabLayout& layout = definition_.tabs[size_t(tab)];
  entryLocator_->setVisible(layout.locator == Locator::Entry);
  entryLocator_->setToolTip(layout.locatorTip);
  for (const auto& [button, title] : tabButtons_) button->setVisible(title == layout.title);
  typed_.clear();
  resetSeen_ = resetValues();
  model_->reload(tab);
  // Rows added since the list opened (an empty register's first sensors) may be wider than the
  // titles the columns were fitted to: a type would end in "…".
  browse_form::fitColumns(*list_, definition_.columns);
  // A rowId of 0 means there is no record to find.
  const qint64 found = rowId ? reader_->indexOf(rowId) : -1;
  const int rows = model_->rowCount();
  const int row = found >= 0 ? int(found) : std::clamp(fallbackRow, 0, std::max(0, rows - 1));
  if (rows > 0) list_->setCurrentIndex(model_->index(row, 0));
  enableButtons();
}

// Reads the highlighted row and makes it current, putting its records into the thread's buffers
// for a form or procedure; false when nothing is highlighted or the row can no longer be read.
bool BrowseWindow::takeHighlighted() {
  const int row = currentRow();
  if (row < 0 || !reader_->read(row)) return false;
  reader_->makeCurrent();
  return true;
}

// Insert clears every view table's buffer and has the reader seed the new record; Change and
// Delete first take the highlighted row. Afterwards the list refreshes onto the primary record's
// row id, or onto none after a Delete, with the earlier position as fallback.
Response BrowseWindow::updateStep(Request request) {
  if (!offersUpdates() || !definition_.update) return Response::Cancelled;
  ContextActivation active(context());
  const int row = std::max(0, currentRow());
  if (request == Request::Insert) {
    for (const tables::TableDef* def : viewTables(definition_)) tables::TableAccess::of(*def, context()).record().clear();
    seedNextInsert([this](tables::Record& record) { reader_->seedNewRecord(record); });
  } else if (!takeHighlighted()) {
    return Response::Cancelled;
  }
  const Response response = callWithRequest(request, definition_.update);
  const auto& current = tables::TableAccess::of(*tables::Dictionary::instance().table(definition_.primary), context()).record();
  refresh(request == Request::Delete ? 0 : current.rowId, row);
  return response;
}

void BrowseWindow::insertRecord() {
  if (insert_) updateStep(Request::Insert);
}

// Without an update form, Change opens the in-place editor on the first editable column of the
// highlighted row; nothing happens when no column is editable.
void BrowseWindow::changeRecord() {
  if (!change_ || model_->rowCount() == 0) return;
  if (definition_.update) {
    updateStep(Request::Change);
    return;
  }
  for (int c = 0; c < model_->columnCount(); ++c) {
    if (definition_.columns[size_t(c)].editable) {
      const QModelIndex cell = model_->index(std::max(0, currentRow()), c);
      list_->setCurrentIndex(cell);
      list_->edit(cell);
      return;
    }
  }
}

void BrowseWindow::deleteRecord() {
  if (delete_ && model_->rowCount() > 0) updateStep(Request::Delete);
}

// Outside a picker a visible Select ends the browse as Close does. In a picker it takes the
// highlighted row into the buffers, sets Completed and accepts the dialog.
void BrowseWindow::selectRecord() {
  if (!isPicker() && select_->isVisible()) {
    closeBrowse();
    return;
  }
  if (!isPicker() || model_->rowCount() == 0) return;
  ContextActivation active(context());
  if (!takeHighlighted()) return;
  controller_.setResponse(Response::Completed);
  done(QDialog::Accepted);
}

// The dialog result is Rejected in both cases; the response set on the controller is what tells a
// finished browse from a cancelled picker.
void BrowseWindow::closeBrowse() {
  ContextActivation active(context());
  if (isPicker()) {
    // Closing a picker leaves the buffers as the picker found them.
    const auto defs = viewTables(definition_);
    for (size_t i = 0; i < defs.size() && i < pickerStart_.size(); ++i)
      tables::TableAccess::of(*defs[i], context()).record() = *pickerStart_[i];
    controller_.setResponse(Response::Cancelled);
  } else {
    controller_.setResponse(Response::Completed);
  }
  done(QDialog::Rejected);
}

// Escape and the window's close box reach reject, so they restore a picker's buffers just as Close
// does.
void BrowseWindow::reject() { closeBrowse(); }

void BrowseWindow::showHelp() { controller_.showHelp(); }

// Moves the highlight to the row the reader finds for the text; a negative result leaves the
// highlight where it was.
void BrowseWindow::locate(const QString& typed) {
  ContextActivation active(context());
  const qint64 row = reader_->locate(typed);
  if (row >= 0) list_->setCurrentIndex(model_->index(int(row), 0));
}

void BrowseWindow::typeInEntryLocator(const QString& text) {
  ContextActivation active(context());
  // The entry stands for its field: what is typed there is the field's value in the thread's
  // buffer, and a browse that is read again when that field changes is read again now.
  const QString& bound = reader_->tabLayout().locatorField;
  for (const tables::TableDef* def : viewTables(definition_)) {
    tables::TableAccess& table = tables::TableAccess::of(*def, context());
    const tables::FieldDef* field = table.field(bound);
    if (!field) continue;
    // A number as the program's language types it, as the locator reads it; 0 for text that is none.
    const NumberReading number = field->isText() ? NumberReading{} : readTypedNumber(text);
    if (field->isText()) table.record().setText(field, text);
    else table.record().setNumber(field, number.isNumber() ? number.value : 0.0);
  }
  // The list is read again before locate, so the text is sought in the list as read with the
  // field's new value.
  resetIfChanged();
  locate(text);
}

// Collects the reset fields' current buffer values, one for each table that has the field, in
// resetFields and then table order; comparing two such lists shows any change.
std::vector<QVariant> BrowseWindow::resetValues() const {
  std::vector<QVariant> values;
  for (const QString& label : definition_.resetFields) {
    for (const tables::TableDef* def : viewTables(definition_)) {
      tables::TableAccess& table = tables::TableAccess::of(*def, context());
      if (const tables::FieldDef* field = table.field(label)) values.push_back(table.record().value(field));
    }
  }
  return values;
}

// The highlighted row's record is sought again by row id after the reread, since its position may
// move; a row past the count gives id 0.
void BrowseWindow::resetIfChanged() {
  if (definition_.resetFields.empty() || resetValues() == resetSeen_) return;
  const int row = std::max(0, currentRow());
  refresh(reader_->count() > row ? reader_->rowId(row) : 0, row);
}

// The row id passed to refresh is read after the procedure ran, so the highlight follows whatever
// record is then at the earlier position.
void BrowseWindow::callStep(const OwnButtonLayout& button) {
  ContextActivation active(context());
  takeHighlighted();
  const int row = std::max(0, currentRow());
  if (button.request != Request::None) callWithRequest(button.request, button.procedure);
  else if (button.procedure) button.procedure();
  refresh(reader_->count() > row ? reader_->rowId(row) : 0, row);
}

// The popup holds only visible buttons and copies each one's enabled state, so it offers nothing
// the button row does not; with none visible no menu opens.
void BrowseWindow::showPopup(const QPoint& at) {
  QMenu menu(QStringLiteral("Browse Actions"), this);
  menu.setObjectName(QStringLiteral("BrowseActions"));
  auto add = [&](QPushButton* button, void (BrowseWindow::*action)()) {
    if (!button || !button->isVisible()) return;
    QAction* item = menu.addAction(button->text(), this, action);
    item->setEnabled(button->isEnabled());
  };
  add(select_, &BrowseWindow::selectRecord);
  add(insert_, &BrowseWindow::insertRecord);
  // In-place editing is reached by the Change button and the keys, not by the popup menu.
  if (definition_.update) add(change_, &BrowseWindow::changeRecord);
  add(delete_, &BrowseWindow::deleteRecord);
  if (!menu.isEmpty()) menu.exec(list_->viewport()->mapToGlobal(at));
}

// Focus goes to the list only when the program shows the window, not when the window system does,
// so keys reach eventFilter at once.
void BrowseWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) list_->setFocus(Qt::OtherFocusReason);
}

bool BrowseWindow::event(QEvent* event) {
  // Another window on this thread may have changed the fields the list is read again on.
  if (event->type() == QEvent::WindowActivate && ready_) {
    ContextActivation active(context());
    resetIfChanged();
  }
  return QDialog::event(event);
}

bool BrowseWindow::eventFilter(QObject* watched, QEvent* event) {
  // Keys typed into an in-place editor go to the editor, not to the list: a Return the editor
  // passes on to its list after committing must not open the cell again while the commit waits.
  if (watched != list_ || event->type() != QEvent::KeyPress || static_cast<const CellEditor*>(list_->itemDelegate())->editing())
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Insert: insertRecord(); return true;
    case Qt::Key_Delete: deleteRecord(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (isPicker()) selectRecord();
      else changeRecord();
      return true;
    case Qt::Key_Backspace:
      // Backspace with nothing typed falls through to the list; the keys handled here return true
      // so the list does not act on them too.
      if (typed_.isEmpty()) break;
      typed_.chop(1);
      locate(typed_);
      return true;
    default: break;
  }
  const QString text = key->text();
  const SortTabLayout& tab = reader_->tabLayout();
  // Control and Alt chords are left out so shortcuts still reach the buttons.
  const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // The step locator grows a typed prefix with each key, e.g. M then a seeks Ma.
  if (printable && tab.locator == Locator::Step) {
    typed_ += text;
    locate(typed_);
    return true;
  }
  if (printable && tab.locator == Locator::Entry) {
    // Typing into the list goes on in the tab's locator entry.
    entryLocator_->setFocus(Qt::OtherFocusReason);
    entryLocator_->insert(text);
    typeInEntryLocator(entryLocator_->text());
    return true;
  }
  // Any other key ends the step prefix, so the next letter starts a new search.
  typed_.clear();
  return QDialog::eventFilter(watched, event);
}

// The window is destroyed before the thread's response is returned; a window that did not open its
// view is never shown, and the response is then whatever the thread context held.
Response runBrowse(const BrowseLayout& definition, QWidget* parent) {
  {
    BrowseWindow window(definition, parent ? parent : dialogOwner());
    if (window.ready()) window.exec();
  }
  return ThreadContext::current().response;
}

// Returns a non-modal window that deletes itself on close, or null when its view could not be
// opened; the caller shows it.
QWidget* openBrowseWindow(const BrowseLayout& definition) {
  auto* window = new BrowseWindow(definition);
  if (!window->ready()) {
    delete window;
    return nullptr;
  }
  window->setAttribute(Qt::WA_DeleteOnClose);
  return window;
}

}  // namespace kinovar::browse_form
