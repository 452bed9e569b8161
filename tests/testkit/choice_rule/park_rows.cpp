/*
 * Builds the parking table that park_rule_test.cpp runs through, one ParkRow per live test family,
 * saying what the family keeps of a person's set across a change of person. A family that keeps a
 * set also gets a ChoiceRow road: a window, a script, a duration, and lambdas that prepare the
 * window, count what it lists and store it. The road helpers fill in everything shared by one
 * window type (table, person field, procedure), so each row only gives its script, test type and
 * duration. A family that keeps nothing carries only a why.
 */
#include "park_rows.h"

#include <QPushButton>

#include "jump_windows/jump_test_window.h"
#include "load_windows/load_test_window.h"
#include "multichannel_windows/rehab_test_window.h"
#include "testkit/person_choice.h"

namespace kinovar::choice_rule {
namespace {

using jump_test::JumpType;
using jump_windows::JumpTestWindow;
using load_windows::LoadTestWindow;
using multichannel_windows::RehabTestWindow;

// Each jump lambda goes through this cast, so it always acts on the window ChoicePlay opened.
JumpTestWindow& jumpOf(ChoicePlay& p) { return p.as<JumpTestWindow>(); }

// A jump type on the light mat of a USB unit, its rows those of the type's list.
ChoiceRow jumpRoad(const char* family, const char* script, JumpType type, double duration,
                   std::function<void(JumpTestWindow&)> also = {}) {
  return {.name = "Jumps",
          .family = family,
          .procedure = "TestJump",
          .model = 2,
          .script = script,
          .prepare = [type, also](ChoicePlay& p) {
            // The jump type is chosen before the optional extra setup, so the rebound row's
            // setReboundDuration(5.0) applies to the rebound test just chosen.
            jumpOf(p).chooseJumpType(type);
            if (also) also(jumpOf(p));
          },
          .listed = [](ChoicePlay& p) {
            jump_test::JumpTest& test = jumpOf(p).test();
            // Counts the list of the type the test currently holds, not the captured type, so the
            // count follows what the window shows after a change.
            return test.lists.rowsOf(test.choices.jumpType);
          },
          .save = [](ChoicePlay& p) {
            const JumpType shown = jumpOf(p).test().choices.jumpType;
            // Only a series is stopped before saving; the other types are saved as they stand
            // under the type shown.
            if (shown == JumpType::Series) jumpOf(p).test().stopSeries();
            jumpOf(p).save(shown);
          },
          .table = "JumpTest1",
          .personField = "JUMP1:ATHID",
          .duration = duration};
}

// Here `type` goes to chooseTestType (0 for the dynamic row, 2 for the isometric one), and
// `exercise` is looked up by name in p.exercises.
ChoiceRow rehabRoad(const char* family, const char* script, int type, const char* exercise, double duration) {
  return {.name = "Rehab",
          .family = family,
          .procedure = "TestRehab",
          .model = 2,
          .script = script,
          .prepare = [type, exercise](ChoicePlay& p) {
            p.as<RehabTestWindow>().chooseTestType(type);
            // A failed exercise choice is recorded by EXPECT_TRUE, but prepare goes on.
            EXPECT_TRUE(p.as<RehabTestWindow>().exercises().chooseExercise(p.exercises.at(exercise)));
          },
          .listed = [](ChoicePlay& p) { return p.as<RehabTestWindow>().trials().rows.size(); },
          .save = [](ChoicePlay&) {},  // a trial is stored as it ends
          .table = "Rehab1",
          .personField = "REH1:SUBJECTIDCODE",
          .statusLine = "INFOSTRING",
          .duration = duration};
}

void pressRehabStart(ChoicePlay& p) {
  // The button is found by its object name on each press, so the same helper serves both the
  // opening START and the one at 8 s.
  p.window->findChild<QPushButton*>(QStringLiteral("BUTTONSTARTSTOP"))->click();
}

}  // namespace

// The family name is the same for every test type, so only the type passed in tells two endurance
// roads apart.
ChoiceRow enduranceRoad(int testType) {
  return {.name = "LoadEnduranceSet",
          .family = "TestLoadBasic",
          .procedure = "TestLoadBasic",
          .model = 2,
          .script = "encoder_endurance.txt",
          .prepare = [testType](ChoicePlay& p) {
            EXPECT_TRUE(p.as<LoadTestWindow>().exercises().chooseExercise(p.exercises.at("Squat")));
            // A test type of 0 leaves the window's own type as it was opened.
            if (testType != 0) p.as<LoadTestWindow>().chooseTestType(testType);
          },
          .listed = [](ChoicePlay& p) { return p.as<LoadTestWindow>().test().endurance.size(); },
          .save = [](ChoicePlay& p) {
            LoadTestWindow& w = p.as<LoadTestWindow>();
            // The set under way is completed first, so saveList stores it together with the rows
            // already listed.
            w.test().completeEnduranceSet();
            w.saveList(load_test::LoadTestType::Endurance);
          },
          .table = "TRAIN1",
          .personField = "TR1:ATHLETEID",
          .duration = 13.0};
}

std::vector<double> enduranceTimes(ChoicePlay& p) {
  std::vector<double> times;
  // The times are collected in rows() order; the park tests check that this sequence never goes
  // back.
  for (const load_test::EnduranceRow& row : p.as<LoadTestWindow>().test().endurance.rows()) times.push_back(row.time);
  return times;
}

// The table test requires family names to be unique, requires why to be non-empty unless the row
// keeps GoesOn, and requires Keeps::Nothing exactly when road.listed is empty.
std::vector<ParkRow> everyParkRow() {
  std::vector<ParkRow> rows;
  rows.push_back({.family = "TestLoadBasic", .keeps = Keeps::GoesOn, .road = enduranceRoad(3), .times = enduranceTimes});
  // Four single jumps that count in 10 s, a jump in the air at a time.
  rows.push_back({.family = "TestJump/single",
                  .keeps = Keeps::GoesOn,
                  .road = jumpRoad("TestJump/single", "jump_singles.txt", JumpType::CounterMovementJump, 10.0)});
  rows.push_back({.family = "TestJump/drop",
                  .keeps = Keeps::GoesOn,
                  .road = jumpRoad("TestJump/drop", "drop_jumps.txt", JumpType::DropJump, 5.0)});
  rows.push_back({.family = "TestJump/rebound",
                  .keeps = Keeps::EndsAtTheChange,
                  .why = "a rebound test is timed on the mat without a break: the change ends it at its last jump",
                  .road = jumpRoad("TestJump/rebound", "rebound.txt", JumpType::ReboundJump, 9.0,
                                   [](JumpTestWindow& w) { w.test().setReboundDuration(5.0); })});
  rows.push_back({.family = "TestJump/series",
                  .keeps = Keeps::EndsAtTheChange,
                  .why = "a series is timed on the mat without a break: the change ends it at its last jump",
                  .road = jumpRoad("TestJump/series", "jump_series.txt", JumpType::Series, 4.0)});
  // Here keeps stays Nothing and the road stays empty, so no ParkRule instance plays this family.
  rows.push_back({.family = "TestJump/platform",
                  .why = "each jump is measured from a START of its own into the person's jump lists, parked as the "
                         "single jumps' (a change while a START waits ends it: the choice rule)"});
  // Three rises that count, 2.5 s apart, each a trial of its own.
  rows.push_back({.family = "TestRehab/1",
                  .keeps = Keeps::GoesOn,
                  .road = rehabRoad("TestRehab/dynamic", "rehab_concentric.txt", 0, "Squat", 10.0)});
  // Two trials, each from a START of its own (at 0 and 8 s), that stop themselves.
  ParkRow isometric{.family = "TestRehab/3",
                    .keeps = Keeps::GoesOn,
                    .road = rehabRoad("TestRehab/isometric", "park_rehab_isometric.txt", 2, "Knee hold", 16.5)};
  // The first trial is started by pressing START right after the row opens.
  isometric.road.start = pressRehabStart;
  isometric.road.everyTick = [](ChoicePlay& p) {
    // A press fires on each tick whose time lies within 0.025 s of 8 s; that is the second trial's
    // START.
    if (std::abs(p.now() - 8.0) < 0.025) pressRehabStart(p);
  };
  rows.push_back(std::move(isometric));
  // One row per family name, each sharing the same why.
  for (const char* recording : {"TestAdvanced", "TestForcePlatform"})
    rows.push_back({.family = recording,
                    .why = "a recording is stored when it stops, and the choices are closed while it records"});
  for (const char* mode : {"1", "2", "3"})
    rows.push_back({.family = std::string("TestSprint/") + mode,
                    .why = "a run is not parked: \"Unsaved test(s] will be lost!\" asks before the change"});
  rows.push_back({.family = "TestRunAnalysis",
                  .why = "a run is not parked: \"Unsaved data will be lost, OK?\" asks before the change"});
  rows.push_back({.family = "TestStair",
                  .why = "a climb is not parked: \"Unsaved data will be lost, OK?\" asks before the change"});
  // Each tapping rule is its own family, FittsTest/ followed by the rule.
  for (const char* rule : {"discrete", "pairs13", "pairs14", "reciprocal"})
    rows.push_back({.family = std::string("FittsTest/") + rule,
                    .why = "a tapping test is not parked: \"Unsaved data will be lost, OK?\" asks before the change"});
  rows.push_back({.family = "TestVuVeSpin",
                  .why = "the choices are closed from a set's first repetition until it is saved or dropped"});
  for (const char* closed : {"TestShuttle", "TestReaction"})
    rows.push_back({.family = closed, .why = "the choices are closed while the test runs, until it is saved or dropped"});
  return rows;
}

}  // namespace kinovar::choice_rule
