// The stored max power trials: the list, the form of one trial and its load correction with the
// rescaled results, read back from the database. Expected figures are worked out by hand from the
// trial's loads (80 kg, 50 %, 20 kg: total 60 kg).
#include <QFile>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include "numeric/person_maths.h"
#include "platform/program_folder.h"
#include "stored_tests/load_correction.h"
#include "stored_tests/max_power_trials.h"
#include "stored_tests_fixture.h"
#include "support/shipped_language.h"
#include "support/without_permission_override.h"
#include "tables/relation_tree.h"

namespace kinovar::stored_tests::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

// Fixture for the max power trial tests. Trials are stored by trial() and read back by
// storedTrial() and stored().
class MaxPowerTrials : public StoredTestsTest {
 protected:
  // A trial of 80 kg, 50 % and 20 kg; its number.
  int32_t trial(int32_t person, int32_t exercise, float total = 60) {
    // With a total of 0, the percentage and external load are stored as 0 as well, so 80 kg × 0 %
    // + 0 still matches the total. AVGP, AVGF, AVGPECC and AVGFECC scale with a correction. AVGV
    // (0.6) does not.
    return store("TESTDATA", [&](tables::Record& r) {
             r.set(u"TES:ATHLETEID", person);
             r.set(u"TES:MACHINEID", exercise);
             r.set(u"TES:DATE", day_);
             r.set(u"TES:TIME", time_);
             r.set(u"TES:SIDE", 1);
             r.set(u"TES:BODYWEIGHT", 80.0f);
             r.set(u"TES:PERCENTBW", total == 0 ? 0.0f : 50.0f);
             r.set(u"TES:EXTERNALLOAD", total == 0 ? 0.0f : 20.0f);
             r.set(u"TES:LOAD", total);
             r.set(u"TES:AVGP", 600.0f);
             r.set(u"TES:AVGF", 1000.0f);
             r.set(u"TES:AVGPECC", 450.0f);
             r.set(u"TES:AVGFECC", 900.0f);
             r.set(u"TES:AVGV", 0.6f);
           })
        .get<int32_t>(u"TES:TESTNO");
  }
  // Reads the trial back by its test number from the stored table, not from any form.
  tables::Record storedTrial(int32_t testNo) { return stored("TESTDATA", "TES:TESTNO", testNo); }

  // Changes trial `testNo` through the list: `step` runs in the form, the load dialog (if it
  // opens) is answered by `answer`.
  void change(int32_t testNo, const std::function<void(QWidget*)>& step,
              const std::function<void(QWidget*)>& answer = {}) {
    // answer is queued only when given. Without one, the script would wait for a dialog that never
    // opens, and pending() would not reach 0.
    BrowseWindow browse(maxPowerBrowse());
    highlight(browse, QString::number(testNo));
    ModalScript script;
    script.then(step);
    if (answer) script.then(answer);
    browse.changeRecord();
    EXPECT_EQ(script.pending(), 0);
  }
};

// A derived exercise stores "STD" as its own name: the list shows it by its standard's name, as
// the form does; an own exercise by its own name.
TEST_F(MaxPowerTrials, ListAndFormShowADerivedExerciseByItsStandardsName) {
  const int32_t first = trial(anna_, legPress_);
  // Person 999 and exercise 77 match no registered record, so their name columns come out empty.
  trial(999, 77);
  trial(lars_, rowing_);
  BrowseWindow browse(maxPowerBrowse());
  ASSERT_EQ(browse.model().rowCount(), 3);
  // Rows are listed in test-number order, and the three trials got numbers that follow each other.
  EXPECT_EQ(row(browse, 0), (QStringList{QString::number(first), "Berg, Anna", "Leg press", "05/03/2024", "10:30:15"}));
  EXPECT_EQ(row(browse, 1), (QStringList{QString::number(first + 1), "", "", "05/03/2024", "10:30:15"}));
  EXPECT_EQ(row(browse, 2), (QStringList{QString::number(first + 2), "Moe, Lars", "Rowing pull", "05/03/2024", "10:30:15"}));
  EXPECT_EQ(browse.findChild<QPushButton*>(QStringLiteral("Insert")), nullptr);  // a trial is made by the test
  QStringList texts;
  change(first, [&](QWidget* form) {
    // The form's title names the table the record comes from.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Changing a TESTDATA Record"));
    texts = {textOf(form, "TES:TESTNO"), textOf(form, "GLO:PERSON"), textOf(form, "GLO:EXERCISE")};
    click(form, "Cancel");
  });
  EXPECT_EQ(texts, (QStringList{QString::number(first), "Berg, Anna", "Leg press"}));
}

// The form's choices read whole in the language shown: the side "Venstre", not "Venstr".
TEST_F(MaxPowerTrials, TheSideChoicesReadWholeInEveryLanguage) {
  const int32_t testNo = trial(anna_, legPress_);
  // The shipped languages are installed under the test's home folder.
  kinovar::testing::ShippedLanguage language(home_.root());
  ASSERT_TRUE(language.installed());
  for (int id : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(id);
    // The five language ids are loaded in turn, and the form is opened once for each.
    language.load(id);
    QStringList cut;
    change(testNo, [&](QWidget* form) {
      // processEvents lets the layout give each radio button its width before it is measured.
      QApplication::processEvents();
      // A visible radio button narrower than its size hint has its text cut. Such texts are
      // collected, and the list must stay empty.
      for (const QRadioButton* radio : form->findChildren<QRadioButton*>())
        if (radio->isVisibleTo(form) && radio->width() < radio->sizeHint().width())
          cut << radio->text();
      click(form, "Cancel");
    });
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u' ').toStdString();
  }
}

TEST_F(MaxPowerTrials, TheTestIdCanBeChanged) {
  trial(anna_, legPress_);
  const int32_t second = trial(lars_, legPress_);
  change(second, [&](QWidget* form) {
    // Typing 500 into the number field and pressing OK renumbers the trial. A count of 2 shows
    // that the trial was moved, not copied.
    enter(form, "TES:TESTNO", QStringLiteral("500"));
    click(form, "OK");
  });
  EXPECT_EQ(storedTrial(500).get<uint32_t>(u"TES:ATHLETEID"), uint32_t(lars_));
  EXPECT_EQ(count("TESTDATA"), 2);
}

TEST_F(MaxPowerTrials, SelectEndsTheListLikeClose) {
  trial(anna_, legPress_);
  ModalScript script;
  // Here the first modal window is the list itself, run by runBrowse, and Select must end it with
  // Completed.
  script.then([](QWidget* browse) {
    auto* select = browse->findChild<QPushButton*>(QStringLiteral("Select"));
    ASSERT_TRUE(select);
    EXPECT_TRUE(select->isVisible());
    select->click();
  });
  EXPECT_EQ(runBrowse(maxPowerBrowse()), Response::Completed);
  EXPECT_EQ(script.pending(), 0);
}

// A trial is made by the test: the browse offers no Insert, and the Insert key makes none.
TEST_F(MaxPowerTrials, NoInsertIsOfferedAndNoTrialIsMade) {
  const int32_t first = trial(anna_, legPress_);
  BrowseWindow browse(maxPowerBrowse());
  // The script holds no steps. opened() counts any window that would open.
  ModalScript script;  // no window may open
  browse.insertRecord();
  EXPECT_EQ(script.opened(), 0);
  EXPECT_EQ(count("TESTDATA"), 1);
  EXPECT_EQ(browse.model().rowCount(), 1);
  // The next trial gets first + 1, so the refused insert took no number.
  EXPECT_EQ(trial(lars_, legPress_), first + 1);  // no number was used up
}

TEST_F(MaxPowerTrials, ACorrectionRescalesTheResultsAndIsStoredAtOnce) {
  const int32_t testNo = trial(anna_, legPress_);
  // This value is overwritten while the form is still open.
  tables::Record duringForm = storedTrial(testNo);
  change(
      testNo,
      [&](QWidget* form) {
        click(form, "CorrectLoadButton");
        // The trial is read from the table while the form is still open. This proves the
        // correction was written when the dialog closed, not on the form's OK.
        duringForm = storedTrial(testNo);
        click(form, "Cancel");
      },
      correction(kCorrectPercentage, QStringLiteral("100")));
  for (const tables::Record& record : {duringForm, storedTrial(testNo)}) {
    EXPECT_FLOAT_EQ(record.get<float>(u"TES:PERCENTBW"), 100);
    EXPECT_FLOAT_EQ(record.get<float>(u"TES:LOAD"), 100);
    EXPECT_FLOAT_EQ(record.get<float>(u"TES:AVGP"), 1000);
    EXPECT_FLOAT_EQ(record.get<float>(u"TES:AVGF"), 1666.6666f);
    EXPECT_FLOAT_EQ(record.get<float>(u"TES:AVGPECC"), 750);
    EXPECT_FLOAT_EQ(record.get<float>(u"TES:AVGFECC"), 1500);
    // The velocity and the body weight stay as stored.
    EXPECT_FLOAT_EQ(record.get<float>(u"TES:AVGV"), 0.6f);
    EXPECT_FLOAT_EQ(record.get<float>(u"TES:BODYWEIGHT"), 80);
  }
  // Written at once, and said so.
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("The load correction has been stored; Cancel on this form does not undo it"));
}

TEST_F(MaxPowerTrials, AnswersThatChangeNothingLeaveTheTrial) {
  const int32_t testNo = trial(anna_, legPress_);
  const tables::Record before = storedTrial(testNo);
  struct Case {
    const char* what;
    std::function<void(QWidget*)> answer;
  };
  // A body weight or external load of 0 is no correction, and Cancel in the dialog gives no answer
  // at all.
  const Case cases[] = {
      {"body weight 0", correction(kCorrectBodyWeight, QStringLiteral("0"))},
      {"external load 0", correction(kCorrectExternalLoad, QStringLiteral("0"))},
      {"Cancel", [](QWidget* dialog) { click(dialog, "BUTTONCANCEL"); }},
  };
  for (const Case& c : cases) {
    change(
        testNo,
        [](QWidget* form) {
          click(form, "CorrectLoadButton");
          click(form, "Cancel");
        },
        c.answer);
    // The whole stored record is compared byte for byte, so any change to any field would fail the
    // test.
    EXPECT_EQ(storedTrial(testNo).raw(), before.raw()) << c.what;
  }
  // No prompt appears, because nothing was stored to report.
  EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(MaxPowerTrials, PoundsReachTheDialogAndKilogramsTheTable) {
  glo().loadUnit = kLoadUnitPounds;
  glo().loadUnitText = QStringLiteral("lb");
  const int32_t testNo = trial(anna_, legPress_);
  QString shownWeight;
  change(
      testNo,
      [](QWidget* form) {
        click(form, "CorrectLoadButton");
        // This time the form is closed with OK after the correction.
        click(form, "OK");
      },
      [&](QWidget* dialog) {
        // CURRENTBW shows the stored 80 kg as 176.4 lb.
        shownWeight = textOf(dialog, "CURRENTBW");
        correction(kCorrectBodyWeight, QStringLiteral("176.4"))(dialog);
      });
  EXPECT_EQ(shownWeight, QStringLiteral("176.4"));
  const tables::Record after = storedTrial(testNo);
  // 176.4 lb typed back is 80.013275 kg. The total becomes 80.013275 × 50 % + 20 = 60.006638.
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:BODYWEIGHT"), 80.013275f);
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:LOAD"), 60.006638f);
  // AVGP is scaled by the new total over the old one, 60.006638 / 60.
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:AVGP"), 600.0f * 60.006638f / 60.0f);
}

TEST_F(MaxPowerTrials, AnOldTotalOfZeroCorrectsTheFiguresButNotTheResults) {
  // This trial has 80 kg body weight, 0 % and 0 external load, so its stored total is 0.
  const int32_t testNo = trial(anna_, legPress_, 0);
  change(
      testNo,
      [](QWidget* form) {
        click(form, "CorrectLoadButton");
        click(form, "Cancel");
      },
      correction(kCorrectExternalLoad, QStringLiteral("20")));
  // Two prompts appear in this order: the notice that the results were not rescaled, then the
  // notice that the correction was stored.
  ASSERT_EQ(prompts_.shown().size(), 2u);
  EXPECT_EQ(prompts_.shown()[0].text,
            QStringLiteral("The stored total load of this trial is 0, so its power and force could not be rescaled. "
                           "The load figures were corrected."));
  EXPECT_EQ(prompts_.shown()[1].text, QStringLiteral("The load correction has been stored; Cancel on this form does not undo it"));
  const tables::Record after = storedTrial(testNo);
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:EXTERNALLOAD"), 20);
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:LOAD"), 20);
  // The results keep their stored values, because no ratio can be formed from an old total of 0.
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:AVGP"), 600);
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:AVGFECC"), 900);
}

TEST_F(MaxPowerTrials, AnExerciseNumberTooLargeForTheTrialIsRefused) {
  store("MACHINE", [](tables::Record& r) {
    r.setText(r.table().field(u"MAC:MACHINE"), QStringLiteral("Cable row"));
    r.set(u"MAC:MACHINETYPE", 1);
    r.set(u"MAC:ENCODERNO", 1);
    r.set(u"MAC:MACHINEID", 70000);  // more than the trial's 16-bit exercise number holds
  });
  const int32_t testNo = trial(anna_, legPress_);
  change(testNo, [&](QWidget* form) {
    // Cable row is refused at once and the field keeps Leg press. Rowing pull is then accepted and
    // is stored on OK.
    choose(form, "GLO:EXERCISE", QStringLiteral("Cable row"));
    EXPECT_EQ(textOf(form, "GLO:EXERCISE"), QStringLiteral("Leg press"));
    choose(form, "GLO:EXERCISE", QStringLiteral("Rowing pull"));
    click(form, "OK");
  });
  // Only the refusal is reported.
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].text,
            QStringLiteral("The number 70000 of \"Cable row\" is too large to be stored in this record."));
  EXPECT_EQ(storedTrial(testNo).get<int32_t>(u"TES:MACHINEID"), rowing_);
}

TEST_F(MaxPowerTrials, ARewriteOfATrialChangedMeanwhileIsReportedAndKeptInTheForm) {
  const int32_t testNo = trial(anna_, legPress_);
  QString shownTotal;
  change(
      testNo,
      [&](QWidget* form) {
        // The person register renumbers the person meanwhile; the trial follows by cascade.
        tables::RelationTree& persons =
            tables::RelationTree::of(*tables::Dictionary::instance().table(u"ATHLETE"), other_);
        // The person is renumbered through the second context other_, so the form's stored trial
        // changes behind it.
        ASSERT_TRUE(persons.open());
        persons.access().record().set(u"ATH:ATHID", anna_);
        ASSERT_TRUE(persons.access().fetch(persons.access().key(u"ATH:AthIdCodeKey")));
        // The person id goes from anna_ to 500, and the trial's ATHLETEID follows to 500.
        persons.access().record().set(u"ATH:ATHID", 500);
        ASSERT_TRUE(persons.update(tables::Prompting::Silent));
        persons.close();
        // The correction's rewrite now meets a stored record that differs from the one the form
        // read.
        click(form, "CorrectLoadButton");
        prompts_.then(ButtonNo);  // the save question: the corrected figures are still unsaved
        click(form, "Cancel");
      },
      correction(kCorrectPercentage, QStringLiteral("100")));
  QStringList titles;
  for (const PromptRequest& shown : prompts_.shown()) titles << shown.title;
  // "Record Changed" comes from the refused rewrite, and "Save Record" comes from Cancel on the
  // form, which still holds the unsaved figures.
  EXPECT_EQ(titles, (QStringList{"Record Changed", "Save Record"}));
  const tables::Record after = storedTrial(testNo);
  // The renumbering is kept, while LOAD and AVGP keep their old values, so nothing of the
  // correction was stored.
  EXPECT_EQ(after.get<uint32_t>(u"TES:ATHLETEID"), 500u);
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:LOAD"), 60);
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:AVGP"), 600);
}


TEST_F(MaxPowerTrials, ARewriteRefusedByAWriteProtectedDatabaseIsReportedAndStoresNothing) {
  const int32_t testNo = trial(anna_, legPress_);
  // Both contexts release their slots and every database is closed, so the file is opened again
  // after its permissions change.
  other_.releaseSlots();
  context_.releaseSlots();
  tables::Databases::closeAll();
  const QString database = ProgramFolder::resolve(tables::Databases::mainFile());
  // The owner may now only read the database file.
  ASSERT_TRUE(QFile::setPermissions(database, QFileDevice::ReadOwner));
  {
    // The change runs while asUser is in scope. The databases are closed again before the scope
    // ends, so nothing holds the file open when write permission is given back.
    kinovar::testing::WithoutPermissionOverride asUser;
    change(
        testNo,
        [&](QWidget* form) {
          click(form, "CorrectLoadButton");
          prompts_.then(ButtonNo);  // the save question: nothing was stored
          click(form, "Cancel");
        },
        correction(kCorrectPercentage, QStringLiteral("100")));
    other_.releaseSlots();
    context_.releaseSlots();
    tables::Databases::closeAll();
  }
  // Write permission is restored before the trial is read back.
  ASSERT_TRUE(QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  QStringList titles;
  for (const PromptRequest& shown : prompts_.shown())
    if (shown.title != u"Access Denied") titles << shown.title;  // the database opened read-only
  EXPECT_EQ(titles, (QStringList{"Record Update Error", "Save Record"}));
  const tables::Record after = storedTrial(testNo);
  // Percentage, load and power are as first stored.
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:PERCENTBW"), 50);
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:LOAD"), 60);
  EXPECT_FLOAT_EQ(after.get<float>(u"TES:AVGP"), 600);
}

}  // namespace
}  // namespace kinovar::stored_tests::testing
