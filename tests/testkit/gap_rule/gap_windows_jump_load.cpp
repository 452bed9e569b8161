// The gap table's window rows of the jump and load families (gap_window_rows.h).
#include <QPushButton>
#include <memory>

#include "gap_window_rows.h"
#include "jump_windows/jump_test_window.h"
#include "load_windows/load_test_window.h"
#include "platform/settings_store.h"
#include "support/registered_sensors.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"

namespace kinovar::gap_rule {
namespace {

using jump_test::JumpTest;
using jump_test::JumpType;
using jump_windows::JumpTestWindow;
using load_test::LoadTestType;
using load_windows::LoadTestWindow;

// A jump test row: the jumper chosen with `type` before the first tick, the ticks watched (on the
// line `statusLine`), then what `take` lists of the test, which it also empties.
struct JumpRoad {
  JumpType type = JumpType::None;
  const char* statusLine = "STATUSLINE";
  std::function<void(JumpTestWindow&)> beforeTicks{};
  std::function<void(JumpTest&, Outcome&)> take{};
};

WindowRow jumpRow(std::string name, int model, const char* script, unitsim::ScriptFault fault, JumpRoad road) {
  auto person = std::make_shared<int32_t>(0);
  WindowRow row;
  row.name = std::move(name);
  row.procedure = "TestJump";
  row.model = model;
  row.script = script;
  row.faults = {fault};
  row.seesTracelessLoss = true;
  row.prepare = [person](GapWindowHarness&) {
    *person = testing::storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Jumper, Jo")}, {"ATH:BODYWEIGHT", 73.0}});
  };
  row.road = [person, road](GapWindowHarness& h) {
    auto& w = static_cast<JumpTestWindow&>(*h.window);
    EXPECT_TRUE(w.persons().choosePerson(*person));
    w.chooseJumpType(road.type);
    EXPECT_TRUE(h.waitFor([&] { return w.reading(); }));
    if (road.beforeTicks) road.beforeTicks(w);
    Outcome out = watchTicks(h, road.statusLine);
    road.take(w.test(), out);
    return out;
  };
  return row;
}

// Counter-movement jumps on the mat (jump_singles.txt): the take-off of the 1.1975 s jump is cut
// on the line.
WindowRow matJumpsRow() {
  return jumpRow("TestJumpCounterMovementJumps", 4, "jump_singles.txt", {4.0, unitsim::LineFault::Cut},
                 {.type = JumpType::CounterMovementJump, .take = [](JumpTest& test, Outcome& out) {
                    for (const auto& r : test.lists.cmj.rows()) out.figures.push_back({"flight time, ms", double(r.tf)});
                    test.lists.cmj.clear();
                  }});
}

// A rebound test on the mat (rebound.txt) whose second landing is cut on the line: the test ends at
// the jump before it, and no contact time is taken from the unit clock's zero.
WindowRow reboundRow(std::string name, int model) {
  return jumpRow(std::move(name), model, "rebound.txt", {2.76, unitsim::LineFault::Cut},
                 {.type = JumpType::ReboundJump, .take = [](JumpTest& test, Outcome& out) {
                    for (const auto& r : test.lists.rj.rows()) {
                      out.figures.push_back({"jump time, s", r.time});
                      out.figures.push_back({"contact time, ms", double(r.tc)});
                      out.figures.push_back({"flight time, ms", double(r.tf)});
                      out.figures.push_back({"power, W/kg", r.power});
                    }
                    test.lists.rj.clear();
                  }});
}

// A counter-movement jump on the force platform (platform_cmj.txt), recorded from START; a frame
// of the push is cut on the line. The platform's own message line (FPINFO) says why.
WindowRow platformRow() {
  WindowRow row = jumpRow(
      "TestJumpForcePlatform", 4, "platform_cmj.txt", {2.6, unitsim::LineFault::Cut},
      {.type = JumpType::CounterMovementJump,
       .statusLine = "FPINFO",
       .beforeTicks =
           [](JumpTestWindow& w) {
             EXPECT_EQ(w.sensor(), jump_test::JumpSensor::ForcePlatform);
             if (auto* start = w.findChild<QPushButton*>(QStringLiteral("BUTTONSTARTSTOP"))) start->click();
             EXPECT_TRUE(w.platform().recording());
           },
       .take = [](JumpTest& test, Outcome& out) {
         for (const auto& r : test.lists.cmj.rows()) out.figures.push_back({"height, cm", r.hcg});
         test.lists.cmj.clear();
       }});
  row.seesTracelessLoss = false;
  row.tolerance = 1e-3;
  const auto jumper = row.prepare;
  row.prepare = [jumper](GapWindowHarness& h) {
    jumper(h);
    testing::registerDefaultPlatform(1000.0F, 0.1F);
    SettingsStore::writeText(QStringLiteral("JumpSetup"), QStringLiteral("SensorType"), QStringLiteral("3"));
  };
  return row;
}

// Concentric lifts on the encoder (encoder_concentric.txt): 20 bytes of the first lift are lost on
// the line, across a frame boundary. That lift is dropped and said; the second stands as measured.
WindowRow loadRow(std::string name, int model) {
  struct Ids {
    int32_t person = 0, exercise = 0;
  };
  auto ids = std::make_shared<Ids>();
  WindowRow row;
  row.name = std::move(name);
  row.procedure = "TestLoadBasic";
  row.model = model;
  row.script = "encoder_concentric.txt";
  row.faults = {{0.65, unitsim::LineFault::Lose, 20}};
  row.tolerance = 1e-4;
  row.prepare = [ids](GapWindowHarness&) {
    ids->person = testing::storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Lifter, Lee")}, {"ATH:BODYWEIGHT", 80.0}});
    ids->exercise = testing::storeRecord(
        "MACHINE", {{"MAC:MACHINE", QStringLiteral("Squat")}, {"MAC:MACHINETYPE", 1}, {"MAC:ENCODERNO", 1}});
    testing::registerDefaultEncoder(5000);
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
