// The stored rehab and reaction tests, and the list inside a form through the reaction form's
// trials: every outcome read back from the tables.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "browse_form/record_form.h"
#include "stored_tests/stored_rehab_reaction.h"
#include "stored_form_list_fixture.h"

namespace kinovar::stored_tests::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

class StoredReaction : public StoredFormListTest {
 protected:
  // Test `testNo` of `person` with one trial per time, numbered from 1.
  void addReaction(int testNo, int person, const std::vector<double>& times) {
    add("React1", {{"REA1:TESTNO", testNo}, {"REA1:ATHLETEID", person}, {"REA1:DOMINANTSIDE", 3},
                   {"REA1:SIDE", 1}, {"REA1:NOOFRUNS", int(times.size())}, {"REA1:AVERAGETIME", 0.321},
                   {"REA1:STD", 0.045}});
    int trial = 0;
    for (double time : times)
      add("React2", {{"REA2:TESTNO", testNo}, {"REA2:TRIALNO", ++trial}, {"REA2:REACTIONTIME", time}});
  }
  std::vector<double> trialTests() { return stored("React2", "REA2:TESTNO"); }
};

TEST_F(StoredReaction, ListedByPersonIdWithoutInsert) {
  addPersons({QStringLiteral("Aas"), QStringLiteral("Berg"), QStringLiteral("Zeta"), QStringLiteral("Dahl"),
              QStringLiteral("Eik"), QStringLiteral("Fosse"), QStringLiteral("Alm")});
  addReaction(1, 7, {0.3});
  addReaction(2, 3, {0.4});
  addReaction(3, 12, {0.5});  // a person no longer registered: listed with an empty name
  BrowseWindow browse(reactionBrowse());
  ASSERT_EQ(browse.model().rowCount(), 3);
  EXPECT_EQ(rowOf(browse.model(), 0).mid(0, 2), (QStringList{QStringLiteral("Zeta"), QStringLiteral("2")}));
  EXPECT_EQ(column(browse.model(), 0), (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alm"), QString()}));
  EXPECT_FALSE(browse.findChild<QPushButton*>(QStringLiteral("Insert")));
  auto* change = browse.findChild<QPushButton*>(QStringLiteral("Change"));
  ASSERT_TRUE(change);
  EXPECT_TRUE(change->text().isEmpty());
  EXPECT_FALSE(change->icon().isNull());
  ModalScript script;
  browse.insertRecord();
  EXPECT_EQ(script.opened(), 0);
  EXPECT_EQ(count("React1"), 3);
}

// The header's AVERAGETIME and STD are fixed here and do not follow the trial times, so the later
// checks can show that changing or deleting trials leaves them untouched.
TEST_F(StoredReaction, TrialsAreChangedAndDeletedWhileTheHeaderKeepsItsFigures) {
  addPerson(QStringLiteral("Berg Anna"));
  // Both tests belong to person 1, so the browse holds two rows; test 4 brings three trials and
  // test 5 one.
  addReaction(4, 1, {0.31, 0.29, 0.35});
  addReaction(5, 1, {0.5});
  BrowseWindow browse(reactionBrowse());
  ModalScript script;
  // The steps run in queue order as modal windows open: this one handles the React1 form, and the
  // next one handles the trial form that opens inside this step's call to changeRecord.
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Changing a React1 Record"));
    EXPECT_EQ(textOf(form, "GLO:PERSON"), QStringLiteral("Berg Anna"));
    // The stored DOMINANTSIDE of 3 checks the radio button named after the field plus that value.
    EXPECT_TRUE(form->findChild<QRadioButton*>(QStringLiteral("REA1:DOMINANTSIDE3"))->isChecked());
    FormList* trials = listIn(form);
    ASSERT_EQ(trials->model().rowCount(), 3);  // the trials of test 4 only
    EXPECT_FALSE(trials->findChild<QPushButton*>(QStringLiteral("Insert")));
    // A trial row reads test number, trial number and time to three places: trial 2 of test 4 was
    // stored as 0.29.
    EXPECT_EQ(rowOf(trials->model(), 1), (QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("0.290")}));
    highlight(trials, 1);
    EXPECT_EQ(trials->changeRecord(), Response::Completed);  // runs the step below
    // The trial step typed 0.25, and the list row shows it as soon as changeRecord returns.
    EXPECT_EQ(rowOf(trials->model(), 1)[2], QStringLiteral("0.250"));
    highlight(trials, 0);
    // Answers Yes to the delete question that deleteRecord shows.
    prompts_.then(ButtonYes);
    EXPECT_EQ(trials->deleteRecord(), Response::Completed);
    // Row 0 was trial 1, so trials 2 and 3 remain in the list.
    EXPECT_EQ(column(trials->model(), 1), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    click(form, "OK");
  });
  // Runs inside the header step's changeRecord, on trial 2, the row highlighted there.
  script.then([&](QWidget* trial) {
    EXPECT_EQ(trial->windowTitle(), QStringLiteral("Changing a React2 Record"));
    EXPECT_EQ(textOf(trial, "REA2:TRIALNO"), QStringLiteral("2"));
    type(trial, "REA2:REACTIONTIME", QStringLiteral("0.25"));
    click(trial, "OK");
  });
  // Row 0 is the test whose trials the header step finds to be test 4.
  browse.list()->setCurrentIndex(browse.model().index(0, 0));
  browse.changeRecord();
  EXPECT_EQ(script.pending(), 0);
  // Trial 1 of test 4 is gone; trials 2 and 3 of test 4 remain, followed by trial 1 of test 5.
  EXPECT_EQ(stored("React2", "REA2:TRIALNO"), (std::vector<double>{2, 3, 1}));
  EXPECT_FLOAT_EQ(float(stored("React2", "REA2:REACTIONTIME")[0]), 0.25f);
  // Recorded as the test ran: the trials left do not change the header's figures.
  EXPECT_EQ(stored("React1", "REA1:NOOFRUNS"), (std::vector<double>{3, 1}));
  // Still 0.321 with two trials left, because the header figures are written only by addReaction.
  EXPECT_FLOAT_EQ(float(stored("React1", "REA1:AVERAGETIME")[0]), 0.321f);
  EXPECT_FLOAT_EQ(float(stored("React1", "REA1:STD")[0]), 0.045f);
}

// Test 4 belongs to person 2 and test 5 to person 1, so in this person-ordered list test 4 is row
// 1.
TEST_F(StoredReaction, DeletingATestRemovesItsTrialsAndRenumberingMovesThem) {
  addReaction(4, 2, {0.31, 0.29});
  addReaction(5, 1, {0.5});
  {
    // The braces close this first window before the second one is built over the renumbered
    // tables.
    BrowseWindow browse(reactionBrowse());
    ModalScript script;
    script.then([&](QWidget* form) {
      type(form, "REA1:TESTNO", QStringLiteral("9"));
      click(form, "OK");
    });
    browse.list()->setCurrentIndex(browse.model().index(1, 0));
    browse.changeRecord();
  }
  // Both trials of the old test 4 now carry 9; test 5's single trial keeps 5.
  EXPECT_EQ(trialTests(), (std::vector<double>{9, 9, 5}));
  BrowseWindow browse(reactionBrowse());
  browse.list()->setCurrentIndex(browse.model().index(1, 0));
  // Person 2 still orders test 9 into row 1, so the delete below removes the renumbered test.
  ASSERT_EQ(rowOf(browse.model(), 1)[1], QStringLiteral("9"));
  prompts_.then(ButtonYes);
  ModalScript script;
  // The browse opens no form to delete; after the Yes answer, both the header and the trials of
  // test 9 are removed.
  browse.deleteRecord();
  EXPECT_EQ(script.opened(), 0);
  EXPECT_EQ(stored("React1", "REA1:TESTNO"), (std::vector<double>{5}));
  EXPECT_EQ(trialTests(), (std::vector<double>{5}));
}

TEST_F(StoredReaction, AFormOpenedToViewCallsNoTrialForm) {
  addReaction(4, 1, {0.31, 0.29});
  // UpdateReact is called directly, so the header record must first be fetched by REA1:KeyTestNo,
  // and the request set, before the form can show test 4.
  tables::TableAccess& header = table("React1");
  ASSERT_TRUE(header.open());
  header.record().set(u"REA1:TESTNO", 4);
  ASSERT_TRUE(header.fetch(header.key(u"REA1:KeyTestNo")));
  context_.request = Request::View;
  ModalScript script;
  script.then([&](QWidget* form) {
    FormList* trials = listIn(form);
    ASSERT_EQ(trials->model().rowCount(), 2);
    // In View mode the trial list shows none of the three buttons, and calling the actions
    // directly returns Cancelled without opening a form.
    for (const char* name : {"Insert", "Change", "Delete"}) EXPECT_FALSE(trials->findChild<QPushButton*>(QString::fromLatin1(name))) << name;
    highlight(trials, 0);
    EXPECT_EQ(trials->insertRecord(), Response::Cancelled);
    EXPECT_EQ(trials->changeRecord(), Response::Cancelled);
    EXPECT_EQ(trials->deleteRecord(), Response::Cancelled);
    click(form, "Cancel");
  });
  // Opens the React1 form on the fetched record; exactly one window opens, because no trial form
  // follows.
  UpdateReact();
  header.close();
  EXPECT_EQ(script.opened(), 1);
  EXPECT_EQ(trialTests(), (std::vector<double>{4, 4}));
}

// A list that offers Insert gives the new row the range's values before its form opens.
TEST_F(StoredReaction, ARowInsertedInAListBelongsToTheFormsRecord) {
  addReaction(4, 1, {0.31});
  addReaction(6, 1, {0.4});
  FormLayout form = reactionForm();
  // The reaction form's list normally has no Insert button, so this test adds one to its layout.
  form.lists.front().view.buttons |= InsertButton;
  tables::TableAccess& header = table("React1");
  ASSERT_TRUE(header.open());
  header.record().set(u"REA1:TESTNO", 6);
  ASSERT_TRUE(header.fetch(header.key(u"REA1:KeyTestNo")));
  context_.request = Request::Change;
  ModalScript script;
  script.then([&](QWidget* window) {
    // Opens the trial form that the next step handles; on return the list holds test 6's existing
    // trial and the new one.
    EXPECT_EQ(listIn(window)->insertRecord(), Response::Completed);
    EXPECT_EQ(listIn(window)->model().rowCount(), 2);
    // Cancelling the header form does not undo the trial that was already saved from the inner
    // form, so three trials remain.
    click(window, "Cancel");
  });
  script.then([&](QWidget* trial) {
    // The new trial already carries 6, the number of the header record the list is ranged on.
    EXPECT_EQ(textOf(trial, "REA2:TESTNO"), QStringLiteral("6"));
    type(trial, "REA2:TRIALNO", QStringLiteral("2"));
    click(trial, "OK");
  });
  runForm(form);
  header.close();
  EXPECT_EQ(trialTests(), (std::vector<double>{4, 6, 6}));
}

using StoredRehab = StoredFormListTest;

TEST_F(StoredRehab, TheExerciseListFollowsTheTestType) {
  // The four machines have types 1, 2, 3 and 5, and each type offers itself only to the test types
  // listed in the cases below.
  add("MACHINE", {{"MAC:MACHINE", QStringLiteral("Leg press")}, {"MAC:MACHINETYPE", 1}, {"MAC:ENCODERNO", 1}});
  add("MACHINE", {{"MAC:MACHINE", QStringLiteral("Barbell squat")}, {"MAC:MACHINETYPE", 2}, {"MAC:ENCODERNO", 1}});
  add("MACHINE", {{"MAC:MACHINE", QStringLiteral("Flywheel squat")}, {"MAC:MACHINETYPE", 3}, {"MAC:ENCODERNO", 1}});
  add("MACHINE", {{"MAC:MACHINE", QStringLiteral("Isometric pull")}, {"MAC:MACHINETYPE", 5}, {"MAC:ENCODERNO", 1}});
  struct Case {
    int type;
    QStringList offered;
  };
  // Test type 1 offers two machines, shown sorted by name; types 2 and 3 offer one each; type 0
  // offers none.
  const Case cases[] = {{1, {QStringLiteral("Barbell squat"), QStringLiteral("Leg press")}},
                        {2, {QStringLiteral("Flywheel squat")}},
                        {3, {QStringLiteral("Isometric pull")}},
                        {0, {}}};
  int testNo = 0;
  // The tests are numbered 1 to 4 in case order, and all of them store exercise 3.
  for (const Case& c : cases)
    add("Rehab1", {{"REH1:TESTNO", ++testNo}, {"REH1:TESTTYPE", c.type}, {"REH1:SIDE", 1}, {"REH1:EXERCISENO", 3}});
  BrowseWindow browse(rehabBrowse());
  // Rows follow test numbers, so row i opens the test of case i.
  for (int row = 0; row < int(std::size(cases)); ++row) {
    SCOPED_TRACE(cases[row].type);
    ModalScript script;
    script.then([&](QWidget* form) {
      EXPECT_EQ(itemsOf(form, "GLO:EXERCISE"), cases[row].offered);
      // Exercise 3 is the flywheel squat: shown only where the list offers it.
      EXPECT_EQ(textOf(form, "GLO:EXERCISE"), cases[row].type == 2 ? QStringLiteral("Flywheel squat") : QString());
      click(form, "Cancel");
    });
    browse.list()->setCurrentIndex(browse.model().index(row, 0));
    browse.changeRecord();
    EXPECT_EQ(script.pending(), 0);
  }
}

TEST_F(StoredRehab, TheRecallKeyFillsTheSideFromTheTestSavedLast) {
  const int32_t anna = addPerson(QStringLiteral("Berg Anna"));
  add("MACHINE", {{"MAC:MACHINE", QStringLiteral("Leg press")}, {"MAC:MACHINETYPE", 1}, {"MAC:ENCODERNO", 1}});
  add("Rehab1", {{"REH1:TESTNO", 5}, {"REH1:TESTTYPE", 1}, {"REH1:SIDE", 1}});
  add("Rehab1", {{"REH1:TESTNO", 6}, {"REH1:TESTTYPE", 1}, {"REH1:SIDE", 1}});
  BrowseWindow browse(rehabBrowse());
  // Sends Ctrl plus apostrophe straight to the named control, the key that recalls a value from
  // the last saved test.
  const auto recall = [](QWidget* form, const char* control) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::ControlModifier, QStringLiteral("'"));
    QApplication::sendEvent(form->findChild<QWidget*>(QString::fromLatin1(control)), &key);
  };
  ModalScript script;
  // The first step saves test 5 with Anna, Leg press and side 3; the second, on test 6, recalls
  // only the side.
  script
      .then([&](QWidget* form) {
        choose(form, "GLO:PERSON", QStringLiteral("Berg Anna"));
        choose(form, "GLO:EXERCISE", QStringLiteral("Leg press"));
        form->findChild<QRadioButton*>(QStringLiteral("REH1:SIDE3"))->click();
        click(form, "OK");
      })
      .then([&](QWidget* form) {
        recall(form, "REH1:SIDE");
        click(form, "OK");
      });
  for (int row = 0; row < 2; ++row) {
    browse.list()->setCurrentIndex(browse.model().index(row, 0));
    browse.changeRecord();
  }
  EXPECT_EQ(script.pending(), 0);
  // Test 6 got side 3 through recall but kept subject 0, because only the side control received
  // the key.
  EXPECT_EQ(stored("Rehab1", "REH1:SUBJECTIDCODE"), (std::vector<double>{double(anna), 0}));  // only what was recalled
  EXPECT_EQ(stored("Rehab1", "REH1:SIDE"), (std::vector<double>{3, 3}));
  EXPECT_EQ(browse.findChild<QPushButton*>(QStringLiteral("Insert"))->text(), QStringLiteral("Insert new"));
}

TEST_F(StoredRehab, ANewTestNeedsANumberNotYetStored) {
  addPerson(QStringLiteral("Berg Anna"));
  add("Rehab1", {{"REH1:TESTNO", 5}, {"REH1:SIDE", 1}});
  BrowseWindow browse(rehabBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding a Rehab1 Record"));
    // A new test starts at number 0, and its type is unset, so no exercise is offered, as with
    // type 0 in the rehab cases.
    EXPECT_EQ(textOf(form, "REH1:TESTNO"), QStringLiteral("0"));
    EXPECT_TRUE(itemsOf(form, "GLO:EXERCISE").isEmpty());
    choose(form, "GLO:PERSON", QStringLiteral("Berg Anna"));
    form->findChild<QRadioButton*>(QStringLiteral("REH1:SIDE2"))->click();
    // OK with number 0 is refused: the form stays open and the prompt says why.
    click(form, "OK");
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Please type the test number: 0 is not a test number."));
    // Number 5 is already stored, so saving this time fails with a duplicate-key prompt and the
    // form still stays open.
    type(form, "REH1:TESTNO", QStringLiteral("5"));
    click(form, "OK");
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(prompts_.shown().back().title, QStringLiteral("Duplicate Key Error"));
    type(form, "REH1:TESTNO", QStringLiteral("6"));
    click(form, "OK");
  });
  browse.insertRecord();
  EXPECT_EQ(stored("Rehab1", "REH1:TESTNO"), (std::vector<double>{5, 6}));
  // Test 5 has no person, so it keeps subject 0, and the browse column below shows it with an
  // empty name.
  EXPECT_EQ(stored("Rehab1", "REH1:SUBJECTIDCODE"), (std::vector<double>{0, 1}));
  EXPECT_EQ(stored("Rehab1", "REH1:SIDE"), (std::vector<double>{1, 2}));
  EXPECT_EQ(column(browse.model(), 1), (QStringList{QString(), QStringLiteral("Berg Anna")}));
}

TEST_F(StoredRehab, APersonNotFoundShowsNoName) {
  addPerson(QStringLiteral("Berg Anna"));
  add("Rehab1", {{"REH1:TESTNO", 1}, {"REH1:SIDE", 1}, {"REH1:SUBJECTIDCODE", 1}});
  // Subject 44 matches no registered person, so both the browse and the form show an empty name.
  add("Rehab1", {{"REH1:TESTNO", 2}, {"REH1:SIDE", 1}, {"REH1:SUBJECTIDCODE", 44}});
  BrowseWindow browse(rehabBrowse());
  EXPECT_EQ(column(browse.model(), 1), (QStringList{QStringLiteral("Berg Anna"), QString()}));
  QStringList shown;
  ModalScript script;
  // One step is queued for each of the two rows, and each step records the name shown before
  // cancelling.
  for (int i = 0; i < 2; ++i) {
    script.then([&](QWidget* form) {
      shown << textOf(form, "GLO:PERSON");
      click(form, "Cancel");
    });
  }
  for (int row : {0, 1}) {
    browse.list()->setCurrentIndex(browse.model().index(row, 0));
    browse.changeRecord();
  }
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Berg Anna"), QString()}));
}

}  // namespace
}  // namespace kinovar::stored_tests::testing
