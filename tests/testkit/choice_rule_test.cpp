// The same person and group steps through every live test window, each opened by its procedure
// name against the simulated unit (where it needs one): a person chosen, a group without them
// chosen, then "All persons". A group change blanks the person without a question while nothing
// is unsaved, the window then takes nothing for the person before, and the group a test would
// store is the one chosen. A window whose START waits before it stores anything (a standing check,
// a video wait, a platform jump, an isometric START) ends the wait when the group or the person
// changes, and says so.
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "field_windows/reaction_test_window.h"
#include "field_windows/run_analysis_window.h"
#include "field_windows/shuttle_test_window.h"
#include "field_windows/spin_test_window.h"
#include "field_windows/sprint_test_window.h"
#include "field_windows/stair_test_window.h"
#include "field_windows/tapping_test_window.h"
#include "jump_windows/jump_test_window.h"
#include "lists/drop_lists.h"
#include "load_windows/load_test_window.h"
#include "multichannel_windows/advanced_test_window.h"
#include "multichannel_windows/platform_test_window.h"
#include "multichannel_windows/rehab_test_window.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "support/every_test_window.h"
#include "support/program_window_harness.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"

namespace kinovar::testkit {
namespace {

using kinovar::testing::storeRecord;

// What the fixture registered, for the steps of a row.
struct Registered {
  int32_t ann = 0;
  int32_t exercise = 0;  // of the window's kind, for the windows with an exercise list
};

struct WindowCase {
  const char* procedure;
  int model;              // 0: the window needs no unit
  const char* script;     // what the unit plays meanwhile
  // True while the window would take a measurement for someone (null: nothing to ask of it
  // beyond the lists).
  std::function<bool(LiveTestWindow&)> armed;
  // With Ann chosen: the START that waits before it stores anything (null: the window has none).
  std::function<void(LiveTestWindow&, const Registered&)> startWaiting{};
  const char* statusLine = nullptr;  // where that START says why it ended
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.procedure; }

template <class Window>
Window& as(LiveTestWindow& window) {
  return static_cast<Window&>(window);
}

ExerciseChoice& exercisesOf(LiveTestWindow& w) { return *w.findChild<ExerciseChoice*>(); }

const WindowCase kWindows[] = {
    {"TestJump", 2, "jump_singles.txt",
     [](LiveTestWindow& w) { return as<jump_windows::JumpTestWindow>(w).test().person.id != 0; },
     [](LiveTestWindow& w, const Registered&) {
       auto& jump = as<jump_windows::JumpTestWindow>(w);
       jump.ApplySensor(jump_test::JumpSensor::ForcePlatform);
       jump.chooseJumpType(jump_test::JumpType::SquatJump);
       jump.platform().StartStopPlatformJump();  // "Stand still.."
     },
     "FPINFO"},
    {"TestLoadBasic", 2, "encoder_lift.txt",
     [](LiveTestWindow& w) {
       return as<load_windows::LoadTestWindow>(w).status() != QStringLiteral("Choose a person to start measuring");
     }},
    {"TestAdvanced", 2, "advanced_lift.txt", nullptr,
     [](LiveTestWindow& w, const Registered& r) {
       auto& advanced = as<multichannel_windows::AdvancedTestWindow>(w);
       ASSERT_TRUE(exercisesOf(w).chooseExercise(r.exercise));
       advanced.test().settings.activateVideo = true;  // as "Activate Video" sets it
       advanced.pressStartStop();  // "Waiting for video..."
     },
     "INFOSTRING"},
    {"TestForcePlatform", 5, "platform_test.txt", nullptr,
     [](LiveTestWindow& w, const Registered& r) {
       ASSERT_TRUE(exercisesOf(w).chooseExercise(r.exercise));
       as<multichannel_windows::PlatformTestWindow>(w).pressStartStop();  // "Stand still..."
     },
     "INFOSTRING"},
    {"TestRehab", 2, "rehab_isometric.txt", nullptr,
     [](LiveTestWindow& w, const Registered& r) {
       auto& rehab = as<multichannel_windows::RehabTestWindow>(w);
       rehab.chooseTestType(2);  // isometric
       ASSERT_TRUE(exercisesOf(w).chooseExercise(r.exercise));
       w.findChild<QPushButton*>(QStringLiteral("BUTTONSTARTSTOP"))->click();  // measures from the threshold on
     },
     "INFOSTRING"},
    {"TestSprint", 4, "sprint_mat.txt",
     [](LiveTestWindow& w) { return as<field_windows::SprintTestWindow>(w).runPerson() != 0; },
     [](LiveTestWindow& w, const Registered&) {
       // The runner leaves the mat (the window's first start mode): the run is under way.
       as<field_windows::SprintTestWindow>(w).run().onEvent({.kind = field_test::SprintEventKind::Release, .stamp = 1000});
     },
     "INFOSTRING"},
    {"TestRunAnalysis", 4, "run_lightmat.txt",
     [](LiveTestWindow& w) { return as<field_windows::RunAnalysisWindow>(w).run().chosenRunner().person != 0; },
     [](LiveTestWindow& w, const Registered&) {
       // Armed ("Reset"), and the runner passes the first cell.
       w.findChild<QPushButton*>(QStringLiteral("BUTTONRESET"))->click();
       as<field_windows::RunAnalysisWindow>(w).run().onEvent({.kind = field_test::SprintEventKind::Photocell, .stamp = 1000},
                                                             EventClock::Usb);
     },
     "INFOSTRING"},
    {"TestStair", 1, "stair_normal.txt",
     [](LiveTestWindow& w) {
       auto& stair = as<field_windows::StairTestWindow>(w);
       return stair.testPerson() != 0 || stair.detector().state() != 0;
     }},
    {"TestVuVeSpin", 2, "flywheel_sets.txt",
     [](LiveTestWindow& w) { return as<field_windows::SpinTestWindow>(w).status() != QStringLiteral("Select person"); }},
    {"FittsTest", 5, "fitts_rc1.txt",
     [](LiveTestWindow& w) { return as<field_windows::TappingTestWindow>(w).test().personChosen(); }},
    {"TestShuttle", 0, nullptr, nullptr},
    {"TestReaction", 0, nullptr, nullptr},
};

class ChoiceRule : public kinovar::testing::ProgramWindowHarness, public ::testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    kinovar::testing::provideEveryTestWindow();
    ann = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Aas, Ann")}, {"ATH:BODYWEIGHT", 60.0}});
    bo = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Berg, Bo")}, {"ATH:BODYWEIGHT", 80.0}});
    group = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", group}, {"GRO2:ATHID", bo}});
    // The load window opens only with a default encoder.
    storeRecord("Sensor", {{"SEN:SENSORTYPE", 4},
                           {"SEN:SENSORDESCR", QStringLiteral("Encoder A")},
                           {"SEN:DEFAULT", 1},
                           {"SEN:ENCODERTICKSMETER", 5000}});
    // What the STARTs that wait need: a force platform (the jump window's default one), a force
    // sensor on the rehab window's channel 1, and an exercise of each kind.
    storeRecord("Sensor", {{"SEN:SENSORTYPE", 6},
                           {"SEN:SENSORDESCR", QStringLiteral("Plate")},
                           {"SEN:DEFAULT", 1},
                           {"SEN:XP", 600},
                           {"SEN:ZP", 400}});
    storeRecord("Sensor", {{"SEN:SENSORTYPE", 2}, {"SEN:SENSORDESCR", QStringLiteral("Force A")}, {"SEN:GAIN", 1.0}});
    SettingsStore::writeText(QStringLiteral("ForcePlateSetup"), QStringLiteral("PLTSensorDescr"), QStringLiteral("Plate"));
    for (const auto& [name, value] : {std::pair{"USEAD", "1"}, {"ADCH", "1"}, {"Force1SensorDescr", "Force A"}})
      SettingsStore::writeText(QStringLiteral("RehabSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
    exercises = {{"TestAdvanced", exercise("Squat", 1)},
                 {"TestForcePlatform", exercise("Balance", 6)},
                 {"TestRehab", exercise("Knee hold", 5)}};
  }

  static int32_t exercise(const char* name, int32_t machineType) {
    return storeRecord("MACHINE", {{"MAC:MACHINE", QString::fromLatin1(name)}, {"MAC:MACHINETYPE", machineType}});
  }

  // Opens the row's window against the simulated unit playing its script.
  LiveTestWindow& openRow(const WindowCase& c) {
    if (c.model != 0) {
      startScripted(c.script, c.model == 1);
      unitLink().kvType = c.model;
      if (c.model == 1) unitLink().comPort = 1;
    }
    open(QString::fromLatin1(c.procedure));
    return live();
  }

  int32_t ann = 0, bo = 0, group = 0;
  std::map<std::string, int32_t> exercises;
};

TEST_P(ChoiceRule, AGroupChangeBlanksThePersonAndDisarmsTheWindow) {
  const WindowCase& c = GetParam();
  ScriptedPrompts prompts;  // whatever a window tells on the way is answered with its default
  LiveTestWindow& w = openRow(c);
  ASSERT_TRUE(w.isVisible());
  auto* persons = w.findChild<PersonChoice*>();
  ASSERT_NE(persons, nullptr);
  EXPECT_EQ(persons->storedGroup(), 0);

  ASSERT_TRUE(persons->choosePerson(ann));
  EXPECT_EQ(persons->person(), ann);
  if (c.armed) {
    EXPECT_TRUE(c.armed(w));
  }

  ASSERT_TRUE(persons->chooseGroup(group));
  EXPECT_EQ(persons->person(), 0);
  EXPECT_EQ(persons->storedGroup(), group);
  if (c.armed) {
    EXPECT_FALSE(c.armed(w));
  }

  ASSERT_TRUE(persons->choosePerson(bo));
  EXPECT_FALSE(persons->choosePerson(ann));  // not in the group
  ASSERT_TRUE(persons->chooseGroup(kAllPersonsGroup));
  EXPECT_EQ(persons->person(), 0);
  EXPECT_EQ(persons->storedGroup(), kAllPersonsGroup);
  if (c.armed) {
    EXPECT_FALSE(c.armed(w));
  }

  for (const QString& text : prompts.texts()) EXPECT_FALSE(text.contains(QStringLiteral("lost"))) << text.toStdString();
  EXPECT_TRUE(w.isVisible());
}

// A START that waits for Ann (her group's list, or every person's) ends when the group changes
// (the person list blank) or Bo is chosen, and the window's line says so.
TEST_P(ChoiceRule, AChangeWhileAStartWaitsEndsItAndSaysSo) {
  const WindowCase& c = GetParam();
  if (!c.startWaiting) GTEST_SKIP() << "the window's START waits for nothing";
  struct Change {
    const char* name;
    std::function<void(PersonChoice&)> apply;
    int32_t person;  // chosen afterwards
  };
  const Change changes[] = {
      {"a group change", [&](PersonChoice& p) { ASSERT_TRUE(p.chooseGroup(group)); }, 0},
      {"another person", [&](PersonChoice& p) { ASSERT_TRUE(p.choosePerson(bo)); }, bo},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    ScriptedPrompts prompts;
    LiveTestWindow& w = openRow(c);
    auto* persons = w.findChild<PersonChoice*>();
    ASSERT_TRUE(persons->choosePerson(ann));
    const auto found = exercises.find(c.procedure);
    c.startWaiting(w, {.ann = ann, .exercise = found == exercises.end() ? 0 : found->second});
    ASSERT_TRUE(w.startPending());
    change.apply(*persons);
    EXPECT_EQ(persons->person(), change.person);
    EXPECT_FALSE(w.startPending());
    EXPECT_EQ(w.findChild<QLabel*>(QString::fromLatin1(c.statusLine))->text(),
              QString::fromLatin1(kStartEndedByChoice));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    window->close();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTestWindow, ChoiceRule, ::testing::ValuesIn(kWindows),
                         [](const auto& row) { return std::string(row.param.procedure); });

}  // namespace
}  // namespace kinovar::testkit
