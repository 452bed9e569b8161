// Every live test window, opened by its procedure name as the menu opens it, on a program folder
// that holds what each needs to measure: a person (with marks in her name), the sensors of every
// window and an exercise of each kind. A table row names the unit model a window runs against
// (0: none) and what the simulated unit plays meanwhile.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "support/every_test_window.h"
#include "support/program_window_harness.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"
#include "load_windows/load_test_window.h"
#include "multichannel_windows/rehab_test_window.h"

namespace kinovar::testing {

struct LiveWindowRow {
  const char* procedure;
  int model;           // 0: the window needs no unit
  const char* script;  // what the unit plays while the window is open
};

inline void PrintTo(const LiveWindowRow& row, std::ostream* os) { *os << row.procedure; }

inline const LiveWindowRow kLiveWindows[] = {
    {"TestJump", 2, "jump_singles.txt"},        {"TestLoadBasic", 2, "encoder_concentric.txt"},
    {"TestAdvanced", 2, "advanced_lift.txt"},   {"TestForcePlatform", 5, "platform_test.txt"},
    {"TestRehab", 2, "rehab_isometric.txt"},    {"TestSprint", 4, "sprint_mat.txt"},
    {"TestRunAnalysis", 4, "run_lightmat.txt"}, {"TestStair", 1, "stair_normal.txt"},
    {"TestVuVeSpin", 2, "flywheel_sets.txt"},   {"FittsTest", 5, "fitts_rc1.txt"},
    {"TestShuttle", 0, nullptr},                {"TestReaction", 0, nullptr},
};

inline std::string rowName(const ::testing::TestParamInfo<LiveWindowRow>& row) { return row.param.procedure; }

class LiveWindows : public ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideEveryTestWindow();
    person = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Åberg, Örjan")}, {"ATH:BODYWEIGHT", 72.5}});
    // The load window opens only with a default encoder; the jump window offers its force platform.
    storeRecord("Sensor", {{"SEN:SENSORTYPE", 4},
                           {"SEN:SENSORDESCR", QStringLiteral("Encoder A")},
                           {"SEN:DEFAULT", 1},
                           {"SEN:ENCODERTICKSMETER", 5000}});
    storeRecord("Sensor", {{"SEN:SENSORTYPE", 6},
                           {"SEN:SENSORDESCR", QStringLiteral("Plate")},
                           {"SEN:DEFAULT", 1},
                           {"SEN:XP", 600},
                           {"SEN:ZP", 400}});
    storeRecord("Sensor", {{"SEN:SENSORTYPE", 2}, {"SEN:SENSORDESCR", QStringLiteral("Force A")}, {"SEN:GAIN", 1.0}});
    SettingsStore::writeText(QStringLiteral("ForcePlateSetup"), QStringLiteral("PLTSensorDescr"), QStringLiteral("Plate"));
    for (int k = 1; k <= 4; ++k) {
      const QString pad = QStringLiteral("Pad %1").arg(k);
      storePadSensor(pad.toLatin1().constData(), 3400, 1000);
      SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt%1SensorDescr").arg(k), pad);
    }
    storeRecord("Sensor", {{"SEN:SENSORDESCR", QStringLiteral("Wheel encoder")},
                           {"SEN:SENSORTYPE", 3},
                           {"SEN:ENCODERTICKSREV", 200}});
    SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("Sensor"), QStringLiteral("Wheel encoder"));
    for (const auto& [name, kind] : {std::pair{"Squat", 1}, {"Knee hold", 5}, {"Balance", 6}})
      exercises.push_back(storeRecord("MACHINE", {{"MAC:MACHINE", QString::fromLatin1(name)}, {"MAC:MACHINETYPE", kind}}));
    exercises.push_back(storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Wheel")},
                                                {"MAC:MACHINETYPE", 3},
                                                {"MAC:ENCODERNO", 1},
                                                {"MAC:INERTIAOFWHEEL", 0.05}}));
  }

  // The person chosen, and the window's exercise where it has an exercise list: what makes a
  // window measure (the load window also shows its endurance set, with its message line).
  void chooseAll(testkit::LiveTestWindow& w) {
    ASSERT_TRUE(w.findChild<testkit::PersonChoice*>()->choosePerson(person));
    // The rehab window lists the exercises of its test type: isometric.
    if (auto* rehab = qobject_cast<multichannel_windows::RehabTestWindow*>(&w)) rehab->chooseTestType(2);
    if (auto* choice = w.findChild<testkit::ExerciseChoice*>()) {
      bool chosen = false;
      for (int32_t exercise : exercises) chosen = chosen || choice->chooseExercise(exercise);
      EXPECT_TRUE(chosen);
    }
    if (auto* load = qobject_cast<load_windows::LoadTestWindow*>(&w)) load->chooseTestType(3);
  }

  // Starts the row's unit (a new one each time: a window before may have left its port open), as
  // the link settings name it.
  void startRowUnit(const LiveWindowRow& row, bool fast = true) {
    resetUnitLink();
    if (row.model == 0) return;
    startScripted(row.script, row.model == 1, fast);
    unitLink().kvType = row.model;
    if (row.model == 1) unitLink().comPort = 1;
  }

  // Opens the row's window without its modal loop, against its unit.
  testkit::LiveTestWindow& openRow(const LiveWindowRow& row, bool fast = true) {
    window.reset();
    startRowUnit(row, fast);
    open(QString::fromLatin1(row.procedure));
    return live();
  }

  int32_t person = 0;
  std::vector<int32_t> exercises;
};

}  // namespace kinovar::testing
