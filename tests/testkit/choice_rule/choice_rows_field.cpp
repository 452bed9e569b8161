// The field families of the choice-rule table: sprint, running analysis, stair, flywheel, tapping,
// shuttle run and reaction test.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include "choice_rows.h"
#include "field_windows/reaction_test_window.h"
#include "field_windows/run_analysis_window.h"
#include "field_windows/shuttle_test_window.h"
#include "field_windows/spin_test_window.h"
#include "field_windows/sprint_test_window.h"
#include "field_windows/stair_test_window.h"
#include "field_windows/tapping_test_window.h"
#include "platform/settings_store.h"
#include "testkit/person_choice.h"

namespace kinovar::choice_rule {
namespace {

using namespace field_windows;

bool enabled(ChoicePlay& p, const char* control) {
  return p.window->findChild<QWidget*>(QString::fromLatin1(control))->isEnabled();
}

// The operator's save, reset or New test: the window's button, as the operator presses it.
void click(ChoicePlay& p, const char* button) { p.window->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

void setSpin(ChoicePlay& p, const char* name, int value) {
  p.window->findChild<QSpinBox*>(QString::fromLatin1(name))->setValue(value);
}

ChoiceRow sprintRow(const char* name, int startMode, const char* script, double duration, int model = 4,
                    std::function<void()> settings = {}) {
  return {.name = name,
          .family = "TestSprint/" + std::to_string(startMode),
          .procedure = "TestSprint",
          .model = model,
          .script = script,
          .settings = std::move(settings),
          .prepare = [startMode](ChoicePlay& p) {
            SprintTestWindow& w = p.as<SprintTestWindow>();
            w.chooseStartMode(startMode);
            if (startMode != 3) return;
            // A closed course of cells at 0, 20 and 40 m, two laps of 60 m.
            setSpin(p, "NOOFPHOTOCELLS", 3);
            setSpin(p, "PHOTOCELLS_2", 20);
            setSpin(p, "PHOTOCELLS_3", 40);
            p.window->findChild<QCheckBox*>(QStringLiteral("LASTEQUALFIRST"))->setChecked(true);
            setSpin(p, "PHOTOCELLS_4", 60);
            setSpin(p, "CYCLESTOGO", 2);
          },
          .listed = [](ChoicePlay& p) { return p.as<SprintTestWindow>().run().rows().size(); },
          .save = [](ChoicePlay& p) { click(p, "BUTTONSAVESPR"); },
          .table = "SprintTest1",
          .personField = "SPRT1:ATHLETEID",
          .statusLine = "INFOSTRING",
          .otherType = [startMode](ChoicePlay& p) {
            if (!enabled(p, "TESTTYPESTRING")) return false;
            const int other = startMode == 1 ? 2 : 1;
            p.as<SprintTestWindow>().chooseStartMode(other);
            return p.as<SprintTestWindow>().setup().startMode == other;
          },
          .ownType = [startMode](ChoicePlay& p) { p.as<SprintTestWindow>().chooseStartMode(startMode); },
          .reset = [](ChoicePlay& p) { click(p, "BUTTONCLEARSPR"); },
          .duration = duration};
}

ChoiceRow tappingRow(const char* name, const char* rule, const char* script, int32_t type, int32_t other, double duration) {
  return {.name = name,
          .family = std::string("FittsTest/") + rule,
          .procedure = "FittsTest",
          .model = 5,
          .script = script,
          .prepare = [type](ChoicePlay& p) { p.as<TappingTestWindow>().chooseType(type); },
          .withoutLateChoice = [] {
            SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt2SensorDescr"), QString());
          },
          .makeLateChoice = [](ChoicePlay& p) { p.as<TappingTestWindow>().choosePadSensor(2, QStringLiteral("Pad 2")); },
          .listed = [](ChoicePlay& p) { return p.as<TappingTestWindow>().test().rows().size(); },
          .save = [](ChoicePlay& p) { click(p, "OKBUTTON"); },
          .savesFrom = 2,
          .saveAsks = false,
          .table = "FittsPad1",
          .personField = "FITS1:ATHID",
          .otherType = [other](ChoicePlay& p) {
            if (!enabled(p, "LIST4")) return false;
            p.as<TappingTestWindow>().chooseType(other);
            return p.as<TappingTestWindow>().test().testType() == other;
          },
          .ownType = [type](ChoicePlay& p) { p.as<TappingTestWindow>().chooseType(type); },
          .reset = [](ChoicePlay& p) { click(p, "BUTTON3"); },
          .duration = duration};
}

// The shuttle run's runners with a result, of the person shown.
size_t shuttleResults(ChoicePlay& p) {
  size_t results = 0;
  for (const field_test::Runner& runner : p.as<ShuttleTestWindow>().test().runners())
    if (runner.person == p.personShown() && runner.vo2 > 0) ++results;
  return results;
}

}  // namespace

std::vector<ChoiceRow> fieldRows() {
  std::vector<ChoiceRow> rows;
  // Start mode 1: the mat contact at 1.0 s starts the run, six splits to 40 m at 6.3 s.
  rows.push_back(sprintRow("SprintFromTheMatContact", 1, "sprint_mat.txt", 8.0));
  // Start mode 2: the runner stands on the mat from 1.0 s (the start waits), leaves it at 1.4 s.
  rows.push_back(sprintRow("SprintFromTheMatRelease", 2, "sprint_mat.txt", 8.0));
  // Start mode 3: the first cell at 2.0 s starts two laps, passages until 20.5 s.
  rows.push_back(sprintRow("SprintFromTheFirstCell", 3, "sprint_laps.txt", 22.0));
  // Start mode 1 on the serial unit, which reads its events by a rule of its own.
  rows.push_back(sprintRow("SprintFromTheMatContactSerial", 1, "sprint_mat.txt", 8.0, 1));
  // The serial unit with its velocity meter ("Meter", registered for every row), started at the mat
  // release at 1.0 s: the line never rests (a sample every 0.01 s), cells at 10, 20 and 30 m.
  rows.push_back(sprintRow("SprintWithTheMeterSerial", 2, "sprint_meter.txt", 8.0, 1, [] {
    for (auto [name, value] : {std::pair{"UseVelocityMeter", "1"}, {"SensorDescr", "Meter"}, {"MeasuringDistance", "30"},
                               {"NoOfPhotoCells", "3"}, {"PhotoCell1", "10"}, {"PhotoCell2", "20"}, {"PhotoCell3", "30"}})
      SettingsStore::writeText(QStringLiteral("SprintSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
  }));
  // A run from 0.8 to 2.8 s over the light mat, then a walk back through a cell at 6.0 s.
  rows.push_back({.name = "RunningAnalysis",
                  .family = "TestRunAnalysis",
                  .procedure = "TestRunAnalysis",
                  .model = 4,
                  .script = "choice_run_walk_back.txt",
                  .prepare = [](ChoicePlay& p) { p.as<RunAnalysisWindow>().chooseRecordingMethod(2); },
                  .start = [](ChoicePlay& p) { p.as<RunAnalysisWindow>().resetRun(); },  // "Reset" arms the run
                  .listed = [](ChoicePlay& p) { return p.as<RunAnalysisWindow>().run().rows().size(); },
                  .save = [](ChoicePlay& p) { click(p, "BUTTONSAVERESET"); },
                  .table = "RunAnalyse1",
                  .personField = "RUN1:ATHLETEID",
                  .statusLine = "INFOSTRING",
                  .otherType = [](ChoicePlay& p) {
                    p.as<RunAnalysisWindow>().chooseRecordingMethod(1);
                    return p.as<RunAnalysisWindow>().setup().runTestType == 1;
                  },
                  .ownType = [](ChoicePlay& p) { p.as<RunAnalysisWindow>().chooseRecordingMethod(2); },
                  .typeLabelsTheRows = true,
                  .reset = [](ChoicePlay& p) { click(p, "BUTTONRESET"); },
                  .duration = 7.0});
  // Nine swings from 1.505 s; a test of five steps ends with the fifth.
  rows.push_back({.name = "StairClimb",
                  .family = "TestStair",
                  .procedure = "TestStair",
                  .model = 1,
                  .script = "choice_stair_nine.txt",
                  .prepare = [](ChoicePlay& p) { p.as<StairTestWindow>().chooseTestType(1); },
                  .listed = [](ChoicePlay& p) { return p.as<StairTestWindow>().detector().steps().size(); },
                  .save = [](ChoicePlay& p) { click(p, "BUTTONSAVETEST"); },
                  .saveAsks = false,
                  .table = "StairTest1",
                  .personField = "STAIR1:PERSONID",
                  .madeTime = "STAIR1:TIME",
                  .otherType = [](ChoicePlay& p) {
                    p.as<StairTestWindow>().chooseTestType(3);
                    return p.as<StairTestWindow>().setup().testType == 3;
                  },
                  .ownType = [](ChoicePlay& p) { p.as<StairTestWindow>().chooseTestType(1); },
                  .reset = [](ChoicePlay& p) { click(p, "BUTTONRESET"); },
                  .duration = 6.5});
  // The first set's pulls from 1.3 s on; the lists close once its first repetition is listed.
  rows.push_back({.name = "FlywheelSet",
                  .family = "TestVuVeSpin",
                  .procedure = "TestVuVeSpin",
                  .model = 2,
                  .script = "flywheel_sets.txt",
                  .prepare = [](ChoicePlay& p) {
                    EXPECT_TRUE(p.as<SpinTestWindow>().exercises().chooseExercise(p.exercises.at("Wheel")));
                  },
                  .listed = [](ChoicePlay& p) { return p.as<SpinTestWindow>().detector().rows().size(); },
                  .save = [](ChoicePlay& p) { click(p, "BUTTONSAVETEST"); },
                  .saveAsks = false,
                  .table = "VuVeSpin1",
                  .personField = "YOSP1:PERSONID",
                  .otherType = [](ChoicePlay& p) {
                    p.as<SpinTestWindow>().chooseMeasure(field_test::SpinMeasure::Work);
                    return p.as<SpinTestWindow>().measure() == field_test::SpinMeasure::Work;
                  },
                  .ownType = [](ChoicePlay& p) { p.as<SpinTestWindow>().chooseMeasure(field_test::SpinMeasure::Power); },
                  .otherExercise = "Rower",
                  .exerciseField = "YOSP1:EXERCISEID",
                  .duration = 12.0});
  rows.push_back(tappingRow("TappingReciprocal", "reciprocal", "fitts_rc1.txt", 1, 3, 5.0));
  rows.push_back(tappingRow("TappingDiscrete", "discrete", "fitts_tc1.txt", 10, 11, 5.5));
  rows.back().fromArming = {"Time", "TIME", "TOTALTIME"};  // t runs from the reset
  rows.push_back(tappingRow("TappingPairs13", "pairs13", "fitts_wc3.txt", 21, 19, 4.5));
  rows.push_back(tappingRow("TappingPairs14", "pairs14", "choice_fitts_rc2.txt", 2, 1, 4.5));
  // Paced by the window's tick; every runner is warned three times from 20 s on, which ends the test.
  rows.push_back({.name = "ShuttleRun",
                  .family = "TestShuttle",
                  .procedure = "TestShuttle",
                  .model = 0,
                  .start = [](ChoicePlay& p) { p.as<ShuttleTestWindow>().startTest(); },
                  .everyTick = [](ChoicePlay& p) {
                    ShuttleTestWindow& w = p.as<ShuttleTestWindow>();
                    if (!w.test().running() || p.now() < 20.0 || p.ticks() % 20 != 0) return;
                    for (int row = 0; row < int(w.test().runners().size()); ++row) w.warnRow(row);
                  },
                  .listed = shuttleResults,
                  .save = [](ChoicePlay& p) { p.as<ShuttleTestWindow>().saveTest(); },
                  .table = "ShuttleRun",
                  .personField = "SHUT:ATHLETEID",
                  .statusLine = "INFOSTR",
                  .duration = 40.0,
                  .listsClosedWhileUnderWay = true});
  // After the calibration run at opening; the person answers each stimulus as it shows.
  rows.push_back({.name = "ReactionTest",
                  .family = "TestReaction",
                  .procedure = "TestReaction",
                  .model = 0,
                  .prepare = [](ChoicePlay& p) {
                    EXPECT_TRUE(p.playUntil([&] { return !p.as<ReactionTestWindow>().test().calibrating(); }, 30.0));
                  },
                  .start = [](ChoicePlay& p) { p.as<ReactionTestWindow>().startTest(); },
                  .everyTick = [](ChoicePlay& p) {
                    if (p.as<ReactionTestWindow>().lightOn()) p.as<ReactionTestWindow>().answer();
                  },
                  .listed = [](ChoicePlay& p) { return p.as<ReactionTestWindow>().test().rows().size(); },
                  .save = [](ChoicePlay& p) { p.as<ReactionTestWindow>().saveTest(); },
                  .table = "React1",
                  .personField = "REA1:ATHLETEID",
                  .duration = 120.0,
                  .listsClosedWhileUnderWay = true});
  return rows;
}

}  // namespace kinovar::choice_rule
