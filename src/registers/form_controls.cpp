/*
 * Builds form controls that are bound to a RecordForm. Radio choices and check boxes write a
 * 16-bit value into their field through changeRecord when the user clicks them. Drop lists keep
 * each row's record id under kIdRole. The show functions copy record values into the controls
 * without emitting the click or activation signals, so displaying a record never writes it back.
 */
#include "registers/form_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

#include "browse_form/record_form.h"
#include "platform/prompt.h"
#include "tables/record.h"

namespace kinovar::registers {

using namespace browse_form;

namespace {

// The role on a row's first-column item that holds the record id. It is read by dropListId,
// selectDropListRow and showDropListText.
constexpr int kIdRole = Qt::UserRole;

}  // namespace

QWidget* makeChoice(RecordForm& form, const QString& name, const std::vector<std::pair<int, const char*>>& options,
                    const char* field, const QString& tip) {
  auto* box = new QWidget;
  box->setObjectName(name);
  box->setToolTip(tip);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(box);
  for (const auto& [value, text] : options) {
    auto* radio = new QRadioButton(QString::fromLatin1(text));
    // showChoice finds each radio by this name. For example, name "Side" and value 2 give "Side2".
    radio->setObjectName(name + QString::number(value));
    // Controls are created disabled when the form only shows the record.
    radio->setEnabled(form.request() != Request::View);
    // Never narrower than its text: translated when the form is shown, after the form took its
    // size, a longer word would be cut ("Venstr") rather than widen the form.
    radio->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    group->addButton(radio, value);
    row->addWidget(radio);
  }
  row->addStretch();
  QObject::connect(group, &QButtonGroup::idClicked, &form, [&form, field](int value) {
    // The button id is the option's value and is stored as int16_t. The field pointer is kept
    // inside the connection, so it must point to storage that outlives the form, such as a string
    // literal.
    form.changeRecord([field, value](tables::Record& record) { record.set(QString::fromLatin1(field), int16_t(value)); });
  });
  return box;
}

QButtonGroup* addChoice(RecordForm& form, const QString& tab, const QString& prompt, const QString& name,
                        const std::vector<std::pair<int, const char*>>& options, const char* field,
                        const QString& tip, int at) {
  QWidget* box = makeChoice(form, name, options, field, tip);
  form.addControl(tab, prompt, box, at);
  // This returns the one QButtonGroup that makeChoice created inside the box.
  return box->findChild<QButtonGroup*>();
}

void showChoice(QWidget* option, int value) {
  for (auto* radio : option->findChildren<QRadioButton*>()) {
    radio->setAutoExclusive(false);
    // setChecked emits neither clicked nor idClicked, so showing a value does not call
    // changeRecord.
    radio->setChecked(radio->objectName() == option->objectName() + QString::number(value));
    radio->setAutoExclusive(true);
  }
}

QCheckBox* makeFlag(RecordForm& form, const QString& text, const QString& field) {
  auto* flag = new QCheckBox(text);
  flag->setObjectName(field);
  flag->setEnabled(form.request() != Request::View);
  QObject::connect(flag, &QCheckBox::clicked, &form, [&form, field](bool ticked) {
    // A tick is stored as 1 and no tick as 0.
    form.changeRecord([&field, ticked](tables::Record& record) { record.set(field, int16_t(ticked)); });
  });
  return flag;
}

void showFlag(RecordForm& form, const QString& field) {
  // A control under that field name that is not a check box is left alone. Any nonzero stored
  // value shows as ticked.
  if (auto* flag = qobject_cast<QCheckBox*>(form.control(field)))
    flag->setChecked(form.record().get<int16_t>(field) != 0);
}

QComboBox* makeDropList(const QString& name, const QStringList& headers) {
  auto* list = new QComboBox;
  list->setObjectName(name);
  showDropListColumns(list, headers);
  return list;
}

void showDropListColumns(QComboBox* list, const QStringList& headers) {
  // The model gets one column per header and is parented to the list. Calling this again replaces
  // the model, which drops any rows it held.
  auto* model = new QStandardItemModel(0, int(headers.size()), list);
  model->setHorizontalHeaderLabels(headers);
  list->setModel(model);
  // A single column keeps the combo box's default popup. Two or more columns get a tree view so
  // the header labels appear.
  if (headers.size() > 1) {
    auto* view = new QTreeView;
    view->setRootIsDecorated(false);
    view->header()->setStretchLastSection(true);
    list->setView(view);
  }
}

void fillDropList(QComboBox* list, const std::vector<Choice>& choices) {
  // The static_cast assumes the model came from showDropListColumns.
  auto* model = static_cast<QStandardItemModel*>(list->model());
  model->removeRows(0, model->rowCount());
  for (const Choice& choice : choices) {
    QList<QStandardItem*> row;
    for (int column = 0; column < model->columnCount(); ++column)
      row << new QStandardItem(column < choice.texts.size() ? choice.texts[column] : QString());
    row.front()->setData(choice.id, kIdRole);
    model->appendRow(row);
  }
  // No row is selected after filling, so the caller selects one with selectDropListRow or
  // showDropListText.
  list->setCurrentIndex(-1);
  // A list of several columns opens as wide as its columns, whatever the width of the list itself
  // (a narrow person list would cut the birth date).
  if (auto* view = qobject_cast<QTreeView*>(list->view())) {
    // The popup width is the frame on both sides plus a scroll bar plus, for each column, the
    // larger of its content width and its header width. For example, columns of 120 and 90 with
    // headers of 100 and 110 add 230.
    int width = 2 * view->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QAbstractItemView* rows = view;
    for (int column = 0; column < model->columnCount(); ++column) {
      view->resizeColumnToContents(column);
      width += std::max(rows->sizeHintForColumn(column), view->header()->sectionSizeHint(column));
    }
    view->setMinimumWidth(width);
  }
}

// A row outside the list has no data there, and toInt then gives 0.
int32_t dropListId(const QComboBox* list, int row) { return list->itemData(row, kIdRole).toInt(); }

void selectDropListRow(QComboBox* list, int32_t id) {
  // Id 0 means no record. Like an id missing from the list, it leaves the current row as it was.
  if (id == 0) return;
  const int row = list->findData(id, kIdRole);
  if (row >= 0) list->setCurrentIndex(row);
}

QComboBox* makeLookupDropList(const QString& name, const QStringList& headers) {
  QComboBox* list = makeDropList(name, headers);
  // The line edit is editable so that showDropListText can show any text, and it is read-only so
  // the user cannot type into it.
  list->setEditable(true);
  list->lineEdit()->setReadOnly(true);
  list->setInsertPolicy(QComboBox::NoInsert);
  return list;
}

void showDropListText(QComboBox* list, int32_t id, const QString& text) {
  // Id 0, or an id not in the list, clears the current row. The edit text then still shows the
  // given text.
  list->setCurrentIndex(id == 0 ? -1 : list->findData(id, kIdRole));
  list->setEditText(text);
}

void bindDropList(RecordForm& form, QComboBox* list, const QString& field, QString& shown) {
  list->setEnabled(form.request() != Request::View);
  // activated fires only on a user's choice, not on setCurrentIndex, so filling or showing a list
  // does not write the record.
  QObject::connect(list, &QComboBox::activated, &form, [&form, list, field, &shown](int row) {
    if (row < 0) return;
    const int32_t id = dropListId(list, row);
    tables::Record probe = form.record();
    probe.set(field, id);
    // The id is first tried on a copy of the record. If reading it back gives a different number,
    // the field cannot hold it, and the real record stays unchanged.
    if (probe.get<int64_t>(field) != id) {
      PromptService::tell(QStringLiteral("The number %1 of \"%2\" is too large to be stored in this record.")
                              .arg(id)
                              .arg(list->itemText(row)));
      // Redisplaying restores the list to the record's current value after the refused choice.
      form.display();
      return;
    }
    // shown refers to the caller's string, so that string must outlive the form. It is updated
    // before the record changes.
    shown = list->itemText(row);
    form.changeRecord([&field, id](tables::Record& record) { record.set(field, id); });
  });
}

}  // namespace kinovar::registers
