// Stored rehab, reaction, shuttle-run and running-analysis tests written straight into their
// tables, and short ways to read what the windows show and store.
#pragma once
#include <QAbstractItemModel>
#include <QTableView>

#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "browse_form/form_list.h"
#include "support/records_fixture.h"

namespace kinovar::stored_tests::testing {

using namespace browse_form;
using namespace kinovar::testing;

class StoredFormListTest : public RecordsTest {
 protected:
  using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

  // A record of `label` with `fields` (labels with prefix), stored as given.
  void add(const char* label, Fields fields) {
    store(label, [&](tables::Record& r) {
      for (const auto& [field, value] : fields) r.setValue(r.table().field(QString::fromLatin1(field)), value);
    });
  }
  // Persons numbered 1..names.size() in the order given.
  void addPersons(const QStringList& names) {
    for (const QString& name : names) addPerson(name);
  }
  // One number field of every record of `label`, in record order.
  std::vector<double> stored(const char* label, const char* field) {
    std::vector<double> values;
    tables::TableAccess& t = table(label);
    EXPECT_TRUE(t.open());
    t.setOrder(nullptr);
    while (t.next()) values.push_back(t.record().number(t.field(QString::fromLatin1(field))));
    t.close();
    return values;
  }
  static QStringList rowOf(const QAbstractItemModel& model, int r) {
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
    return cells;
  }
  static QStringList column(const QAbstractItemModel& model, int c) {
    QStringList cells;
    for (int r = 0; r < model.rowCount(); ++r) cells << model.index(r, c).data().toString();
    return cells;
  }
  static FormList* listIn(QWidget* form) {
    auto* list = form->findChild<FormList*>();
    EXPECT_TRUE(list);
    return list;
  }
  static void highlight(FormList* list, int row) { list->list()->setCurrentIndex(list->model().index(row, 0)); }
  static void choose(QWidget* form, const char* combo, const QString& text) {
    auto* box = form->findChild<QComboBox*>(QString::fromLatin1(combo));
    ASSERT_TRUE(box) << combo;
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  static QStringList itemsOf(QWidget* form, const char* combo) {
    QStringList items;
    auto* box = form->findChild<QComboBox*>(QString::fromLatin1(combo));
    for (int i = 0; box && i < box->count(); ++i) items << box->itemText(i);
    return items;
  }
};

}  // namespace kinovar::stored_tests::testing
