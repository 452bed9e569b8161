// Registers with persons and exercises (one standing for a standard exercise, one of its own), the
// shipped standard exercises, and short ways to store test headers with their child rows and to
// read stored rows back on a context of their own.
#pragma once
#include <QAbstractButton>
#include <QComboBox>
#include <QTabBar>
#include <QTableView>

#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "browse_form/form_list.h"
#include "core/day_time.h"
#include "lists/drop_lists.h"
#include "support/records_fixture.h"
#include "shell/global_data.h"
#include "tables/catalogue/catalogue.h"
#include "tables/reference_files.h"

namespace kinovar::stored_tests::testing {

using namespace browse_form;
using namespace kinovar::testing;

class StoredTestsTest : public RecordsTest {
 protected:
  StoredTestsTest() {
    // The shipped standard exercises only (no sports, no pictures): the names the lists join in.
    std::vector<tables::TableDecl> standards;
    for (const tables::TableDecl& decl : tables::catalogue::all())
      if (QLatin1StringView(decl.label) == u"STDMachine") standards.push_back(decl);
    EXPECT_TRUE(tables::installReferenceTables(standards, nullptr));
    glo().loadUnit = 1;
    glo().loadUnitText = QStringLiteral("kg");
    dropLists().reset();
    anna_ = addPerson(QStringLiteral("Berg, Anna"));
    lars_ = addPerson(QStringLiteral("Moe, Lars"));
    legPress_ = exercise(QStringLiteral("Leg press lab"), 1, 2);  // stands for the standard "Leg press"
    rowing_ = exercise(QStringLiteral("Rowing pull"), 1, 0);
    plate_ = exercise(QStringLiteral("Plate stand lab"), 6, 8);  // "Standing on force platform"
  }
  ~StoredTestsTest() override {
    glo().loadUnit = 0;
    glo().loadUnitText.clear();
    dropLists().reset();
  }

  int32_t exercise(const QString& name, int type, int standardId) {
    return store("MACHINE", [&](tables::Record& r) {
             r.setText(r.table().field(u"MAC:MACHINE"), name);
             r.set(u"MAC:MACHINETYPE", type);
             r.set(u"MAC:STDMACHINEID", standardId);
             r.set(u"MAC:ENCODERNO", 1);
           })
        .get<int32_t>(u"MAC:MACHINEID");
  }
  int32_t group(const QString& description) {
    const int32_t number = store("Group", [&](tables::Record& r) {
                             r.setText(r.table().field(u"GRO:GROUPDESCR"), description);
                           }).get<int32_t>(u"GRO:GROUPNO");
    store("Group2", [&](tables::Record& r) {
      r.set(u"GRO2:GROUPNO", number);
      r.set(u"GRO2:ATHID", anna_);
    });
    return number;
  }

  // A stored row of `label` with the given fields (label, number or text).
  void storeRow(const char* label, std::initializer_list<std::pair<const char*, QVariant>> fields) {
    store(label, [&](tables::Record& r) {
      for (const auto& [field, value] : fields) r.setValue(r.table().field(QString::fromLatin1(field)), value);
    });
  }
  // The stored record of `label` whose `field` holds `value`, read on a context of its own (as
  // another window would see it); cleared when there is none.
  tables::Record stored(const char* label, const char* field, const QVariant& value) {
    tables::TableAccess& t = table(label, &other_);
    EXPECT_TRUE(t.open());
    tables::Record found(t.table());
    t.setOrder(nullptr);
    while (t.next()) {
      if (t.record().value(t.field(QString::fromLatin1(field))) == value) {
        found = t.record();
        break;
      }
    }
    t.close();
    return found;
  }
  // How many stored rows of `label` have `field` equal to `value`.
  int rowsWith(const char* label, const char* field, const QVariant& value) {
    tables::TableAccess& t = table(label, &other_);
    EXPECT_TRUE(t.open());
    int n = 0;
    t.setOrder(nullptr);
    while (t.next()) n += t.record().value(t.field(QString::fromLatin1(field))) == value;
    t.close();
    return n;
  }

  static QStringList row(const BrowseWindow& browse, int r) {
    QStringList cells;
    for (int c = 0; c < browse.model().columnCount(); ++c) cells << browse.model().index(r, c).data().toString();
    return cells;
  }
  static QStringList modelRow(const QAbstractItemModel& model, int r) {
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
    return cells;
  }
  // The step that chooses the person `name` in the person picker.
  static std::function<void(QWidget*)> pickPerson(const QString& name) {
    return [name](QWidget* picker) {
      auto* people = qobject_cast<BrowseWindow*>(picker);
      ASSERT_TRUE(people);
      for (int r = 0; r < people->model().rowCount(); ++r)
        if (people->model().index(r, 1).data().toString() == name) people->list()->setCurrentIndex(people->model().index(r, 0));
      click(picker, "Select");
    };
  }
  static void highlight(FormList* list, int r) { list->list()->setCurrentIndex(list->model().index(r, 0)); }
  // Highlights the row whose first column shows `first`.
  static void highlight(BrowseWindow& browse, const QString& first) {
    for (int r = 0; r < browse.model().rowCount(); ++r) {
      if (browse.model().index(r, 0).data().toString() == first) {
        browse.list()->setCurrentIndex(browse.model().index(r, 0));
        return;
      }
    }
    ADD_FAILURE() << "no row " << first.toStdString();
  }
  static void choose(QWidget* form, const char* list, const QString& text) {
    auto* box = form->findChild<QComboBox*>(QString::fromLatin1(list));
    ASSERT_TRUE(box) << list;
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  // The step that answers the load-correction dialog with `type` and `value`.
  static std::function<void(QWidget*)> correction(int type, const QString& value) {
    static const char* const entries[] = {"", "NEWBW", "NEWPERCENTAGE", "NEWEXTLOAD"};
    return [type, value](QWidget* dialog) {
      auto* radio = dialog->findChild<QWidget*>(QStringLiteral("CORRTYPE%1").arg(type));
      ASSERT_TRUE(radio);
      static_cast<QAbstractButton*>(radio)->click();
      kinovar::testing::type(dialog, entries[type], value);
      click(dialog, "BUTTONEXECUTE");
    };
  }

  int32_t anna_ = 0, lars_ = 0, legPress_ = 0, rowing_ = 0, plate_ = 0;
  const int32_t day_ = daytime::dayNumber(QDate(2024, 3, 5));
  const int32_t time_ = ((10 * 60 + 30) * 60 + 15) * 100;  // 10:30:15
};

}  // namespace kinovar::stored_tests::testing
