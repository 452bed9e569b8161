// The jump test window as a user meets it: the choices made in any order before the jumps, the
// status line saying what the window waits for, unsaved trials kept at close and coming back into
// their own type's list, and Reset asking before it drops unsaved trials.
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "jump_window_fixture.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "support/screenshots.h"

namespace kinovar::jump_windows {
namespace {

enum class Step { Group, Person, Type, AllPersons };

struct ChoiceOrder {
  const char* name;
  std::vector<Step> steps;
};

class JumpChoiceOrder : public JumpWindowTest, public ::testing::WithParamInterface<ChoiceOrder> {};

TEST_P(JumpChoiceOrder, TheJumpsAreListedShownAndSavedUnderTheChosenType) {
  unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openUnchosen();
  EXPECT_EQ(w.status(), QStringLiteral("Choose a person to start measuring"));
  for (Step step : GetParam().steps) {
    switch (step) {
      case Step::Group: ASSERT_TRUE(w.persons().chooseGroup(groupId)); break;
      case Step::AllPersons: ASSERT_TRUE(w.persons().chooseGroup(kAllPersonsGroup)); break;
      case Step::Person: ASSERT_TRUE(w.persons().choosePerson(personId)); break;
      case Step::Type: w.chooseJumpType(JumpType::CounterMovementJump); break;
    }
  }
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the mat to be still for 2 s"));
  ASSERT_TRUE(tickUntilArmed());
  EXPECT_EQ(w.status(), QStringLiteral("Ready: the jumps are measured"));
  EXPECT_TRUE(window->findChild<QGroupBox*>(QStringLiteral("GROUPCMJ"))->isVisible());
  EXPECT_FALSE(window->findChild<QGroupBox*>(QStringLiteral("GROUPSJ"))->isVisible());
  ASSERT_TRUE(waitFor([&] { return w.reading(); }));
  readAll(sim, scriptEvents("jump_singles.txt"));
  ASSERT_EQ(w.test().lists.cmj.size(), 4u);
  EXPECT_TRUE(w.test().lists.sj.empty());

  prompts.then(ButtonYes);
  w.save(JumpType::CounterMovementJump);
  const auto rows = storedRows("JumpTest1");
  ASSERT_EQ(rows.size(), 4u);
  for (auto r : rows) {
    EXPECT_EQ(r["JUMP1:JUMPTYPE"].toInt(), 2);
    EXPECT_EQ(r["JUMP1:ATHID"].toInt(), personId);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, JumpChoiceOrder,
    ::testing::Values(ChoiceOrder{"TypeThenPerson", {Step::Type, Step::Group, Step::Person}},
                      ChoiceOrder{"PersonThenType", {Step::Group, Step::Person, Step::Type}},
                      ChoiceOrder{"GroupChangeInBetween",
                                  {Step::Group, Step::Person, Step::Type, Step::AllPersons, Step::Person}}),
    [](const ::testing::TestParamInfo<ChoiceOrder>& order) { return std::string(order.param.name); });

TEST_F(JumpWindowTest, TheStatusLineSaysWhatTheWindowWaitsFor) {
  startModel("jump_singles.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openUnchosen();
  EXPECT_EQ(w.status(), QStringLiteral("Choose a person to start measuring"));
  ASSERT_TRUE(w.persons().choosePerson(personId));
  EXPECT_EQ(w.status(), QStringLiteral("Choose a jump type to start measuring"));
  w.chooseJumpType(JumpType::SquatJump);
  // The mat is measured once it has been heard still for its time.
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the mat to be still for 2 s"));
  ASSERT_TRUE(tickUntilArmed());
  EXPECT_EQ(w.status(), QStringLiteral("Ready: the jumps are measured"));
  ASSERT_TRUE(w.persons().chooseGroup(groupId));
  EXPECT_EQ(w.status(), QStringLiteral("Choose a person to start measuring"));
}

// The take-off of the 1.1975 s jump is cut on the line: the status line says the jump was not
// measured and keeps saying it over the ticks that follow, the next jump listed too, until the
// operator's next choice.
TEST_F(JumpWindowTest, AJumpLostOnTheLineIsSaidUntilTheNextChoice) {
  unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", 4, {4.0});
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::CounterMovementJump, personId);
  const QString lost = QStringLiteral("Frames were lost on the line: the jump was not measured");
  ASSERT_TRUE(tickUntil([&] { return w.status() == lost; }));
  EXPECT_EQ(w.test().lists.cmj.size(), 2u);
  readAll(sim, scriptEvents("jump_singles.txt") - 1);
  EXPECT_EQ(w.test().lists.cmj.size(), 3u);
  EXPECT_EQ(w.status(), lost);
  EXPECT_EQ(prompts.shown().size(), 0u);
  // The choice arms the mat once it has been still for 2 s.
  w.chooseJumpType(JumpType::CounterMovementJump);
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the mat to be still for 2 s"));
  ASSERT_TRUE(tickUntil([&] { return !w.armingAwaited(); }));
  EXPECT_EQ(w.status(), QStringLiteral("Ready: the jumps are measured"));
  w.test().lists.cmj.clear();
}

// A rebound test whose landing is cut on the line ends at the jump before it: its rows stay, to
// be saved, no contact time is taken from the unit clock's zero, and the status line says so.
TEST_F(JumpWindowTest, AReboundTestWithALandingLostEndsAtItsLastJumpMeasured) {
  unitsim::SimulatedUnit& sim = startModel("rebound.txt", 4, {2.76});
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::ReboundJump, personId);
  readAll(sim, scriptEvents("rebound.txt") - 1);
  ASSERT_EQ(w.test().lists.rj.size(), 1u);
  EXPECT_EQ(w.test().lists.rj[0].tc, 200);
  EXPECT_EQ(w.test().rebound.ready, 0);
  EXPECT_EQ(w.status(), QStringLiteral("Frames were lost on the line: the test ended there, its results so far are kept   "
                                       "The test has ended: save it, or Reset for a new test"));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("jump_test_window_gap.png")));
  auto* save = w.findChild<QPushButton*>(QStringLiteral("BUTTONSAVERJ"));
  ASSERT_TRUE(save);
  EXPECT_TRUE(save->isEnabled());
  prompts.then(ButtonYes);
  save->click();
  EXPECT_EQ(storedRows("JumpTest2").size(), 1u);
  // Saved: the test is armed again, and the mat once it is still (the jumps go on); the status line
  // says what it waits for, and the save.
  EXPECT_EQ(w.test().rebound.ready, 1);
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the mat to be still for 2 s   Test saved"));
  ASSERT_TRUE(tickUntilArmed());
  EXPECT_TRUE(w.status().startsWith(QStringLiteral("Ready: the jumps are measured"))) << w.status().toStdString();
}

TEST_F(JumpWindowTest, ParkedTrialsComeBackIntoTheirOwnListsAndAreSavedUnderTheirOwnTypeAndTime) {
  unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::SquatJump, personId);
  readAll(sim, scriptEvents("jump_singles.txt"));
  ASSERT_EQ(w.test().lists.sj.size(), 4u);
  const int32_t sjTime = w.test().lists.sj[0].clock;
  w.test().lists.dj.add({.trialNo = 1, .hcg = 20, .clock = sjTime - 500, .date = w.test().lists.sj[0].date});
  window->close();
  ASSERT_FALSE(window->isVisible());
  EXPECT_EQ(prompts.texts().last(),
            QStringLiteral("5 unsaved trials kept for Jumper, Jo (Squat Jump: 4, Drop Jump: 1); they come back when "
                           "the person is chosen again"));

  // A unit that sends no jump while the trials come back and are saved (its first comes 20 s on).
  startScriptedWithFaults("jump_singles.txt", false, false, {}, 0.05);
  unitLink().kvType = 4;
  JumpTestWindow& again = openChosen(JumpType::CounterMovementJump, otherId);
  EXPECT_TRUE(again.test().lists.sj.empty());
  ASSERT_TRUE(again.persons().choosePerson(personId));
  // At once, before any new jump: in their own lists, and the window says so.
  EXPECT_EQ(again.test().lists.sj.size(), 4u);
  EXPECT_EQ(again.test().lists.dj.size(), 1u);
  EXPECT_TRUE(again.test().lists.cmj.empty());
  // Said where they are shown: none came back into the CMJ list shown.
  EXPECT_EQ(again.status(), QStringLiteral("Ready: the jumps are measured"));
  again.chooseJumpType(JumpType::SquatJump);
  EXPECT_EQ(again.status(), QStringLiteral("Ready: the jumps are measured   4 unsaved trials of Jumper, Jo came back"));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("jump_test_window.png")));
  prompts.then(ButtonYes);
  again.save(JumpType::SquatJump);
  // Once a list is saved, what came back is no news; the save is.
  EXPECT_EQ(again.status(), QStringLiteral("Ready: the jumps are measured   Test saved"));
  again.chooseJumpType(JumpType::DropJump);
  EXPECT_EQ(again.status(), QStringLiteral("Ready: the jumps are measured   1 unsaved trial of Jumper, Jo came back"));
  prompts.then(ButtonYes);
  again.save(JumpType::DropJump);
  auto rows = storedRows("JumpTest1");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0]["JUMP1:JUMPTYPE"].toInt(), 1);
  EXPECT_EQ(rows[0]["JUMP1:TIME"].toInt(), sjTime);
  EXPECT_EQ(rows[4]["JUMP1:JUMPTYPE"].toInt(), 3);
  EXPECT_EQ(rows[4]["JUMP1:TIME"].toInt(), sjTime - 500);
}

// A unit that went away measures nothing more, and the status line says so instead of "Ready".
TEST_F(JumpWindowTest, TheStatusLineSaysWhenTheUnitWentAway) {
  unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::SquatJump, personId);
  ASSERT_EQ(w.status(), QStringLiteral("Ready: the jumps are measured"));
  ASSERT_TRUE(tickUntil([&] { return live().polling(); }));
  sim.stop();
  ASSERT_TRUE(tickUntil([&] { return !live().polling(); }));
  EXPECT_EQ(w.status(), QStringLiteral("Kinovar is not connected"));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

TEST_F(JumpWindowTest, ResetAsksBeforeItDropsUnsavedTrials) {
  startModel("mat_idle.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::SquatJump, personId);
  w.test().lists.sj.add({.trialNo = 1, .hcg = 25});
  QPushButton* reset = window->findChild<QPushButton*>(QStringLiteral("BUTTONCLEARLISTSJ"));
  ASSERT_NE(reset, nullptr);
  prompts.then(ButtonNo);
  reset->click();
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("All tests in list will be deleted, OK?"));
  EXPECT_EQ(w.test().lists.sj.size(), 1u);
  prompts.then(ButtonYes);
  reset->click();
  EXPECT_TRUE(w.test().lists.sj.empty());
}

}  // namespace
}  // namespace kinovar::jump_windows
