// What the jump window's status line says after what it waits for, each note for as long as it
// holds: trials kept when the person changes, trials that came back only where their list is
// shown and not beside a unit that went away, a save until the next jump, and a rebound test that
// has ended.
#include <QDoubleSpinBox>
#include <gtest/gtest.h>

#include <optional>

#include "jump_window_fixture.h"
#include "link/byte_source.h"
#include "platform/prompt.h"

namespace kinovar::jump_windows {
namespace {

TEST_F(JumpWindowTest, AChangeOfPersonSaysWhereTheUnsavedJumpsWent) {
  ScriptedPrompts prompts;
  JumpTestWindow& w = openWithOneSquatJump(personId);
  w.test().lists.sj.add({.trialNo = 2, .hcg = 26});
  ASSERT_TRUE(w.persons().choosePerson(otherId));
  const QString kept = QStringLiteral("Ready: the jumps are measured   2 unsaved trials kept for Jumper, Jo; they come "
                                      "back when the person is chosen again");
  EXPECT_EQ(w.status(), kept);
  // Said until the operator's next step: the next person's first jump leaves it.
  w.test().hooks.beep();
  EXPECT_EQ(w.status(), kept);
  w.chooseJumpType(JumpType::CounterMovementJump);
  EXPECT_EQ(w.status(), QStringLiteral("Ready: the jumps are measured"));
  // Back with the person, in their list, and said of one trial as of one once one is left.
  ASSERT_TRUE(w.persons().choosePerson(personId));
  EXPECT_EQ(w.status(), QStringLiteral("Ready: the jumps are measured"));  // none came back into CMJ
  w.chooseJumpType(JumpType::SquatJump);
  EXPECT_EQ(w.status(), QStringLiteral("Ready: the jumps are measured   2 unsaved trials of Jumper, Jo came back"));
  EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(JumpWindowTest, AUnitThatWentAwayIsSaidAloneAndASaveIsSaidUntilTheNextJump) {
  holdUnits = true;  // the jumps follow the save
  unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::SquatJump, personId);
  w.test().lists.sj.add({.trialNo = 1, .hcg = 25});
  w.test().lists.sj.setCounter(1);
  ASSERT_TRUE(w.persons().choosePerson(otherId));
  ASSERT_TRUE(w.persons().choosePerson(personId));
  ASSERT_EQ(w.status(), QStringLiteral("Ready: the jumps are measured   1 unsaved trial of Jumper, Jo came back"));
  prompts.then(ButtonYes);
  w.save(JumpType::SquatJump);
  EXPECT_EQ(w.status(), QStringLiteral("Ready: the jumps are measured   Test saved"));
  const ArrivalClock::time_point saved = ArrivalClock::now();
  ASSERT_TRUE(letGo(sim));
  // The next jump measured: the save is no news, unless the jump landed before the save (the unit
  // played on while the window was set up, and what it sent then is read after the save).
  ASSERT_TRUE(tickUntil([&] { return w.test().lists.sj.size() == 1; }));
  const std::optional<ArrivalClock::time_point> landed = live().reader().frameArrival();
  ASSERT_TRUE(landed.has_value());
  EXPECT_EQ(w.status(), *landed <= saved ? QStringLiteral("Ready: the jumps are measured   Test saved")
                                         : QStringLiteral("Ready: the jumps are measured"));
  ASSERT_TRUE(w.persons().choosePerson(otherId));
  ASSERT_TRUE(w.persons().choosePerson(personId));
  ASSERT_TRUE(w.status().endsWith(QStringLiteral("came back")));
  sim.stop();
  ASSERT_TRUE(tickUntil([&] { return !live().polling(); }));
  EXPECT_EQ(w.status(), QStringLiteral("Kinovar is not connected"));
}

TEST_F(JumpWindowTest, AReboundTestThatEndedSaysSoWhereItSaidItMeasures) {
  unitsim::SimulatedUnit& sim = startModel("rebound.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openUnchosen();
  auto* duration = w.findChild<QDoubleSpinBox*>(QStringLiteral("RJTIME"));
  duration->setValue(1.0);
  emit duration->editingFinished();
  ASSERT_TRUE(w.persons().choosePerson(personId));
  w.chooseJumpType(JumpType::ReboundJump);
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the mat to be still for 2 s"));
  ASSERT_TRUE(tickUntilArmed());
  EXPECT_EQ(w.status(), QStringLiteral("Ready: the jumps are measured"));
  ASSERT_TRUE(tickUntil([&] { return w.test().reboundStage() == jump_test::ReboundStage::Ended; }))
      << "stage " << int(w.test().reboundStage()) << ", " << w.test().lists.rj.size() << " rows";
  const QString ended = QStringLiteral("The test has ended: save it, or Reset for a new test");
  EXPECT_EQ(w.status(), ended);
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("RJWAIT"))->text(), ended);
  prompts.then(ButtonYes);
  w.save(JumpType::ReboundJump);
  // Saved as the person jumps on: the next test waits for the mat to be still.
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the mat to be still for 2 s   Test saved"));
  ASSERT_TRUE(tickUntilArmed());
  EXPECT_TRUE(w.status().startsWith(QStringLiteral("Ready: the jumps are measured"))) << w.status().toStdString();
  EXPECT_GT(sim.framesSent(), 0u);
}

}  // namespace
}  // namespace kinovar::jump_windows
