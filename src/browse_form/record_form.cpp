#include "browse_form/record_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>

#include "presenters/help_window.h"
#include "core/picture.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "presenters/window_translator.h"
#include "platform/prompt.h"
#include "presenters/window_owner.h"
#include "browse_form/focus_order.h"
#include "browse_form/form_entries.h"
#include "browse_form/record_store.h"
#include "translation/tp_str.h"

namespace kinovar::browse_form {

using tables::FieldDef;
using tables::Record;
using tables::TableAccess;
using tables::failOnUnknownName;

namespace {

// A prompt that names its sense ("time of day|Time:") is translated as it is placed, so the sense
// is never shown, also while no language is loaded; the others when the form is shown.
QLabel* promptLabel(const QString& prompt) {
  return new QLabel(prompt.contains(u'|') ? TranslateString(prompt) : prompt);
}

struct PendingSeed {
  std::function<void(Record&)> seed;
};

// Per form procedure, the record as it was when OK was last pressed on this context.
struct FormHistory {
  std::map<QString, std::unique_ptr<Record>> saved;

  Record& of(const FormLayout& definition, const tables::TableDef& table) {
    auto& slot = saved[definition.procedure];
    if (!slot) slot = std::make_unique<Record>(table);
    return *slot;
  }
};

TableAccess& tableOf(const QString& label, ThreadContext& context) {
  return TableAccess::of(tables::Dictionary::instance().requireTable(label), context);
}

QString pictureOf(const FieldLayout& definition, const FieldDef& field) {
  if (!definition.picture.isEmpty()) return definition.picture;
  if (field.isText()) return QStringLiteral("@s%1").arg(field.length);
  return {};
}

}  // namespace

void seedNextInsert(std::function<void(Record&)> seed) {
  ThreadContext::current().slot<PendingSeed>().seed = std::move(seed);
}

bool isRecallKey(const QKeyEvent& event) {
  return (event.modifiers() & Qt::ControlModifier) &&
         (event.key() == Qt::Key_Apostrophe || event.key() == Qt::Key_QuoteDbl);
}

RecordForm::RecordForm(const FormLayout& definition, WindowController& controller, QWidget* parent)
    : QDialog(parent),
      definition_(definition),
      controller_(controller),
      primary_(tableOf(definition.primary, controller.context())) {
  seed_ = std::move(controller.context().slot<PendingSeed>().seed);
  controller.context().slot<PendingSeed>().seed = nullptr;
  buildWindow();
}

RecordForm::~RecordForm() = default;

Record& RecordForm::record() const { return primary_.record(); }

QWidget* RecordForm::control(const QString& name) const { return findChild<QWidget*>(name); }

QWidget* RecordForm::tabPage(const QString& title) {
  if (QWidget* page = pages_.value(title)) return page;
  auto* page = new QWidget;
  page->setLayout(new QFormLayout);
  tabs_->addTab(page, title);
  pages_.insert(title, page);
  return page;
}

void RecordForm::addControl(const QString& tab, const QString& prompt, QWidget* widget, int row) {
  auto* label = promptLabel(prompt);
  label->setBuddy(widget);
  static_cast<QFormLayout*>(tabPage(tab)->layout())->insertRow(row, label, widget);
}

int RecordForm::rowOf(const QString& name) const {
  QWidget* widget = rowWidget(name);
  if (!widget) return -1;
  int row = -1;
  QFormLayout::ItemRole role;
  static_cast<QFormLayout*>(widget->parentWidget()->layout())->getWidgetPosition(widget, &row, &role);
  return row;
}

void RecordForm::addControlBelow(const QString& above, const QString& prompt, QWidget* widget) {
  QWidget* anchor = requireRow(above);
  auto* form = static_cast<QFormLayout*>(anchor->parentWidget()->layout());
  int row = 0;
  QFormLayout::ItemRole role;
  form->getWidgetPosition(anchor, &row, &role);
  auto* label = promptLabel(prompt);
  label->setBuddy(widget);
  form->insertRow(row + 1, label, widget);
}

void RecordForm::addBeside(const QString& name, QWidget* widget, const QString& caption) {
  placeBeside(name, widget, Side::Right, caption);
}

void RecordForm::addBeside(const QString& name, QWidget* widget, Side side) { placeBeside(name, widget, side, {}); }

void RecordForm::placeBeside(const QString& name, QWidget* widget, Side side, const QString& caption) {
  QWidget* anchor = requireRow(name);
  QHBoxLayout* row = nullptr;
  if (anchor->objectName() == QLatin1String("Row")) {
    row = static_cast<QHBoxLayout*>(anchor->layout());
    delete row->takeAt(row->count() - 1);  // the stretch goes last again
  } else {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("Row"));
    delete anchor->parentWidget()->layout()->replaceWidget(anchor, box);
    row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(anchor);
  }
  if (side == Side::Left) {
    // Before the control it belongs to: a check box before the name it enables, a drop list
    // before the number it chooses.
    row->insertWidget(row->indexOf(control(name)) < 0 ? 0 : row->indexOf(control(name)), widget);
  } else {
    row->addWidget(widget);
  }
  if (!caption.isEmpty()) row->addWidget(new QLabel(caption));
  row->addStretch();
}

QWidget* RecordForm::rowWidget(const QString& name) const {
  QWidget* widget = name.isEmpty() ? nullptr : control(name);
  // The control itself, or the row box it was put into beside another.
  while (widget && widget->parentWidget() && !pages_.values().contains(widget->parentWidget()))
    widget = widget->parentWidget();
  return widget && widget->parentWidget() ? widget : nullptr;
}

QWidget* RecordForm::requireRow(const QString& name) const {
  if (QWidget* row = rowWidget(name)) return row;
  failOnUnknownName(QStringLiteral("control %1 on form %2").arg(name, definition_.procedure));
}

QWidget* RecordForm::requireControl(const QString& name, const char* kind) const {
  QWidget* widget = control(name);
  if (!widget || !widget->inherits(kind))
    failOnUnknownName(QStringLiteral("%1 %2 on form %3").arg(QLatin1String(kind), name, definition_.procedure));
  return widget;
}

void RecordForm::setControlVisible(const QString& name, bool visible) {
  QWidget* widget = control(name);
  if (!widget) return;
  // The row goes with the control that leads it; a control put beside another goes alone.
  QWidget* row = rowWidget(name);
  const bool leads = row == widget || (row && row->objectName() == QLatin1String("Row") &&
                                       row->layout()->itemAt(0)->widget() == widget);
  if (leads) {
    auto* form = static_cast<QFormLayout*>(row->parentWidget()->layout());
    if (form->indexOf(row) >= 0) return form->setRowVisible(row, visible);
  }
  widget->setVisible(visible);
}

void RecordForm::setTabVisible(const QString& title, bool visible) {
  if (QWidget* page = pages_.value(title)) tabs_->setTabVisible(tabs_->indexOf(page), visible);
}

void RecordForm::enableRecall(QWidget* control, const QString& field) {
  ownRecalls_.emplace_back(control, &primary_.table().requireField(field));
  control->installEventFilter(this);
}

void RecordForm::buildWindow() {
  setObjectName(definition_.procedure);
  setSizeGripEnabled(definition_.resizable);
  const Request request = controller_.request();
  setWindowTitle(TranslateString(request == Request::View     ? definition_.viewTitle
                                 : request == Request::Insert ? definition_.insertTitle
                                                              : definition_.changeTitle));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("Sheet"));
  layout->addWidget(tabs_, 1);
  for (const FieldLayout& field : definition_.fields) addEntry(field);
  if (definition_.build) definition_.build(*this);
  // After the own controls, so a form whose controls are all its own still opens on their tab.
  for (const FormListLayout& list : definition_.lists) {
    auto* widget = new FormList(list, *this);
    static_cast<QFormLayout*>(tabPage(list.tab)->layout())->addRow(widget);
    lists_.push_back(widget);
  }
  // Enter in any field presses OK: a button of the form's own (a calendar, Add) that was used
  // last does not take Enter over.
  for (QPushButton* own : findChildren<QPushButton*>()) own->setAutoDefault(false);
  buildButtons();
  layout->addWidget(buttons_);
  TranslateWhenShown(this);
}

void RecordForm::addEntry(const FieldLayout& field) {
  TableAccess* table = &primary_;
  const FieldDef* def = primary_.field(field.field);
  for (size_t i = 0; !def && i < definition_.lookups.size(); ++i) {
    table = &tableOf(definition_.lookups[i].table, controller_.context());
    def = table->field(field.field);
  }
  for (size_t i = 0; !def && i < definition_.otherTables.size(); ++i) {
    table = &tableOf(definition_.otherTables[i], controller_.context());
    def = table->field(field.field);
  }
  if (!def) failOnUnknownName(QStringLiteral("field %1 on form %2").arg(field.field, definition_.procedure));
  const bool editable = controller_.request() != Request::View && table == &primary_;
  QWidget* widget = nullptr;
  if (def->type == tables::FieldType::Memo) {
    auto* memo = new QPlainTextEdit;
    memo->setReadOnly(!editable);
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
      if (!displaying_) changed_ = true;
    });
    widget = memo;
  } else {
    const QString picture = pictureOf(field, *def);
    auto* entry = makeEntry(*def, picture);
    entry->setReadOnly(!editable);
    // A number is never shown cut ("2.00" for 182.00 in a narrow form): its entry is at least as
    // wide as the widest value its picture shows.
    if (!def->isText())
      if (const int digits = Picture::parse(picture).width(); digits > 0)
        entry->setMinimumWidth(entry->fontMetrics().horizontalAdvance(QString(digits + 1, u'0')) + 12);
    connect(entry, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    if (editable && !def->isText())
      connect(entry, &QLineEdit::editingFinished, this, [this, entry, def] { tellUnreadableOnLeaving(*entry, *def); });
    widget = entry;
  }
  widget->setObjectName(def->label);
  widget->setToolTip(field.tip);
  if (field.recall) widget->installEventFilter(this);
  entries_.push_back({&field, def, table, widget});
  addControl(field.tab, field.prompt, widget);
}

void RecordForm::buildButtons() {
  buttons_ = new QDialogButtonBox;
  QPushButton* ok = buttons_->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  ok->setVisible(controller_.request() != Request::View);
  QPushButton* cancel = buttons_->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("Cancel"));
  // Never the default, also not once it has had the focus (a control that a choice disables
  // hands it on): Enter in the form stays OK.
  cancel->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, [this] { save(); });
  connect(cancel, &QPushButton::clicked, this, &RecordForm::reject);
  const auto showHelp = [this] {
    takeControls();
    controller_.showHelp();
  };
  showHelpOnF1(this, showHelp);
  if (definition_.helpButton) {
    QPushButton* help = buttons_->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("Help"));
    connect(help, &QPushButton::clicked, this, showHelp);
  }
}

bool RecordForm::prepareNewRecord() {
  if (!primary_.primeNewRecord(tables::Prompting::Interactive, seed_)) return false;
  if (definition_.prime) definition_.prime(primary_.record());
  // A numbered table stored the record already; it is removed again unless OK saves it.
  unsavedNew_ = primary_.record().rowId != 0;
  changed_ = false;
  return true;
}

void RecordForm::display() {
  displaying_ = true;
  if (!accepting_) {
    for (const LookupLayout& lookup : definition_.lookups) {
      TableAccess& table = tableOf(lookup.table, controller_.context());
      const tables::KeyDef* key = table.key(lookup.key);
      table.record().clear();
      for (const auto& [from, to] : lookup.links)
        table.record().setValue(table.field(to), record().value(primary_.field(from)));
      if (key && table.isOpen()) table.fetch(key);
    }
    for (const Entry& entry : entries_) showEntry(entry);
    if (definition_.refreshed) definition_.refreshed(*this);
    for (FormList* list : lists_) list->reload();
  }
  displaying_ = false;
}

void RecordForm::showEntry(const Entry& entry) {
  const Record& source = entry.table->record();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(entry.widget)) {
    const bool was = displaying_;
    displaying_ = true;
    memo->setPlainText(source.text(entry.field));
    displaying_ = was;
    return;
  }
  auto* line = static_cast<QLineEdit*>(entry.widget);
  // Text that reads as no value stays for the user to mend, unless the record's value changed
  // meanwhile (a date chosen in the calendar).
  const auto kept = unreadable_.constFind(line);
  if (kept != unreadable_.cend() && *kept == source.value(entry.field)) return;
  unreadable_.remove(line);
  if (entry.field->isText()) line->setText(source.text(entry.field));
  else showInEntry(*line, source.number(entry.field));
  shown_.insert(line, line->text());
}

void RecordForm::changeRecord(const std::function<void(Record&)>& change) {
  if (controller_.request() == Request::View) return;
  takeControls();
  if (change) change(record());
  changed_ = true;
  display();
}

void RecordForm::takeControls() {
  unreadable_.clear();
  for (const Entry& entry : entries_) {
    if (entry.table != &primary_) continue;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(entry.widget)) {
      record().setText(entry.field, memo->toPlainText());
    } else if (auto* line = qobject_cast<QLineEdit*>(entry.widget)) {
      if (entry.field->isText()) {
        record().setText(entry.field, line->text());
      } else if (const auto shown = shown_.constFind(line); shown != shown_.cend() && *shown == typedText(*line)) {
        // Untouched since it was shown: the field keeps every place the picture does not show.
        // Typing that the entry rounded back to the figure it showed ("72,3456" over 72,346) is
        // typing, and is taken.
      } else if (entryReadable(*line, *entry.field)) {
        record().setNumber(entry.field, entryValue(*line));
        shown_.insert(line, line->text());  // the record now holds what the entry says
      } else {
        // The field keeps its value; OK refuses the text until it is mended.
        unreadable_.insert(line, record().value(entry.field));
      }
    }
  }
}

void RecordForm::focusFirstField() {
  const QString& name = controller_.request() == Request::Insert && !definition_.insertFirstField.isEmpty()
                            ? definition_.insertFirstField
                            : definition_.firstField;
  QWidget* first = name.isEmpty() ? nullptr : control(name);
  if (!first && !entries_.empty()) first = entries_.front().widget;
  if (!first) return;
  // The named field may only show a value (the person form's name line): the focus goes on to
  // the first control after it that the user can type in.
  const QList<QWidget*> order = focusOrder();
  const qsizetype from = std::max<qsizetype>(0, order.indexOf(first));
  for (qsizetype i = from; i < order.size(); ++i) {
    if (takesTyping(order[i])) {
      first = order[i];
      break;
    }
  }
  focusControl(first);
}

void RecordForm::focusControl(QWidget* widget) {
  for (QWidget* page = widget; page; page = page->parentWidget())
    if (tabs_->indexOf(page) >= 0) tabs_->setCurrentWidget(page);
  widget->setFocus(Qt::OtherFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(widget)) line->selectAll();
}

QList<QWidget*> RecordForm::focusOrder() const {
  QList<QWidget*> order;
  for (int i = 0; i < tabs_->count(); ++i) order += focusOrderOf(tabs_->widget(i)->layout());
  order += focusOrderOf(buttons_->layout());
  return order;
}

// Text that reads as no value of its entry's picture ("1.500", which can mean two numbers, or a
// date in no form the entry knows) is told as soon as the user leaves the entry, as a number out
// of range is, once for each text; the field keeps its value and OK refuses the text.
void RecordForm::tellUnreadableOnLeaving(QLineEdit& line, const tables::FieldDef& field) {
  if (entryReadable(line, field)) {
    toldOnLeaving_.remove(&line);
    return;
  }
  // What the form showed and nobody touched stands (a stored value wider than its picture).
  if (const auto shown = shown_.constFind(&line); shown != shown_.cend() && *shown == line.text()) return;
  if (const auto told = toldOnLeaving_.constFind(&line); told != toldOnLeaving_.cend() && *told == line.text()) return;
  toldOnLeaving_.insert(&line, line.text());
  PromptService::tellTranslated(unreadableEntryMessage(line, field), translated("Error"), PromptIcon::Exclamation);
  justTold_ = &line;
  QTimer::singleShot(0, this, [this] { justTold_ = nullptr; });
}

// Text that reads as no value of its entry's picture is refused before anything is taken, in a
// field's entry as in an own number entry the form shows.
bool RecordForm::entriesReadable() {
  const auto refuse = [this](QLineEdit* line, const QString& message) {
    // Enter in the entry has just told it on leaving; the same key goes on to OK.
    if (line != justTold_) PromptService::tellTranslated(message, translated("Error"), PromptIcon::Exclamation);
    focusControl(line);
    return false;
  };
  for (const Entry& entry : entries_) {
    auto* line = qobject_cast<QLineEdit*>(entry.widget);
    if (!line || entry.table != &primary_ || entryReadable(*line, *entry.field)) continue;
    // What the form showed and nobody touched stands (a stored value wider than its picture).
    if (const auto shown = shown_.constFind(line); shown != shown_.cend() && *shown == line->text()) continue;
    return refuse(line, unreadableEntryMessage(*line, *entry.field));
  }
  for (QLineEdit* line : findChildren<QLineEdit*>()) {
    if (!isOwnNumberEntry(*line) || line->isReadOnly() || !line->isVisibleTo(this)) continue;
    if (const QString message = ownEntryRefusal(*line); !message.isEmpty()) return refuse(line, message);
  }
  return true;
}

bool RecordForm::save() {
  const Request request = controller_.request();
  if (request == Request::View) {
    finish(Response::Completed);
    return true;
  }
  if (!entriesReadable()) return false;
  // The checks see what the entries show, also a value typed but not yet left.
  takeControls();
  if (definition_.check && !definition_.check(*this)) {
    focusFirstField();
    return false;
  }
  accepting_ = true;
  bool written = true;
  for (const tables::CheckDef& check : primary_.table().checks) {
    if (!primary_.checkField(check.field, true)) {
      written = false;
      break;
    }
  }
  if (written) written = request == Request::Insert ? insertRecord(primary_) : updateRecord(primary_);
  accepting_ = false;
  if (!written) {
    focusFirstField();
    return false;
  }
  unsavedNew_ = false;
  controller_.context().slot<FormHistory>().of(definition_, primary_.table()) = record();
  if (definition_.saved) definition_.saved(*this);
  if (request == Request::Insert && definition_.insertAction == InsertAction::StayOpen) {
    controller_.setResponse(Response::Completed);
    if (!prepareNewRecord()) {
      finish(Response::Completed);
      return true;
    }
    display();
    focusFirstField();
    return true;
  }
  finish(Response::Completed);
  return true;
}

void RecordForm::reject() {
  const Request request = controller_.request();
  if ((request == Request::Insert || request == Request::Change) && changed_) {
    const PromptButton answer =
        PromptService::ask(QStringLiteral("Do you want to save the changes to this record?"),
                           QStringLiteral("Save Record"), PromptIcon::Question, ButtonYes | ButtonNo | ButtonCancel,
                           ButtonYes);
    if (answer == ButtonYes) {
      save();
      return;
    }
    if (answer != ButtonNo) {
      focusFirstField();
      return;
    }
  }
  finish(Response::Cancelled);
}

void RecordForm::finish(Response response) {
  controller_.setResponse(response);
  done(response == Response::Completed ? QDialog::Accepted : QDialog::Rejected);
}

void RecordForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) {
    // The own controls are set up by now: Tab follows the layout and passes over what only shows.
    keepReadOnlyEntriesOffTab(this);
    chainFocus(focusOrder());
    focusFirstField();
  }
}

bool RecordForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isRecallKey(*static_cast<QKeyEvent*>(event))) {
    for (const Entry& entry : entries_) {
      if (entry.widget == watched && entry.table == &primary_ && entry.definition->recall) {
        recall(entry);
        return true;
      }
    }
    for (const auto& [control, field] : ownRecalls_) {
      if (control != watched) continue;
      const QByteArray saved = lastSaved().bytes(field);
      changeRecord([field, &saved](Record& record) { record.setBytes(field, saved); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

const Record& RecordForm::lastSaved() const {
  return controller_.context().slot<FormHistory>().of(definition_, primary_.table());
}

void RecordForm::recall(const Entry& entry) {
  if (controller_.request() == Request::View) return;
  const Record& saved = lastSaved();
  if (entry.field->type == tables::FieldType::Memo) record().setText(entry.field, saved.text(entry.field));
  else record().setBytes(entry.field, saved.bytes(entry.field));
  showEntry(entry);
  changed_ = true;
}

Response runForm(const FormLayout& definition, QWidget* parent) {
  Response response = Response::Cancelled;
  {
    WindowController controller(definition.procedure);
    TableAccess& primary = controller.table(definition.primary);
    bool opened = controller.openTable(primary);
    for (const QString& other : definition.otherTables) opened = opened && controller.openTable(controller.table(other));
    for (const LookupLayout& lookup : definition.lookups) opened = opened && controller.openTable(controller.table(lookup.table));
    const Request request = controller.request();
    if (!opened) {
      controller.setResponse(Response::Cancelled);
    } else if (request == Request::Insert && definition.insertAction == InsertAction::Refuse) {
      PromptService::tell(QStringLiteral("This form cannot be used to insert a record"),
                          QStringLiteral("Invalid Request"));
      controller.setResponse(Response::Cancelled);
    } else if (request == Request::Delete) {
      controller.setResponse(deleteRecord(primary, tables::Prompting::Confirm) ? Response::Completed : Response::Cancelled);
    } else {
      controller.setHelpTopic(definition.helpTopic);
      RecordForm form(definition, controller, parent ? parent : dialogOwner());
      if (request != Request::Insert || form.prepareNewRecord()) {
        if (definition.opened) definition.opened(form);
        form.display();
        form.exec();
      } else {
        controller.setResponse(Response::Cancelled);
      }
      // A new record that numbering stored goes again, with whatever was linked to it meanwhile.
      if (form.holdsUnsavedNew()) deleteRecord(primary, tables::Prompting::Interactive);
    }
    response = controller.response();
    // A browse's range values are for this form only, whether or not it prepared a record.
    controller.context().slot<PendingSeed>().seed = nullptr;
  }
  return response;
}

}  // namespace kinovar::browse_form
