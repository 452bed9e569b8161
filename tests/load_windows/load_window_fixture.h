// The load test window's harness: a person in a group, an exercise on the default encoder, the
// window opened from its entry point against the simulated unit, and the stored rows read back.
#pragma once
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "charts/chart_model.h"
#include "core/last_test_numbers.h"
#include "core/thread_context.h"
#include "link/unit_commands.h"
#include "load_windows/load_test_window.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/registered_sensors.h"
#include "support/stored_rows.h"
#include "support/program_window_harness.h"
#include "tables/name_variables.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"

namespace kinovar::load_windows::testing {

using kinovar::testing::commandBytes;
using kinovar::testing::endsWith;
using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;

using load_test::LoadTestType;

struct LoadReferenceCase {
  const char* script;
  size_t frames;
  std::vector<std::array<double, 10>> rows;  // D, t, AV, AF, AP, pV, tpV, eccentric D and t, start
  double totalAveragePower;
  double totalTime;
  bool finished;
};
#include "reference/load_reference.inc"

class LoadWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideLoadWindows();
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Lifter, Lee")}, {"ATH:BODYWEIGHT", 80.0}});
    exerciseId = storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Squat")}, {"MAC:MACHINETYPE", 1}, {"MAC:ENCODERNO", 1}});
    groupId = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", personId}});
  }
  static void defaultEncoder(uint32_t ticksPerMetre = 5000) { kinovar::testing::registerDefaultEncoder(ticksPerMetre); }

  LoadTestWindow& loadWindow() { return static_cast<LoadTestWindow&>(*window); }

  // Opens the window as the menu does, with nothing chosen yet.
  LoadTestWindow& openUnchosen() {
    window.reset(testkit::makeTestWindow(QStringLiteral("TestLoadBasic"), nullptr));
    window->openTest();
    window->show();
    return loadWindow();
  }

  // Opens the window and makes the choices before its first tick, so every frame is measured. A
  // unit held (holdUnits) sends nothing until the test lets it go (letGo(), scriptPlayed()): for a
  // test whose rows are its own or came back from a park, never.
  LoadTestWindow& openChosen(LoadTestType type) {
    LoadTestWindow& w = openUnchosen();
    EXPECT_TRUE(w.persons().chooseGroup(groupId));
    EXPECT_TRUE(w.persons().choosePerson(personId));
    EXPECT_TRUE(w.exercises().chooseExercise(exerciseId));
    w.setExternalLoad(40);
    w.chooseTestType(int(type));
    EXPECT_TRUE(waitFor([&] { return live().polling() || !window->isVisible(); }));
    return w;
  }

  // Ticks until every frame but the last (the rule leaves it waiting) has been read: the rest
  // before the script and the script's `frames`.
  void readAll(unitsim::SimulatedUnit& sim, size_t frames) {
    ASSERT_TRUE(scriptPlayed(sim));
    ASSERT_EQ(sim.framesSent() - sim.restFramesSent(), frames);
    ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == sim.framesSent() - 1; }));
    EXPECT_EQ(live().reader().droppedBytes(), 0u);
  }



  // The stored TESTDATA rows against the reference lifts, each made with the total load `load(i)`
  // (kg): force and power grow with the load, the movement does not.
  void expectStoredLifts(const LoadReferenceCase& reference, const std::function<double(size_t)>& load) {
    const auto rows = storedRows("TESTDATA");
    ASSERT_EQ(rows.size(), reference.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      auto r = rows[i];
      const auto& ref = reference.rows[i];
      const double scale = load(i) / 40;  // the reference was worked out at 40 kg
      EXPECT_EQ(r["TES:TESTNO"].toInt(), int(i) + 1);
      EXPECT_EQ(r["TES:ATHLETEID"].toInt(), personId);
      EXPECT_EQ(r["TES:MACHINEID"].toInt(), exerciseId);
      EXPECT_EQ(r["TES:GROUPNO"].toInt(), groupId);
      EXPECT_FLOAT_EQ(r["TES:LOAD"].toFloat(), float(load(i)));
      EXPECT_NEAR(r["TES:DISPLACEMENT"].toDouble(), ref[0], 1e-4);
      EXPECT_NEAR(r["TES:TIMECON"].toDouble(), ref[1], 1e-5);
      EXPECT_NEAR(r["TES:AVGV"].toDouble(), ref[2], 1e-5);
      EXPECT_NEAR(r["TES:AVGF"].toDouble(), ref[3] * scale, 1e-3);
      EXPECT_NEAR(r["TES:AVGP"].toDouble(), ref[4] * scale, 1e-3);
      EXPECT_NEAR(r["TES:PEAKVEL"].toDouble(), std::fabs(ref[5]), 1e-5);
      EXPECT_NEAR(r["TES:TIMETOPEAKVEL"].toDouble(), ref[6], 1e-5);
      EXPECT_GT(r["TES:DATE"].toInt(), 0);
    }
  }

  // Runs `step` on the next modal window that opens (a side dialog), inside its own event loop.
  void whenModal(std::function<void(QWidget*)> step) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [this, poll, step = std::move(step)] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) {
        QTimer::singleShot(1, window.get(), *poll);
        return;
      }
      step(modal);
    };
    QTimer::singleShot(1, window.get(), *poll);
  }
  // The window's menu item whose text is `text`.
  QAction* menuItem(const char* text) {
    for (QAction* action : window->findChildren<QAction*>())
      if (action->text() == QLatin1StringView(text)) return action;
    ADD_FAILURE() << "no menu item " << text;
    return nullptr;
  }
  static void click(QWidget* dialog, const char* button) {
    auto* found = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(found) << button;
    found->click();
  }

  int personId = 0, exerciseId = 0, groupId = 0;
};

}  // namespace kinovar::load_windows::testing
