// The helpers of the test windows: group and person choice, registering a person from a test
// window, saving a test in one transaction, and the window settings.
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "lists/drop_lists.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "records/records_fixture.h"
#include "support/without_permission_override.h"
#include "testkit/person_choice.h"
#include "testkit/test_save.h"
#include "testkit/window_settings.h"

namespace kinovar::testkit {
namespace {

using records::testing::ModalScript;
using records::testing::RecordsTest;

class Helpers : public RecordsTest {
 protected:
  Helpers() { dropLists().reset(); }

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

  QWidget window;
  QComboBox* groups = new QComboBox(&window);
  QComboBox* persons = new QComboBox(&window);
};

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

  ASSERT_TRUE(choice.choosePerson(bo));
  EXPECT_EQ(choice.person(), bo);
  ASSERT_TRUE(choice.chooseGroup(runners));
  EXPECT_EQ(choice.person(), 0);
  EXPECT_EQ(persons->count(), 1);
  EXPECT_FALSE(choice.choosePerson(bo));  // not a runner
  ASSERT_EQ(chosen.size(), 2);
  EXPECT_EQ(chosen[0], (QList<QVariant>{0, bo}));
  EXPECT_EQ(chosen[1], (QList<QVariant>{bo, 0}));
}

TEST_F(Helpers, AnExerciseIsChosenByItsIdAndARefillClearsIt) {
  const int32_t squat = addExercise(QStringLiteral("Squat"));
  addExercise(QStringLiteral("Bench press"));
  auto* list = new QComboBox(&window);
  ExerciseChoice choice(list, 10);
  QSignalSpy chosen(&choice, &ExerciseChoice::exerciseChosen);
  choice.fill();
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(choice.exercise(), 0);
  ASSERT_TRUE(choice.chooseExercise(squat));
  EXPECT_EQ(choice.exercise(), squat);
  choice.fill();
  EXPECT_EQ(choice.exercise(), 0);
  ASSERT_EQ(chosen.size(), 2);
  EXPECT_EQ(chosen[1], (QList<QVariant>{squat, 0}));
}

// The person form: a last name and a sex, then OK.
void fillPersonForm(QWidget* form, const QString& lastName) {
  records::testing::type(form, "ATH:LASTNAME", lastName);
  form->findChild<QLineEdit*>(QStringLiteral("ATH:LASTNAME"))->editingFinished();
  form->findChild<QRadioButton*>(QStringLiteral("SexOption1"))->click();
  records::testing::click(form, "OK");
}

TEST_F(Helpers, ANewPersonJoinsTheChosenGroupOnYesAndTheListIsRefilled) {
  const int32_t ann = addPerson(QStringLiteral("Aas, Ann"));
  const int32_t runners = group(QStringLiteral("Runners"), {ann});
  PersonChoice choice(groups, persons, &window);
  choice.fill();
  ASSERT_TRUE(choice.chooseGroup(runners));
  ASSERT_TRUE(choice.choosePerson(ann));

  ModalScript script;
  script.then([](QWidget* form) { fillPersonForm(form, QStringLiteral("Nyberg")); });
  prompts_.then(ButtonYes);
  const int32_t added = choice.addPerson();
  ASSERT_NE(added, 0);
  EXPECT_EQ(prompts_.texts().back(), QStringLiteral("Do you also want add the new person in Runners"));
  EXPECT_EQ(persons->count(), 2);
  EXPECT_GE(persons->findData(added), 0);
  EXPECT_EQ(choice.person(), ann);  // the choice stays
  EXPECT_EQ(count("Group2"), 2);
}

TEST_F(Helpers, ANewPersonUnderAllPersonsOrACancelledFormAsksNothing) {
  PersonChoice choice(groups, persons, &window);
  choice.fill();
  ModalScript script;
  script.then([](QWidget* form) { fillPersonForm(form, QStringLiteral("Nyberg")); });
  EXPECT_NE(choice.addPerson(), 0);
  EXPECT_EQ(persons->count(), 1);
  script.then([&](QWidget* form) {
    prompts_.then(ButtonNo);
    records::testing::click(form, "Cancel");
  });
  EXPECT_EQ(choice.addPerson(), 0);
  EXPECT_EQ(count("ATHLETE"), 1);
  EXPECT_EQ(count("Group2"), 0);
  for (const PromptRequest& shown : prompts_.shown()) EXPECT_NE(shown.title, QStringLiteral("Question"));
}

// A jump test: its header and `rows` jumps.
TestSave jumpTest(int32_t person, int32_t number, int rows) {
  TestSave save(person);
  save.add(u"JumpTest1", [=](tables::Record& r) {
    r.set(u"JUMP1:TESTNO", number);
    r.set(u"JUMP1:ATHID", person);
  });
  save.add(u"JumpTest2", rows, [=](tables::Record& r, int i) {
    r.set(u"JUMP2:TESTNO", number);
    r.set(u"JUMP2:JUMPNO", i + 1);
    r.set(u"JUMP2:HCG", 30.0 + i);
  });
  return save;
}

TEST_F(Helpers, ATestIsSavedWholeOrNotAtAll) {
  const int32_t ann = addPerson(QStringLiteral("Aas, Ann"));
  EXPECT_TRUE(jumpTest(ann, 7, 3).commit());
  EXPECT_EQ(count("JumpTest1"), 1);
  EXPECT_EQ(count("JumpTest2"), 3);

  // A later part failing (here a second header under a number already stored) takes the
  // header and rows stored before it in the same save back with it.
  TestSave broken = jumpTest(ann, 8, 4);
  broken.add(u"JumpTest1", [](tables::Record& r) { r.set(u"JUMP1:TESTNO", 7); });
  EXPECT_FALSE(broken.commit());
  EXPECT_TRUE(prompts_.texts().back().contains(QStringLiteral("not saved")));
  EXPECT_EQ(count("JumpTest1"), 1);
  EXPECT_EQ(count("JumpTest2"), 3);

  EXPECT_FALSE(jumpTest(0, 9, 1).commit());  // nothing under person 0
  EXPECT_TRUE(prompts_.texts().back().contains(QStringLiteral("not saved")));
  EXPECT_EQ(count("JumpTest1"), 1);
}

TEST_F(Helpers, AReadOnlyDatabaseSaysTheTestWasNotSaved) {
  const int32_t ann = addPerson(QStringLiteral("Aas, Ann"));
  EXPECT_EQ(count("JumpTest1"), 0);  // the tables exist
  EXPECT_EQ(count("JumpTest2"), 0);
  context_.releaseSlots();
  tables::Databases::closeAll();
  const QString db = ProgramFolder::resolve(tables::Databases::mainFile());
  ASSERT_TRUE(QFile::setPermissions(db, QFileDevice::ReadOwner));
  {
    kinovar::testing::WithoutPermissionOverride asUser;
    EXPECT_FALSE(jumpTest(ann, 7, 3).commit());
    context_.releaseSlots();
    tables::Databases::closeAll();
  }
  ASSERT_TRUE(QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_TRUE(prompts_.texts().back().contains(QStringLiteral("not saved")));
  EXPECT_EQ(count("JumpTest1"), 0);
}

TEST_F(Helpers, SettingsOutOfRangeOrNotNumbersReadAsDefaultsAndAllAreWrittenBack) {
  SettingsStore::writeText(QStringLiteral("ProbeSetup"), QStringLiteral("Rate"), QStringLiteral("12"));
  SettingsStore::writeText(QStringLiteral("ProbeSetup"), QStringLiteral("Gain"), QStringLiteral("x1"));
  SettingsStore::writeText(QStringLiteral("ProbeSetup"), QStringLiteral("Span"), QStringLiteral("-3"));
  WindowSettings settings(QStringLiteral("ProbeSetup"));
  int32_t rate = 0;
  double gain = 0;
  float span = 0;
  QString note;
  settings.bind(QStringLiteral("Rate"), &rate, 100, 1, 1000);
  settings.bind(QStringLiteral("Gain"), &gain, 1.5, 0, 10);
  settings.bind(QStringLiteral("Span"), &span, 20.0f, 0.0f, 100.0f);
  settings.bind(QStringLiteral("Note"), &note, QStringLiteral("none"));
  EXPECT_EQ(rate, 12);
  EXPECT_EQ(gain, 1.5);
  EXPECT_EQ(span, 20.0f);
  EXPECT_EQ(note, QStringLiteral("none"));
  gain = 2.25;
  settings.writeBack();
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("ProbeSetup"), QStringLiteral("Gain")), QStringLiteral("2.25"));
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("ProbeSetup"), QStringLiteral("Span")), QStringLiteral("20"));
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("ProbeSetup"), QStringLiteral("Note")), QStringLiteral("none"));
}

}  // namespace
}  // namespace kinovar::testkit
