// What the load window's status line says after what it waits for, each note for as long as it
// holds: lifts kept when the person changes, lifts that came back only in the test type whose list
// holds them, a save; and a movement not counted as a lift.
#include <gtest/gtest.h>

#include "load_window_fixture.h"
#include "platform/prompt.h"
#include "testkit/status_notes.h"

namespace kinovar::load_windows::testing {
namespace {

// The simulated unit's lift script, which a newcomer plays to the window, makes lifts that are
// listed; a rise at full speed from its first sample is no lift, and the line says why no row came.
TEST_F(LoadWindowTest, TheLiftScriptIsListedAndAJoltIsSaid) {
  defaultEncoder(10000);
  struct Case {
    const char* script;
    size_t lifts;
    bool joltSaid;
  };
  // The jolt first: the lifts listed are parked at the close and would come back.
  for (const Case& c : {Case{"encoder_jolt.txt", 0, true}, Case{"encoder_lift.txt", 3, false}}) {
    SCOPED_TRACE(c.script);
    unitsim::SimulatedUnit& sim = startScripted(c.script, false);
    unitLink().kvType = int32_t(UnitModel::Q73);
    ScriptedPrompts prompts;
    LoadTestWindow& w = openChosen(LoadTestType::Concentric);
    ASSERT_TRUE(scriptPlayed(sim));
    ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() + 1 >= sim.framesSent(); }));
    EXPECT_EQ(w.test().concentric.size(), c.lifts);
    EXPECT_EQ(w.status().contains(QLatin1String(load_test::kJoltNotLift)), c.joltSaid) << w.status().toStdString();
    window->close();
  }
}

TEST_F(LoadWindowTest, AChangeOfPersonSaysWhereTheUnsavedLiftsWentAndTheyComeBackInTheirList) {
  defaultEncoder();
  const int32_t other = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Oz")}, {"ATH:BODYWEIGHT", 70.0}});
  storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", other}});
  holdUnits = true;  // nobody lifts: the lift listed is the test's own
  restFirst = 0;     // and the unit sends nothing, whenever the choices read the port
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  // The line never seen: every choice waits for the encoder to be seen still.
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  w.test().concentric.add({.trialNo = 1});
  ASSERT_TRUE(w.persons().choosePerson(other));
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the encoder to stand still   1 unsaved trial kept for Lifter, Lee; it comes "
                                       "back when the person is chosen again"));
  w.chooseTestType(int(LoadTestType::Endurance));
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the encoder to stand still"));
  ASSERT_TRUE(w.persons().choosePerson(personId));
  // Shown with the endurance set's list, which holds none of them.
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the encoder to stand still"));
  w.chooseTestType(int(LoadTestType::Concentric));
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the encoder to stand still   1 unsaved trial of Lifter, Lee came back"));
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Concentric);
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the encoder to stand still   Test saved"));
}

// An endurance set still running when the window closes is kept whole: the close says how many
// repetitions it kept, the same number comes back into the list and the chart when the person is
// chosen in the window opened again, the line says they came back, and the set goes on counting
// from there.
TEST_F(LoadWindowTest, AnEnduranceSetKeptAtTheCloseComesBackWithEveryRepetitionAndGoesOn) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Endurance);
  readAll(sim, kConcentric.frames);
  const size_t kept = w.test().endurance.size();
  ASSERT_EQ(kept, kConcentric.rows.size());
  ASSERT_TRUE(w.test().set.running());
  window->close();
  ASSERT_FALSE(window->isVisible());
  EXPECT_EQ(prompts.texts().last(), testkit::unsavedKeptText(kept, QStringLiteral("Lifter, Lee (Muscle Endurance)")));

  unitsim::SimulatedUnit& again = startScripted("encoder_concentric.txt", false);
  LoadTestWindow& back = openChosen(LoadTestType::Endurance);
  ASSERT_EQ(back.test().endurance.size(), kept);
  EXPECT_EQ(back.chart().bars.count(), int(kept));
  EXPECT_TRUE(back.status().endsWith(testkit::unsavedCameBackText(kept, QStringLiteral("Lifter, Lee"))))
      << back.status().toStdString();
  readAll(again, kConcentric.frames);
  ASSERT_EQ(back.test().endurance.size(), 2 * kept);
  EXPECT_EQ(back.chart().bars.count(), int(2 * kept));
  for (size_t i = 0; i < back.test().endurance.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.test().endurance[i].repNo, i + 1);
    if (i > 0) {
      EXPECT_GT(back.test().endurance[i].time, back.test().endurance[i - 1].time);
    }
  }
}

}  // namespace
}  // namespace kinovar::load_windows::testing
