// The stored advanced and force-platform tests: their lists, their forms and what a delete takes
// with it, on a fixture of registers, headers, raw curve blocks and video names; every outcome
// is read back from the database.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>

#include "stored_tests/advanced_tests.h"
#include "stored_tests/force_platform_tests.h"
#include "stored_tests/load_correction.h"
#include "stored_tests_fixture.h"

namespace kinovar::stored_tests::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

// Stores advanced and force-platform headers together with their child rows, so lists, forms and
// deletes can be checked against every table a test spans.
class StoredMultichannelTests : public StoredTestsTest {
 protected:
  // Besides the header, this stores two Advanced2 blocks and one video name, adv<testNo>.avi. The
  // header's copied person data (age, weight, EMG3 flag and so on) is set here so later tests can
  // check it survives edits.
  void advancedTest(int32_t testNo, int32_t person, int32_t exercise, int32_t group = 0) {
    storeRow("Advanced1", {{"ADV1:TESTNO", testNo}, {"ADV1:SUBJECTIDCODE", person}, {"ADV1:EXERCISENO", exercise},
                           {"ADV1:GROUPNO", group}, {"ADV1:DATE", day_}, {"ADV1:TIME", time_},
                           {"ADV1:AGE", 31}, {"ADV1:BODYWEIGHT", 80.0}, {"ADV1:SUBJECTHEIGHT", 181.5},
                           {"ADV1:SEX", 2}, {"ADV1:PERCENTBW", 50.0}, {"ADV1:EXTERNALLOAD", 20.0},
                           {"ADV1:TOTALLOAD", 60.0}, {"ADV1:EMG3", 1},
                           {"ADV1:EMG3DESCR", QStringLiteral("Vastus lateralis")}, {"ADV1:SIDE", 2}});
    for (int block = 1; block <= 2; ++block)
      storeRow("Advanced2", {{"ADV2:TESTNO", testNo}, {"ADV2:SUBTESTNO", block}, {"ADV2:DATACODE", 1}});
    storeRow("VideoADV", {{"VIDA:TESTNO", testNo}, {"VIDA:VIDEOFILE", QStringLiteral("adv%1.avi").arg(testNo)}});
  }
  // Each force-platform test spans four tables: a header, one row in ForcePlatformTest2, one in
  // ForcePlatformTest3 and a video name, plate<testNo>.avi.
  void forcePlatformTest(int32_t testNo, int32_t person, int32_t exercise, int32_t group = 0) {
    storeRow("ForcePlatformTest1", {{"FPLT1:TESTNO", testNo}, {"FPLT1:SUBJECTIDCODE", person},
                                    {"FPLT1:EXERCISENO", exercise}, {"FPLT1:GROUPNO", group},
                                    {"FPLT1:DATE", day_}, {"FPLT1:TIME", time_}});
    storeRow("ForcePlatformTest2", {{"FPLT2:TESTNO", testNo}, {"FPLT2:SUBTESTNO", 1}, {"FPLT2:DATACODE", 1}});
    storeRow("ForcePlatformTest3", {{"FPLT3:TESTNO", testNo}, {"FPLT3:SUBTESTNO", 1}, {"FPLT3:DATACODE", 1}});
    storeRow("VideoFPLT", {{"VIDF:TESTNO", testNo}, {"VIDF:VIDEOFILE", QStringLiteral("plate%1.avi").arg(testNo)}});
  }
};

TEST_F(StoredMultichannelTests, ListsKeepStoredOrderAndShowMissingRecordsEmpty) {
  // Test numbers 30, 10, 20 are stored out of order; the list must keep the stored order, not sort
  // by number.
  advancedTest(30, anna_, legPress_);
  advancedTest(10, 999, rowing_);   // the person is gone
  advancedTest(20, lars_, 77);       // the exercise is gone
  BrowseWindow advanced(advancedBrowse());
  ASSERT_EQ(advanced.model().rowCount(), 3);
  const QString date = QStringLiteral("05/03/2024"), time = QStringLiteral("10:30:15");
  // An unknown person blanks only the person cell; an unknown exercise (77) blanks both exercise
  // columns, as row 2 shows.
  EXPECT_EQ(row(advanced, 0), (QStringList{"30", "Berg, Anna", "Leg press lab", "Leg press", date, time}));
  EXPECT_EQ(row(advanced, 1), (QStringList{"10", "", "Rowing pull", "", date, time}));
  EXPECT_EQ(row(advanced, 2), (QStringList{"20", "Moe, Lars", "", "", date, time}));
  auto* tabs = advanced.findChild<QTabBar*>(QStringLiteral("CurrentTab"));
  ASSERT_TRUE(tabs);
  // The first tab is named Tests.
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Tests"));

  forcePlatformTest(5, lars_, plate_);
  forcePlatformTest(3, 999, plate_);
  BrowseWindow platform(forcePlatformBrowse());
  ASSERT_EQ(platform.model().rowCount(), 2);
  // The derived exercise by its standard's name, as the exercise form shows it.
  EXPECT_EQ(row(platform, 0), (QStringList{"5", "Moe, Lars", "Standing on force platform", date, time}));
  // A missing person blanks the name, but the exercise still shows.
  EXPECT_EQ(row(platform, 1), (QStringList{"3", "", "Standing on force platform", date, time}));
}

TEST_F(StoredMultichannelTests, FormsShowLookedUpTextsAndNeverARecordReadBefore) {
  const int32_t squad = group(QStringLiteral("Squad A"));
  advancedTest(1, anna_, legPress_, squad);
  // kAllPersonsGroup must show as "All persons".
  advancedTest(2, 999, rowing_, kAllPersonsGroup);
  // 4242 is not a registered group.
  advancedTest(3, lars_, 77, 4242);
  forcePlatformTest(4, anna_, plate_, squad);
  struct Case {
    BrowseLayout (*browse)();
    const char* test;
    QStringList texts;  // group, person, exercise
  };
  const Case cases[] = {
      // A derived exercise: its standard exercise's name in the advanced form, its own on the platform.
      {advancedBrowse, "1", {"Squad A", "Berg, Anna", "Leg press"}},
      {advancedBrowse, "2", {"All persons", "", "Rowing pull"}},
      {advancedBrowse, "3", {"", "Moe, Lars", ""}},
      {forcePlatformBrowse, "4", {"Squad A", "Berg, Anna", "Plate stand lab"}},
  };
  for (const Case& c : cases) {
    BrowseWindow browse(c.browse());
    highlight(browse, QString::fromLatin1(c.test));
    QStringList texts;
    ModalScript script;
    script.then([&](QWidget* form) {
      // The texts are collected while the form is open and compared after changeRecord returns.
      texts = {textOf(form, "GLO:GROUP"), textOf(form, "GLO:PERSON"), textOf(form, "GLO:EXERCISE")};
      click(form, "Cancel");
    });
    browse.changeRecord();
    EXPECT_EQ(texts, c.texts) << c.test;
    // The queues are emptied when the form closes.
    EXPECT_TRUE(dropLists().personQueue.rows.empty()) << c.test;
    EXPECT_TRUE(dropLists().groupQueue.rows.empty()) << c.test;
    EXPECT_TRUE(dropLists().exerciseQueue.rows.empty()) << c.test;
  }
}

TEST_F(StoredMultichannelTests, ChoosingAnotherPersonKeepsTheCopiedPersonData) {
  advancedTest(7, anna_, legPress_);
  // The snapshot taken before editing is compared byte for byte below.
  const tables::Record before = stored("Advanced1", "ADV1:TESTNO", 7);
  BrowseWindow browse(advancedBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    choose(form, "GLO:PERSON", QStringLiteral("Moe, Lars"));
    // Choosing a person writes that person's ID into the number entry.
    EXPECT_EQ(textOf(form, "ADV1:SUBJECTIDCODE"), QString::number(lars_));
    choose(form, "GLO:EXERCISE", QStringLiteral("Rowing pull"));
    type(form, "ADV1:TESTDESCR", QStringLiteral("Retest"));
    auto* flag = form->findChild<QCheckBox*>(QStringLiteral("ADV1:EMG5"));
    ASSERT_TRUE(flag);
    flag->click();
    type(form, "ADV1:EMG5DESCR", QStringLiteral("Biceps"));
    click(form, "OK");
  });
  browse.changeRecord();
  const tables::Record after = stored("Advanced1", "ADV1:TESTNO", 7);
  EXPECT_EQ(after.get<int32_t>(u"ADV1:SUBJECTIDCODE"), lars_);
  EXPECT_EQ(after.get<int32_t>(u"ADV1:EXERCISENO"), rowing_);
  EXPECT_EQ(after.text(after.table().field(u"ADV1:TESTDESCR")), QStringLiteral("Retest"));
  EXPECT_EQ(after.get<int16_t>(u"ADV1:EMG5"), 1);
  EXPECT_EQ(after.text(after.table().field(u"ADV1:EMG5DESCR")), QStringLiteral("Biceps"));
  // EMG3 and the age come from advancedTest; changing the person must not overwrite this copied
  // data.
  EXPECT_EQ(after.get<int16_t>(u"ADV1:EMG3"), 1);
  EXPECT_EQ(after.get<int32_t>(u"ADV1:AGE"), 31);
  const tables::FieldDef* generalData = after.table().field(u"ADV1:GENERALDATA");
  // GENERALDATA is compared as raw bytes, so any rewrite of it fails.
  EXPECT_EQ(after.bytes(generalData), before.bytes(generalData));
  EXPECT_EQ(row(browse, 0)[1], QStringLiteral("Moe, Lars"));
}

TEST_F(StoredMultichannelTests, TheRecallKeyFillsFlagsAndNamesFromTheHeaderSavedLast) {
  advancedTest(7, anna_, legPress_);
  advancedTest(8, lars_, rowing_);
  BrowseWindow browse(advancedBrowse());
  // Sends Ctrl+' to the named control, which is the recall key under test.
  auto recall = [](QWidget* form, const char* control) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::ControlModifier, QStringLiteral("'"));
    QApplication::sendEvent(form->findChild<QWidget*>(QString::fromLatin1(control)), &key);
  };
  ModalScript script;
  // The first form edits and saves test 7; the second, on test 8, recalls three controls from that
  // saved header.
  script
      .then([&](QWidget* form) {
        form->findChild<QCheckBox*>(QStringLiteral("ADV1:EMG5"))->click();
        type(form, "ADV1:EMG5DESCR", QStringLiteral("Biceps"));
        form->findChild<QAbstractButton*>(QStringLiteral("ADV1:SIDE3"))->click();
        click(form, "OK");
      })
      .then([&](QWidget* form) {
        recall(form, "ADV1:EMG5");
        recall(form, "ADV1:EMG5DESCR");
        recall(form, "ADV1:SIDE");
        click(form, "OK");
      });
  highlight(browse, QStringLiteral("7"));
  browse.changeRecord();
  highlight(browse, QStringLiteral("8"));
  browse.changeRecord();
  const tables::Record recalled = stored("Advanced1", "ADV1:TESTNO", 8);
  EXPECT_EQ(recalled.get<int16_t>(u"ADV1:EMG5"), 1);
  EXPECT_EQ(recalled.text(recalled.table().field(u"ADV1:EMG5DESCR")), QStringLiteral("Biceps"));
  EXPECT_EQ(recalled.get<int16_t>(u"ADV1:SIDE"), 3);
  EXPECT_EQ(recalled.get<int16_t>(u"ADV1:EMG4"), 0);  // only what was recalled
  // Recall fills only the recalled controls, so test 8's person stays Lars.
  EXPECT_EQ(recalled.get<int32_t>(u"ADV1:SUBJECTIDCODE"), lars_);
}

TEST_F(StoredMultichannelTests, NumberEntriesMustNameRegisteredRecords) {
  advancedTest(7, anna_, legPress_);
  BrowseWindow browse(advancedBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    const std::pair<const char*, const char*> refused[] = {
        {"ADV1:SUBJECTIDCODE", "999"}, {"ADV1:EXERCISENO", "123456"}, {"ADV1:GROUPNO", "77"}};
    for (const auto& [entry, typed] : refused) {
      // Each bad entry is restored after its refusal, so each OK is refused for one entry only.
      const QString kept = textOf(form, entry);
      type(form, entry, QString::fromLatin1(typed));
      click(form, "OK");
      EXPECT_TRUE(form->isVisible()) << entry;
      type(form, entry, kept);
    }
    type(form, "ADV1:SUBJECTIDCODE", QString::number(lars_));
    type(form, "ADV1:GROUPNO", QString::number(kAllPersonsGroup));
    click(form, "OK");
  });
  browse.changeRecord();
  // One message per refused entry, in the order they were tried.
  EXPECT_EQ(prompts_.texts(), (QStringList{"The value of Person must be found in the ATHLETE file.",
                                           "The value of Exercise must be found in the MACHINE file.",
                                           "The value of Group No must be found in the Group file."}));
  const tables::Record after = stored("Advanced1", "ADV1:TESTNO", 7);
  EXPECT_EQ(after.get<int32_t>(u"ADV1:SUBJECTIDCODE"), lars_);
  EXPECT_EQ(after.get<int32_t>(u"ADV1:GROUPNO"), kAllPersonsGroup);
  // The exercise entry was restored, so the stored exercise is unchanged.
  EXPECT_EQ(after.get<int32_t>(u"ADV1:EXERCISENO"), legPress_);
}

TEST_F(StoredMultichannelTests, ACorrectionOfAStoredTestIsWrittenBeforeOk) {
  advancedTest(7, anna_, legPress_);
  BrowseWindow browse(advancedBrowse());
  // Overwritten inside the form; this initial copy only gives the variable a value.
  tables::Record duringForm = stored("Advanced1", "ADV1:TESTNO", 7);
  ModalScript script;
  script.then([&](QWidget* form) {
    // Opens the correction dialog, which the script's second step answers.
    click(form, "CorrectLoadButton");
    // Read while the form is still open, before any OK.
    duringForm = stored("Advanced1", "ADV1:TESTNO", 7);
    click(form, "Cancel");  // nothing left unsaved: no question
  });
  // Script steps answer modal windows in the order they open: the form first, then the correction
  // dialog it opens.
  script.then(correction(kCorrectPercentage, QStringLiteral("100")));
  browse.changeRecord();
  // The stored percentage and total load already read 100 while the form was open.
  EXPECT_FLOAT_EQ(duringForm.get<float>(u"ADV1:PERCENTBW"), 100);
  EXPECT_FLOAT_EQ(duringForm.get<float>(u"ADV1:TOTALLOAD"), 100);
  // Written at once, and said so.
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("The load correction has been stored; Cancel on this form does not undo it"));
  // The form itself still ends as cancelled.
  EXPECT_EQ(context_.response, Response::Cancelled);
  const tables::Record after = stored("Advanced1", "ADV1:TESTNO", 7);
  EXPECT_FLOAT_EQ(after.get<float>(u"ADV1:TOTALLOAD"), 100);
  // The correction leaves the two Advanced2 blocks in place.
  EXPECT_EQ(rowsWith("Advanced2", "ADV2:TESTNO", 7), 2);
}

TEST_F(StoredMultichannelTests, ACorrectionOfANewTestWaitsForOk) {
  BrowseWindow browse(advancedBrowse());
  qint64 storedDuringForm = -1;
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding a Advanced Record"));
    choose(form, "GLO:PERSON", QStringLiteral("Berg, Anna"));
    choose(form, "GLO:EXERCISE", QStringLiteral("Leg press"));
    click(form, "CorrectLoadButton");
    // Counted while the form is open: a correction of a new test writes nothing yet.
    storedDuringForm = count("Advanced1");
    click(form, "OK");  // a new header has no side yet
    EXPECT_EQ(prompts_.texts(), QStringList{"The value of ADV1:Side must be in the list : 'Both','Left','Right'."});
    // Picking a side lets the second OK save.
    form->findChild<QAbstractButton*>(QStringLiteral("ADV1:SIDE3"))->click();
    click(form, "OK");
  });
  script.then(correction(kCorrectExternalLoad, QStringLiteral("20")));
  browse.insertRecord();
  EXPECT_EQ(storedDuringForm, 0);
  const tables::Record added = stored("Advanced1", "ADV1:SUBJECTIDCODE", anna_);
  // The form assigns no test number, so the new header is stored with 0.
  EXPECT_EQ(added.get<int32_t>(u"ADV1:TESTNO"), 0);
  EXPECT_EQ(added.get<int32_t>(u"ADV1:EXERCISENO"), legPress_);
  EXPECT_FLOAT_EQ(added.get<float>(u"ADV1:EXTERNALLOAD"), 20);
  EXPECT_FLOAT_EQ(added.get<float>(u"ADV1:TOTALLOAD"), 20);
  EXPECT_EQ(added.get<int16_t>(u"ADV1:SIDE"), 3);
}

TEST_F(StoredMultichannelTests, ASecondHeaderWithoutTestNumberIsRefused) {
  struct Case {
    BrowseLayout (*browse)();
    const char* table;
    QString exercise;  // as the list names it
  };
  const Case cases[] = {{advancedBrowse, "Advanced1", QStringLiteral("Rowing pull")},
                        {forcePlatformBrowse, "ForcePlatformTest1", QStringLiteral("Standing on force platform")}};
  for (const Case& c : cases) {
    BrowseWindow browse(c.browse());
    const size_t shownBefore = prompts_.shown().size();
    bool keptOpen = false;
    ModalScript script;
    auto add = [&](QWidget* form) {
      choose(form, "GLO:PERSON", QStringLiteral("Berg, Anna"));
      choose(form, "GLO:EXERCISE", c.exercise);
      // Clicked only when present, so the same steps serve both forms.
      if (auto* both = form->findChild<QAbstractButton*>(QStringLiteral("ADV1:SIDE1"))) both->click();
      click(form, "OK");
    };
    // The first form saves a header without a test number; the second tries to save another one.
    script.then(add).then([&](QWidget* form) {
      add(form);
      keptOpen = form->isVisible();
      // No is queued for the question that Cancel asks about the unsaved form.
      prompts_.then(ButtonNo);
      click(form, "Cancel");
    });
    browse.insertRecord();
    browse.insertRecord();
    EXPECT_TRUE(keptOpen) << c.table;
    ASSERT_GT(prompts_.shown().size(), shownBefore) << c.table;
    // The first prompt after this case's start must be the duplicate-key error.
    EXPECT_EQ(prompts_.shown()[shownBefore].title, QStringLiteral("Duplicate Key Error")) << c.table;
    // Only the first header is stored, and the browse lists only it.
    EXPECT_EQ(count(c.table), 1) << c.table;
    EXPECT_EQ(browse.model().rowCount(), 1) << c.table;
  }
}

// Tests 7 and 8 exist in both families, so a delete that removed rows by anything wider than its
// own test number would fail the check for 8.
TEST_F(StoredMultichannelTests, DeletingATestTakesItsChildRowsAlone) {
  advancedTest(7, anna_, legPress_);
  advancedTest(8, anna_, legPress_);
  forcePlatformTest(7, anna_, plate_);
  forcePlatformTest(8, anna_, plate_);
  struct Case {
    BrowseLayout (*browse)();
    std::vector<std::pair<const char*, const char*>> tables;  // table, test number field
  };
  const Case cases[] = {
      {advancedBrowse, {{"Advanced1", "ADV1:TESTNO"}, {"Advanced2", "ADV2:TESTNO"}, {"VideoADV", "VIDA:TESTNO"}}},
      {forcePlatformBrowse,
       {{"ForcePlatformTest1", "FPLT1:TESTNO"}, {"ForcePlatformTest2", "FPLT2:TESTNO"},
        {"ForcePlatformTest3", "FPLT3:TESTNO"}, {"VideoFPLT", "VIDF:TESTNO"}}},
  };
  for (const Case& c : cases) {
    BrowseWindow browse(c.browse());
    highlight(browse, QStringLiteral("7"));
    // Yes is queued for the delete confirmation before the delete is asked.
    prompts_.then(ButtonYes);
    browse.deleteRecord();
    EXPECT_EQ(context_.response, Response::Completed);
    // In every table of the family, test 7's rows are gone and test 8's remain.
    for (const auto& [label, testNo] : c.tables) {
      EXPECT_EQ(rowsWith(label, testNo, 7), 0) << label;
      EXPECT_GT(rowsWith(label, testNo, 8), 0) << label;
    }
    // Test 8 is now the first row of the list.
    EXPECT_EQ(row(browse, 0)[0], QStringLiteral("8"));
  }
}

}  // namespace
}  // namespace kinovar::stored_tests::testing
