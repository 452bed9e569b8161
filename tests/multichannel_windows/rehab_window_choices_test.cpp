// The rehab window's choices: each sensor check's message where the window runs it, in their
// order; the dynamic variants sharing one list; the loads of a person without a body weight.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "lists/drop_lists.h"
#include "rehab_window_fixture.h"

namespace kinovar::multichannel_windows::testing {
namespace {

struct CheckCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> settings;
  int typeRow;          // 0 dynamic (checked when chosen), 2 isometric (checked at START)
  const char* message;  // the first box shown
};

TEST_F(RehabWindowTest, EachCheckSaysWhyInItsOrder) {
  const CheckCase cases[] = {
      {"no encoder", {{"EncoderDescr", ""}, {"USEAD", "0"}}, 0, "Select encoder to use"},
      {"an encoder gone from the register", {{"EncoderDescr", "Encoder Z"}, {"USEAD", "0"}}, 0, "Select encoder to use"},
      {"channel 1 without a sensor", {{"USEAD", "1"}, {"ADCH", "1"}}, 2, "Select A/D CH1 sensor to use"},
      {"a channel-1 sensor gone", {{"USEAD", "1"}, {"ADCH", "1"}, {"Force1SensorDescr", "Force Z"}}, 2,
       "Select A/D CH1 sensor to use"},
      {"channel 2 without a sensor", {{"USEAD", "1"}, {"ADCH", "2"}}, 2, "Select Force sensor on CH2"},
      {"a blank angle sensor before the joint", {{"UseAngle1", "1"}, {"USEAD", "1"}, {"Force1SensorDescr", "Force A"}}, 2,
       "Select Angle sensor to use"},
      {"a blank joint",
       {{"UseAngle1", "1"}, {"Angle1SensorDescr", "Force A"}, {"USEAD", "1"}, {"Force1SensorDescr", "Force A"}}, 2,
       "Name joint to measure"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"Force1SensorDescr", "Force2SensorDescr", "Angle1SensorDescr", "Angle1Descr"}) setting(name, "");
    setting("EncoderDescr", "Encoder A");
    setting("UseAngle1", "0");
    setting("USEAD", "0");
    setting("ADCH", "1");
    for (auto [name, value] : c.settings) setting(name, value);
    startScripted("rehab_isometric.txt", false);
    unitLink().kvType = int32_t(UnitModel::Q73);
    ScriptedPrompts prompts;
    prompts.then(ButtonOk).then(ButtonOk).then(ButtonOk);
    RehabTestWindow& w = openChosen(c.typeRow);
    if (c.typeRow == 2) {
      window->findChild<QPushButton*>(QStringLiteral("BUTTONSTARTSTOP"))->click();
      EXPECT_EQ(w.test().startStopState(), multichannel_test::RehabTest::kStopped);
    }
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_EQ(prompts.texts().back(), QString::fromLatin1(c.message));
    EXPECT_NE(w.info(), QStringLiteral("Ready"));
    window->close();
    window.reset();
    CloseUnitLink();
  }
}

// With no sensor registered the sensor lists are not blank: each names the type to register in a
// line it shows whole, and the way there in its tip; a filled list keeps its own tip.
TEST_F(RehabWindowTest, EmptySensorListsNameTheTypeToRegister) {
  tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
  ASSERT_TRUE(sensors.open());
  ASSERT_TRUE(sensors.removeAll(tables::Prompting::Silent));
  sensors.close();
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  openWindow();
  const QString where = QStringLiteral(": File > Sensor Registration and calibration");
  struct Empty {
    const char* list;
    const char* type;
  };
  for (const Empty& e : {Empty{"ENCODERDESCR", "Linear Encoder"}, Empty{"FORCE1SENSORDESCR", "Force"},
                         Empty{"FORCE2SENSORDESCR", "Force"}, Empty{"ANGLE1SENSORDESCR", "Angle"}}) {
    auto* list = window->findChild<QComboBox*>(QString::fromLatin1(e.list));
    ASSERT_NE(list, nullptr) << e.list;
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->placeholderText(), QString::fromLatin1(e.type) + QStringLiteral(": none registered"));
    EXPECT_EQ(list->toolTip(), QStringLiteral("Close this test, then register a sensor of the type ") + QString::fromLatin1(e.type) + where);
    EXPECT_GE(list->minimumWidth(), list->fontMetrics().horizontalAdvance(list->placeholderText())) << e.list;
  }
  auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("SHEET1"));
  tabs->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("TABENCODER")));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("rehab_window_no_encoder.png")));

  // Once registered, the list is filled the next time the window opens and keeps its own tip.
  sensor(4, "Encoder A", 0, 0, 1000);
  window->close();
  window.reset();
  setting("EncoderDescr", "Encoder A");
  CloseUnitLink();
  startScripted("rehab_isometric.txt", false);
  openWindow();
  auto* encoder = window->findChild<QComboBox*>(QStringLiteral("ENCODERDESCR"));
  EXPECT_EQ(encoder->count(), 1);
  EXPECT_EQ(encoder->toolTip(), QStringLiteral("Select encoder"));
}

// The isometric test measures a force: until a force sensor is switched on the line says so in
// place of "Ready", and START is refused with it (no box); "Use A/D" ticked makes it ready.
TEST_F(RehabWindowTest, TheIsometricTestIsReadyOnlyWithAForceSensorSwitchedOn) {
  chooseSensors();
  setting("USEAD", "0");
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openChosen(2);
  const QString switchOn = QStringLiteral("Switch on a force sensor: Force sensors, Use A/D");
  EXPECT_EQ(w.info(), switchOn);
  auto* startStop = window->findChild<QPushButton*>(QStringLiteral("BUTTONSTARTSTOP"));
  startStop->click();
  EXPECT_EQ(w.test().startStopState(), multichannel_test::RehabTest::kStopped);
  EXPECT_EQ(startStop->text(), QStringLiteral("START"));
  EXPECT_EQ(w.info(), switchOn);
  EXPECT_TRUE(prompts.texts().isEmpty());
  window->findChild<QCheckBox*>(QStringLiteral("USEAD"))->setChecked(true);
  EXPECT_EQ(w.info(), QStringLiteral("Ready"));
  startStop->click();
  EXPECT_EQ(w.test().startStopState(), multichannel_test::RehabTest::kRunning);
  EXPECT_TRUE(prompts.texts().isEmpty());
}

// With no exercise of the type registered the line says where to register one, and a line that
// long wraps inside the window rather than widening it.
TEST_F(RehabWindowTest, WithoutAnExerciseOfTheTypeTheLineSaysWhereToRegisterOne) {
  chooseSensors();
  tables::TableAccess& exercises = tables::TableAccess::of(u"MACHINE");
  ASSERT_TRUE(exercises.open());
  ASSERT_TRUE(exercises.removeAll(tables::Prompting::Silent));
  exercises.close();
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openWindow();
  QApplication::processEvents();
  const int width = window->width();
  ASSERT_TRUE(w.persons().chooseGroup(groupId));
  ASSERT_TRUE(w.persons().choosePerson(personId));
  w.chooseTestType(2);
  EXPECT_EQ(w.info(), QStringLiteral("Close this test, then register an exercise of the type Isometric: File > Exercises > General Exercise Description"));
  EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("GLO:EXERCISE"))->placeholderText(),
            QStringLiteral("Isometric: none registered"));
  QApplication::processEvents();
  EXPECT_EQ(window->width(), width);
  EXPECT_TRUE(prompts.texts().isEmpty());
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("rehab_window_no_exercise.png")));
}

// A repetition made before the exercise is chosen is not stored, and the line names what is
// missing: the exercise, not every choice.
TEST_F(RehabWindowTest, ARepetitionBeforeTheExerciseIsChosenSaysTheExerciseIsMissing) {
  chooseSensors();
  holdUnits = true;  // the repetition follows the test type's choice
  unitsim::SimulatedUnit& sim = startScripted("rehab_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openWindow();
  QApplication::processEvents();
  const int width = window->width();
  ASSERT_TRUE(w.persons().chooseGroup(groupId));
  ASSERT_TRUE(w.persons().choosePerson(personId));
  w.chooseTestType(0);
  // Followed by what the encoder waits for, until the rest read at the choices showed it still.
  EXPECT_TRUE(w.info().startsWith(QStringLiteral("Select person, test type and exercise"))) << w.info().toStdString();
  ASSERT_TRUE(letGo(sim));
  ASSERT_TRUE(tickUntil([&] { return !w.info().startsWith(QStringLiteral("Select person")); }));
  EXPECT_EQ(w.info(), QStringLiteral("Trial not stored: Select exercise"));
  EXPECT_TRUE(w.trials().rows.empty());
  QApplication::processEvents();
  EXPECT_EQ(window->width(), width);
  EXPECT_TRUE(prompts.texts().isEmpty());
}

// Until an encoder is chosen in the window, the standard linear encoder is the test's: the dynamic
// test is ready at once.
TEST_F(RehabWindowTest, WithoutAChosenEncoderTheStandardOneIsTaken) {
  kinovar::testing::registerDefaultSensor(4, QStringLiteral("Encoder S"),
                                          [](tables::Record& r) { r.set(u"SEN:ENCODERTICKSMETER", uint32_t(5000)); });
  setting("EncoderDescr", "");
  setting("USEAD", "0");
  holdUnits = true;
  restFirst = 0;  // the unit sends nothing: the encoder's line not read yet
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openChosen(0);
  EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("ENCODERDESCR"))->currentText(), QStringLiteral("Encoder S"));
  EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
  EXPECT_TRUE(w.test().choices.ready);
  EXPECT_EQ(w.info(), QStringLiteral("Waiting for the encoder to stand still"));  // its line not read yet
  EXPECT_EQ(w.test().choices.ticksPerMetre, 5000u);
}

// A/D channel 2 measures force: its list offers the force sensors, not the encoder or angle sensor.
TEST_F(RehabWindowTest, TheChannel2ListOffersForceSensorsOnly) {
  sensor(1, "Angle A", 1, 0, 0);
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  openWindow();
  auto* channel2 = window->findChild<QComboBox*>(QStringLiteral("FORCE2SENSORDESCR"));
  QStringList offered;
  for (int i = 0; i < channel2->count(); ++i) offered << channel2->itemText(i);
  EXPECT_EQ(offered, QStringList{QStringLiteral("Force A")});
}

TEST_F(RehabWindowTest, TheOtherDynamicVariantKeepsTheListAndABodyWeightOf0GivesNoShare) {
  chooseSensors();
  waiting({.values = {1, 2}});
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  RehabTestWindow& w = openChosen(0);
  ASSERT_EQ(w.trials().rows.size(), 1u);
  w.chooseTestType(1);
  EXPECT_EQ(w.trials().rows.size(), 1u);
  w.test().takeChoices();  // as the next frame reads them
  EXPECT_EQ(w.test().choices.variant, multichannel_test::RehabVariant::EccentricConcentric);
  // 80 kg and 10 % of it with the external load of 5 kg.
  EXPECT_NEAR(w.test().choices.totalLoad, 13, 1e-5);

  const int32_t light = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Nobody, No")}});
  w.persons().fill();
  ASSERT_TRUE(w.persons().choosePerson(light));
  EXPECT_NEAR(w.test().choices.totalLoad, 5, 1e-5);  // no share without a body weight
  EXPECT_TRUE(w.trials().rows.empty());
}

// An external load entered is shown with the body-weight share and reaches the trial's header.
TEST_F(RehabWindowTest, AnExternalLoadEnteredIsShownAndStoredWithTheTrial) {
  chooseSensors();
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  RehabTestWindow& w = openChosen(0);
  ASSERT_TRUE(w.test().choices.ready);
  window->findChild<QDoubleSpinBox*>(QStringLiteral("EXTERNALLOAD"))->setValue(7.5);
  EXPECT_FLOAT_EQ(w.test().header.externalLoad, 7.5F);
  EXPECT_FLOAT_EQ(w.test().choices.totalLoad, 15.5F);  // 10 % of 80 kg besides
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("BWPERCENTLOAD"))->text(), QStringLiteral("8.0"));
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("TOTALLOAD"))->text(), QStringLiteral("15.5"));
  EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("LOADSTR"))->text().startsWith(QStringLiteral("Load: 15.5 ")));
}

TEST_F(RehabWindowTest, AGroupChangeClearsThePersonAndNoTrialIsTakenUntilOneIsChosenAgain) {
  chooseSensors();
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  RehabTestWindow& w = openChosen(0);
  ASSERT_TRUE(w.test().choices.ready);
  ASSERT_TRUE(w.persons().chooseGroup(kAllPersonsGroup));
  EXPECT_EQ(w.persons().person(), 0);
  EXPECT_FALSE(w.test().choices.ready);
  EXPECT_EQ(w.info(), QStringLiteral("Select person, test type and exercise"));
  ASSERT_TRUE(w.persons().choosePerson(personId));
  EXPECT_TRUE(w.test().choices.ready);
}

TEST_F(RehabWindowTest, StoredValuesOutOfRangeReadAsTheirDefaults) {
  const std::pair<const char*, const char*> stored[] = {
      {"DisplacementThreshold", "-3"}, {"ADCH", "7"}, {"AD1Type", "3"}, {"ForceThreshold", "zero"}, {"YMaxF", "0.5"},
      {"F1PosX1", "-300"}, {"F1PosY1", "0"}};
  for (auto [name, value] : stored) setting(name, value);
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  const RehabSetup& s = openWindow().setup();
  EXPECT_EQ(s.displacementThreshold, 10);
  EXPECT_EQ(s.adChannel, 1);
  EXPECT_EQ(s.ad1Type, 2);
  EXPECT_FLOAT_EQ(s.forceThreshold, 10);
  EXPECT_FLOAT_EQ(s.yMaxF, 4000);
  // A graph left on a screen to the left of the first one keeps its place; only 0 is no place.
  EXPECT_EQ(s.f1Pos, (charts::GraphRect{-300, 250, 160, 600}));
}

}  // namespace
}  // namespace kinovar::multichannel_windows::testing
