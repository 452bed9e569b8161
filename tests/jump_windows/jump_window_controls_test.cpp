// The jump window's controls: "Leg(s) to test" and the list groups shown as the chosen jump type
// asks, from the opening on; the result chart after a person change shows the chosen type's
// restored list, not the last list the park gave back.
#include <QGroupBox>
#include <gtest/gtest.h>

#include "charts/chart_model.h"
#include "jump_window_fixture.h"

namespace kinovar::jump_windows {
namespace {

TEST_F(JumpWindowTest, TheSidesAndTheListGroupFollowTheChosenJumpType) {
  startModel("jump_singles.txt", 4);
  window.reset(testkit::makeTestWindow(QStringLiteral("TestJump"), nullptr));
  window->openTest();
  window->show();
  JumpTestWindow& w = jumpWindow();
  ASSERT_TRUE(w.persons().choosePerson(personId));
  auto* sides = w.findChild<QGroupBox*>(QStringLiteral("SIDE"));
  ASSERT_TRUE(sides);
  EXPECT_FALSE(sides->isVisibleTo(&w));  // as the window opens: no type chosen
  const char* const groups[] = {"GROUPSJ", "GROUPCMJ", "GROUPDJ", "GROUPRJ", "GROUPLJ", "GROUPCMJAS", "GROUPSER"};
  struct Case {
    JumpType type;
    bool sides;
  } cases[] = {{JumpType::SquatJump, true},    {JumpType::CounterMovementJump, true}, {JumpType::DropJump, true},
               {JumpType::ReboundJump, false}, {JumpType::LoadJump, false},           {JumpType::ArmSwingJump, true},
               {JumpType::Series, false}};
  for (const Case& c : cases) {
    w.chooseJumpType(c.type);
    EXPECT_EQ(sides->isVisibleTo(&w), c.sides) << int(c.type);
    for (int code = 1; code <= 7; ++code)
      EXPECT_EQ(w.findChild<QGroupBox*>(QString::fromLatin1(groups[code - 1]))->isVisibleTo(&w), code == int(c.type))
          << groups[code - 1] << " with type " << int(c.type);
  }
}

TEST_F(JumpWindowTest, AfterAPersonChangeTheChartShowsTheChosenTypesRestoredList) {
  startModel("mat_idle.txt", 4);
  JumpTestWindow& w = openChosen(JumpType::SquatJump, personId);
  w.test().lists.sj.add({.trialNo = 1, .hcg = 25});
  w.test().lists.sj.add({.trialNo = 2, .hcg = 31});
  w.test().lists.sj.setCounter(2);
  ASSERT_TRUE(w.persons().choosePerson(otherId));
  EXPECT_EQ(w.chart().bars.count(), 0);  // the other person has no squat jumps
  ASSERT_TRUE(w.persons().choosePerson(personId));
  ASSERT_EQ(w.test().lists.sj.size(), 2u);
  EXPECT_EQ(w.chart().bars.count(), 2);
}

}  // namespace
}  // namespace kinovar::jump_windows
