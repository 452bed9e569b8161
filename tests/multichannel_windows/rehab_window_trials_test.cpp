// The rehab window's trials as the operator meets them: a repetition is stored with the load it
// began with though the operator retypes the load while it runs (the unit at its own pace), a
// deleted trial's curve leaves the chart at once, a change of person says where its trials went;
// and its angle tab.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "rehab_window_fixture.h"

namespace kinovar::multichannel_windows::testing {
namespace {

TEST_F(RehabWindowTest, ARepetitionIsStoredWithTheLoadItBeganWithThoughTheLoadIsRetypedMeanwhile) {
  chooseSensors();
  // At the unit's own pace: three rises of half a second, two seconds apart.
  startScriptedWithFaults("rehab_concentric.txt", false, false, {}, 1.0);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openChosen(0);
  ASSERT_TRUE(tickUntilArmed());
  ASSERT_EQ(w.info(), QStringLiteral("Ready"));
  auto* load = window->findChild<QDoubleSpinBox*>(QStringLiteral("EXTERNALLOAD"));
  ASSERT_NE(load, nullptr);
  ASSERT_DOUBLE_EQ(load->value(), 5);

  // While the first or second rise is measured the operator starts typing 20.5 over the 5.0.
  ASSERT_TRUE(tickUntil([&] { return w.test().samples() > 0 && w.trials().rows.size() < 2; }));
  const size_t before = w.trials().rows.size();
  load->selectAll();
  QTest::keyClicks(load, QStringLiteral("2"));
  ASSERT_TRUE(tickUntil([&] { return w.trials().rows.size() > before; }));
  EXPECT_FLOAT_EQ(w.trials().rows[before].load, 5);  // the load the rise began with
  QTest::keyClicks(load, QStringLiteral("0.5"));
  QTest::keyClick(load, Qt::Key_Return);
  ASSERT_DOUBLE_EQ(load->value(), 20.5);
  ASSERT_TRUE(tickUntil([&] { return w.trials().rows.size() > before + 1; }));
  EXPECT_FLOAT_EQ(w.trials().rows[before + 1].load, 20.5F);  // the next rise began with the new load

  // As listed, so stored.
  std::vector<float> stored;
  for (const auto& row : storedRows("Rehab1D")) stored.push_back(row.at(QStringLiteral("REH1D:EXTERNALLOAD")).toFloat());
  ASSERT_EQ(stored.size(), w.trials().rows.size());
  for (size_t i = 0; i < stored.size(); ++i) EXPECT_FLOAT_EQ(stored[i], w.trials().rows[i].load) << i;
  EXPECT_TRUE(prompts.texts().isEmpty());
}

// The operator marks the second of three listed trials with a click and deletes it: its row and
// its curve go at once, the others stay drawn.
TEST_F(RehabWindowTest, ADeletedTrialsCurveLeavesTheChartAtOnce) {
  chooseSensors();
  std::vector<float> rising, falling, flat;
  for (int i = 0; i < 300; ++i) {
    rising.push_back(float(std::min(500, 10 * i + 10)));
    falling.push_back(float(std::max(50, 300 - 2 * i)));
    flat.push_back(250 + float(i % 7));
  }
  for (const std::vector<float>* values : {&rising, &falling, &flat})
    waiting({.type = 3, .variant = 0, .result = values->front(), .values = *values}, isometricId);
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openChosen(2);
  ASSERT_EQ(w.trials().rows.size(), 3u);
  ASSERT_EQ(w.chart().curves.size(), 3u);

  auto* list = window->findChild<QTableView*>(QStringLiteral("LISTRESULT"));
  ASSERT_NE(list, nullptr);
  const QRect second = list->visualRect(list->model()->index(1, 1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  ASSERT_EQ(w.trials().rows[1].mark, 1);
  window->resize(1100, 800);
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("rehab_window_before_delete.png")));
  window->findChild<QPushButton*>(QStringLiteral("BUTTONERASE"))->click();
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("rehab_window_after_delete.png")));

  ASSERT_EQ(w.trials().rows.size(), 2u);
  const charts::ChartModel& chart = w.resultChart().model();
  ASSERT_EQ(chart.curves.size(), 2u);
  const auto drawn = [&](size_t curve) {
    std::vector<float> values;
    const charts::ChartCurve& c = chart.curves[curve];
    for (size_t k = 0; k < c.y.size(); ++k)
      if (!c.hidden[k]) values.push_back(float(c.y[k]));
    return values;
  };
  EXPECT_EQ(drawn(0), rising);
  EXPECT_EQ(drawn(1), flat);
  EXPECT_EQ(storedRows("Rehab1D").size(), 2u);
  EXPECT_TRUE(prompts.texts().isEmpty());
}

// A change of person empties the list for the next person; the trials stay in Rehab1D for the
// person before, and the info line says so, as the close does. They come back with that person.
TEST_F(RehabWindowTest, AChangeOfPersonSaysTheListedTrialsWereKept) {
  chooseSensors();
  const int32_t other = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Olga")}, {"ATH:BODYWEIGHT", 60.0}});
  storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", other}});
  for (float force : {300.0f, 400.0f}) waiting({.type = 3, .variant = 0, .result = force, .values = {force}}, isometricId);
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openChosen(2);
  ASSERT_EQ(w.trials().rows.size(), 2u);
  ASSERT_TRUE(w.persons().choosePerson(other));
  EXPECT_TRUE(w.trials().rows.empty());
  EXPECT_TRUE(w.info().contains(
      QStringLiteral("2 unsaved trials kept for Patient, Pat; they come back when the person is chosen again")))
      << w.info().toStdString();
  ASSERT_TRUE(w.persons().choosePerson(personId));
  EXPECT_EQ(w.trials().rows.size(), 2u);
  EXPECT_TRUE(w.info().contains(QStringLiteral("2 unsaved trials of Patient, Pat came back"))) << w.info().toStdString();
  // Said until the operator's next step, whatever the test says meanwhile.
  w.test().hooks.info(QStringLiteral("Ready"));
  EXPECT_TRUE(w.info().contains(QStringLiteral("came back"))) << w.info().toStdString();
  EXPECT_EQ(storedRows("Rehab1D").size(), 2u);
  EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
}

// A rise that began before the first exercise was chosen was measured for no one: choosing the
// exercise drops nothing and says no drop (the unit at its own pace).
TEST_F(RehabWindowTest, TheFirstExerciseChosenDuringARiseSaysNoDrop) {
  chooseSensors();
  startScriptedWithFaults("rehab_concentric.txt", false, false, {}, 1.0);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openWindow();
  ASSERT_TRUE(w.persons().chooseGroup(groupId));
  ASSERT_TRUE(w.persons().choosePerson(personId));
  w.chooseTestType(0);
  ASSERT_TRUE(tickUntil([&] { return w.test().samples() > 0; }));
  ASSERT_TRUE(w.exercises().chooseExercise(exerciseId));
  EXPECT_FALSE(w.info().contains(QLatin1String("dropped"))) << w.info().toStdString();
  EXPECT_TRUE(w.trials().rows.empty());
}

// A drop said when a rise under way was dropped goes with the save: a later change of person that
// drops nothing says no drop.
TEST_F(RehabWindowTest, ADropSaidGoesWithTheSave) {
  chooseSensors();
  const int32_t other = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Olga")}, {"ATH:BODYWEIGHT", 60.0}});
  storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", other}});
  const int32_t press = storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Leg press")},
                                                {"MAC:MACHINETYPE", 1}, {"MAC:ENCODERNO", 3}});
  waiting({.result = 150}, press);  // a trial of the second exercise, listed when it is chosen
  startScriptedWithFaults("rehab_concentric.txt", false, false, {}, 1.0);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openChosen(0);
  ASSERT_TRUE(tickUntil([&] { return w.test().samples() > 0; }));
  ASSERT_TRUE(w.exercises().chooseExercise(press));
  EXPECT_TRUE(w.info().contains(QLatin1String("Exercise changed: test dropped"))) << w.info().toStdString();
  ASSERT_EQ(w.trials().rows.size(), 1u);
  prompts.then(ButtonYes);
  control<QPushButton>(window.get(), "BUTTONSAVE")->click();
  ASSERT_TRUE(w.trials().rows.empty());
  EXPECT_FALSE(w.info().contains(QLatin1String("dropped"))) << w.info().toStdString();
  ASSERT_TRUE(w.persons().choosePerson(other));
  EXPECT_FALSE(w.info().contains(QLatin1String("dropped"))) << w.info().toStdString();
}

// The angle tab as the operator meets it: ticking "Use Angle CH1" moves nothing under the pointer,
// "Calibrate" without an angle sensor says what is missing, and with one says that the position
// now reads the target angle. The minimum load displacement names its unit.
TEST_F(RehabWindowTest, TheAngleTabStaysInPlaceAndCalibrateSaysWhatItDid) {
  chooseSensors();
  sensor(1, "Knee goniometer", 0.5f, 1000, 0);
  holdUnits = true;  // the joint's frames follow the click on Calibrate
  unitsim::SimulatedUnit& sim = startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  openChosen(2);
  EXPECT_EQ(control<QLabel>(window.get(), "DISPLACEMENTUNIT")->text(), QStringLiteral("cm"));
  auto* tabs = window->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("TABANGLE")));
  auto* group = control<QGroupBox>(window.get(), "GROUPANGLE1");
  QApplication::processEvents();
  const int before = group->mapTo(window.get(), QPoint()).y();
  control<QCheckBox>(window.get(), "USEANGLE1")->click();
  QApplication::processEvents();
  EXPECT_EQ(group->mapTo(window.get(), QPoint()).y(), before);

  // Said beside the button, on the tab the operator is on.
  auto* said = control<QLabel>(window.get(), "CALIBRATIONLINE");
  control<QPushButton>(window.get(), "BUTTONCALIBRATEANGLE")->click();
  EXPECT_EQ(said->text(), QStringLiteral("Choose an angle sensor first"));
  chooseFromList("ANGLE1SENSORDESCR", "Knee goniometer");
  control<QPushButton>(window.get(), "BUTTONCALIBRATEANGLE")->click();
  EXPECT_EQ(said->text(), QStringLiteral("Calibrating: keep the joint still"));
  // The click read what waited (the joint at rest); the calibration takes the frames after it.
  ASSERT_TRUE(letGo(sim, FirstMovement::NotMeasured));
  ASSERT_TRUE(tickUntil([&] { return said->text().startsWith(QStringLiteral("Angle calibrated")); })) << said->text().toStdString();
  EXPECT_EQ(said->text(), QStringLiteral("Angle calibrated: this position reads 90.0 degrees"));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("rehab_window_angle_tab.png")));
}

}  // namespace
}  // namespace kinovar::multichannel_windows::testing
