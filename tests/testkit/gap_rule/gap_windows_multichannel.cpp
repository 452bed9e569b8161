// The gap table's window rows of the multichannel families (gap_window_rows.h): a recording of the
// advanced and of the force-platform window with bytes lost on the line (a count the bytes do not
// make exact: the recording ends there and its save question says so), and an isometric rehab trial
// cut on the line (dropped, said, and no trial made of the rest). A fill of frames the bytes count
// exactly is the logic table's (frames garbled) and the advanced test's road
// (tests/multichannel_test/advanced_unit_test.cpp).
#include <array>
#include <memory>

#include "gap_recordings.h"
#include "gap_window_rows.h"
#include "multichannel_test/advanced_channels.h"
#include "multichannel_test/platform_test.h"
#include "multichannel_windows/advanced_choices.h"
#include "multichannel_windows/advanced_test_window.h"
#include "multichannel_windows/platform_test_window.h"
#include "multichannel_windows/rehab_test_window.h"
#include "platform/settings_store.h"
#include "support/registered_sensors.h"
#include "support/screenshots.h"
#include "support/stored_rows.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"

namespace kinovar::gap_rule {
namespace {

using kinovar::testing::storedRows;
using kinovar::testing::registerSensor;
using kinovar::testing::storeRecord;
using multichannel_test::Channel;
using multichannel_test::kChannelCodes;

struct Registered {
  int32_t person = 0;
  int32_t exercise = 0;
};

int32_t registerPerson() {
  return storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Tester, Tia")}, {"ATH:BODYWEIGHT", 70.0}});
}

int32_t registerExercise(int machineType) {
  return storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Gap exercise")},
                                 {"MAC:MACHINETYPE", machineType},
                                 {"MAC:ENCODERNO", 1}});
}

void setting(const char* key, const char* name, const char* value) {
  SettingsStore::writeText(QString::fromLatin1(key), QString::fromLatin1(name), QString::fromLatin1(value));
}

// A recording road's outcome: the samples stored, with what its ticks saw said and opened and
// whether the recording ended at a gap.
Outcome recorded(const Outcome& watched, const multichannel_test::RecordingGaps& gaps, Outcome stored) {
  stored.dropsSaid = watched.dropsSaid;
  stored.boxes = watched.boxes;
  stored.bytesAmiss = watched.bytesAmiss;
  stored.recordingEnded = gaps.endedAtGap();
  return stored;
}

// A lift recorded for ten seconds (advanced_lift.txt); at 7 s, while the encoder lowers by 18
// counts a frame, 20 bytes are lost across a frame boundary. As many bytes and a frame more would
// leave the same bytes, so the count is no more than a lower bound: the recording ends there, the
// samples before the loss each in its place, and the save question says so. EMG 1 and 4 hold the
// sync byte in every frame, so the reader must find the true start again among those bytes.
WindowRow advancedRow() {
  auto chosen = std::make_shared<Registered>();
  WindowRow row;
  row.name = "TestAdvancedRecording";
  row.procedure = "TestAdvanced";
  row.model = 2;
  row.script = "advanced_lift.txt";
  row.faults = {{7.0, unitsim::LineFault::Lose, 20}};
  row.tolerance = 1;  // a word filled in lies on the line between its neighbours, rounded
  row.prepare = [chosen](GapWindowHarness&) {
    chosen->person = registerPerson();
    chosen->exercise = registerExercise(1);
    registerSensor(kSensorForce, QStringLiteral("Force A"), 2.0F, 1000);
    registerSensor(kSensorLinearEncoder, QStringLiteral("Encoder L"), 0, 0, 10000);
    for (const auto& [name, value] : {std::pair{"TerminateAfter", "10"}, {"UseEncoder", "1"}, {"EncoderType", "1"},
                                      {"EncoderDescr", "Encoder L"}, {"UseAD1", "1"}, {"Force1SensorDescr", "Force A"}})
      setting("AdvancedSetup", name, value);
  };
  row.road = [chosen](GapWindowHarness& h) {
    auto& w = static_cast<multichannel_windows::AdvancedTestWindow&>(*h.window);
    EXPECT_TRUE(w.persons().choosePerson(chosen->person));
    EXPECT_TRUE(w.exercises().chooseExercise(chosen->exercise));
    w.pressStartStop();
    EXPECT_TRUE(w.test().measuring());
    const Outcome watched = watchTicks(h, "INFOSTRING", saveQuestion);  // the recording stops itself, Yes
    EXPECT_FALSE(w.test().measuring());
    Outcome out = lastRecording("Advanced1", "ADV1:", "Advanced2", [](const tables::RawCurves& curves, size_t i) {
      return std::vector<Figure>{
          {"encoder " + std::to_string(i), storedWord(curves, kChannelCodes[size_t(Channel::Encoder)], i)},
          {"A/D 1 " + std::to_string(i), storedWord(curves, kChannelCodes[size_t(Channel::Ad1)], i)}};
    });
    // Ten seconds at 100 frames a second, or up to the loss.
    if (w.test().recordingGaps().endedAtGap()) {
      EXPECT_LT(out.samples, 1000u);
    } else {
      EXPECT_EQ(out.samples, 1000u);
    }
    return recorded(watched, w.test().recordingGaps(), out);
  };
  return row;
}

// A person steps on the plate (platform_test.txt): the operator zeroes the empty plate, presses
// START before the person stands still, and the recording runs five seconds from the check; at
// 6.2 s, while the person sways, a frame is cut on the line, which may have taken more than its own
// bytes with it: the recording ends there and says so.
WindowRow platformRow() {
  auto chosen = std::make_shared<Registered>();
  WindowRow row;
  row.name = "TestForcePlatformRecording";
  row.procedure = "TestForcePlatform";
  row.model = 5;
  row.script = "platform_test.txt";
  row.faults = {{6.2, unitsim::LineFault::Cut}};
  row.tolerance = 1;
  row.prepare = [chosen](GapWindowHarness&) {
    chosen->person = registerPerson();
    chosen->exercise = registerExercise(6);
    // The plate of the script: cells 1 to 4 with their offsets and gains, 600 by 400.
    tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
    ASSERT_TRUE(sensors.open());
    ASSERT_TRUE(sensors.primeNewRecord(tables::Prompting::Silent));
    tables::Record& r = sensors.record();
    r.set(u"SEN:SENSORTYPE", int32_t(kSensorForcePlatform));
    r.setText(sensors.field(u"SEN:SENSORDESCR"), QStringLiteral("Plate"));
    r.set(u"SEN:XP", int16_t(600));
    r.set(u"SEN:ZP", int16_t(400));
    const std::array<float, 4> offsets{2000, 2100, 1900, 2050}, gains{0.25F, 0.3F, 0.2F, 0.4F};
    for (int c = 0; c < 4; ++c) {
      r.set(u"SEN:OFFSETP", offsets[size_t(c)], c);
      r.set(u"SEN:GAINP", gains[size_t(c)], c);
    }
    EXPECT_TRUE(r.rowId ? sensors.update(tables::Prompting::Silent) : sensors.insert(tables::Prompting::Silent));
    sensors.close();
    setting("ForcePlateSetup", "PLTSensorDescr", "Plate");
    setting("ForcePlateSetup", "TerminateAfter", "5");
  };
  row.road = [chosen](GapWindowHarness& h) {
    auto& w = static_cast<multichannel_windows::PlatformTestWindow&>(*h.window);
    EXPECT_TRUE(w.persons().choosePerson(chosen->person));
    EXPECT_TRUE(w.exercises().chooseExercise(chosen->exercise));
    // The operator's hand at the frames it acts on.
    int frames = 0;
    const std::function<void(float)> graph = w.test().hooks.forceScrolling;
    w.test().hooks.forceScrolling = [&, graph](float total) {
      if (graph) graph(total);
      ++frames;
      if (frames == 100) w.zeroPlatform();
      if (frames == 150) w.pressStartStop();
    };
    const Outcome watched = watchTicks(h, "INFOSTRING", saveQuestion);
    w.test().hooks.forceScrolling = graph;
    EXPECT_FALSE(w.test().recording());
    const auto cell = [](const tables::RawCurves& curves, size_t i, size_t c) {
      return storedWord(curves, multichannel_test::kCellBlockCode, 4 * i + c);
    };
    const auto cells = [&](const tables::RawCurves& curves, size_t i) {
      return std::vector<Figure>{{"cell A " + std::to_string(i), cell(curves, i, 0)},
                                 {"cell C " + std::to_string(i), cell(curves, i, 2)}};
    };
    Outcome out = lastRecording("ForcePlatformTest1", "FPLT1:", "ForcePlatformTest2", cells);
    if (!w.test().recordingGaps().endedAtGap()) {
      EXPECT_EQ(out.samples, 500u);  // five seconds from the check
    }
    return recorded(watched, w.test().recordingGaps(), out);
  };
  return row;
}

// An isometric effort held on the rehab machine (rehab_isometric.txt: 500 N from 1.5 s to 5.5 s,
// released by 6 s); START before the effort. A frame cut at 3 s drops the trial: the test says so
// and measures again only once the force fell below the threshold, so the rest of the effort is
// no trial.
WindowRow rehabRow() {
  auto chosen = std::make_shared<Registered>();
  WindowRow row;
  row.name = "TestRehabIsometric";
  row.procedure = "TestRehab";
  row.model = 4;
  row.script = "rehab_isometric.txt";
  row.faults = {{3.0, unitsim::LineFault::Cut}};
  row.prepare = [chosen](GapWindowHarness&) {
    chosen->person = registerPerson();
    chosen->exercise = registerExercise(5);
    registerSensor(kSensorForce, QStringLiteral("Force A"), 1, 2000);
    for (const auto& [name, value] : {std::pair{"USEAD", "1"}, {"ADCH", "1"}, {"Force1SensorDescr", "Force A"},
                                      {"ForceThreshold", "50"}})
      setting("RehabSetup", name, value);
  };
  row.road = [chosen](GapWindowHarness& h) {
    auto& w = static_cast<multichannel_windows::RehabTestWindow&>(*h.window);
    EXPECT_TRUE(w.persons().choosePerson(chosen->person));
    w.chooseTestType(2);
    EXPECT_TRUE(w.exercises().chooseExercise(chosen->exercise));
    EXPECT_EQ(w.info(), QStringLiteral("Ready"));
    w.StartStopRehabTest();
    Outcome out = watchTicks(h, "INFOSTRING");
    // The notice stays until the next action: the picture shows it after the effort.
    if (isGapDropNotice(w.info())) {
      EXPECT_TRUE(w.grab().save(kinovar::testing::screenshotPath("gap_rule/rehab_trial_dropped.png")));
    }
    if (w.test().recording()) w.StartStopRehabTest();
    for (const auto& trial : storedRows("Rehab1D")) {
      for (const char* field : {"SAMPLES", "MAXCON", "MAXCONAT", "RFD"})
        out.figures.push_back({field, trial.at(QStringLiteral("REH1D:") + QLatin1String(field)).toDouble()});
    }
    multichannel_windows::ResetRehabTrials(w.trials());  // nothing waits for the next play
    return out;
  };
  return row;
}

}  // namespace

std::vector<WindowRow> multichannelWindowRows() { return {advancedRow(), platformRow(), rehabRow()}; }

}  // namespace kinovar::gap_rule
