// The jump test window against the simulated unit: the registers it needs (a person of 73 kg in
// a group, another person), the window opened by its procedure name with the choices made before
// its first tick, and the stored rows read back.
#pragma once
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "core/thread_context.h"
#include "jump_windows/jump_test_window.h"
#include "platform/settings_store.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/stored_rows.h"
#include "support/program_window_harness.h"
#include "tables/name_variables.h"
#include "tables/sqlite_database.h"
#include "testkit/person_choice.h"
#include "unit_script.h"

namespace kinovar::jump_windows {

using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;
using jump_test::JumpSensor;
using jump_test::JumpType;

inline double heightOf(double flight) { return 9.81 * flight * flight / 8 * 100; }

class JumpWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    // The jumper rests only as long as the mat needs to be still, and a second for the window's
    // first reading: the mat's rest is wall time.
    restFirst = jump_test::JumpTest::kMatStillSeconds + 1.0;
    provideJumpWindows();
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Jumper, Jo")}, {"ATH:BODYWEIGHT", 73.0}});
    otherId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Oz")}, {"ATH:BODYWEIGHT", 60.0}});
    groupId = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", personId}});
    storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", otherId}});
  }

  static size_t scriptEvents(const char* script) {
    unitsim::UnitScript events;
    events.load(scriptPath(script), nullptr);
    return events.events().size();
  }

  // The unit of `model` playing `script`; the serial unit on COM1.
  unitsim::SimulatedUnit& startModel(const char* script, int model, std::initializer_list<double> cuts = {}) {
    unitsim::SimulatedUnit& sim = startScripted(script, model == 1, true, cuts);
    unitLink().kvType = model;
    if (model == 1) unitLink().comPort = 1;
    return sim;
  }

  JumpTestWindow& jumpWindow() { return static_cast<JumpTestWindow&>(*window); }

  // Opens the window as the menu does, with nothing chosen yet.
  JumpTestWindow& openUnchosen() {
    window.reset(testkit::makeTestWindow(QStringLiteral("TestJump"), nullptr));
    window->openTest();
    window->show();
    return jumpWindow();
  }

  // Opens the window and makes the choices before its first tick, so every event is measured, and
  // reads the mat until it was still for its time and is armed.
  JumpTestWindow& openChosen(JumpType type, int32_t person) {
    JumpTestWindow& w = openUnchosen();
    EXPECT_TRUE(w.persons().chooseGroup(groupId));
    EXPECT_TRUE(w.persons().choosePerson(person));
    w.chooseJumpType(type);
    EXPECT_TRUE(waitFor([&] { return w.reading() || !window->isVisible(); }));
    if (window->isVisible()) {
      EXPECT_TRUE(tickUntilArmed());
    }
    return w;
  }

  // A window on model 4 with one squat jump of `person` listed: trial 1, 25 cm; the mat sends nothing.
  JumpTestWindow& openWithOneSquatJump(int32_t person) {
    startModel("mat_idle.txt", 4);
    JumpTestWindow& w = openChosen(JumpType::SquatJump, person);
    w.test().lists.sj.add({.trialNo = 1, .hcg = 25});
    w.test().lists.sj.setCounter(1);
    return w;
  }

  void readAll(unitsim::SimulatedUnit& sim, size_t events) {
    ASSERT_TRUE(scriptPlayed(sim));
    ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == events; }));
    EXPECT_EQ(live().reader().droppedBytes(), 0u);
  }

  static std::vector<uint8_t> bytesOf(std::initializer_list<std::pair<uint8_t, uint8_t>> commands) {
    return kinovar::testing::commandBytes(commands);
  }
  static std::vector<uint8_t> textOf(const char* text) { return {text, text + std::strlen(text)}; }
  static bool contains(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part) {
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
  }
  static bool endsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& tail) {
    return kinovar::testing::endsWith(bytes, tail);
  }

  int personId = 0, otherId = 0, groupId = 0;
};

}  // namespace kinovar::jump_windows
