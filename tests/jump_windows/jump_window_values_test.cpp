// What the jump test window shows of what it measured: a list longer than a hundred jumps still as
// a curve, the rebound list's times with jump 0's minus, and what a rebound test waits for while
// its figures read 0 and it cannot be saved.
#include <QAbstractItemView>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "jump_window_fixture.h"
#include "platform/prompt.h"
#include "support/screenshots.h"

namespace kinovar::jump_windows {
namespace {

// jump_many.txt: 105 squat jumps of 0.3 s flight. The chart draws them all as one curve.
TEST_F(JumpWindowTest, AListOfMoreThanAHundredJumpsIsStillDrawnAsACurve) {
  unitsim::SimulatedUnit& sim = startModel("jump_many.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::SquatJump, personId);
  readAll(sim, scriptEvents("jump_many.txt"));
  ASSERT_EQ(w.test().lists.sj.size(), 105u);
  EXPECT_EQ(w.chart().bars.count(), 0);
  ASSERT_EQ(w.chart().curves.size(), 1u);
  const std::vector<double>& heights = w.chart().curves.front().y;
  ASSERT_EQ(heights.size(), 105u);
  EXPECT_NEAR(heights.back(), heightOf(0.3), 0.01);
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("jump_test_window_105_jumps.png")));
  w.test().lists.sj.clear();
}

// The rebound list's "Time[s]" column as shown.
QStringList shownTimes(JumpTestWindow& w) {
  auto* view = w.findChild<QAbstractItemView*>(QStringLiteral("LISTRJ"));
  QStringList times;
  if (!view) return times;
  for (int row = 0; row < view->model()->rowCount(); ++row)
    times << view->model()->index(row, 1).data().toString().trimmed();
  return times;
}

// rebound_reference.txt: a start landing at 1 s, then jumps of 0.18 s on the mat and 0.45 s in the
// air every 0.63 s; the last landing at 7.93 s leaves the person standing on the mat. Jump 0 is timed
// from its take-off, 0.63 s before the test's start: -0.63.
TEST_F(JumpWindowTest, TheReboundListShowsJumpZerosMinusAndTheTestSaysWhatItWaitsFor) {
  unitsim::SimulatedUnit& sim = startModel("rebound_reference.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::ReboundJump, personId);
  auto* wait = w.findChild<QLabel*>(QStringLiteral("RJWAIT"));
  auto* save = w.findChild<QPushButton*>(QStringLiteral("BUTTONSAVERJ"));
  auto* jumps = w.findChild<QLabel*>(QStringLiteral("RJNOOFJUMPS"));
  ASSERT_TRUE(wait && save && jumps);
  EXPECT_EQ(wait->text(), QStringLiteral("The test starts at the first landing on the mat"));
  readAll(sim, scriptEvents("rebound_reference.txt"));

  // Eleven jumps listed, the 15 s not passed: the figures wait for the test's end, and it says so.
  ASSERT_EQ(w.test().lists.rj.size(), 11u);
  const QStringList times = shownTimes(w);
  ASSERT_EQ(times.size(), 11);
  EXPECT_EQ(times.mid(0, 3), QStringList({"-0.63", "0.00", "0.63"}));
  EXPECT_EQ(times.back(), QStringLiteral("5.67"));
  EXPECT_EQ(jumps->text(), QStringLiteral("0"));
  EXPECT_FALSE(save->isEnabled());
  EXPECT_TRUE(wait->isVisible());
  EXPECT_EQ(wait->text(), QStringLiteral("The test ends at the first take-off or landing after 15 s; then its figures "
                                         "are shown and it can be saved"));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("jump_test_window_rebound_waits.png")));

  // A duration that has passed ends the test at the next take-off.
  auto* duration = w.findChild<QDoubleSpinBox*>(QStringLiteral("RJTIME"));
  duration->setValue(5.0);
  emit duration->editingFinished();
  EXPECT_EQ(wait->text(), QStringLiteral("The test ends at the first take-off or landing after 5 s; then its figures "
                                         "are shown and it can be saved"));
  w.test().onMatEvent(jump_test::MatEvent::Release, w.test().timing.contact + 14400);
  EXPECT_EQ(w.test().rebound.ready, 0);
  EXPECT_EQ(jumps->text(), QStringLiteral("10"));
  EXPECT_TRUE(save->isEnabled());
  // Ended: the window says what is left to do, in the test's line and the status line.
  EXPECT_EQ(wait->text(), QStringLiteral("The test has ended: save it, or Reset for a new test"));
  EXPECT_EQ(w.status(), wait->text());

  prompts.then(ButtonYes);
  save->click();
  EXPECT_EQ(storedRows("JumpTest2").size(), 11u);
  EXPECT_EQ(wait->text(), QStringLiteral("The test starts at the first landing on the mat"));
}

// A rebound test running when the window closes ends at its last jump measured, as with a change of
// person: it is parked with its figures and comes back ended, to be saved with them (eleven rows,
// the test time 5.67 + 0.18 + 0.45 s), not running with figures of 0 and emptied by the next landing.
TEST_F(JumpWindowTest, AReboundTestRunningWhenTheWindowClosesComesBackEndedWithItsFigures) {
  unitsim::SimulatedUnit& sim = startModel("rebound_reference.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::ReboundJump, personId);
  readAll(sim, scriptEvents("rebound_reference.txt"));
  ASSERT_EQ(w.test().lists.rj.size(), 11u);
  ASSERT_EQ(w.test().reboundStage(), jump_test::ReboundStage::Running);
  window->close();

  startModel("rebound_reference.txt", 4);
  JumpTestWindow& again = openChosen(JumpType::ReboundJump, otherId);
  EXPECT_TRUE(again.persons().choosePerson(personId));
  ASSERT_EQ(again.test().lists.rj.size(), 11u);
  EXPECT_EQ(again.test().reboundStage(), jump_test::ReboundStage::Ended);
  auto* jumps = again.findChild<QLabel*>(QStringLiteral("RJNOOFJUMPS"));
  auto* power = again.findChild<QLabel*>(QStringLiteral("RJAVGP"));
  auto* save = again.findChild<QPushButton*>(QStringLiteral("BUTTONSAVERJ"));
  ASSERT_TRUE(jumps && power && save);
  const double t = 5.67 + 0.18 + 0.45, flights = 10 * 0.45;
  const double worked = 9.81 * 9.81 * flights * t / ((t - flights) * 4 * 10);
  EXPECT_EQ(jumps->text(), QStringLiteral("10"));
  EXPECT_EQ(power->text(), QString::number(worked, 'f', 2));
  ASSERT_TRUE(save->isEnabled());
  prompts.then(ButtonYes);
  save->click();
  const auto headers = storedRows("JumpTest1");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].at(QStringLiteral("JUMP1:NOOFJUMPS")).toInt(), 10);
  EXPECT_FLOAT_EQ(float(headers[0].at(QStringLiteral("JUMP1:AVGPOWER")).toDouble()), float(worked));  // a 4-byte real
  EXPECT_EQ(storedRows("JumpTest2").size(), 11u);
}

// The rebound type chosen again while its test runs changes nothing: the test goes on with its
// rows, and its next jump is listed after them (the landing does not start the test again).
TEST_F(JumpWindowTest, TheReboundTypeChosenAgainWhileItsTestRunsKeepsTheTest) {
  unitsim::SimulatedUnit& sim = startModel("rebound_reference.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::ReboundJump, personId);
  readAll(sim, scriptEvents("rebound_reference.txt"));
  ASSERT_EQ(w.test().lists.rj.size(), 11u);
  const uint32_t landed = w.test().timing.contact;
  w.chooseJumpType(JumpType::ReboundJump);
  ASSERT_TRUE(tickUntil([&] { return !w.armingAwaited(); }));
  EXPECT_EQ(w.test().reboundStage(), jump_test::ReboundStage::Running);
  w.test().onMatEvent(jump_test::MatEvent::Release, landed + 2592);
  w.test().onMatEvent(jump_test::MatEvent::Contact, landed + 2592 + 6480);
  ASSERT_EQ(w.test().lists.rj.size(), 12u);
  EXPECT_EQ(w.test().lists.rj[11].jumpNo, 11);
  w.test().lists.rj.clear();
}

}  // namespace
}  // namespace kinovar::jump_windows
