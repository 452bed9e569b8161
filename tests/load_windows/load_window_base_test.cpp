// TestLoadBasic on the test-window base: opening numbers its lifts and its sets from the stored
// tests; keys in its entries click nothing, Escape leaves the window open and its close box parks; a choice whose park fails is refused before it is taken (with and without a person
// before, and no unit command goes out first); a nested window refilling the person queue does not
// move the rows to another person; a gap in the stream drops the lift under way; the lower-position
// dialog leaves the window's reader in step, so the lift after it is the reference's.
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

#include "core/last_test_numbers.h"
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "load_window_fixture.h"
#include "support/read_only_parking.h"
#include "support/screenshots.h"
#include "support/window_keys.h"

namespace kinovar::load_windows::testing {
namespace {

using kinovar::testing::KeyWatch;
using kinovar::testing::ReadOnlyParking;

TEST_F(LoadWindowTest, ReturnInAnEntryClicksNothingAndEscapeLeavesTheWindowOpen) {
  defaultEncoder();
  holdUnits = true;  // nobody lifts: the lift parked is the test's own
  restFirst = 0;
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  KeyWatch keys(window.get());
  EXPECT_EQ(keys.defaultButtons(), 0);
  keys.expectInert({{"EXTERNALLOAD", Qt::Key_Return}, {"EXTERNALLOAD", Qt::Key_Enter}, {"LOWERPOS", Qt::Key_Return},
                    {"GLO:PERSON", Qt::Key_Return}, {"BUTTONADDQUICK", Qt::Key_Return}});
  w.test().concentric.add({});
  ASSERT_TRUE(keys.press("EXTERNALLOAD", Qt::Key_Escape));
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(prompts.texts().isEmpty());
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(w.test().concentric.empty());  // parked on the way out, not asked, and told
  ASSERT_EQ(prompts.texts().size(), 1);
  EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("1 unsaved trial kept for Lifter, Lee (Concentric); it comes back")));
}

// The window stores lifts (TESTDATA) and endurance sets (TRAIN1): opening numbers both from what
// is stored.
TEST_F(LoadWindowTest, OpeningTakesTheTestNumbersOfLiftsAndOfSetsFromTheStoredTests) {
  storeRecord("TESTDATA", {{"TES:TESTNO", 17}, {"TES:ATHLETEID", personId}});
  storeRecord("TRAIN1", {{"TR1:TESTNO", 41}, {"TR1:ATHLETEID", personId}});
  LastTestNumbers::clear();
  ScriptedPrompts prompts;  // no unit: the link start fails and says so
  openUnchosen();
  EXPECT_EQ(LastTestNumbers::get(TestFamily::TESTDATA), 17);
  EXPECT_EQ(LastTestNumbers::get(TestFamily::TRAIN1), 41);
  LastTestNumbers::clear();
}

TEST_F(LoadWindowTest, AChoiceWhoseParkFailsIsRefusedAndThePreviousOneStaysInForce) {
  defaultEncoder();
  holdUnits = true;  // nobody lifts: the lift listed is the test's own
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q71);
  const int otherId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Oz")}, {"ATH:BODYWEIGHT", 60.0}});
  const int benchId =
      storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Bench")}, {"MAC:MACHINETYPE", 1}, {"MAC:ENCODERNO", 2}});
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  auto* personList = window->findChild<QComboBox*>(QStringLiteral("GLO:PERSON"));
  auto* exerciseList = window->findChild<QComboBox*>(QStringLiteral("GLO:EXERCISE"));
  ASSERT_TRUE(w.persons().chooseGroup(kAllPersonsGroup));
  ASSERT_TRUE(w.persons().choosePerson(otherId));  // the parking tables now exist
  ASSERT_TRUE(w.persons().choosePerson(personId));
  w.test().concentric.add({});
  {
    ReadOnlyParking readOnly;
    unit->clearReceived();
    struct Case {
      const char* name;
      std::function<void()> choose;
    };
    for (const Case& c : {Case{"another person", [&] { w.persons().choosePerson(otherId); }},
                          Case{"another exercise", [&] { w.exercises().chooseExercise(benchId); }}}) {
      SCOPED_TRACE(c.name);
      c.choose();
      EXPECT_EQ(w.persons().person(), personId);
      EXPECT_EQ(personList->currentData().toInt(), personId);
      EXPECT_EQ(w.exercises().exercise(), exerciseId);
      EXPECT_EQ(exerciseList->currentData().toInt(), exerciseId);
      EXPECT_EQ(w.test().personId, personId);
      EXPECT_EQ(w.test().exerciseId, exerciseId);
      EXPECT_EQ(w.test().concentric.size(), 1u);
    }
    EXPECT_TRUE(unit->received().empty());  // no encoder choice ('Q') before a park that failed

    // Without a person before (a group change blanks it): the list shows none, and none is in force.
    ASSERT_TRUE(w.persons().chooseGroup(groupId));
    ASSERT_EQ(w.persons().person(), 0);
    ASSERT_TRUE(w.persons().chooseGroup(kAllPersonsGroup));
    w.persons().choosePerson(otherId);
    EXPECT_EQ(w.persons().person(), 0);
    EXPECT_EQ(personList->currentIndex(), -1);
    EXPECT_EQ(w.test().concentric.size(), 1u);
  }
  // Once the park can go through, the same person can be chosen again.
  EXPECT_TRUE(w.persons().choosePerson(otherId));
  EXPECT_EQ(w.persons().person(), otherId);
  EXPECT_EQ(w.test().personId, otherId);
  EXPECT_TRUE(w.test().concentric.empty());
}

TEST_F(LoadWindowTest, ANestedWindowRefillingThePersonQueueLeavesTheRowsWithTheChosenPerson) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  const int aaronId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Aaron, Al")}, {"ATH:BODYWEIGHT", 80.0}});
  ScriptedPrompts prompts;
  LoadTestWindow& w = openUnchosen();
  // A form of another window fills the process-wide queue with one group's persons only.
  FillPersonQueue(groupId);
  ASSERT_TRUE(w.persons().choosePerson(aaronId));
  EXPECT_EQ(w.persons().person(), aaronId);
  ASSERT_TRUE(w.exercises().chooseExercise(exerciseId));
  w.setExternalLoad(40);
  w.chooseTestType(int(LoadTestType::Concentric));
  ASSERT_TRUE(waitFor([&] { return live().polling(); }));
  readAll(sim, kConcentric.frames);
  ASSERT_EQ(w.test().concentric.size(), kConcentric.rows.size());
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Concentric);
  for (auto row : storedRows("TESTDATA")) EXPECT_EQ(row["TES:ATHLETEID"].toInt(), aaronId);
}

TEST_F(LoadWindowTest, AGapInTheStreamDropsTheLiftUnderWayAndTheNextIsMeasuredWhole) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_gap.txt", false, false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  ASSERT_TRUE(tickUntil([&] { return w.test().track.phase > 500; }));  // a quarter of the slow lift
  // Bytes that are no frame: what was lost with them is unknown.
  sim.inject({0x11, 0x22, 0x33});
  ASSERT_TRUE(tickUntil([&] { return w.streamGaps().droppedBytes > 0; }));
  EXPECT_EQ(w.streamGaps().droppedBytes, 3u);
  // Said once the encoder stands still at the top, and kept while the weight is held and lowered
  // and the next lift is listed, until the operator saves.
  const QString dropped = QStringLiteral("Frames were lost on the line: the repetition was dropped");
  ASSERT_TRUE(tickUntil([&] { return w.status() == dropped; }));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("load_test_window_gap.png")));
  ASSERT_TRUE(tickUntil([&] { return w.test().concentric.size() == 1 && w.test().track.direction == 0; }));
  EXPECT_EQ(w.status(), dropped);
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Concentric);
  EXPECT_EQ(w.status(), QStringLiteral("Ready: the lifts are measured   Test saved"));
  LoadReferenceCase quickLift = kConcentric;
  quickLift.rows.resize(1);
  expectStoredLifts(quickLift, [](size_t) { return 40.0; });
}

TEST_F(LoadWindowTest, TheLiftAfterTheLowerPositionDialogIsTheReferencesLift) {
  defaultEncoder();
  startScripted("encoder_lowering_lift.txt", false, false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  ASSERT_TRUE(tickUntil([&] { return w.test().track.previousWord == 10000; }));
  whenModal([&](QWidget* dialog) {
    click(dialog, "BUTTONEXTENDED");
    auto* current = dialog->findChild<QLabel*>(QStringLiteral("DISPLACEMENT"));
    EXPECT_TRUE(waitFor([&] { return current->text() == QStringLiteral("-40.0"); }));
    click(dialog, "BUTTONLOWER");
    click(dialog, "BUTTONOK");
  });
  menuItem("Set lower p&osition")->trigger();
  EXPECT_FLOAT_EQ(w.test().controls().lowerPos, -40);
  ASSERT_TRUE(tickUntil([&] { return !w.test().concentric.empty(); }));
  // The lowering the dialog read is none of the window's: the lift carries no descent, as in the
  // reference, where nothing went before it.
  EXPECT_FLOAT_EQ(w.test().concentric[0].displEcc, float(kConcentric.rows[0][7]));
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Concentric);
  LoadReferenceCase lift = kConcentric;
  lift.rows.resize(1);
  expectStoredLifts(lift, [](size_t) { return 40.0; });
}

}  // namespace
}  // namespace kinovar::load_windows::testing
