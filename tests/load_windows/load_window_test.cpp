// TestLoadBasic end to end against the simulated unit: opened from its entry point, a group, a
// person, an exercise and a load chosen, the scripted lifts read tick by tick, saved, and the
// stored rows compared with the numpy reference of the same script; the bytes on the wire at start
// and close; the opening without an encoder; closing parks instead of asking.
#include <gtest/gtest.h>

#include "load_window_fixture.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"

namespace kinovar::load_windows::testing {
namespace {

TEST_F(LoadWindowTest, ConcentricLiftsAreMeasuredSavedAndStoredAsTheReferenceHasThem) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  ASSERT_TRUE(w.polling());
  const std::vector<uint8_t> start = commandBytes({{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'C'}});
  ASSERT_TRUE(sim.waitForReceived(start.size(), std::chrono::seconds(30)));
  EXPECT_TRUE(endsWith(sim.received(), start));
  readAll(sim, kConcentric.frames);
  EXPECT_FLOAT_EQ(w.loads().totalLoad, 40);

  ASSERT_EQ(w.test().concentric.size(), kConcentric.rows.size());
  EXPECT_EQ(w.chart().bars.count(), int(kConcentric.rows.size()));
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Concentric);
  EXPECT_TRUE(w.test().concentric.empty());
  expectStoredLifts(kConcentric, [](size_t) { return 40.0; });

  sim.clearReceived();
  window->close();
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(sim.waitForReceived(3, std::chrono::seconds(30)));
  EXPECT_TRUE(endsWith(sim.received(), {'A', 'B', 'I'}));  // the stream stopped
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("MaxPowSetup"), QStringLiteral("DisplFilter")), QStringLiteral("10"));
}

TEST_F(LoadWindowTest, ClosingParksUnsavedLiftsAndTheyComeBackWithThePerson) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_ecc_con.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  openChosen(LoadTestType::EccentricConcentric);
  readAll(sim, kEccentricConcentric.frames);
  ASSERT_EQ(loadWindow().test().eccCon.size(), kEccentricConcentric.rows.size());
  window->close();
  EXPECT_FALSE(window->isVisible());
  ASSERT_EQ(prompts.texts().size(), 1);  // parked, not asked; the window says where the lifts went
  EXPECT_TRUE(prompts.texts()[0].endsWith(QStringLiteral("they come back when the person is chosen again")));

  // Nobody lifts in the window opened again: what its save stores is what came back (a lift made
  // before the save's answer would be stored with them).
  holdUnits = true;
  startScripted("encoder_ecc_con.txt", false);
  LoadTestWindow& again = openChosen(LoadTestType::EccentricConcentric);
  EXPECT_EQ(again.test().eccCon.size(), kEccentricConcentric.rows.size());
  prompts.then(ButtonYes);
  again.saveList(LoadTestType::EccentricConcentric);
  const auto rows = storedRows("TESTDATA");
  ASSERT_EQ(rows.size(), kEccentricConcentric.rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    auto r = rows[i];
    const auto& ref = kEccentricConcentric.rows[i];
    EXPECT_NEAR(r["TES:AVGP"].toDouble(), ref[4], 1e-3);
    const double te = ref[8], de = std::fabs(ref[7]), ve = de / 100 / te;
    EXPECT_NEAR(r["TES:AVGVECC"].toDouble(), ve, 1e-4);
    EXPECT_NEAR(r["TES:AVGFECC"].toDouble(), (ve / te + 9.81) * 40, 1e-2);
  }
}

TEST_F(LoadWindowTest, WithoutADefaultEncoderTheWindowSaysSoAndClosesBeforeAnyStart) {
  unitsim::SimulatedUnit& sim = startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  prompts.then(ButtonOk);
  open(QStringLiteral("TestLoadBasic"));
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(live().linkStarted());
  // The message names where the encoder is registered.
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Register linear encoder and set to default\n"
                                                        "File > Sensor Registration and calibration")});
  EXPECT_TRUE(sim.received().empty());
}

TEST_F(LoadWindowTest, ATestTypeNeedsAPersonAndAGroupChangeBlanksThePerson) {
  defaultEncoder();
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  open(QStringLiteral("TestLoadBasic"));
  LoadTestWindow& w = loadWindow();
  w.chooseTestType(1);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select person"));
  EXPECT_FALSE(w.acquiring());
  EXPECT_TRUE(w.persons().choosePerson(personId));
  w.chooseTestType(1);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select exercise"));
  EXPECT_TRUE(w.exercises().chooseExercise(exerciseId));
  EXPECT_TRUE(w.persons().chooseGroup(groupId));
  w.chooseTestType(1);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select person"));
}

TEST_F(LoadWindowTest, SettingsOutOfRangeReadAsTheirDefaults) {
  defaultEncoder();
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  SettingsStore::writeText(QStringLiteral("MaxPowSetup"), QStringLiteral("DisplFilter"), QStringLiteral("0"));
  SettingsStore::writeText(QStringLiteral("MaxPowSetup"), QStringLiteral("LoadStep"), QStringLiteral("0"));
  open(QStringLiteral("TestLoadBasic"));
  EXPECT_EQ(loadWindow().setup().displFilter, 10);
  EXPECT_FLOAT_EQ(loadWindow().setup().loadStep, 0.5F);
  EXPECT_EQ(loadWindow().setup().barGraph1, 1);
  EXPECT_EQ(loadWindow().setup().barGraph2, 1);
  EXPECT_EQ(loadWindow().test().controls().displFilter, 10);
}

}  // namespace
}  // namespace kinovar::load_windows::testing
