// The stored sprint tests: the list by number and of one person, the form with its splits and
// velocity-meter rows, and the form that lists a velocity-meter curve; read back from the tables.
#include <QPushButton>
#include <QTabWidget>

#include "browse_form/record_form.h"
#include "stored_tests/stored_sprint_tests.h"
#include "stored_tests_fixture.h"

namespace kinovar::stored_tests::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

class StoredSprints : public StoredTestsTest {
 protected:
  void addSprint(int testNo, int32_t person, bool velocityMeter) {
    // The splits at 10, 20 and 30 m get times of distance × 0.15, so the 30 m split is 4.5.
    storeRow("SprintTest1", {{"SPRT1:TESTNO", testNo}, {"SPRT1:ATHLETEID", person}, {"SPRT1:DATE", day_},
                             {"SPRT1:TIME", time_}, {"SPRT1:USEVELOCITYMETER", velocityMeter ? 1 : 0}});
    for (int distance : {10, 20, 30})
      storeRow("SprintTest2", {{"SPRT2:TESTNO", testNo}, {"SPRT2:DISTANCE", distance}, {"SPRT2:TIME", distance * 0.15}});
  }
  // A velocity-meter row whose sample i runs at i/100 m/s over i/1000 m.
  void addCurve(int testNo) {
    store("SprintTest3", [&](tables::Record& r) {
      r.set(u"SPRT3:TESTNO", testNo);
      // The samples are interleaved in SPRT3:VELDATA: slot 2i holds the velocity (i+1)/100 and
      // slot 2i+1 the distance (i+1)/1000.
      for (int i = 0; i < kVelocitySamples; ++i) {
        r.set(u"SPRT3:VELDATA", float(i + 1) / 100, 2 * i);
        r.set(u"SPRT3:VELDATA", float(i + 1) / 1000, 2 * i + 1);
      }
    });
  }
  // Returns -1 when no tab has that title.
  static int tabIndex(QWidget* form, const QString& title) {
    auto* sheet = form->findChild<QTabWidget*>(QStringLiteral("Sheet"));
    for (int i = 0; i < sheet->count(); ++i)
      if (sheet->tabText(i) == title) return i;
    return -1;
  }
  static bool tabShown(QWidget* form, const QString& title) {
    return form->findChild<QTabWidget*>(QStringLiteral("Sheet"))->isTabVisible(tabIndex(form, title));
  }
  // Finds a form list by object name; a missing list is reported as a test failure and comes back
  // null.
  static FormList* list(QWidget* form, const char* name) {
    auto* found = form->findChild<FormList*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
  }
  static QAbstractItemModel* curve(QWidget* form) {
    auto* view = form->findChild<QTableView*>(QStringLiteral("VelocityCurve"));
    EXPECT_TRUE(view);
    return view->model();
  }
};

TEST_F(StoredSprints, TheVelocityTabOnlyWithAVelocityMeter) {
  addSprint(1, anna_, false);
  addSprint(2, anna_, true);
  BrowseWindow browse(sprintBrowse());
  QList<bool> shown;
  for (int r : {0, 1}) {
    ModalScript script;
    script.then([&](QWidget* form) {
      EXPECT_EQ(tabIndex(form, QStringLiteral("General")), 0);
      // The velocity tab is hidden for test 1, which has no velocity meter, and shown for test 2,
      // which has one.
      shown << tabShown(form, QStringLiteral("Velocity meter result"));
      FormList* splits = list(form, "SprintTest2List");
      EXPECT_EQ(splits->model().rowCount(), 3);
      // Row 2 is the 30 m split: 30 × 0.15 = 4.500.
      EXPECT_EQ(splits->model().index(2, 1).data().toString().trimmed(), QStringLiteral("4.500"));
      EXPECT_FALSE(splits->findChild<QPushButton*>(QStringLiteral("Delete")));
      click(form, "Cancel");
    });
    browse.list()->setCurrentIndex(browse.model().index(r, 0));
    browse.changeRecord();
  }
  EXPECT_EQ(shown, (QList<bool>{false, true}));
}

TEST_F(StoredSprints, AVelocityRowInsertedByHandListsFifteenSecondsOfZeros) {
  addSprint(1, anna_, true);
  BrowseWindow browse(sprintBrowse());
  ModalScript script;
  script
      .then([&](QWidget* form) {
        // Opens the SprintTest3 form handled by the next step, and returns Completed once that
        // form is saved.
        EXPECT_EQ(list(form, "SprintTest3List")->insertRecord(), Response::Completed);
        EXPECT_EQ(list(form, "SprintTest3List")->model().rowCount(), 1);
        click(form, "OK");
      })
      .then([&](QWidget* velocity) {
        EXPECT_EQ(velocity->windowTitle(), QStringLiteral("Adding a SprintTest3 Record"));
        EXPECT_EQ(textOf(velocity, "SPRT3:TESTNO"), QStringLiteral("1"));
        QAbstractItemModel* rows = curve(velocity);
        // A hand-inserted row lists 1500 samples, 0.01 s apart, from 0.01 to 15.00, with zero
        // velocity and distance.
        ASSERT_EQ(rows->rowCount(), 1500);
        EXPECT_EQ(modelRow(*rows, 0), (QStringList{QStringLiteral("0.01"), QStringLiteral("0.00"), QStringLiteral("0.00")}));
        EXPECT_EQ(modelRow(*rows, 1499), (QStringList{QStringLiteral("15.00"), QStringLiteral("0.00"), QStringLiteral("0.00")}));
        EXPECT_FALSE(rows->flags(rows->index(5, 2)) & Qt::ItemIsEditable);
        click(velocity, "OK");
      });
  browse.changeRecord();
  EXPECT_EQ(rowsWith("SprintTest3", "SPRT3:TESTNO", 1), 1);
}

TEST_F(StoredSprints, TheCurveListsVelocityAndDistanceOfEachSample) {
  addSprint(1, anna_, true);
  addCurve(1);
  tables::TableAccess& curves = table("SprintTest3");
  ASSERT_TRUE(curves.open());
  ASSERT_TRUE(curves.next());
  const std::vector<VelocitySample> samples = velocitySamples(curves.record());
  curves.close();
  ASSERT_EQ(samples.size(), 1500u);
  // Sample 249 reads slots 498 and 499: 250/100 = 2.5 m/s and 250/1000 = 0.25 m at time 2.5 s.
  EXPECT_FLOAT_EQ(samples[249].time, 2.5f);
  EXPECT_FLOAT_EQ(samples[249].velocity, 2.5f);
  EXPECT_FLOAT_EQ(samples[249].distance, 0.25f);
}

TEST_F(StoredSprints, DeletingATestRemovesItsSplitsAndCurvesAndOneCurveGoesAlone) {
  addSprint(1, anna_, true);
  addSprint(2, lars_, true);
  // Test 1 gets one curve and test 2 gets two, so the form of test 2 lists two curves.
  addCurve(1);
  addCurve(2);
  addCurve(2);
  BrowseWindow browse(sprintBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    FormList* curves = list(form, "SprintTest3List");
    ASSERT_EQ(curves->model().rowCount(), 2);
    // Deletes only the highlighted curve; test 2 keeps the other one.
    highlight(curves, 1);
    prompts_.then(ButtonYes);
    EXPECT_EQ(curves->deleteRecord(), Response::Completed);
    EXPECT_EQ(curves->model().rowCount(), 1);
    click(form, "OK");
  });
  highlight(browse, QStringLiteral("2"));
  browse.changeRecord();
  EXPECT_EQ(rowsWith("SprintTest3", "SPRT3:TESTNO", 2), 1);
  prompts_.then(ButtonYes);
  highlight(browse, QStringLiteral("1"));
  // Deleting test 1 removes its three splits and its curve, while test 2's splits and remaining
  // curve stay.
  browse.deleteRecord();
  EXPECT_EQ(rowsWith("SprintTest2", "SPRT2:TESTNO", 1), 0);
  EXPECT_EQ(rowsWith("SprintTest3", "SPRT3:TESTNO", 1), 0);
  EXPECT_EQ(rowsWith("SprintTest2", "SPRT2:TESTNO", 2), 3);
  EXPECT_EQ(rowsWith("SprintTest3", "SPRT3:TESTNO", 2), 1);
}

TEST_F(StoredSprints, ThePersonTabListsTheTestsOfThePersonChosen) {
  const int32_t eva = addPerson(QStringLiteral("Dahl, Eva"));
  addSprint(1, anna_, false);
  addSprint(2, lars_, false);
  addSprint(3, anna_, false);
  addSprint(4, 55, false);  // a person no longer registered
  BrowseWindow browse(sprintBrowse());
  // Test 4's person 55 is not registered, so row 3 shows an empty name.
  EXPECT_EQ(row(browse, 3)[1], QString());
  browse.findChild<QTabBar*>(QStringLiteral("CurrentTab"))->setCurrentIndex(1);
  ModalScript script;
  // The two picks serve the two SelectAthlete clicks: Anna, whose tests are 1 and 3, then Eva, who
  // has none.
  script.then(pickPerson(QStringLiteral("Berg, Anna"))).then(pickPerson(QStringLiteral("Dahl, Eva")));
  click(&browse, "SelectAthlete");
  ASSERT_EQ(browse.model().rowCount(), 2);
  EXPECT_EQ((QStringList{row(browse, 0)[0], row(browse, 1)[0]}), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
  click(&browse, "SelectAthlete");
  EXPECT_EQ(browse.model().rowCount(), 0);
  // The ATHLETE table is left positioned on the last person picked.
  EXPECT_EQ(tables::TableAccess::of(u"ATHLETE").record().get<int32_t>(u"ATH:ATHID"), eva);
}

TEST_F(StoredSprints, ThePersonIsTheOnlyEntryOfTheTest) {
  addSprint(1, anna_, false);
  BrowseWindow browse(sprintBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(textOf(form, "GLO:PERSON"), QStringLiteral("Berg, Anna"));
    // The test number has no entry field, so the person is the only thing this form can change.
    EXPECT_FALSE(form->findChild<QLineEdit*>(QStringLiteral("SPRT1:TESTNO")));
    choose(form, "GLO:PERSON", QStringLiteral("Moe, Lars"));
    click(form, "OK");
  });
  browse.changeRecord();
  // Reads test 1 back by its number: the person changed to Lars, while the stored date and time
  // are unchanged.
  const tables::Record test = stored("SprintTest1", "SPRT1:TESTNO", 1);
  EXPECT_EQ(test.get<int32_t>(u"SPRT1:ATHLETEID"), lars_);
  EXPECT_EQ(test.get<int32_t>(u"SPRT1:DATE"), day_);
  EXPECT_EQ(test.get<int32_t>(u"SPRT1:TIME"), time_);
}

}  // namespace
}  // namespace kinovar::stored_tests::testing
