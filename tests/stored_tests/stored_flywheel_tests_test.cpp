// The stored flywheel tests with their repetitions and the flywheel training log: lists, forms
// and the windows at a small and a large size; every outcome read back from the tables.
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>

#include "browse_form/record_form.h"
#include "stored_tests/stored_flywheel_tests.h"
#include "stored_tests_fixture.h"
#include "support/screenshots.h"
#include "support/shipped_language.h"

namespace kinovar::stored_tests::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

class StoredFlywheel : public StoredTestsTest {
 protected:
  // Each test registers its own exercise, squat_, beside the fixture's exercises.
  StoredFlywheel() { squat_ = exercise(QStringLiteral("Flywheel squat"), 3, 0); }

  // Stores a VuVeSpin1 test and, when reps is above 0, that many VuVeSpin2 repetitions numbered
  // from 1. Their work is 101, 102 and so on, with a work time of 0.8 and power 250.37 each.
  void addTest(int testNo, int32_t person, int32_t exercise, int reps = 0) {
    storeRow("VuVeSpin1", {{"YOSP1:TESTNO", testNo}, {"YOSP1:PERSONID", person}, {"YOSP1:EXERCISEID", exercise},
                           {"YOSP1:SIDE", 1}, {"YOSP1:DATE", day_}, {"YOSP1:TIME", time_}});
    for (int rep = 1; rep <= reps; ++rep)
      storeRow("VuVeSpin2", {{"YOSP2:TESTNO", testNo}, {"YOSP2:REPNO", rep}, {"YOSP2:WORK", 100.0 + rep},
                             {"YOSP2:WORKTIME", 0.8}, {"YOSP2:POWER", 250.37}});
  }
  // A log row carries a person, an exercise and a date but no test number, so it is not tied to
  // any test.
  void addLogRow(int32_t person, int32_t exercise, double work) {
    storeRow("VuVeSpin3", {{"YOSP3:PERSONID", person}, {"YOSP3:EXERCISEID", exercise}, {"YOSP3:DATE", day_},
                           {"YOSP3:SIDE", 1}, {"YOSP3:WORK", work}});
  }
  // Collects the first cell of every list row in the order shown, to check both filtering and
  // order.
  static QStringList firstColumn(const BrowseWindow& browse) {
    QStringList cells;
    for (int r = 0; r < browse.model().rowCount(); ++r) cells << row(browse, r)[0];
    return cells;
  }

  int32_t squat_ = 0;
};

TEST_F(StoredFlywheel, AnExerciseThatStandsForAStandardOneShowsBothNames) {
  addTest(1, anna_, legPress_);
  addTest(2, lars_, squat_);
  addTest(3, 66, 99);  // neither person nor exercise registered any more
  BrowseWindow browse(flywheelBrowse());
  ASSERT_EQ(browse.model().rowCount(), 3);
  // For legPress_, row 0 shows the exercise's own name, "Leg press lab", and its standard's name,
  // "Leg press".
  EXPECT_EQ(row(browse, 0).mid(0, 4), (QStringList{QStringLiteral("1"), QStringLiteral("Berg, Anna"),
                                                   QStringLiteral("Leg press lab"), QStringLiteral("Leg press")}));
  // The squat has no standard exercise, so the third cell is empty.
  EXPECT_EQ(row(browse, 1).mid(1, 3), (QStringList{QStringLiteral("Moe, Lars"), QStringLiteral("Flywheel squat"), QString()}));
  EXPECT_EQ(row(browse, 2).mid(1, 3), (QStringList{QString(), QString(), QString()}));
  QStringList exercises;
  ModalScript script;
  // Three form steps are queued first. Each changeRecord below then takes the next step in order.
  for (int r = 0; r < 3; ++r) {
    script.then([&](QWidget* form) {
      exercises << textOf(form, "GLO:EXERCISE");
      click(form, "Cancel");
    });
  }
  for (int r = 0; r < 3; ++r) {
    browse.list()->setCurrentIndex(browse.model().index(r, 0));
    browse.changeRecord();
  }
  // The form shows the standard's name for the first test, the squat's own name for the second,
  // and nothing for the unregistered exercise.
  EXPECT_EQ(exercises, (QStringList{QStringLiteral("Leg press"), QStringLiteral("Flywheel squat"), QString()}));
}

// In Italian the shown browse heads its columns once translated: "Date" is "Data", not the "Dati"
// ("data") of a second translation; its title is the language's, without the catalogue's sense.
TEST_F(StoredFlywheel, InItalianTheColumnTitlesAreTranslatedOnce) {
  ShippedLanguage italian(home_.root());
  ASSERT_TRUE(italian.installed());
  // Language id 2 is loaded, and the checks expect Italian strings.
  italian.load(2);
  addTest(1, anna_, legPress_);
  BrowseWindow browse(flywheelBrowse());
  browse.show();
  QStringList titles;
  // The column titles are taken from the model's horizontal header data.
  for (int c = 0; c < browse.model().columnCount(); ++c) titles << browse.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  EXPECT_TRUE(titles.contains(QStringLiteral("Data"))) << titles.join(u',').toStdString();
  EXPECT_FALSE(titles.contains(QStringLiteral("Dati"))) << titles.join(u',').toStdString();
  EXPECT_EQ(browse.windowTitle(), QStringLiteral("Sfoglia i test VuVe Multi Gym"));
}

TEST_F(StoredFlywheel, TheFormOffersFlywheelExercisesAndStoresTheChoices) {
  addTest(1, anna_, legPress_);
  BrowseWindow browse(flywheelBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Changing a VuVeSpin1 Record"));
    auto* exercises = form->findChild<QComboBox*>(QStringLiteral("GLO:EXERCISE"));
    // The exercise box offers exactly one choice, the squat, even though the trial is stored with
    // legPress_.
    ASSERT_EQ(exercises->count(), 1);
    EXPECT_EQ(exercises->itemText(0), QStringLiteral("Flywheel squat"));
    choose(form, "GLO:EXERCISE", QStringLiteral("Flywheel squat"));
    choose(form, "GLO:PERSON", QStringLiteral("Moe, Lars"));
    EXPECT_EQ(textOf(form, "GLO:EXERCISE"), QStringLiteral("Flywheel squat"));
    // OK writes the new person and exercise, while the date and time must stay as stored.
    click(form, "OK");
  });
  browse.changeRecord();
  const tables::Record test = stored("VuVeSpin1", "YOSP1:TESTNO", 1);
  EXPECT_EQ(test.get<int32_t>(u"YOSP1:EXERCISEID"), squat_);
  EXPECT_EQ(test.get<int32_t>(u"YOSP1:PERSONID"), lars_);
  EXPECT_EQ(test.get<int32_t>(u"YOSP1:DATE"), day_);
  EXPECT_EQ(test.get<int32_t>(u"YOSP1:TIME"), time_);
}

TEST_F(StoredFlywheel, DeletingATestRemovesItsRepetitionsButNotTheLog) {
  addTest(1, anna_, squat_, 10);
  addTest(2, anna_, squat_, 2);
  addLogRow(anna_, squat_, 812.5);
  addLogRow(lars_, squat_, 640);
  BrowseWindow browse(flywheelBrowse());
  // No row is highlighted, so the delete acts on the current row. The checks show that this is
  // test 1.
  prompts_.then(ButtonYes);
  browse.deleteRecord();
  // All 10 repetitions of test 1 are gone, while the 2 of test 2 remain.
  EXPECT_EQ(rowsWith("VuVeSpin2", "YOSP2:TESTNO", 1), 0);
  EXPECT_EQ(rowsWith("VuVeSpin2", "YOSP2:TESTNO", 2), 2);
  // The log is not tied to any test, so both of its rows remain.
  BrowseWindow log(flywheelLogBrowse());
  ASSERT_EQ(log.model().rowCount(), 2);
  EXPECT_EQ(row(log, 0)[0], QStringLiteral("Berg, Anna"));
  // Column 5 of the log shows the work, 812.5.
  EXPECT_EQ(row(log, 0)[5].trimmed(), QStringLiteral("812.5"));
}

TEST_F(StoredFlywheel, ARepetitionKeepsItsPowerAsTypedWhenWorkChanges) {
  addTest(1, anna_, squat_, 3);
  BrowseWindow browse(flywheelBrowse());
  ModalScript script;
  // The first step handles the test form. The second handles the repetition form that the first
  // step opens from its repetition list.
  script
      .then([&](QWidget* form) {
        FormList* reps = form->findChild<FormList*>();
        ASSERT_TRUE(reps);
        ASSERT_EQ(reps->model().rowCount(), 3);
        // Row index 1 is repetition 2. Changing it opens the second step before the next line
        // runs.
        highlight(reps, 1);
        EXPECT_EQ(reps->changeRecord(), Response::Completed);
        // Row index 2, repetition 3, is deleted after Yes, which leaves two rows.
        highlight(reps, 2);
        prompts_.then(ButtonYes);
        EXPECT_EQ(reps->deleteRecord(), Response::Completed);
        EXPECT_EQ(reps->model().rowCount(), 2);
        click(form, "OK");
      })
      .then([&](QWidget* rep) {
        EXPECT_EQ(rep->windowTitle(), QStringLiteral("Changing a VuVeSpin2 Record"));
        // The stored power of 250.37 is shown as 250.4.
        EXPECT_EQ(textOf(rep, "YOSP2:POWER"), QStringLiteral("250.4"));
        // Work and work time are retyped, but the power is not recomputed. Every remaining
        // repetition must still hold 250.37.
        type(rep, "YOSP2:WORK", QStringLiteral("150.5"));
        type(rep, "YOSP2:WORKTIME", QStringLiteral("0.5"));
        click(rep, "OK");
      });
  browse.changeRecord();
  tables::TableAccess& reps = table("VuVeSpin2", &other_);
  ASSERT_TRUE(reps.open());
  std::vector<double> works;
  // Every remaining repetition is read in storage order.
  while (reps.next()) {
    works.push_back(reps.record().get<float>(u"YOSP2:WORK"));
    EXPECT_FLOAT_EQ(reps.record().get<float>(u"YOSP2:POWER"), 250.37f);
  }
  reps.close();
  ASSERT_EQ(works.size(), 2u);
  // works[1] belongs to repetition 2, the one that was changed.
  EXPECT_FLOAT_EQ(float(works[1]), 150.5f);
  EXPECT_FLOAT_EQ(float(stored("VuVeSpin2", "YOSP2:REPNO", 2).get<float>(u"YOSP2:WORKTIME")), 0.5f);
}

TEST_F(StoredFlywheel, TheNameTabListsEveryTestUntilAPersonIsChosen) {
  addTest(1, lars_, squat_);
  addTest(2, anna_, squat_);
  addTest(3, lars_, squat_);
  BrowseWindow browse(flywheelBrowse());
  // Tab index 1 is the name tab, which lists tests by person id.
  browse.findChild<QTabBar*>(QStringLiteral("CurrentTab"))->setCurrentIndex(1);
  // By person id: Anna was registered first.
  EXPECT_EQ(firstColumn(browse), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
  ModalScript script;
  // The first person-picker choice is Moe, Lars. The second opening of the picker is closed with
  // Close and no choice.
  script.then(pickPerson(QStringLiteral("Moe, Lars"))).then([](QWidget* picker) { click(picker, "Close"); });
  click(&browse, "SelectPerson");
  EXPECT_EQ(firstColumn(browse), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
  click(&browse, "SelectPerson");  // closed without a choice: the choice stays
  EXPECT_EQ(firstColumn(browse), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
  // Back on tab 0, SelectPerson is hidden and all three tests are listed again.
  browse.findChild<QTabBar*>(QStringLiteral("CurrentTab"))->setCurrentIndex(0);
  EXPECT_TRUE(browse.findChild<QPushButton*>(QStringLiteral("SelectPerson"))->isHidden());
  EXPECT_EQ(browse.model().rowCount(), 3);
}

TEST_F(StoredFlywheel, TheLogFormRefusesAnIdThatNamesNoRecord) {
  addLogRow(anna_, squat_, 700);
  BrowseWindow log(flywheelLogBrowse());
  struct Case {
    const char* field;
    int32_t id;
    QString named;
  };
  // Ids 404 and 405 match no person and no exercise.
  const Case cases[] = {{"YOSP3:PERSONID", 404, QStringLiteral("Person Id")},
                        {"YOSP3:EXERCISEID", 405, QStringLiteral("Exercise Id")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ModalScript script;
    // Each case fills in the Adding form that insertRecord opens.
    script.then([&](QWidget* form) {
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding a VuVeSpin3 Record"));
      EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("OK"))->text().isEmpty());
      type(form, "YOSP3:PERSONID", QString::number(anna_));
      type(form, "YOSP3:EXERCISEID", QString::number(squat_));
      // The case's field is then overwritten with an id that names no record.
      type(form, c.field, QString::number(c.id));
      click(form, "OK");
      // After the refused OK the form stays open.
      ASSERT_TRUE(form->isVisible());
      // The message names the field and the table searched: ATHLETE for a person id, MACHINE for
      // an exercise id.
      EXPECT_EQ(prompts_.shown().back().text,
                QStringLiteral("The value of %1 must be found in the %2 file.")
                    .arg(c.named, c.named == QStringLiteral("Person Id") ? QStringLiteral("ATHLETE") : QStringLiteral("MACHINE")));
      // The field gets a valid id and a power. The second OK stores the row and closes the form.
      type(form, c.field, QString::number(c.named == QStringLiteral("Person Id") ? lars_ : legPress_));
      type(form, "YOSP3:POWER", QStringLiteral("310.2"));
      click(form, "OK");
    });
    log.insertRecord();
  }
  // The log holds one prior row plus one per case, 3 in all, and neither bad id was stored.
  EXPECT_EQ(count("VuVeSpin3"), 3);
  EXPECT_EQ(rowsWith("VuVeSpin3", "YOSP3:PERSONID", 404), 0);
  EXPECT_EQ(rowsWith("VuVeSpin3", "YOSP3:EXERCISEID", 405), 0);
  EXPECT_EQ(rowsWith("VuVeSpin3", "YOSP3:PERSONID", lars_), 1);
  EXPECT_EQ(rowsWith("VuVeSpin3", "YOSP3:EXERCISEID", legPress_), 1);
}

// The form opens wide enough to show its repetitions' columns side by side ("Arbe..." was cut
// beside the test and repetition numbers).
TEST_F(StoredFlywheel, TheFormOpensWideEnoughForItsRepetitionsColumns) {
  addTest(1, anna_, squat_, 3);
  BrowseWindow browse(flywheelBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    FormList* reps = form->findChild<FormList*>();
    ASSERT_TRUE(reps);
    // The tab that holds the repetition list is made current, so that the list is laid out at its
    // shown width.
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(reps)) tabs->setCurrentIndex(i);
    QApplication::processEvents();
    const QTableView* list = reps->list();
    // If the header is no longer than the viewport, every column fits side by side without
    // scrolling.
    EXPECT_LE(list->horizontalHeader()->length(), list->viewport()->width());
    EXPECT_TRUE(form->grab().save(kinovar::testing::screenshotPath(QStringLiteral("UpdateVuVeSpin1_repetitions.png"))));
    click(form, "Cancel");
  });
  browse.changeRecord();
  EXPECT_EQ(script.pending(), 0);
}

// Pictures of the five windows at their smallest and at a large size, in the build folder; at
// both sizes every control shown lies inside its window.
TEST_F(StoredFlywheel, EveryWindowResizesWithItsControlsInside) {
  addTest(1, anna_, legPress_, 3);
  addLogRow(anna_, squat_, 700);
  const auto check = [&](QWidget* window, const QString& name) {
    // Qt keeps a resize to 1 × 1 within the window's minimum size, so this yields the smallest
    // size the window allows.
    for (const QSize size : {QSize(1, 1), QSize(1200, 900)}) {
      window->resize(size);
      QApplication::processEvents();
      // The file name carries the window's actual width, so the two sizes give two pictures.
      EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath(QStringLiteral("%1_%2.png").arg(name).arg(window->width()))));
      for (QWidget* control : window->findChildren<QWidget*>()) {
        // Hidden controls and controls that are windows of their own are skipped.
        if (!control->isVisible() || control->isWindow()) continue;
        // Each control's rectangle, mapped into window coordinates, must lie inside the window.
        const QRect inside(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window->rect().contains(inside)) << name.toStdString() << " " << control->objectName().toStdString();
      }
    }
  };
  // Opens the current record's form, checks it, runs inner if one is given, then cancels the form.
  // The step for the repetition form is queued only when inner is given, since only inner opens
  // it.
  const auto formOf = [&](BrowseWindow& browse, const QString& name, const std::function<void(QWidget*)>& inner = {}) {
    ModalScript script;
    script.then([&](QWidget* form) {
      check(form, name);
      if (inner) inner(form);
      click(form, "Cancel");
    });
    if (inner) {
      script.then([&](QWidget* child) {
        check(child, QStringLiteral("UpdateVuVeSpin2"));
        click(child, "Cancel");
      });
    }
    browse.changeRecord();
    EXPECT_EQ(script.pending(), 0);
  };
  BrowseWindow tests(flywheelBrowse());
  tests.show();
  check(&tests, QStringLiteral("BrowseVuVeSpin1"));
  // inner changes the current row of the repetition list, which opens the VuVeSpin2 form that the
  // second step checks.
  formOf(tests, QStringLiteral("UpdateVuVeSpin1"), [](QWidget* form) { form->findChild<FormList*>()->changeRecord(); });
  BrowseWindow log(flywheelLogBrowse());
  log.show();
  check(&log, QStringLiteral("BrowseVuVeSpinLog"));
  formOf(log, QStringLiteral("UpdateVuVeSpinLog"));
}

}  // namespace
}  // namespace kinovar::stored_tests::testing
