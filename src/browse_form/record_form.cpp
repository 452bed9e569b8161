#include "browse_form/record_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>

#include "core/picture.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "translation/window_translator.h"
#include "platform/prompt.h"
#include "browse_form/record_store.h"

namespace kinovar::records {

using tables::FieldDef;
using tables::Record;
using tables::TableAccess;

namespace {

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
  const tables::TableDef* def = tables::Dictionary::instance().table(label);
  Q_ASSERT_X(def, "RecordForm", qPrintable(label));
  return TableAccess::of(*def, context);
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
  auto* form = static_cast<QFormLayout*>(tabPage(tab)->layout());
  auto* label = new QLabel(prompt);
  label->setBuddy(widget);
  form->insertRow(row, label, widget);
}

int RecordForm::rowOf(const QString& name) const {
  // A control that shares its row with another (addBeside) is found through the row's holder.
  for (QWidget* widget = control(name); widget; widget = widget->parentWidget()) {
    for (QWidget* page : std::as_const(pages_)) {
      int row = -1;
      QFormLayout::ItemRole role;
      static_cast<QFormLayout*>(page->layout())->getWidgetPosition(widget, &row, &role);
      if (row >= 0) return row;
    }
  }
  return -1;
}

void RecordForm::addBeside(const QString& name, QWidget* extra, Side side) {
  QWidget* widget = control(name);
  for (QWidget* page : std::as_const(pages_)) {
    auto* form = static_cast<QFormLayout*>(page->layout());
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(widget, &row, &role);
    if (row < 0) continue;
    form->removeWidget(widget);
    auto* both = new QWidget;
    auto* line = new QHBoxLayout(both);
    line->setContentsMargins(0, 0, 0, 0);
    if (side == Side::Left) line->addWidget(extra);
    line->addWidget(widget, 1);
    if (side == Side::Right) line->addWidget(extra);
    form->setWidget(row, role, both);
    return;
  }
}

void RecordForm::setControlVisible(const QString& name, bool visible) {
  QWidget* widget = control(name);
  if (!widget) return;
  for (QWidget* page : std::as_const(pages_)) {
    auto* form = static_cast<QFormLayout*>(page->layout());
    if (form->indexOf(widget) >= 0) {
      form->setRowVisible(widget, visible);
      return;
    }
  }
  widget->setVisible(visible);
}

void RecordForm::setTabVisible(const QString& title, bool visible) {
  if (QWidget* page = pages_.value(title)) tabs_->setTabVisible(tabs_->indexOf(page), visible);
}

void RecordForm::enableRecall(QWidget* control, const QString& field) {
  const FieldDef* def = primary_.field(field);
  Q_ASSERT_X(def, "RecordForm::enableRecall", qPrintable(field));
  ownRecalls_.emplace_back(control, def);
  control->installEventFilter(this);
}

void RecordForm::buildWindow() {
  setObjectName(definition_.procedure);
  setSizeGripEnabled(definition_.resizable);
  const Request request = controller_.request();
  setWindowTitle(request == Request::View     ? definition_.viewTitle
                 : request == Request::Insert ? definition_.insertTitle
                                              : definition_.changeTitle);
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("Sheet"));
  layout->addWidget(tabs_, 1);
  const bool readOnly = request == Request::View;

  for (const FieldLayout& field : definition_.fields) {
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
    Q_ASSERT_X(def, "RecordForm", qPrintable(field.field));
    const bool editable = !readOnly && table == &primary_;
    QWidget* widget = nullptr;
    if (def->type == tables::FieldType::Memo) {
      auto* memo = new QPlainTextEdit;
      memo->setReadOnly(!editable);
      connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!displaying_) changed_ = true;
      });
      widget = memo;
    } else {
      auto* entry = new QLineEdit;
      const QString picture = pictureOf(field, *def);
      entry->setProperty(kPictureProperty, picture.isEmpty() ? QStringLiteral("@n-14") : picture);
      if (def->isText()) {
        entry->setMaxLength(def->length);
      } else {
        entry->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9,]*[.]?[0-9]*")), entry));
        entry->setAlignment(Qt::AlignRight);
      }
      entry->setReadOnly(!editable);
      connect(entry, &QLineEdit::textEdited, this, [this] { changed_ = true; });
      widget = entry;
    }
    widget->setObjectName(def->label);
    if (field.recall) widget->installEventFilter(this);
    entries_.push_back({&field, def, table, widget});
    addControl(field.tab, field.prompt, widget);
  }
  if (definition_.build) definition_.build(*this);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  ok->setVisible(!readOnly);
  QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("Cancel"));
  connect(ok, &QPushButton::clicked, this, [this] { save(); });
  connect(cancel, &QPushButton::clicked, this, &RecordForm::reject);
  if (definition_.helpButton) {
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("Help"));
    connect(help, &QPushButton::clicked, this, [this] {
      takeControls();
      controller_.showHelp();
    });
  }
  layout->addWidget(buttons);
  TranslateWhenShown(this);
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
  const QString picture = line->property(kPictureProperty).toString();
  if (entry.field->isText()) line->setText(source.text(entry.field));
  else line->setText(formatPicture(picture, source.number(entry.field)).trimmed());
}

void RecordForm::changeRecord(const std::function<void(Record&)>& change) {
  if (controller_.request() == Request::View) return;
  takeControls();
  if (change) change(record());
  changed_ = true;
  display();
}

void RecordForm::takeControls() {
  for (const Entry& entry : entries_) {
    if (entry.table != &primary_) continue;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(entry.widget)) {
      record().setText(entry.field, memo->toPlainText());
    } else if (auto* line = qobject_cast<QLineEdit*>(entry.widget)) {
      if (entry.field->isText()) {
        record().setText(entry.field, line->text());
      } else {
        // Text that is no number (a lone sign) reads as 0, as an empty entry does.
        const Picture picture = Picture::parse(line->property(kPictureProperty).toString());
        record().setNumber(entry.field, picture.read(line->text()).value_or(0.0));
      }
    }
  }
}

void RecordForm::focusFirstField() {
  QWidget* first = definition_.firstField.isEmpty() ? nullptr : control(definition_.firstField);
  if (!first && !entries_.empty()) first = entries_.front().widget;
  if (!first) return;
  for (QWidget* page = first; page; page = page->parentWidget())
    if (tabs_->indexOf(page) >= 0) tabs_->setCurrentWidget(page);
  first->setFocus();
}

bool RecordForm::save() {
  const Request request = controller_.request();
  if (request == Request::View) {
    finish(Response::Completed);
    return true;
  }
  if (definition_.check && !definition_.check(*this)) {
    focusFirstField();
    return false;
  }
  accepting_ = true;
  takeControls();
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
  focusFirstField();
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
      RecordForm form(definition, controller, parent);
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

}  // namespace kinovar::records
