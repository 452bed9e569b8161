/*
 * Adds drop lists, radio options and check boxes to a RecordForm and tags each with the dynamic
 * property boundField, which names the number field it edits. A user's choice writes that field at
 * once through store and changeRecord. showControls walks every child widget, skips those without
 * the property, and sets each tagged one from the record's number. The property is therefore the
 * only thing that tells bound controls apart from the form's other widgets.
 */
#include "stored_tests/stored_test_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTreeView>

#include "tables/record.h"
#include "tables/table_access.h"
#include "browse_form/record_form.h"
#include "registers/form_controls.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

// The item-data role read for a row's id, both when a choice is stored and when the record is
// shown.
constexpr int kIdRole = Qt::UserRole;
// The field a control shows and stores, as a dynamic property of the control.
constexpr const char* kBoundField = "boundField";

void bind(RecordForm& form, QWidget* control, const QString& field) {
  control->setProperty(kBoundField, field);
  // Disabled in view mode, so no user choice can reach store then.
  control->setEnabled(form.request() != Request::View);
}

int32_t valueOf(RecordForm& form, const QString& field) {
  // Reads through the primary table's field definition and narrows the number to 32 bits.
  return int32_t(form.record().number(form.primary().field(field)));
}

void store(RecordForm& form, const QString& field, int32_t value) {
  // field and value are copied into the lambda; only the form is captured by reference.
  form.changeRecord([&form, field, value](tables::Record& record) {
    record.setNumber(form.primary().field(field), value);
  });
}

}  // namespace

QComboBox* addDropList(RecordForm& form, const QString& tab, const QString& prompt, const QString& name,
                       const QStringList& headers, const QString& field, int row) {
  QComboBox* list = registers::makeDropList(name, headers);
  bind(form, list, field);
  form.addControl(tab, prompt, list, row);
  QObject::connect(list, &QComboBox::activated, &form, [&form, list, field](int chosen) {
    // activated fires only on a user's choice, not on setCurrentIndex in showControls, so showing
    // a record never writes it back.
    if (chosen >= 0) store(form, field, list->itemData(chosen, kIdRole).toInt());
  });
  return list;
}

QComboBox* addPersonList(RecordForm& form, const QString& tab, const QString& field, int row) {
  return addDropList(form, tab, QStringLiteral("Person:"), QStringLiteral("GLO:PERSON"), {QStringLiteral("Name")}, field,
                     row);
}

void fillPersonList(RecordForm& form) {
  registers::fillDropList(form.findChild<QComboBox*>(QStringLiteral("GLO:PERSON")), registers::everyPerson());
}

const std::vector<std::pair<int, QString>>& sideOptions() {
  static const std::vector<std::pair<int, QString>> sides = {
      {1, QStringLiteral("Both")}, {2, QStringLiteral("Left")}, {3, QStringLiteral("Right")}};
  return sides;
}

void addOption(RecordForm& form, const QString& tab, const QString& prompt, const QString& name,
               const std::vector<std::pair<int, QString>>& options, const QString& field, int row) {
  auto* box = new QWidget;
  box->setObjectName(name);
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(box);
  for (const auto& [value, text] : options) {
    auto* radio = new QRadioButton(text);
    radio->setObjectName(name + QString::number(value));
    group->addButton(radio, value);
    line->addWidget(radio);
  }
  line->addStretch();
  bind(form, box, field);
  form.addControl(tab, prompt, box, row);
  // The button id given to addButton is the option value, so a click stores that value directly.
  QObject::connect(group, &QButtonGroup::idClicked, &form, [&form, field](int value) { store(form, field, value); });
}

void addFlag(RecordForm& form, const QString& tab, const QString& text, const QString& field, int row) {
  auto* flag = new QCheckBox(text);
  flag->setObjectName(field);
  bind(form, flag, field);
  form.addControl(tab, QString(), flag, row);
  // clicked fires only on user action, not on setChecked from showControls.
  QObject::connect(flag, &QCheckBox::clicked, &form, [&form, field](bool ticked) { store(form, field, ticked ? 1 : 0); });
}

void showControls(RecordForm& form) {
  for (QWidget* control : form.findChildren<QWidget*>()) {
    const QString field = control->property(kBoundField).toString();
    if (field.isEmpty()) continue;
    const int32_t value = valueOf(form, field);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
      // A value of 0 clears the list to index -1; an id missing from the rows also gives -1 from
      // findData.
      list->setCurrentIndex(value == 0 ? -1 : list->findData(value, kIdRole));
    } else if (auto* flag = qobject_cast<QCheckBox*>(control)) {
      flag->setChecked(value != 0);
    } else if (auto* group = control->findChild<QButtonGroup*>()) {
      // No radio stands for a value the option does not offer.
      group->setExclusive(false);
      for (QAbstractButton* radio : group->buttons()) radio->setChecked(group->id(radio) == value);
      // Exclusivity comes back afterwards so that clicks switch radios again; while it was off, a
      // value such as 0 could leave every radio unchecked.
      group->setExclusive(true);
    }
  }
}

}  // namespace kinovar::stored_tests
