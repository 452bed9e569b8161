// The gap table's window rows of the field and timed tests (gap_window_rows.h), each played at the
// unit's own pace: the sprint in start mode 3 with a passage cut on the line, the serial sprint
// with its velocity meter losing bytes across a sample, the running analysis with a take-off cut;
// the stair with a sync byte garbled within a swing (two frames the bytes count exactly: they pass
// as time), with bytes lost within a swing (a count only a lower bound) and on a foot's edge (the
// climb is dropped and said); the tapping test with bytes lost within a touch and on a touch (the
// test is dropped and said: it times a touch of a single frame); the flywheel with a frame cut in a
// pull. Where a drop was said, the window's line still says it once the script is read: nothing of
// the test's own overwrote it.
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <functional>
#include <memory>

#include "field_windows/run_analysis_window.h"
#include "field_windows/spin_test_window.h"
#include "field_windows/sprint_test_window.h"
#include "field_windows/stair_test_window.h"
#include "field_windows/tapping_test_window.h"
#include "gap_window_rows.h"
#include "platform/settings_store.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"

namespace kinovar::gap_rule {
namespace {

using testing::storeRecord;
using unitsim::LineFault;

int32_t storePerson(const char* name) {
  return storeRecord("ATHLETE", {{"ATH:ATHNAME", QString::fromLatin1(name)},
                                 {"ATH:BODYWEIGHT", 70.0},
                                 {"ATH:SUBJECTHEIGHT", 180.0},
                                 {"ATH:SEX", 1}});
}

// What a status line still says once the road read the whole script.
QString lineOf(GapWindowHarness& h, const char* name) {
  auto* line = h.window->findChild<QLabel*>(QString::fromLatin1(name));
  return line ? line->text() : QString();
}

void expectDropStillSaid(GapWindowHarness& h, const Outcome& out, const char* line) {
  if (out.dropsSaid == 0) return;
  EXPECT_TRUE(isGapDropNotice(lineOf(h, line))) << lineOf(h, line).toStdString();
}

void setSpin(GapWindowHarness& h, const char* name, int value) {
  h.window->findChild<QSpinBox*>(QString::fromLatin1(name))->setValue(value);
}

void takeSplits(field_windows::SprintTestWindow& w, Outcome& out) {
  for (const field_test::SplitRow& row : w.run().rows()) {
    out.figures.push_back({"time at " + std::to_string(int(row.dist)) + " m", row.time});
    out.figures.push_back({"interval velocity to " + std::to_string(int(row.dist)) + " m", row.intV});
  }
}

// A row whose road needs a person: stored before the window opens, with whatever else `prepare`
// stores, and handed to the road.
WindowRow withPerson(WindowRow row, const char* name, std::function<void()> prepare,
                     std::function<Outcome(GapWindowHarness&, int32_t person)> road) {
  auto person = std::make_shared<int32_t>(0);
  row.prepare = [person, name, prepare](GapWindowHarness&) {
    *person = storePerson(name);
    if (prepare) prepare();
  };
  row.road = [person, road](GapWindowHarness& h) { return road(h, *person); };
  return row;
}

// Two laps of a closed course from the first photocell (sprint_laps.txt): the passage at 8.0 s is
// cut on the line. The run is dropped, and the four passages after it make no run of their own.
WindowRow sprintLapsRow() {
  return withPerson(
      {.name = "TestSprintFirstPhotocellLaps", .procedure = "TestSprint", .model = 4, .script = "sprint_laps.txt",
       .faults = {{8.0, LineFault::Cut}}, .tolerance = 1e-4},
      "Sprinter, Sp", {}, [](GapWindowHarness& h, int32_t person) {
        auto& w = static_cast<field_windows::SprintTestWindow&>(*h.window);
        EXPECT_TRUE(w.persons().choosePerson(person));
        w.chooseStartMode(3);
        setSpin(h, "NOOFPHOTOCELLS", 3);
        setSpin(h, "PHOTOCELLS_2", 20);
        setSpin(h, "PHOTOCELLS_3", 40);
        h.window->findChild<QCheckBox*>(QStringLiteral("LASTEQUALFIRST"))->setChecked(true);
        setSpin(h, "PHOTOCELLS_4", 60);
        setSpin(h, "CYCLESTOGO", 2);
        Outcome out = watchTicks(h, "INFOSTRING");
        takeSplits(w, out);
        expectDropStillSaid(h, out, "INFOSTRING");
        w.run().ResetRun();
        return out;
      });
}

// The serial unit's run with its velocity meter (sprint_meter.txt): a sample every 0.01 s, so
// the line never rests; 12 bytes are lost across the end of the sample sent at 2.005 s, mid-run.
// The run is dropped and said: no split and no meter sample is stored across the loss.
WindowRow sprintMeterRow() {
  const auto setUp = [] {
    for (auto [name, value] : {std::pair{"UseVelocityMeter", "1"}, {"SensorDescr", "Meter"}, {"MeasuringDistance", "30"},
                               {"NoOfPhotoCells", "3"}, {"PhotoCell1", "10"}, {"PhotoCell2", "20"}, {"PhotoCell3", "30"}})
      SettingsStore::writeText(QStringLiteral("SprintSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
    storeRecord("Sensor", {{"SEN:SENSORDESCR", QStringLiteral("Meter")}, {"SEN:ENCODERTICKSMETER", 1000}});
  };
  return withPerson(
      {.name = "TestSprintVelocityMeterSampleLost", .procedure = "TestSprint", .model = 1,
       .script = "sprint_meter.txt", .faults = {{2.005, LineFault::Lose, 12}}, .tolerance = 1e-4},
      "Sprinter, Sp", setUp, [](GapWindowHarness& h, int32_t person) {
        auto& w = static_cast<field_windows::SprintTestWindow&>(*h.window);
        EXPECT_TRUE(w.persons().choosePerson(person));
        w.chooseStartMode(2);
        Outcome out = watchTicks(h, "INFOSTRING");
        takeSplits(w, out);
        const field_test::VelocityMeter& meter = w.run().meter();
        for (int i = 0; i < meter.samples; ++i) out.figures.push_back({"meter velocity", meter.velocity[size_t(i)]});
        expectDropStillSaid(h, out, "INFOSTRING");
        w.run().ResetRun();
        return out;
      });
}

// The light-mat run (run_lightmat.txt) whose take-off at 1.54 s is cut on the line: the frame lost
// might as well have been the end cell's, so the run is dropped, and the end cell's passage at
// 2.8 s works out no total time, velocity or model.
WindowRow runAnalysisRow() {
  return withPerson(
      {.name = "TestRunAnalysisTakeOffCut", .procedure = "TestRunAnalysis", .model = 4, .script = "run_lightmat.txt",
       .faults = {{1.54, LineFault::Cut}}, .tolerance = 1e-5},
      "Runner, Ru", {}, [](GapWindowHarness& h, int32_t person) {
        auto& w = static_cast<field_windows::RunAnalysisWindow&>(*h.window);
        EXPECT_TRUE(w.persons().choosePerson(person));
        w.resetRun();
        Outcome out = watchTicks(h, "INFOSTRING");
        for (const field_test::RunRow& r : w.run().rows())
          out.figures.push_back({r.kind == field_test::RunRowKind::Contact ? "contact time" : "flight time", r.time});
        if (w.run().ended()) {
          out.figures.push_back({"total time", w.run().totalTime()});
          out.figures.push_back({"velocity", w.run().figures().model.VH});
        }
        expectDropStillSaid(h, out, "INFOSTRING");
        w.resetRun();
        return out;
      });
}

// A Normal climb of five swings (stair_normal.txt) whose frame at `at` the line damages. A garbled
// sync byte within a swing (1.0 s) loses that frame and puts the one before in doubt: two frames the
// bytes count exactly, shorter than MinTime, so they pass as time and every step keeps its time to
// the frame. Ten bytes lost across the end of the frame may have been a frame's bytes more: within
// the swing, or across a foot's edge (the right foot comes off at 1.305 s), the climb is dropped
// and said.
WindowRow stairRow(std::string name, double at, LineFault fault, bool passes) {
  const auto setUp = [] {
    SettingsStore::writeText(QStringLiteral("StairSetup"), QStringLiteral("TestType"), QStringLiteral("1"));
    SettingsStore::writeText(QStringLiteral("StairSetup"), QStringLiteral("NoOfSteps"), QStringLiteral("5"));
  };
  return withPerson(
      {.name = std::move(name), .procedure = "TestStair", .model = 1, .script = "stair_normal.txt",
       .faults = {{at, fault, fault == LineFault::Lose ? 10u : 0u}}, .tolerance = 0.005, .passes = passes},
      "Climber, Cl", setUp, [](GapWindowHarness& h, int32_t person) {
        auto& w = static_cast<field_windows::StairTestWindow&>(*h.window);
        EXPECT_TRUE(w.persons().choosePerson(person));
        Outcome out = watchTicks(h);
        for (const field_test::StairStepRow& step : w.detector().steps())
          out.figures.push_back({"step " + std::to_string(step.number) + " time", step.time});
        expectDropStillSaid(h, out, "STATUSLINE");
        w.resetTest();
        return out;
      });
}

// The two sets of flywheel_sets.txt with the frame at 1.8 s cut in the first pull: that pull is
// dropped and said; the others stand as measured.
WindowRow flywheelRow() {
  auto exercise = std::make_shared<int32_t>(0);
  const auto setUp = [exercise] {
    *exercise = storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Flywheel squat")},
                                        {"MAC:MACHINETYPE", 3},
                                        {"MAC:ENCODERNO", 1},
                                        {"MAC:INERTIAOFWHEEL", 0.05}});
    storeRecord("Sensor", {{"SEN:SENSORDESCR", QStringLiteral("Wheel encoder")},
                           {"SEN:SENSORTYPE", 3},
                           {"SEN:ENCODERTICKSREV", 200}});
    SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("Sensor"), QStringLiteral("Wheel encoder"));
    SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("AutoSave"), QStringLiteral("0"));
  };
  return withPerson(
      {.name = "TestVuVeSpinFrameCutInAPull", .procedure = "TestVuVeSpin", .model = 4, .script = "flywheel_sets.txt",
       .faults = {{1.8, LineFault::Cut}}, .tolerance = 1e-3},
      "Wheeler, Wi", setUp, [exercise](GapWindowHarness& h, int32_t person) {
        auto& w = static_cast<field_windows::SpinTestWindow&>(*h.window);
        EXPECT_TRUE(w.persons().choosePerson(person));
        EXPECT_TRUE(w.exercises().chooseExercise(*exercise));
        Outcome out = watchTicks(h);
        for (const field_test::SpinRepetition& r : w.detector().rows()) {
          out.figures.push_back({"work", r.work});
          out.figures.push_back({"time to peak", r.time});
          out.figures.push_back({"power", r.power});
        }
        expectDropStillSaid(h, out, "STATUSLINE");
        w.ResetSpinSet();
        return out;
      });
}

// The RC1 test of fitts_rc1.txt losing 20 bytes across the end of the frame at `at`, in a touch
// (1.5 s) or across the touch of pad 2 at 0.996 s: the test takes a touch on a single frame, so
// either loss may have hidden one, and the test is dropped and said.
WindowRow tappingRow(std::string name, double at) {
  const auto setUp = [] {
    testing::storePadSensor("Pad A", 3400, 1000);
    testing::storePadSensor("Pad B", 3400, 1000);
    SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt1SensorDescr"), QStringLiteral("Pad A"));
    SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt2SensorDescr"), QStringLiteral("Pad B"));
    SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Duration"), QStringLiteral("3"));
  };
  return withPerson(
      {.name = std::move(name), .procedure = "FittsTest", .model = 5, .script = "fitts_rc1.txt",
       .faults = {{at, LineFault::Lose, 20}}, .tolerance = 0.005},
      "Tapper, Ta", setUp, [](GapWindowHarness& h, int32_t person) {
        auto& w = static_cast<field_windows::TappingTestWindow&>(*h.window);
        EXPECT_TRUE(w.persons().choosePerson(person));
        w.chooseType(1);
        Outcome out = watchTicks(h);
        for (const field_test::TappingRow& r : w.test().rows()) {
          const std::string contact = "contact " + std::to_string(r.cycle) + ": ";
          out.figures.push_back({contact + "movement time", r.dt});
          out.figures.push_back({contact + "position", r.pos});
          out.figures.push_back({contact + "hit", double(r.pass)});
        }
        expectDropStillSaid(h, out, "STATUSLINE");
        w.newTest();
        return out;
      });
}

}  // namespace

std::vector<WindowRow> fieldWindowRows() {
  return {sprintLapsRow(),
          sprintMeterRow(),
          runAnalysisRow(),
          stairRow("TestStairSyncGarbledInASwing", 1.0, LineFault::BadStart, true),
          stairRow("TestStairBytesLostInASwing", 1.0, LineFault::Lose, false),
          stairRow("TestStairBytesLostOnAFootsEdge", 1.30, LineFault::Lose, false),
          flywheelRow(),
          tappingRow("FittsTestBytesLostInATouch", 1.5),
          tappingRow("FittsTestBytesLostOnATouch", 0.99)};
}

}  // namespace kinovar::gap_rule
