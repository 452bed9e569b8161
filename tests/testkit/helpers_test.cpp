// The helpers of the test windows: group and person choice, and registering a person from a test
// window.
#include <QAbstractItemView>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/picture.h"
#include "lists/drop_lists.h"
#include "support/raw_connection.h"
#include "support/records_fixture.h"
#include "testkit/person_choice.h"
#include "testkit/test_helpers.h"

namespace kinovar::testkit {
namespace {

using kinovar::testing::ModalScript;
using kinovar::testing::RecordsTest;

class Helpers : public RecordsTest {
 protected:
  // The drop lists outlive a single test, and the person queue's buffer is read below, so they are
  // reset here so that no test sees rows an earlier one built.
  Helpers() { dropLists().reset(); }

  // Stores a Group row with the given name, reads back its GROUPNO, then links each member with
  // one Group2 row (GROUPNO, ATHID) and returns the number. An empty member list gives a group
  // with no links, and a person listed twice gets two links.
  int32_t group(const QString& name, std::initializer_list<int32_t> members) {
    const int32_t id = store("Group", [&](tables::Record& r) { r.setText(r.table().field(u"GRO:GROUPDESCR"), name); })
                           .get<int32_t>(u"GRO:GROUPNO");
    for (int32_t person : members)
      store("Group2", [&](tables::Record& r) {
        r.set(u"GRO2:GROUPNO", id);
        r.set(u"GRO2:ATHID", person);
      });
    return id;
  }

  // Declared before the combo boxes, so it is constructed first and their initializers can parent
  // them to it. Qt then deletes both boxes with the window.
  QWidget window;
  QComboBox* groups = new QComboBox(&window);
  QComboBox* persons = new QComboBox(&window);
};

// Three persons and a group holding only Ann. After fill the list shows all three, but nobody is
// chosen until choosePerson, and moving to Runners sets the person back to 0.
TEST_F(Helpers, TheChosenPersonIsExplicitAndAGroupChangeClearsIt) {
  const int32_t ann = addPerson(QStringLiteral("Aas, Ann"));
  const int32_t bo = addPerson(QStringLiteral("Berg, Bo"));
  addPerson(QStringLiteral("Dahl, Cid"));
  const int32_t runners = group(QStringLiteral("Runners"), {ann});
  PersonChoice choice(groups, persons, &window);
  QSignalSpy chosen(&choice, &PersonChoice::personChosen);
  choice.fill();
  EXPECT_EQ(choice.group(), kAllPersonsGroup);
  EXPECT_EQ(persons->count(), 3);
  // After a refill the queue's row buffer holds the last row built; it is no choice.
  EXPECT_EQ(dropLists().personQueue.buffer.NPQ, QStringLiteral("Dahl, Cid"));
  EXPECT_EQ(choice.person(), 0);
  EXPECT_EQ(persons->currentIndex(), -1);

  // Bo is in the all-persons list, so this choice succeeds and emits personChosen(0, Bo).
  ASSERT_TRUE(choice.choosePerson(bo));
  EXPECT_EQ(choice.person(), bo);
  ASSERT_TRUE(choice.chooseGroup(runners));
  EXPECT_EQ(choice.person(), 0);
  EXPECT_EQ(persons->count(), 1);
  // Runners lists only Ann, so the choice fails and, as the count of two signals shows, emits
  // nothing.
  EXPECT_FALSE(choice.choosePerson(bo));  // not a runner
  ASSERT_EQ(chosen.size(), 2);
  // Each signal carries the previous person and then the next one: 0 to Bo, then Bo to 0 when the
  // group change blanked him.
  EXPECT_EQ(chosen[0], (QList<QVariant>{0, bo}));
  EXPECT_EQ(chosen[1], (QList<QVariant>{bo, 0}));
}

// One rule for both lists: a group change that would blank the chosen person asks the window
// first, as another person does; a refusal leaves both lists as they were.
TEST_F(Helpers, AGroupChangeIsAskedLikeAPersonChangeAndARefusalKeepsBothLists) {
  const int32_t ann = addPerson(QStringLiteral("Aas, Ann"));
  const int32_t bo = addPerson(QStringLiteral("Berg, Bo"));
  const int32_t runners = group(QStringLiteral("Runners"), {ann});
  PersonChoice choice(groups, persons, &window);
  std::vector<std::pair<int32_t, int32_t>> asked;
  bool allow = false;
  // Records every question as (previous, next) and answers with whatever allow holds at that
  // moment.
  choice.mayChange = [&](int32_t previous, int32_t next) {
    asked.emplace_back(previous, next);
    return allow;
  };
  choice.fill();
  ASSERT_TRUE(choice.chooseGroup(runners));  // no person yet: nothing to ask
  EXPECT_TRUE(asked.empty());
  ASSERT_TRUE(choice.chooseGroup(kAllPersonsGroup));
  // A person change goes through mayChange too, so allow is opened for choosing Bo and closed
  // again before the group change under test.
  allow = true;
  ASSERT_TRUE(choice.choosePerson(bo));
  allow = false;
  // The spies are made after the setup, so they count only the group changes below.
  QSignalSpy groupChosen(&choice, &PersonChoice::groupChosen);
  QSignalSpy personChosen(&choice, &PersonChoice::personChosen);
  // Setting the combo's index stands in for the user's pick. The refused answer must roll the
  // combo back to all persons and leave Bo chosen with no signal.
  groups->setCurrentIndex(groups->findData(runners));  // as the user picks it
  EXPECT_EQ(asked.back(), std::pair(bo, 0));
  EXPECT_EQ(choice.group(), kAllPersonsGroup);
  EXPECT_EQ(groups->currentData().toInt(), kAllPersonsGroup);
  EXPECT_EQ(choice.person(), bo);
  EXPECT_EQ(persons->currentData().toInt(), bo);
  EXPECT_TRUE(groupChosen.empty());
  EXPECT_TRUE(personChosen.empty());

  // The same pick, now allowed: the group changes, Bo is blanked, and each signal fires once.
  allow = true;
  groups->setCurrentIndex(groups->findData(runners));
  EXPECT_EQ(choice.group(), runners);
  EXPECT_EQ(choice.person(), 0);
  EXPECT_EQ(groupChosen.size(), 1);
  ASSERT_EQ(personChosen.size(), 1);
  EXPECT_EQ(personChosen[0], (QList<QVariant>{bo, 0}));
}

// A stored header takes 0 for "no group chosen", and -599 only when "All persons" was chosen; a
// refill (a window opening) forgets the choice.
TEST_F(Helpers, TheStoredGroupIsZeroUntilAGroupIsChosen) {
  const int32_t ann = addPerson(QStringLiteral("Aas, Ann"));
  const int32_t runners = group(QStringLiteral("Runners"), {ann});
  PersonChoice choice(groups, persons, &window);
  // After fill, group() already reports all persons, because the list shows everyone, yet
  // storedGroup stays 0 since nothing was chosen.
  choice.fill();
  EXPECT_EQ(choice.group(), kAllPersonsGroup);  // the person list still shows every person
  EXPECT_EQ(choice.storedGroup(), 0);
  ASSERT_TRUE(choice.chooseGroup(kAllPersonsGroup));
  EXPECT_EQ(choice.storedGroup(), kAllPersonsGroup);
  ASSERT_TRUE(choice.chooseGroup(runners));
  EXPECT_EQ(choice.storedGroup(), runners);
  // A refill forgets the explicit choice, so the stored value falls back to 0.
  choice.fill();
  EXPECT_EQ(choice.storedGroup(), 0);
}

TEST_F(Helpers, AnExerciseIsChosenByItsIdAndARefillClearsIt) {
  const int32_t squat = addExercise(QStringLiteral("Squat"));
  addExercise(QStringLiteral("Bench press"));
  auto* list = new QComboBox(&window);
  // The exercise list fills with the two stored exercises and starts with no choice (0).
  ExerciseChoice choice(list, 10, &window);
  QSignalSpy chosen(&choice, &ExerciseChoice::exerciseChosen);
  choice.fill();
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(choice.exercise(), 0);
  ASSERT_TRUE(choice.chooseExercise(squat));
  EXPECT_EQ(choice.exercise(), squat);
  choice.fill();
  EXPECT_EQ(choice.exercise(), 0);
  ASSERT_EQ(chosen.size(), 2);
  // The first signal was (0, Squat) from the choice, and the refill sent (Squat, 0).
  EXPECT_EQ(chosen[1], (QList<QVariant>{squat, 0}));
}

TEST_F(Helpers, ThePersonListShowsTheBirthDateAndTheExerciseListWhetherTheExerciseIsStandard) {
  store("ATHLETE", [](tables::Record& r) {
    r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Aas, Ann"));
    r.set(u"ATH:BIRTH", 65000);
  });
  addExercise(QStringLiteral("Squat"));
  PersonChoice choice(groups, persons, &window);
  choice.fill();
  auto* exercises = new QComboBox(&window);
  ExerciseChoice exercise(exercises, 10, &window);
  exercise.fill();
  struct Case {
    QComboBox* list;
    QStringList titles, row;
  } cases[] = {{persons, {"Name", "Birth"}, {"Aas, Ann", formatPicture(u"@D6", 65000)}},
               {exercises, {"Exercise", "Standard"}, {"Squat", PromptService::translate(QStringLiteral("No"))}}};
  for (const Case& c : cases) {
    QAbstractItemModel* model = c.list->model();
    ASSERT_EQ(model->columnCount(), 2);
    ASSERT_EQ(model->rowCount(), 1);
    for (int column = 0; column < 2; ++column) {
      EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), c.titles[column]);
      EXPECT_EQ(model->index(0, column).data().toString(), c.row[column]);
    }
    // However narrow the list, it opens wide enough for both columns whole.
    c.list->setFixedWidth(60);
    const QFontMetrics text = c.list->view()->fontMetrics();
    EXPECT_GE(c.list->view()->minimumWidth(),
              text.horizontalAdvance(c.row[0]) + text.horizontalAdvance(c.row[1]))
        << c.titles[0].toStdString();
  }
}

// The person form: a last name and a sex, then OK.
void fillPersonForm(QWidget* form, const QString& lastName) {
  kinovar::testing::type(form, "ATH:LASTNAME", lastName);
  // The signal is emitted by hand, so whatever the form does when the last-name field is left runs
  // before OK is clicked.
  form->findChild<QLineEdit*>(QStringLiteral("ATH:LASTNAME"))->editingFinished();
  form->findChild<QRadioButton*>(QStringLiteral("SexOption1"))->click();
  kinovar::testing::click(form, "OK");
}

TEST_F(Helpers, ANewPersonJoinsTheChosenGroupOnYesAndTheListIsRefilled) {
  const int32_t ann = addPerson(QStringLiteral("Aas, Ann"));
  const int32_t runners = group(QStringLiteral("Runners"), {ann});
  PersonChoice choice(groups, persons, &window);
  choice.fill();
  ASSERT_TRUE(choice.chooseGroup(runners));
  ASSERT_TRUE(choice.choosePerson(ann));

  // The modal script fills the person form that addPerson opens, and prompts_ then answers Yes to
  // the question about joining Runners.
  ModalScript script;
  script.then([](QWidget* form) { fillPersonForm(form, QStringLiteral("Nyberg")); });
  prompts_.then(ButtonYes);
  // The icon handed in is the one the group question shows. The call returns the new person's id,
  // or 0 when nothing was added.
  const int32_t added = choice.addPerson(PromptIcon::Question);
  ASSERT_NE(added, 0);
  EXPECT_EQ(prompts_.texts().back(), QStringLiteral("Do you also want add the new person in Runners"));
  EXPECT_EQ(prompts_.shown().back().icon, PromptIcon::Question);  // the window's own icon
  // The person list is refilled for Runners: Ann plus the new person, whose Group2 link makes the
  // second one.
  EXPECT_EQ(persons->count(), 2);
  EXPECT_GE(persons->findData(added), 0);
  EXPECT_EQ(choice.person(), ann);  // the choice stays
  EXPECT_EQ(count("Group2"), 2);
}

// The group link that is not stored is said, with the database's reason: the new person is
// registered, but the group's list does not show them.
TEST_F(Helpers, ANewPersonWhoseGroupLinkIsNotStoredIsToldWhy) {
  const int32_t ann = addPerson(QStringLiteral("Aas, Ann"));
  const int32_t runners = group(QStringLiteral("Runners"), {ann});
  {
    // A trigger on a separate raw connection aborts every insert into Group2 with the text
    // "refused". The block closes that connection before the window works.
    kinovar::testing::RawConnection main;
    ASSERT_TRUE(main.exec("CREATE TRIGGER refused BEFORE INSERT ON Group2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  PersonChoice choice(groups, persons, &window);
  choice.fill();
  ASSERT_TRUE(choice.chooseGroup(runners));
  ModalScript script;
  script.then([](QWidget* form) { fillPersonForm(form, QStringLiteral("Nyberg")); });
  prompts_.then(ButtonYes);
  EXPECT_NE(choice.addPerson(PromptIcon::Question), 0);
  // The person row is stored even though the link failed, so the ATHLETE count is 2 while Group2
  // keeps only Ann's link.
  EXPECT_EQ(count("ATHLETE"), 2);
  EXPECT_EQ(count("Group2"), 1);
  EXPECT_EQ(persons->count(), 1);  // Ann alone
  ASSERT_FALSE(prompts_.texts().isEmpty());
  EXPECT_TRUE(prompts_.texts().back().startsWith(
      QStringLiteral("The new person is registered, but could not be added to the group Runners:")))
      << prompts_.texts().back().toStdString();
  EXPECT_TRUE(prompts_.texts().back().contains(QStringLiteral("refused")));
}

TEST_F(Helpers, ANewPersonUnderAllPersonsOrACancelledFormAsksNothing) {
  PersonChoice choice(groups, persons, &window);
  choice.fill();
  ModalScript script;
  script.then([](QWidget* form) { fillPersonForm(form, QStringLiteral("Nyberg")); });
  // Under all persons there is no group to join, so no Yes is queued and the person is added
  // straight away.
  EXPECT_NE(choice.addPerson(PromptIcon::Exclamation), 0);
  EXPECT_EQ(persons->count(), 1);
  // No is queued only once the form is up, so any prompt raised after Cancel is answered No.
  // addPerson then returns 0 and stores nothing.
  script.then([&](QWidget* form) {
    prompts_.then(ButtonNo);
    kinovar::testing::click(form, "Cancel");
  });
  EXPECT_EQ(choice.addPerson(PromptIcon::Exclamation), 0);
  EXPECT_EQ(count("ATHLETE"), 1);
  EXPECT_EQ(count("Group2"), 0);
  // No prompt in either run may be the group question, which is shown titled Question.
  for (const PromptRequest& shown : prompts_.shown()) EXPECT_NE(shown.title, QStringLiteral("Question"));
}

// The questions before unsaved rows go, answered by Return (their default), keep the rows.
TEST(DropQuestions, ReturnKeepsTheRows) {
  struct Case {
    DropQuestion question;
    const char* text;
    PromptButton byDefault;
    bool dropped;  // what Return answers
  };
  // The three kinds of unsaved-data question, each with its text, its default button and the
  // answer that default gives.
  const Case cases[] = {
      {DropQuestion::Unsaved, "Unsaved data will be lost, OK?", ButtonNo, false},
      {DropQuestion::NotParked, "The unsaved trials could not be parked. Unsaved data will be lost, OK?", ButtonNo, false},
      {DropQuestion::SprintRun, "Unsaved test(s] will be lost!", ButtonCancel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptedPrompts prompts;  // answers with the default, as Return does
    // Passing true asks the question; the scripted prompt answers with the default, so the call
    // must report that the rows are kept.
    EXPECT_EQ(MayDropUnsavedData(true, c.question), c.dropped);
    // Exactly one prompt per case, with the expected text and default button.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, QString::fromLatin1(c.text));
    EXPECT_EQ(prompts.shown()[0].defaultButton, c.byDefault);
  }
}

}  // namespace
}  // namespace kinovar::testkit
