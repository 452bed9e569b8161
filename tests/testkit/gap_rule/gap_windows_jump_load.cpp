// The gap table's window rows of the jump and load families (gap_window_rows.h).
#include <QPushButton>
#include <memory>

#include "gap_window_rows.h"
#include "jump_windows/jump_test_window.h"
#include "load_windows/load_test_window.h"
#include "platform/settings_store.h"
#include "support/stored_rows.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"

namespace kinovar::gap_rule {
namespace {

using jump_test::JumpType;
using jump_windows::JumpTestWindow;
using load_test::LoadTestType;
using load_windows::LoadTestWindow;

int32_t storeJumper() {
  return testing::storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Jumper, Jo")}, {"ATH:BODYWEIGHT", 73.0}});
}

// Counter-movement jumps on the mat (jump_singles.txt): the take-off of the 1.1975 s jump is cut
// on the line.
WindowRow matJumpsRow() {
  auto person = std::make_shared<int32_t>(0);
  WindowRow row;
  row.name = "TestJumpCounterMovementJumps";
  row.procedure = "TestJump";
  row.model = 4;
  row.script = "jump_singles.txt";
  row.faults = {{4.0, unitsim::LineFault::Cut}};
  row.seesTracelessLoss = true;
  row.prepare = [person](GapWindowHarness&) { *person = storeJumper(); };
  row.road = [person](GapWindowHarness& h) {
    auto& w = static_cast<JumpTestWindow&>(*h.window);
    EXPECT_TRUE(w.persons().choosePerson(*person));
    w.chooseJumpType(JumpType::CounterMovementJump);
    EXPECT_TRUE(h.waitFor([&] { return w.reading(); }));
    Outcome out = watchTicks(h);
    for (const auto& r : w.test().lists.cmj.rows()) out.figures.push_back({"flight time, ms", double(r.tf)});
    w.test().lists.cmj.clear();
    return out;
  };
  return row;
}

// A rebound test on the mat (rebound.txt) whose second landing is cut on the line: the test ends at
// the jump before it, and no contact time is taken from the unit clock's zero.
WindowRow reboundRow(const char* name, int model) {
  auto person = std::make_shared<int32_t>(0);
  WindowRow row;
  row.name = name;
  row.procedure = "TestJump";
  row.model = model;
  row.script = "rebound.txt";
  row.faults = {{2.76, unitsim::LineFault::Cut}};
  row.seesTracelessLoss = true;
  row.prepare = [person](GapWindowHarness&) { *person = storeJumper(); };
  row.road = [person](GapWindowHarness& h) {
    auto& w = static_cast<JumpTestWindow&>(*h.window);
    EXPECT_TRUE(w.persons().choosePerson(*person));
    w.chooseJumpType(JumpType::ReboundJump);
    EXPECT_TRUE(h.waitFor([&] { return w.reading(); }));
    Outcome out = watchTicks(h);
    for (const auto& r : w.test().lists.rj.rows()) {
      out.figures.push_back({"jump time, s", r.time});
      out.figures.push_back({"contact time, ms", double(r.tc)});
      out.figures.push_back({"flight time, ms", double(r.tf)});
      out.figures.push_back({"power, W/kg", r.power});
    }
    w.test().lists.rj.clear();
    return out;
  };
  return row;
}

// A counter-movement jump on the force platform (platform_cmj.txt), recorded from START; a frame
// of the push is cut on the line. The platform's own message line (FPINFO) says why.
WindowRow platformRow() {
  auto person = std::make_shared<int32_t>(0);
  WindowRow row;
  row.name = "TestJumpForcePlatform";
  row.procedure = "TestJump";
  row.model = 4;
  row.script = "platform_cmj.txt";
  row.faults = {{2.6, unitsim::LineFault::Cut}};
  row.tolerance = 1e-3;
  row.prepare = [person](GapWindowHarness&) {
    *person = storeJumper();
    tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
    ASSERT_TRUE(sensors.open());
    tables::Record& r = sensors.record();
    r.clear();
    r.set(u"SEN:SENSORTYPE", 6);
    r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Platform"));
    r.set(u"SEN:DEFAULT", uint8_t(1));
    for (int c = 0; c < 4; ++c) {
      r.set(u"SEN:OFFSETP", 1000.0F, c);
      r.set(u"SEN:GAINP", 0.1F, c);
    }
    EXPECT_TRUE(sensors.add());
    sensors.close();
    SettingsStore::writeText(QStringLiteral("JumpSetup"), QStringLiteral("SensorType"), QStringLiteral("3"));
  };
  row.road = [person](GapWindowHarness& h) {
    auto& w = static_cast<JumpTestWindow&>(*h.window);
    EXPECT_EQ(w.sensor(), jump_test::JumpSensor::ForcePlatform);
    EXPECT_TRUE(w.persons().choosePerson(*person));
    w.chooseJumpType(JumpType::CounterMovementJump);
    EXPECT_TRUE(h.waitFor([&] { return w.reading(); }));
    if (auto* start = w.findChild<QPushButton*>(QStringLiteral("BUTTONSTARTSTOP"))) start->click();
    EXPECT_TRUE(w.platform().recording());
    Outcome out = watchTicks(h, "FPINFO");
    for (const auto& r : w.test().lists.cmj.rows()) out.figures.push_back({"height, cm", r.hcg});
    w.test().lists.cmj.clear();
    if (w.platform().recording()) w.platform().StartStopPlatformJump();
    return out;
  };
  return row;
}

// Concentric lifts on the encoder (encoder_concentric.txt): 20 bytes of the first lift are lost on
// the line, across a frame boundary. That lift is dropped and said; the second stands as measured.
WindowRow loadRow(const char* name, int model) {
  struct Ids {
    int32_t person = 0, exercise = 0;
  };
  auto ids = std::make_shared<Ids>();
  WindowRow row;
  row.name = name;
  row.procedure = "TestLoadBasic";
  row.model = model;
  row.script = "encoder_concentric.txt";
  row.faults = {{0.65, unitsim::LineFault::Lose, 20}};
  row.tolerance = 1e-4;
  row.prepare = [ids](GapWindowHarness&) {
    ids->person = testing::storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Lifter, Lee")}, {"ATH:BODYWEIGHT", 80.0}});
    ids->exercise = testing::storeRecord(
        "MACHINE", {{"MAC:MACHINE", QStringLiteral("Squat")}, {"MAC:MACHINETYPE", 1}, {"MAC:ENCODERNO", 1}});
    tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
    ASSERT_TRUE(sensors.open());
    tables::Record& r = sensors.record();
    r.clear();
    r.set(u"SEN:SENSORTYPE", 4);
    r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Encoder A"));
    r.set(u"SEN:DEFAULT", uint8_t(1));
    r.set(u"SEN:ENCODERTICKSMETER", uint32_t(5000));
    EXPECT_TRUE(sensors.add());
    sensors.close();
  };
  row.road = [ids](GapWindowHarness& h) {
    auto& w = static_cast<LoadTestWindow&>(*h.window);
    EXPECT_TRUE(w.persons().choosePerson(ids->person));
    EXPECT_TRUE(w.exercises().chooseExercise(ids->exercise));
    w.setExternalLoad(40);
    w.chooseTestType(int(LoadTestType::Concentric));
    Outcome out = watchTicks(h);
    for (const auto& r : w.test().concentric.rows()) {
      out.figures.push_back({"average power, W", r.avgPower});
      out.figures.push_back({"displacement, cm", r.displacement});
      out.figures.push_back({"lift time, s", r.timeCon});
      out.figures.push_back({"time to peak, s", r.timeToPeak});
      out.figures.push_back({"lowering, cm", r.displEcc});
    }
    w.test().concentric.clear();
    return out;
  };
  return row;
}

}  // namespace

std::vector<WindowRow> jumpLoadWindowRows() {
  return {matJumpsRow(),
          reboundRow("TestJumpReboundLostLanding", 4),
          reboundRow("TestJumpReboundLostLandingSerialUnit", 1),
          platformRow(),
          loadRow("TestLoadBasicLostLift", 4),
          loadRow("TestLoadBasicLostLiftSerialUnit", 1)};
}

}  // namespace kinovar::gap_rule
