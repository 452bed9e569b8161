// TestLoadBasic over the roads the first tests do not take: the serial unit started with "MUSCLE"
// then "500", lifts at two loads with the load changed between them (played in real time), an
// endurance set that a set duration ends, stored as TRAIN1 and TRAIN2 rows, and the concentric
// test's lifts played as an endurance set. Every stored figure is checked against the numpy
// reference of the same script.
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "link/link_outcome.h"
#include "link/unit_link.h"
#include "load_window_fixture.h"

namespace kinovar::load_windows::testing {
namespace {

TEST_F(LoadWindowTest, TheSerialUnitStreamsAfterMuscleAnd500AndItsLiftsAreStored) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_concentric.txt", true);
  unitLink().kvType = int32_t(UnitModel::Q62x);
  unitLink().comPort = 1;
  ASSERT_EQ(kinovar::testing::finish(OpenComUnit()), LinkOutcome::Done);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  ASSERT_TRUE(w.polling());
  readAll(sim, kConcentric.frames);
  const std::vector<uint8_t>& wire = sim.received();
  EXPECT_NE(std::string(wire.begin(), wire.end()).find("MUSCLE\r500\r"), std::string::npos);
  EXPECT_EQ(sim.state().serialMode, "MUSCLE");  // "500" left the stream running
  ASSERT_EQ(w.test().concentric.size(), kConcentric.rows.size());
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Concentric);
  expectStoredLifts(kConcentric, [](size_t) { return 40.0; });
}

TEST_F(LoadWindowTest, LiftsAtTwoLoadsAreStoredWithTheLoadEachWasMadeWith) {
  defaultEncoder();
  startScripted("encoder_two_loads.txt", false, false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  ASSERT_TRUE(tickUntil([&] { return w.test().concentric.size() == 2; }));
  w.setExternalLoad(60);  // in the pause between the second and the third lift
  ASSERT_TRUE(tickUntil([&] { return w.test().concentric.size() == kTwoLoads.rows.size(); }));
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Concentric);
  expectStoredLifts(kTwoLoads, [](size_t i) { return i < 2 ? 40.0 : 60.0; });
}

TEST_F(LoadWindowTest, AnEnduranceSetEndedByItsDurationIsStoredWithItsRepetitions) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_endurance_timed.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Endurance);
  auto* duration = window->findChild<QSpinBox*>(QStringLiteral("ENDURANCEDURATION"));
  ASSERT_TRUE(duration);
  duration->setValue(5);
  window->findChild<QCheckBox*>(QStringLiteral("ENDURANCETIME"))->setChecked(true);
  readAll(sim, kTimedEndurance.frames);
  ASSERT_EQ(w.test().endurance.size(), kTimedEndurance.rows.size());
  EXPECT_FALSE(w.test().set.running());
  auto* status = window->findChild<QLabel*>(QStringLiteral("TRAINSTATUS"));
  EXPECT_TRUE(status->isVisibleTo(window.get()));
  EXPECT_EQ(status->text(), QStringLiteral("Finished!"));
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Endurance);
  EXPECT_FALSE(status->isVisibleTo(window.get()));  // the next set starts without it

  const auto sets = storedRows("TRAIN1");
  ASSERT_EQ(sets.size(), 1u);
  auto set = sets[0];
  EXPECT_EQ(set["TR1:ATHLETEID"].toInt(), personId);
  EXPECT_EQ(set["TR1:TIMETERMINATION"].toInt(), 1);
  EXPECT_EQ(set["TR1:SETTESTDURATION"].toInt(), 5);
  EXPECT_NEAR(set["TR1:ACTUALTESTDURATION"].toDouble(), kTimedEndurance.totalTime, 1e-5);
  EXPECT_NEAR(set["TR1:TOTAVGPOW"].toDouble(), kTimedEndurance.totalAveragePower, 1e-2);
  EXPECT_FLOAT_EQ(set["TR1:LOAD"].toFloat(), 40);
  const auto repetitions = storedRows("TRAIN2");
  ASSERT_EQ(repetitions.size(), kTimedEndurance.rows.size());
  for (size_t i = 0; i < repetitions.size(); ++i) {
    SCOPED_TRACE(i);
    auto r = repetitions[i];
    const auto& ref = kTimedEndurance.rows[i];
    EXPECT_EQ(r["TR2:TESTNO"], set["TR1:TESTNO"]);
    EXPECT_EQ(r["TR2:REPNO"].toInt(), int(i) + 1);
    EXPECT_NEAR(r["TR2:TIME"].toDouble(), ref[9], 1e-5);
    EXPECT_NEAR(r["TR2:AVGP"].toDouble(), ref[4], 1e-3);
    EXPECT_NEAR(r["TR2:AVGF"].toDouble(), ref[3], 1e-3);
    EXPECT_NEAR(r["TR2:DISPLACEMENT"].toDouble(), ref[0], 1e-4);
  }
}

// The concentric lifts of 40 and 35 cm (the second ended by the lowering at once) played as an
// endurance set measure as in the concentric test: the set's first lift sample belongs to the lift
// there too, so 40.0 cm and not 39.0, and the stored repetitions say the same. A save while the set
// runs is refused with its reason, which goes once "Test completed" ended the set.
TEST_F(LoadWindowTest, TheConcentricLiftsMeasureTheSameInAnEnduranceSetAndAreStoredSo) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Endurance);
  readAll(sim, kConcentric.frames);
  ASSERT_EQ(w.test().endurance.size(), kConcentric.rows.size());
  for (size_t i = 0; i < kConcentric.rows.size(); ++i) {
    SCOPED_TRACE(i);
    const load_test::EnduranceRow& row = w.test().endurance[i];
    const auto& lift = kConcentric.rows[i];
    EXPECT_NEAR(row.displacement, lift[0], 1e-4);
    EXPECT_NEAR(row.timeCon, lift[1], 1e-5);
    EXPECT_NEAR(row.avgVelocity, lift[2], 1e-5);
    EXPECT_NEAR(row.avgPower, lift[4], 1e-3);
    EXPECT_NEAR(row.peakVelocity, lift[5], 1e-5);
    EXPECT_NEAR(row.timeToPeak, lift[6], 1e-5);
  }
  // A save while the set runs is refused, and says why until the set ended.
  const QString running = QStringLiteral("Not saved: the set is still running; Test completed ends it");
  w.saveList(LoadTestType::Endurance);
  EXPECT_TRUE(w.status().startsWith(running)) << w.status().toStdString();
  window->findChild<QPushButton*>(QStringLiteral("BUTTONENDURANCECOMPLETED"))->click();
  EXPECT_FALSE(w.status().contains(running)) << w.status().toStdString();
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Endurance);
  const auto repetitions = storedRows("TRAIN2");
  ASSERT_EQ(repetitions.size(), kConcentric.rows.size());
  for (size_t i = 0; i < repetitions.size(); ++i) {
    SCOPED_TRACE(i);
    auto r = repetitions[i];
    EXPECT_NEAR(r["TR2:DISPLACEMENT"].toDouble(), kConcentric.rows[i][0], 1e-4);
    EXPECT_NEAR(r["TR2:AVGP"].toDouble(), kConcentric.rows[i][4], 1e-3);
  }
}

}  // namespace
}  // namespace kinovar::load_windows::testing
