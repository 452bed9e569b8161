// The same person, group and exercise steps through every live test window, each opened by its
// procedure name against the simulated unit (where it needs one). A group change blanks the person
// without a question while nothing is unsaved, the window then takes nothing for the person
// before, and the group a test would store is the one chosen. And one rule for what is being
// measured: a change of group, person or exercise before START, while a START waits, while a
// measurement is under way (the unit at its own pace, the window ticked as its timer would) and
// after it ended unsaved ends what belonged to the choice before and says so, and nothing measured
// while one person was shown is listed under the next.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <chrono>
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
  int32_t otherExercise = 0;  // another of the same kind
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
  const char* statusLine = nullptr;  // where the window says why what it measured ended
  // A measurement at the unit's own pace (null: none that spans ticks without a START): what
  // makes the window measure for Ann (her exercise, the test type), ...
  std::function<void(LiveTestWindow&, const Registered&)> measure{};
  // ... whether a measurement is under way, as the logic holds it, ...
  std::function<bool(LiveTestWindow&)> underWay{};
  // ... the trials listed for the choice the lists show, ...
  std::function<size_t(LiveTestWindow&)> listed{};
  // ... and the frame of the script by which the first measurement has ended.
  uint64_t firstEndedBy = 0;
  const char* name = nullptr;  // the row's name where the procedure has two rows
  // What the window needs chosen before the rest of the road (null: nothing).
  std::function<void(LiveTestWindow&)> prepare{};
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << (c.name ? c.name : c.procedure); }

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
    {"TestLoadBasic", 2, "choice_slow_lift.txt",
     [](LiveTestWindow& w) {
       return as<load_windows::LoadTestWindow>(w).status() != QStringLiteral("Choose a person to start measuring");
     },
     nullptr, "STATUSLINE",
     // The lift (40 cm) rises from 0.5 to 2.0 s and stands still until 3.0 s.
     [](LiveTestWindow& w, const Registered& r) {
       ASSERT_TRUE(exercisesOf(w).chooseExercise(r.exercise));
       as<load_windows::LoadTestWindow>(w).chooseTestType(1);
     },
     [](LiveTestWindow& w) { return as<load_windows::LoadTestWindow>(w).test().track.direction == 1; },
     [](LiveTestWindow& w) { return as<load_windows::LoadTestWindow>(w).test().concentric.size(); }, 140},
    {"TestAdvanced", 2, "advanced_lift.txt", nullptr,
     [](LiveTestWindow& w, const Registered& r) {
       auto& advanced = as<multichannel_windows::AdvancedTestWindow>(w);
       ASSERT_TRUE(exercisesOf(w).chooseExercise(r.exercise));
       // A channel to record, and "Activate Video" ticked (the capture window aside).
       w.findChild<QCheckBox*>(QStringLiteral("USEEMG_1"))->setChecked(true);
       auto* video = w.findChild<QCheckBox*>(QStringLiteral("ACTIVATEVIDEO"));
       const QSignalBlocker quiet(video);
       video->setChecked(true);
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
       ASSERT_TRUE(exercisesOf(w).chooseExercise(r.exercise));
       w.findChild<QPushButton*>(QStringLiteral("BUTTONSTARTSTOP"))->click();  // measures from the threshold on
     },
     "INFOSTRING", nullptr, nullptr, nullptr, 0, nullptr,
     // Isometric: its exercises are listed from then on.
     [](LiveTestWindow& w) { as<multichannel_windows::RehabTestWindow>(w).chooseTestType(2); }},
    {"TestRehab", 2, "choice_slow_rise.txt", nullptr, nullptr, "INFOSTRING",
     // The rise (30 cm) from 0.5 to 2.5 s, held still until 3.0 s.
     [](LiveTestWindow& w, const Registered& r) {
       as<multichannel_windows::RehabTestWindow>(w).chooseTestType(0);  // dynamic, concentric
       ASSERT_TRUE(exercisesOf(w).chooseExercise(r.exercise));
     },
     [](LiveTestWindow& w) { return as<multichannel_windows::RehabTestWindow>(w).test().samples() > 0; },
     [](LiveTestWindow& w) { return as<multichannel_windows::RehabTestWindow>(w).trials().rows.size(); }, 130,
     "TestRehabDynamic"},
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
     [](LiveTestWindow& w) { return as<field_windows::SpinTestWindow>(w).status() != QStringLiteral("Select person"); },
     nullptr, "STATUSLINE",
     // The first pull from rest at 1.3 s, past its peak and below 80 % of it by 2.9 s.
     [](LiveTestWindow& w, const Registered& r) { ASSERT_TRUE(exercisesOf(w).chooseExercise(r.exercise)); },
     [](LiveTestWindow& w) {
       const field_test::SpinDetector& d = as<field_windows::SpinTestWindow>(w).detector();
       return d.armed() && d.peak() > 0;
     },
     [](LiveTestWindow& w) { return as<field_windows::SpinTestWindow>(w).detector().rows().size(); }, 300},
    {"FittsTest", 5, "fitts_rc1.txt",
     [](LiveTestWindow& w) { return as<field_windows::TappingTestWindow>(w).test().personChosen(); }},
    {"FittsTest", 5, "fitts_tc1.txt", nullptr, nullptr, "STATUSLINE",
     // TC1: off the home pad at 0.6 s, the target touched at 1.1 s (the first row).
     [](LiveTestWindow& w, const Registered&) { as<field_windows::TappingTestWindow>(w).chooseType(10); },
     [](LiveTestWindow& w) {
       const field_test::TappingTest& t = as<field_windows::TappingTestWindow>(w).test();
       return t.status() == field_test::TappingStatus::Recording && t.rows().empty();
     },
     [](LiveTestWindow& w) { return as<field_windows::TappingTestWindow>(w).test().rows().size(); }, 140,
     "FittsTestDiscrete"},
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
    // The rehab scripts' encoder: 1000 counts a metre.
    storeRecord("Sensor", {{"SEN:SENSORTYPE", 4},
                           {"SEN:SENSORDESCR", QStringLiteral("Encoder R")},
                           {"SEN:ENCODERTICKSMETER", 1000}});
    SettingsStore::writeText(QStringLiteral("ForcePlateSetup"), QStringLiteral("PLTSensorDescr"), QStringLiteral("Plate"));
    // The tapping scripts' pads.
    for (int k = 1; k <= 4; ++k) {
      const QString pad = QStringLiteral("Pad %1").arg(k);
      kinovar::testing::storePadSensor(pad.toLatin1().constData(), 3400, 1000);
      SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt%1SensorDescr").arg(k), pad);
    }
    for (const auto& [name, value] : {std::pair{"USEAD", "1"},
                                      {"ADCH", "1"},
                                      {"Force1SensorDescr", "Force A"},
                                      {"EncoderDescr", "Encoder R"}})
      SettingsStore::writeText(QStringLiteral("RehabSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
    const int32_t squat = exercise("Squat", 1), bench = exercise("Bench", 1);
    const int32_t hold = exercise("Knee hold", 5), grip = exercise("Grip", 5);
    // The flywheel script's wheel: 200 ticks a revolution, 0.05 kg m².
    storeRecord("Sensor", {{"SEN:SENSORDESCR", QStringLiteral("Wheel encoder")},
                           {"SEN:SENSORTYPE", 3},
                           {"SEN:ENCODERTICKSREV", 200}});
    SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("Sensor"), QStringLiteral("Wheel encoder"));
    const auto wheelOf = [](const char* name) {
      return storeRecord("MACHINE", {{"MAC:MACHINE", QString::fromLatin1(name)},
                                     {"MAC:MACHINETYPE", 3},
                                     {"MAC:ENCODERNO", 1},
                                     {"MAC:INERTIAOFWHEEL", 0.05}});
    };
    const int32_t wheel = wheelOf("Wheel"), rower = wheelOf("Rower");
    exercises = {{"TestLoadBasic", {squat, bench}},          {"TestAdvanced", {squat, bench}},
                 {"TestForcePlatform", {exercise("Balance", 6), exercise("Sway", 6)}},
                 {"TestRehab", {hold, grip}},                {"TestRehabDynamic", {squat, bench}},
                 {"TestVuVeSpin", {wheel, rower}}};
  }

  Registered registered(const WindowCase& c) const {
    const auto found = exercises.find(c.name ? c.name : c.procedure);
    if (found == exercises.end()) return {.ann = ann};
    return {.ann = ann, .exercise = found->second.first, .otherExercise = found->second.second};
  }

  static int32_t exercise(const char* name, int32_t machineType) {
    return storeRecord("MACHINE", {{"MAC:MACHINE", QString::fromLatin1(name)}, {"MAC:MACHINETYPE", machineType}});
  }

  // Opens the row's window against the simulated unit playing its script, at once or (`fast`
  // false) at the script's own pace.
  LiveTestWindow& openRow(const WindowCase& c, bool fast = true) {
    // A round before left its unit's port open: the next unit is another.
    window.reset();
    resetUnitLink();
    if (c.model != 0) {
      startScripted(c.script, c.model == 1, fast);
      unitLink().kvType = c.model;
      if (c.model == 1) unitLink().comPort = 1;
    }
    open(QString::fromLatin1(c.procedure));
    return live();
  }

  // Ticks the window as its timer would (every tickHundredths) until `done` holds; false after 30 s.
  template <class Done>
  bool tickAtPaceUntil(LiveTestWindow& w, Done done) {
    const auto interval = std::chrono::milliseconds(w.spec().tickHundredths * 10);
    auto next = std::chrono::steady_clock::now();
    return waitFor([&] {
      if (std::chrono::steady_clock::now() >= next) {
        w.tick();
        next += interval;
      }
      return done();
    });
  }

  int32_t ann = 0, bo = 0, group = 0;
  std::map<std::string, std::pair<int32_t, int32_t>> exercises;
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

// The moments of a window's road at which the operator changes the choice.
enum class Moment { BeforeStart, StartWaits, UnderWay, EndedUnsaved };
const char* nameOf(Moment m) {
  switch (m) {
    case Moment::BeforeStart: return "before START";
    case Moment::StartWaits: return "while a START waits";
    case Moment::UnderWay: return "while a measurement is under way";
    case Moment::EndedUnsaved: return "after it ended unsaved";
  }
  return "";
}

// A change of group (Bo chosen from it at once), of person, or of exercise at each moment of the
// row's road with Ann chosen: what waits or is under way ends, the line says so, nothing is asked,
// and nothing Ann did is listed for the choice shown afterwards, however the unit plays on.
TEST_P(ChoiceRule, AChangeAtEveryMomentEndsWhatBelongedToTheChoiceBefore) {
  const WindowCase& c = GetParam();
  const Registered r = registered(c);
  struct Change {
    const char* name;
    std::function<void(LiveTestWindow&)> apply;
    bool exercise;  // only for a window with an exercise list
    bool thenBo;    // Bo is chosen at once afterwards, from the group chosen
  };
  const Change changes[] = {
      {"a group change", [&](LiveTestWindow& w) { ASSERT_TRUE(w.findChild<PersonChoice*>()->chooseGroup(group)); }, false,
       true},
      {"another person", [&](LiveTestWindow& w) { ASSERT_TRUE(w.findChild<PersonChoice*>()->choosePerson(bo)); }, false,
       false},
      {"another exercise", [&](LiveTestWindow& w) { ASSERT_TRUE(exercisesOf(w).chooseExercise(r.otherExercise)); }, true,
       false},
  };
  for (const Change& change : changes) {
    for (const Moment moment : {Moment::BeforeStart, Moment::StartWaits, Moment::UnderWay, Moment::EndedUnsaved}) {
      if (moment == Moment::StartWaits && !c.startWaiting) continue;
      if ((moment == Moment::UnderWay || moment == Moment::EndedUnsaved) && !c.measure) continue;
      SCOPED_TRACE(std::string(change.name) + " " + nameOf(moment));
      ScriptedPrompts prompts;
      const bool atPace = moment == Moment::UnderWay || moment == Moment::EndedUnsaved;
      LiveTestWindow& w = openRow(c, !atPace);
      if (change.exercise && !w.findChild<ExerciseChoice*>()) {
        window->close();
        break;
      }
      if (c.prepare) c.prepare(w);
      // A window may open on the group it last showed.
      ASSERT_TRUE(w.findChild<PersonChoice*>()->chooseGroup(kAllPersonsGroup));
      ASSERT_TRUE(w.findChild<PersonChoice*>()->choosePerson(ann));
      if (c.measure) c.measure(w, r);
      switch (moment) {
        case Moment::BeforeStart: break;
        case Moment::StartWaits:
          c.startWaiting(w, r);
          ASSERT_TRUE(w.startPending());
          break;
        case Moment::UnderWay: ASSERT_TRUE(tickAtPaceUntil(w, [&] { return c.underWay(w); })); break;
        case Moment::EndedUnsaved: {
          const size_t before = c.listed(w);  // what came back for Ann from earlier rounds
          ASSERT_TRUE(tickAtPaceUntil(w, [&] { return c.listed(w) > before && !c.underWay(w); }));
          break;
        }
      }
      change.apply(w);
      EXPECT_FALSE(w.startPending());
      if (moment == Moment::StartWaits || moment == Moment::UnderWay) {
        const QString said = w.findChild<QLabel*>(QString::fromLatin1(c.statusLine))->text();
        EXPECT_TRUE(said.startsWith(QString::fromLatin1(kStartEndedByChoice))) << said.toStdString();
      }
      if (change.thenBo) {
        ASSERT_TRUE(w.findChild<PersonChoice*>()->choosePerson(bo));
      }
      if (atPace) {
        // The unit plays on past the end of Ann's first measurement.
        ASSERT_TRUE(tickAtPaceUntil(w, [&] { return w.reader().framesRead() >= c.firstEndedBy; }));
        EXPECT_EQ(c.listed(w), 0u);
      }
      // After a measurement ended, a window that does not park asks before its rows go.
      for (const QString& text : prompts.texts()) {
        if (moment != Moment::EndedUnsaved || text != QStringLiteral("Unsaved data will be lost, OK?"))
          ADD_FAILURE() << text.toStdString();
      }
      window->close();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTestWindow, ChoiceRule, ::testing::ValuesIn(kWindows),
                         [](const auto& row) { return std::string(row.param.name ? row.param.name : row.param.procedure); });

}  // namespace
}  // namespace kinovar::testkit
