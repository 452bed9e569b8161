/*
 * Shows a record form's related rows as a list with Insert, Change and Delete. The constructor
 * keeps only the view's first key order and ranges it to the form record's link values, then opens
 * a ViewReader and builds a BrowseModel on it. Buttons, keys and double-clicks go to updateStep,
 * which fills the buffers on the current context, calls the view's update procedure with the
 * request, then reads the list again. reload keeps the highlighted record by its row id.
 */
#include "browse_form/form_list.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "browse_form/browse_model.h"
#include "browse_form/list_columns.h"
#include "browse_form/record_form.h"
#include "browse_form/view_reader.h"
#include "browse_form/window_controller.h"

namespace kinovar::browse_form {

namespace {

// The list's key order, limited to the form record's values of `fields`.
BrowseLayout rangedTo(BrowseLayout view, const std::vector<QString>& fields, RecordForm& form) {
  // A view with no tabs has no key order to range, so it is reported here rather than ranged as an
  // empty default tab.
  if (view.tabs.empty()) tables::failOnUnknownName(QStringLiteral("the key order of list %1").arg(view.procedure));
  view.tabs.resize(1);
  // The form is captured by reference and its values are read when the range runs, not now, so the
  // form must outlive this list.
  view.tabs.front().range = [&form, fields] {
    QVariantList values;
    for (const QString& field : fields) values << form.record().value(form.primary().field(field));
    return values;
  };
  return view;
}

}  // namespace

FormList::FormList(const FormListLayout& layout, RecordForm& form)
    : definition_(rangedTo(layout.view, layout.rangeFields, form)), form_(form) {
  // The reader must exist before the model built on it; the widget is built whether or not open
  // succeeded, and ready_ keeps the outcome.
  reader_ = std::make_unique<ViewReader>(definition_, ThreadContext::current());
  model_ = std::make_unique<BrowseModel>(*reader_);
  ready_ = reader_->open();
  buildWidget();
}

FormList::~FormList() {
  // Detaches the view from the model before the model goes, and drops the model before the reader
  // it refers to.
  list_->setModel(nullptr);
  model_.reset();
  reader_.reset();
}

void FormList::buildWidget() {
  setObjectName(definition_.procedure);
  auto* layout = new QVBoxLayout(this);
  list_ = new QTableView;
  list_->setObjectName(QStringLiteral("Browse"));
  list_->setModel(model_.get());
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->installEventFilter(this);
  layout->addWidget(list_, 1);
  // A view-only form or a list with no update procedure gets no buttons, so insert_, change_ and
  // delete_ stay null and every action returns Cancelled.
  if (!offersUpdates() || !definition_.update) return;

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  // Makes a button only when the layout's button flags include it, else returns null; an icon-only
  // button shows the standard contents-view icon with no text.
  auto add = [&](BrowseButton which, const QString& text, const QString& name, bool iconOnly) -> QPushButton* {
    if (!(definition_.buttons & which)) return nullptr;
    auto* button = new QPushButton(iconOnly ? QString() : text);
    button->setObjectName(name);
    if (iconOnly) button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    buttons->addWidget(button);
    return button;
  };
  insert_ = add(InsertButton, QStringLiteral("&Insert"), QStringLiteral("Insert"), false);
  change_ = add(ChangeButton, QStringLiteral("&Change"), QStringLiteral("Change"), definition_.changeShowsIconOnly);
  delete_ = add(DeleteButton, QStringLiteral("&Delete"), QStringLiteral("Delete"), false);
  buttons->addStretch();
  if (change_) change_->setToolTip(QStringLiteral("Change the Record"));
  if (insert_) connect(insert_, &QPushButton::clicked, this, &FormList::insertRecord);
  if (change_) connect(change_, &QPushButton::clicked, this, &FormList::changeRecord);
  if (delete_) connect(delete_, &QPushButton::clicked, this, &FormList::deleteRecord);
  connect(list_, &QAbstractItemView::doubleClicked, this, [this] {
    if (change_) changeRecord();
  });
}

bool FormList::offersUpdates() const { return form_.request() != Request::View; }

int FormList::currentRow() const {
  const QModelIndex index = list_->currentIndex();
  return index.isValid() ? index.row() : -1;
}

void FormList::enableButtons() {
  const bool rows = model_->rowCount() > 0;
  if (change_) change_->setEnabled(rows);
  if (delete_) delete_->setEnabled(rows);
}

void FormList::reload() {
  // With row 3 highlighted and a row inserted above it, indexOf finds the same record at 4; if the
  // record is gone, row 3 is kept, clamped to the last row. No highlight counts as row 0, and an
  // empty list gives row id 0.
  const int row = std::max(0, currentRow());
  const int64_t rowId = row < reader_->count() ? reader_->rowId(row) : 0;
  typed_.clear();
  model_->reload(0);
  const qint64 found = rowId ? reader_->indexOf(rowId) : -1;
  const int rows = model_->rowCount();
  if (rows > 0) list_->setCurrentIndex(model_->index(found >= 0 ? int(found) : std::min(row, rows - 1), 0));
  enableButtons();
  fitWidth();
}

// The list asks for the room its columns need, as far as the screen allows, so its form opens
// wide enough to show them side by side ("Arbe..." was cut beside two short columns).
void FormList::fitWidth() {
  const int wanted = fitColumns(*list_, definition_.columns) + listChrome(*list_);
  // Caps the width at 80% of the screen: columns wanting 1400 pixels on a 1280-wide screen get
  // 1024. Without a screen the full width is asked, and an existing larger minimum is never
  // lowered.
  const int most = list_->screen() ? list_->screen()->availableGeometry().width() * 8 / 10 : wanted;
  list_->setMinimumWidth(std::max(list_->minimumWidth(), std::min(wanted, most)));
}

Response FormList::updateStep(Request request) {
  if (!offersUpdates() || !definition_.update) return Response::Cancelled;
  ThreadContext& context = ThreadContext::current();
  if (request == Request::Insert) {
    // Clears the primary and joined buffers on this context so the new record starts empty, and
    // leaves filling it to the reader's seed.
    tables::TableAccess::of(*tables::Dictionary::instance().table(definition_.primary), context).record().clear();
    for (const JoinLayout& join : definition_.joins)
      tables::TableAccess::of(*tables::Dictionary::instance().table(join.table), context).record().clear();
    seedNextInsert([this](tables::Record& record) { reader_->seedNewRecord(record); });
  } else {
    const int row = currentRow();
    // With no highlighted row or a failed read, no form is called.
    if (row < 0 || !reader_->read(row)) return Response::Cancelled;
    reader_->makeCurrent();
  }
  const Response response = callWithRequest(request, definition_.update);
  // The list is read again whatever the form answered, so a cancelled form also leaves a fresh
  // list.
  reload();
  return response;
}

Response FormList::insertRecord() { return insert_ ? updateStep(Request::Insert) : Response::Cancelled; }

Response FormList::changeRecord() {
  if (!offersUpdates()) return Response::Cancelled;
  return change_ && model_->rowCount() > 0 ? updateStep(Request::Change) : Response::Cancelled;
}

Response FormList::deleteRecord() {
  if (!offersUpdates()) return Response::Cancelled;
  return delete_ && model_->rowCount() > 0 ? updateStep(Request::Delete) : Response::Cancelled;
}

bool FormList::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Insert:
      if (!insert_) break;
      insertRecord();
      return true;
    case Qt::Key_Delete:
      if (!delete_) break;
      deleteRecord();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!change_) break;  // a read-only list leaves Enter to the form's OK
      changeRecord();
      return true;
    default: break;
  }
  const QString text = key->text();
  // Printable keys without Ctrl or Alt add to typed_ and locate on the whole prefix: "B" then "r"
  // searches "Br". The key is eaten even with no match; any other key clears the prefix, as reload
  // does.
  if (reader_->tabLayout().locator == Locator::Step && !text.isEmpty() && text.at(0).isPrint() &&
      !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    typed_ += text;
    const qint64 row = reader_->locate(typed_);
    if (row >= 0) list_->setCurrentIndex(model_->index(int(row), 0));
    return true;
  }
  typed_.clear();
  return QWidget::eventFilter(watched, event);
}

}  // namespace kinovar::browse_form
