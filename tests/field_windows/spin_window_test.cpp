// TestVuVeSpin end to end against the simulated unit: opened by its procedure name as the menu
// does, the sensor, person and exercise chosen, the two scripted sets of flywheel_sets.txt read
// tick by tick, listed, charted and stored by AutoSave at each set's end, and the stored rows
// compared with tests/reference/flywheel_reference.py. And the checks before the unit starts, the
// chart's kinds and lines, and the answers that keep a list.
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "browse_form/browse_window.h"
#include "charts/chart_model.h"
#include "charts/chart_output.h"
#include "core/day_time.h"
#include "field_windows/spin_chart.h"
#include "field_windows/spin_test_window.h"
#include "support/screenshots.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "registers/exercise_register.h"
#include "support/records_fixture.h"
#include "tables/reference_files.h"
#include "support/program_window_harness.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"

namespace kinovar::field_windows {
namespace {

using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;

struct SpinRow {
  int repNo;
  double work, time, power;
};
#include "flywheel_reference.inc"
#include "numeric/sensor_type.h"

class SpinWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideSpinWindows();
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Wheeler, Wi")}, {"ATH:BODYWEIGHT", 71.0}});
    groupId = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", personId}});
    exerciseId = storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Flywheel squat")},
                                         {"MAC:MACHINETYPE", 3},
                                         {"MAC:ENCODERNO", 1},
                                         {"MAC:INERTIAOFWHEEL", double(kFlywheelInertia)}});
    storeRecord("Sensor", {{"SEN:SENSORDESCR", QStringLiteral("Wheel encoder")},
                           {"SEN:SENSORTYPE", int32_t(kSensorRotaryEncoder)},
                           {"SEN:ENCODERTICKSREV", kFlywheelTicksPerRev}});
    setting("Sensor", "Wheel encoder");
    setting("SetPause", QString::number(kFlywheelSetPause).toLatin1().constData());
  }

  static void setting(const char* name, const char* value) {
    SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
  }

  unitsim::SimulatedUnit& startModel(int model, std::initializer_list<double> cuts = {}) {
    unitsim::SimulatedUnit& sim = startScripted("flywheel_sets.txt", model == 1, true, cuts);
    unitLink().kvType = model;
    if (model == 1) unitLink().comPort = 1;
    return sim;
  }

  SpinTestWindow& spinWindow() { return static_cast<SpinTestWindow&>(*window); }

  // Opens the window by its procedure name and chooses group, person and exercise.
  SpinTestWindow& openChosen() {
    open(QStringLiteral("TestVuVeSpin"));
    SpinTestWindow& w = spinWindow();
    EXPECT_TRUE(w.persons().chooseGroup(groupId));
    EXPECT_TRUE(w.persons().choosePerson(personId));
    EXPECT_TRUE(w.exercises().chooseExercise(exerciseId));
    return w;
  }

  template <size_t N>
  static void expectRows(const std::vector<std::map<QString, QVariant>>& rows, size_t from, const SpinRow (&reference)[N],
                         int testNo) {
    ASSERT_GE(rows.size(), from + N);
    for (size_t i = 0; i < N; ++i) {
      auto row = rows[from + i];
      EXPECT_EQ(row["YOSP2:TESTNO"].toInt(), testNo);
      EXPECT_EQ(row["YOSP2:REPNO"].toInt(), reference[i].repNo);
      EXPECT_FLOAT_EQ(row["YOSP2:WORK"].toFloat(), float(reference[i].work)) << i;
      EXPECT_FLOAT_EQ(row["YOSP2:WORKTIME"].toFloat(), float(reference[i].time)) << i;
      EXPECT_FLOAT_EQ(row["YOSP2:POWER"].toFloat(), float(reference[i].power)) << i;
    }
  }

  int personId = 0, groupId = 0, exerciseId = 0;
};

class SpinWindowRoad : public SpinWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpinWindowRoad, TwoSetsAreReadAndStoredAtTheirEndsWithTheDaysBestInTheLog) {
  const int model = GetParam();
  setting("AutoSave", "1");
  unitsim::SimulatedUnit& sim = startModel(model);
  ScriptedPrompts prompts;
  SpinTestWindow& w = openChosen();
  ASSERT_TRUE(live().polling());
  // The stream has not shown the wheel yet: the set arms once its frames show it still.
  EXPECT_EQ(w.status(), QStringLiteral("Waiting for the wheel to stand still"));
  EXPECT_TRUE(w.unitStarted());
  const std::vector<uint8_t> start =
      model == 1   ? std::vector<uint8_t>{'V', 'U', 'V', 'E', '\r'}
      : model == 3 ? kinovar::testing::commandBytes({{'A', 'C'}})
                   : kinovar::testing::commandBytes({{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'C'}});
  ASSERT_TRUE(scriptPlayed(sim));
  const std::vector<uint8_t> received = sim.received();
  const auto found = std::search(received.begin(), received.end(), start.begin(), start.end());
  EXPECT_TRUE(found != received.end());
  // The stream command is the last the unit heard; model 3 gets no ('J', 0).
  EXPECT_TRUE(found + ptrdiff_t(start.size()) == received.end());
  if (model == 3) {
    EXPECT_EQ(std::count(received.begin(), received.end(), uint8_t('J')), 0);
  }

  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == uint64_t(kFlywheelFrames) + sim.restFramesSent(); }));
  EXPECT_EQ(live().reader().framesRead(), sim.framesSent() - 1);  // the last frame waits for the next
  EXPECT_EQ(live().reader().droppedBytes(), 0u);
  EXPECT_EQ(prompts.shown().size(), 0u);

  auto headers = storedRows("VuVeSpin1");
  ASSERT_EQ(headers.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(headers[size_t(i)]["YOSP1:TESTNO"].toInt(), i + 1);
    EXPECT_EQ(headers[size_t(i)]["YOSP1:PERSONID"].toInt(), personId);
    EXPECT_EQ(headers[size_t(i)]["YOSP1:EXERCISEID"].toInt(), exerciseId);
    EXPECT_EQ(headers[size_t(i)]["YOSP1:GROUPNO"].toInt(), groupId);
    EXPECT_EQ(headers[size_t(i)]["YOSP1:SIDE"].toInt(), 1);
    EXPECT_FLOAT_EQ(headers[size_t(i)]["YOSP1:BODYWEIGHT"].toFloat(), 71.0F);
  }
  const auto rows = storedRows("VuVeSpin2");
  ASSERT_EQ(rows.size(), std::size(kFlywheelSet1) + std::size(kFlywheelSet2));
  expectRows(rows, 0, kFlywheelSet1, 1);
  expectRows(rows, std::size(kFlywheelSet1), kFlywheelSet2, 2);
  // One day: the log holds the second set's last pull, the day's most powerful.
  auto days = storedRows("VuVeSpin3");
  ASSERT_EQ(days.size(), 1u);
  EXPECT_FLOAT_EQ(days[0]["YOSP3:POWER"].toFloat(), float(std::end(kFlywheelSet2)[-1].power));
  EXPECT_FLOAT_EQ(days[0]["YOSP3:WORK"].toFloat(), float(std::end(kFlywheelSet2)[-1].work));
  EXPECT_EQ(w.setNo(), 3);
  EXPECT_TRUE(w.detector().rows().empty());
  EXPECT_EQ(w.chart().bars.count(), 1);  // History: the day
  if (model == 4) {
    EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("spin_test_window.png")));
  }
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("SpinFilter")).toDouble(), 3.0);
}

INSTANTIATE_TEST_SUITE_P(Models, SpinWindowRoad, ::testing::Values(4, 3, 1), [](const auto& unit) {
  return "Model" + std::to_string(unit.param);
});

TEST_F(SpinWindowTest, WithoutAutoSaveTheListGrowsUntilSavedAndTheMeasureAsksFirst) {
  unitsim::SimulatedUnit& sim = startModel(4);
  ScriptedPrompts prompts;
  SpinTestWindow& w = openChosen();
  auto* save = window->findChild<QPushButton*>(QStringLiteral("BUTTONSAVETEST"));
  EXPECT_FALSE(save->isEnabled());
  ASSERT_TRUE(scriptPlayed(sim));
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == uint64_t(kFlywheelFrames) + sim.restFramesSent(); }));
  EXPECT_EQ(w.detector().rows().size(), std::size(kFlywheelSet1) + std::size(kFlywheelSet2));
  EXPECT_TRUE(save->isEnabled());
  EXPECT_FALSE(window->findChild<QComboBox*>(QStringLiteral("GLO:PERSON"))->isEnabled());
  EXPECT_EQ(window->findChild<QTableWidget*>(QStringLiteral("LIST1"))->rowCount(), 8);
  EXPECT_EQ(w.chart().bars.count(), 8);  // Normal: a bar per repetition
  EXPECT_TRUE(charts::writePicture(w.chart(), QSize(640, 400), kinovar::testing::screenshotPath("spin_normal_bars.png")));
  // F11 does nothing while the lists are locked.
  w.stepPerson();
  EXPECT_EQ(w.persons().person(), personId);
  // "Operate on" would reset the list: No keeps it and the choice.
  prompts.then(ButtonNo);
  w.chooseMeasure(field_test::SpinMeasure::Work);
  EXPECT_EQ(w.detector().rows().size(), 8u);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Unsaved data will be lost, OK?")});
  w.SaveSpinSet();
  EXPECT_EQ(storedRows("VuVeSpin2").size(), 8u);
  EXPECT_TRUE(w.detector().rows().empty());
  EXPECT_EQ(w.setNo(), 2);
}

// As a new user registers a flywheel exercise: the kind chosen and the inertia typed in the form.
TEST_F(SpinWindowTest, TheInertiaTypedInTheExerciseFormGivesTheStoredWork) {
  QString error;
  ASSERT_TRUE(tables::installReferenceTables(&error)) << error.toStdString();  // the standard exercises
  {
    browse_form::BrowseWindow browse(registers::exerciseBrowse());
    kinovar::testing::ModalScript script;
    script.then([](QWidget* form) {
      form->findChild<QListWidget*>(QStringLiteral("TypeOfExercise"))->setCurrentRow(2);  // VuVe flywheel machine
      kinovar::testing::type(form, "MAC:MACHINE", QStringLiteral("Own flywheel"));
      auto* inertia = form->findChild<QLineEdit*>(QStringLiteral("MAC:INERTIAOFWHEEL"));
      ASSERT_TRUE(inertia);
      inertia->setFocus();
      inertia->selectAll();
      QTest::keyClicks(inertia, QStringLiteral("0.05"));
      kinovar::testing::click(form, "OK");
    });
    browse.insertRecord();
  }
  int ownFlywheel = 0;
  for (auto& machine : storedRows("MACHINE"))
    if (machine["MAC:MACHINE"].toString() == QStringLiteral("Own flywheel")) ownFlywheel = machine["MAC:MACHINEID"].toInt();
  ASSERT_NE(ownFlywheel, 0);
  exerciseId = ownFlywheel;

  setting("AutoSave", "1");
  unitsim::SimulatedUnit& sim = startModel(4);
  ScriptedPrompts prompts;
  openChosen();
  ASSERT_TRUE(scriptPlayed(sim));
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == uint64_t(kFlywheelFrames) + sim.restFramesSent(); }));
  EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'|').toStdString();
  const auto rows = storedRows("VuVeSpin2");
  ASSERT_EQ(rows.size(), std::size(kFlywheelSet1) + std::size(kFlywheelSet2));
  expectRows(rows, 0, kFlywheelSet1, 1);
  EXPECT_GT(rows[0].at(QStringLiteral("YOSP2:WORK")).toFloat(), 0.0F);
}

// Closing with repetitions listed asks first even with AutoSave: No keeps the window and its
// list, Yes stores the list as the window goes. Here the exercise has no inertia, so every
// figure is 0: the set is still stored, and the message says so and why.
TEST_F(SpinWindowTest, ClosingWithRepetitionsListedAsksAndAutoSaveThenStoresThem) {
  const int noInertia = storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Unset wheel")},
                                                {"MAC:MACHINETYPE", 3},
                                                {"MAC:ENCODERNO", 1}});
  exerciseId = noInertia;
  setting("AutoSave", "1");
  // At the unit's own pace, so that the window is closed in the middle of the first set.
  startScripted("flywheel_sets.txt", false, false);
  unitLink().kvType = 4;
  ScriptedPrompts prompts;
  SpinTestWindow& w = openChosen();
  ASSERT_TRUE(tickUntil([&] { return !w.detector().rows().empty(); }));
  const size_t listed = w.detector().rows().size();

  prompts.then(ButtonNo);
  window->close();
  EXPECT_TRUE(window->isVisible());
  // Return on the question keeps the set.
  EXPECT_EQ(prompts.shown().front().defaultButton, ButtonNo);
  EXPECT_EQ(w.detector().rows().size(), listed);
  EXPECT_TRUE(storedRows("VuVeSpin1").empty());

  prompts.then(ButtonYes).then(ButtonOk);
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(storedRows("VuVeSpin1").size(), 1u);
  EXPECT_EQ(storedRows("VuVeSpin2").size(), listed);
  const QString unsaved = QStringLiteral("Unsaved data will be lost, OK?");
  EXPECT_EQ(prompts.texts(),
            QStringList({unsaved, unsaved,
                         QStringLiteral("The set is saved, but the work and power of every repetition are 0. "
                                        "Check the Inertia Of Wheel of the exercise.")}));
}

// A frame cut short on the line while the first pull speeds the wheel up: the step across it is two
// frames' worth and would read as twice the speed (four times the work). The pull is dropped, which
// the status line says until the set is saved or reset; the other pulls are measured as the
// reference has them.
// The exercise tab shows a standard exercise's picture; one of the user's own says it has none
// rather than show an empty frame.
TEST_F(SpinWindowTest, AnExerciseOfTheUsersOwnSaysItHasNoPicture) {
  startModel(2);
  ScriptedPrompts prompts;
  openChosen();
  auto* picture = window->findChild<QLabel*>(QStringLiteral("IMAGE1"));
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->pixmap().isNull());
  EXPECT_EQ(picture->text(), QStringLiteral("Only a standard exercise has a picture"));
}

TEST_F(SpinWindowTest, AFrameLostInAPullDropsThatPullAndTheOthersStandAsMeasured) {
  unitsim::SimulatedUnit& sim = startModel(4, {1.8});
  ScriptedPrompts prompts;
  SpinTestWindow& w = openChosen();
  ASSERT_TRUE(scriptPlayed(sim));
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == uint64_t(kFlywheelFrames) + sim.restFramesSent() - 1; }));
  EXPECT_EQ(live().streamGaps().damagedFrames, 1u);
  const std::vector<field_test::SpinRepetition>& rows = w.detector().rows();
  ASSERT_EQ(rows.size(), std::size(kFlywheelSet1) - 1 + std::size(kFlywheelSet2));
  for (size_t i = 0; i + 1 < std::size(kFlywheelSet1); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].repNo, int(i + 1));
    EXPECT_FLOAT_EQ(rows[i].work, float(kFlywheelSet1[i + 1].work));
    EXPECT_FLOAT_EQ(rows[i].time, float(kFlywheelSet1[i + 1].time));
    EXPECT_FLOAT_EQ(rows[i].power, float(kFlywheelSet1[i + 1].power));
  }
  EXPECT_EQ(prompts.shown().size(), 0u);
  EXPECT_EQ(w.status(), QStringLiteral("Frames were lost on the line: the repetition was dropped"));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("flywheel_repetition_dropped.png")));
  w.ResetSpinSet();
  EXPECT_EQ(w.status(), QStringLiteral("Ready"));
}

// A group change blanks the person: the unit streams on, but the sets made meanwhile are neither
// listed nor stored under the person chosen before.
TEST_F(SpinWindowTest, AfterAGroupChangeNoSetIsTakenForThePersonBefore) {
  setting("AutoSave", "1");
  unitsim::SimulatedUnit& sim = startModel(2);
  ScriptedPrompts prompts;
  SpinTestWindow& w = openChosen();
  ASSERT_TRUE(w.persons().chooseGroup(kAllPersonsGroup));
  EXPECT_EQ(w.persons().person(), 0);
  EXPECT_EQ(w.status(), QStringLiteral("Select person"));
  ASSERT_TRUE(scriptPlayed(sim));
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == uint64_t(kFlywheelFrames) + sim.restFramesSent(); }));
  EXPECT_TRUE(w.detector().rows().empty());
  EXPECT_EQ(window->findChild<QTableWidget*>(QStringLiteral("LIST1"))->rowCount(), 0);
  EXPECT_TRUE(storedRows("VuVeSpin1").empty());
  EXPECT_EQ(w.status(), QStringLiteral("Select person"));
}

TEST_F(SpinWindowTest, TheUnitWaitsForSensorPersonAndExercise) {
  setting("Sensor", "No such encoder");
  unitsim::SimulatedUnit& sim = startModel(4);
  ScriptedPrompts prompts;
  open(QStringLiteral("TestVuVeSpin"));
  SpinTestWindow& w = spinWindow();
  EXPECT_EQ(w.status(), QStringLiteral("Select sensor"));
  // Where it is chosen: on a tab the window does not show at first.
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(), QStringLiteral("Select sensor on the Setup tab"));
  w.setup().sensor = QStringLiteral("Wheel encoder");
  w.StartSpinUnit();
  EXPECT_EQ(w.status(), QStringLiteral("Select person"));
  EXPECT_TRUE(w.persons().chooseGroup(groupId));
  EXPECT_TRUE(w.persons().choosePerson(personId));
  EXPECT_EQ(w.status(), QStringLiteral("Select exercise"));
  EXPECT_FALSE(w.unitStarted());
  // A group change clears the person: the log buttons need one chosen.
  EXPECT_TRUE(w.persons().chooseGroup(kAllPersonsGroup));
  EXPECT_EQ(w.persons().person(), 0);
  w.RebuildSpinLog();
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Select subject to test")});
  live().tick();
  EXPECT_EQ(live().reader().framesRead(), 0u);
  (void)sim;
}

// A unit that goes away is told as the window finds it gone, before the choices are made or in
// the middle of a set, and the window stays open with what was chosen and read.
TEST_F(SpinWindowTest, AUnitThatGoesAwayIsToldAtOnceAndTheWindowKeepsItsSet) {
  for (const bool midSet : {false, true}) {
    SCOPED_TRACE(midSet ? "in a set" : "before the choices");
    unitsim::SimulatedUnit& sim = startModel(4);
    ScriptedPrompts prompts;
    open(QStringLiteral("TestVuVeSpin"));
    SpinTestWindow& w = spinWindow();
    EXPECT_TRUE(w.persons().chooseGroup(groupId));
    EXPECT_TRUE(w.persons().choosePerson(personId));
    if (midSet) {
      EXPECT_TRUE(w.exercises().chooseExercise(exerciseId));
      ASSERT_TRUE(tickUntil([&] { return w.detector().rows().size() >= 2; }));
    }
    sim.stop();
    ASSERT_TRUE(tickUntil([&] { return !live().polling(); }));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
    EXPECT_EQ(w.status(), QStringLiteral("Kinovar is not connected"));
    if (!midSet) {
      // Choosing the exercise now asks nothing of a unit that is gone, and closes nothing.
      EXPECT_TRUE(w.exercises().chooseExercise(exerciseId));
      EXPECT_EQ(w.status(), QStringLiteral("Kinovar is not connected"));
      EXPECT_FALSE(w.unitStarted());
      QCoreApplication::processEvents();  // a queued close would run here
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(w.persons().person(), personId);
    EXPECT_EQ(w.exercises().exercise(), exerciseId);
    const size_t listed = w.detector().rows().size();
    if (midSet) {
      w.SaveSpinSet();
      EXPECT_EQ(storedRows("VuVeSpin2").size(), listed);
      EXPECT_EQ(w.status(), QStringLiteral("Kinovar is not connected"));  // not "Ready": the unit is still gone
    }
    window->close();
    EXPECT_FALSE(window->isVisible());
  }
}

TEST_F(SpinWindowTest, DeletingTheLogAnsweredNoChangesNothing) {
  storeRecord("VuVeSpin3", {{"YOSP3:PERSONID", personId}, {"YOSP3:EXERCISEID", exerciseId}, {"YOSP3:SIDE", 1},
                            {"YOSP3:DATE", 80000}, {"YOSP3:POWER", 300.0}});
  startModel(4);
  ScriptedPrompts prompts;
  SpinTestWindow& w = openChosen();
  EXPECT_EQ(w.chart().bars.count(), 1);
  prompts.then(ButtonNo);
  w.DeleteSpinLog();
  EXPECT_EQ(storedRows("VuVeSpin3").size(), 1u);
  prompts.then(ButtonYes);
  w.DeleteSpinLog();
  EXPECT_TRUE(storedRows("VuVeSpin3").empty());
  EXPECT_EQ(w.chart().bars.count(), 0);
}

TEST(SpinChart, HistoryLabelsAreTheFirstDateThenTheDaysSinceIt) {
  const int32_t tenth = daytime::dayNumber(QDate(2026, 1, 10));
  const std::vector<field_test::SpinLogDay> days = {{tenth, 10, 100}, {tenth + 2, 12, 120}, {tenth + 10, 11, 110}};
  // The first date in the program's date form, which follows the locale's order as every date does.
  const QLocale before;
  for (const auto& [locale, first] : {std::pair{"en_US", "01/10/2026"}, {"en_GB", "10/01/2026"}}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    EXPECT_EQ(spinHistoryLabels(days),
              (std::vector<QString>{QString::fromLatin1(first), QStringLiteral("2"), QStringLiteral("10")}))
        << locale;
  }
  QLocale::setDefault(before);
  const std::vector<field_test::SpinRepetition> none;
  const charts::ChartModel history = spinChartModel(
      {.kind = SpinGraph::History, .rows = none, .days = days, .barColour = 4, .referenceLevel = 0.0F});
  ASSERT_EQ(history.bars.sets.size(), 1u);
  EXPECT_EQ(history.bars.sets[0].values, (std::vector<double>{100, 120, 110}));
  EXPECT_EQ(history.bars.sets[0].colors, (std::vector<int>{4, 4, 4}));
  // Without a stored level both lines lie at 0.
  ASSERT_EQ(history.lines.size(), 2u);
  EXPECT_EQ(history.lines[0].from.y(), 0.0);
  EXPECT_EQ(history.lines[1].from.y(), 0.0);
  const charts::ChartModel lines = spinChartModel({.kind = SpinGraph::History,
                                                   .measure = field_test::SpinMeasure::Work,
                                                   .rows = none,
                                                   .days = days,
                                                   .referenceLevel = 12.5F});
  ASSERT_EQ(lines.lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines.lines[0].from.y(), 12.5);
  EXPECT_DOUBLE_EQ(lines.lines[1].from.y(), 10.0);
  EXPECT_EQ(lines.lines[1].style, charts::LineStyle::Dash);
  EXPECT_EQ(lines.bars.sets[0].values, (std::vector<double>{10, 12, 11}));
  EXPECT_TRUE(charts::writePicture(lines, QSize(640, 400), kinovar::testing::screenshotPath("spin_history_lines.png")));
  EXPECT_TRUE(spinChartModel({.kind = SpinGraph::History, .rows = none, .days = {}}).bars.empty());
}

TEST_F(SpinWindowTest, AnOverlongLogIsToldOnceAndShowsItsFirst500Days) {
  tables::TableAccess& log = tables::TableAccess::of(u"VuVeSpin3");
  ASSERT_TRUE(log.open());
  for (int d = 0; d < 501; ++d) {
    log.record().clear();
    log.record().set(u"YOSP3:PERSONID", personId);
    log.record().set(u"YOSP3:EXERCISEID", exerciseId);
    log.record().set(u"YOSP3:SIDE", int16_t(1));
    log.record().set(u"YOSP3:DATE", 80000 + d);
    log.record().set(u"YOSP3:POWER", float(d));
    ASSERT_TRUE(log.insert(tables::Prompting::Silent));
  }
  log.close();
  startModel(4);
  ScriptedPrompts prompts;
  SpinTestWindow& w = openChosen();
  EXPECT_EQ(w.chart().bars.count(), 500);
  w.DrawSpinChart();
  w.ResetSpinSet();
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("To many records in log file")});
}

}  // namespace
}  // namespace kinovar::field_windows
