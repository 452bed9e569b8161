// The load test window as a user meets it: a save question held open while the unit goes on
// sending stores the lifts made before it was answered, the status line says what the window waits for,
// unsaved lifts kept at close are told with their test type and come back with what came back said, and the result
// list shows five rows at the window's default size.
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include "link/unit_link.h"
#include "load_window_fixture.h"
#include "tables/table_access.h"
#include "support/screenshots.h"

namespace kinovar::load_windows::testing {
namespace {

TEST_F(LoadWindowTest, ASaveStoresTheLiftsMadeWhileItsQuestionStoodOpen) {
  defaultEncoder();
  // One pass at the script's pace: the lifts are made while the window is open, and the pass's end
  // is a condition the question can wait for (the rest's frames are no lift).
  unitsim::SimulatedUnit& sim = startScriptedWithFaults("encoder_two_loads.txt", false, false, {}, 1.0);
  unitLink().kvType = int32_t(UnitModel::Q73);
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  ASSERT_TRUE(tickUntil([&] { return w.test().concentric.size() == 2; }));
  size_t listedWhileAsked = 0;
  PromptService::setAnswerer([&](const PromptRequest&) {
    // The question stays open while the unit sends its last two lifts and the port has taken them;
    // the ticks read nothing.
    EXPECT_TRUE(waitFor([&] { return sim.waitUntilRead(std::chrono::milliseconds(0)); }, std::chrono::seconds(20)));
    EXPECT_EQ(sim.framesSent() - sim.restFramesSent(), kTwoLoads.frames);
    for (int i = 0; i < 20; ++i) live().tick();
    listedWhileAsked = w.test().concentric.size();
    return ButtonYes;
  });
  w.saveList(LoadTestType::Concentric);
  PromptService::setAnswerer({});
  EXPECT_EQ(listedWhileAsked, 2u);
  // The two lifts made before the answer belong to the list it saved: read as it was answered.
  expectStoredLifts(kTwoLoads, [](size_t) { return 40.0; });
  EXPECT_TRUE(w.test().concentric.empty());
}

// With no exercise of its kind registered there is nothing to choose: the line, and the box a test
// type gives, say where to register one and of which kind.
TEST_F(LoadWindowTest, WithNoExerciseRegisteredTheWindowSaysWhereToRegisterOne) {
  defaultEncoder();
  tables::TableAccess& exercises = tables::TableAccess::of(u"MACHINE");
  ASSERT_TRUE(exercises.open());
  ASSERT_TRUE(exercises.removeAll(tables::Prompting::Silent));
  exercises.close();
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openUnchosen();
  ASSERT_TRUE(w.persons().choosePerson(personId));
  const QString where = QStringLiteral(
      "Close this test, then register an exercise of the type Standard load machine or Barbell - free load: File > Exercises > "
      "General Exercise Description");
  EXPECT_EQ(w.status(), where);
  w.chooseTestType(int(LoadTestType::Concentric));
  EXPECT_EQ(prompts.texts().last(), where);
}

TEST_F(LoadWindowTest, TheStatusLineSaysWhatTheWindowWaitsForAndWhatCameBack) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_ecc_con.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openUnchosen();
  EXPECT_EQ(w.status(), QStringLiteral("Choose a person to start measuring"));
  ASSERT_TRUE(w.persons().choosePerson(personId));
  EXPECT_EQ(w.status(), QStringLiteral("Choose an exercise to start measuring"));
  ASSERT_TRUE(w.exercises().chooseExercise(exerciseId));
  EXPECT_EQ(w.status(), QStringLiteral("Choose a test type to start measuring"));
  w.chooseTestType(int(LoadTestType::EccentricConcentric));
  // The encoder is measured once it has been seen still for its time (the choices may have read
  // the rest already).
  EXPECT_EQ(w.status(), live().armingAwaited() ? QStringLiteral("Waiting for the encoder to stand still")
                                               : QStringLiteral("Ready: the lifts are measured"));
  ASSERT_TRUE(waitFor([&] { return live().polling(); }));
  ASSERT_TRUE(tickUntilArmed());
  EXPECT_EQ(w.status(), QStringLiteral("Ready: the lifts are measured"));
  readAll(sim, kEccentricConcentric.frames);
  const size_t lifts = w.test().eccCon.size();
  ASSERT_GT(lifts, 0u);
  // Closed while another test type is shown: the note names the test whose lifts it kept.
  w.chooseTestType(int(LoadTestType::Concentric));
  window->close();
  ASSERT_FALSE(window->isVisible());
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("%1 unsaved trials kept for Lifter, Lee (Eccentric-Concentric); "
                                                   "they come back when the person is chosen again")
                                        .arg(lifts));

  holdUnits = true;  // nobody lifts in the window opened again: its lists hold what came back
  restFirst = 0;     // and the unit sends nothing: the encoder never seen, whenever the choices read
  startScripted("encoder_ecc_con.txt", false);
  LoadTestWindow& again = openChosen(LoadTestType::EccentricConcentric);
  EXPECT_EQ(again.test().eccCon.size(), lifts);
  // The encoder not seen.
  EXPECT_EQ(again.status(),
            QStringLiteral("Waiting for the encoder to stand still   %1 unsaved trials of Lifter, Lee came back").arg(lifts));
  // Once the list is reset, what came back is no news, in this test type or another.
  prompts.then(ButtonYes);
  window->findChild<QPushButton*>(QStringLiteral("BUTTONCLEARMPE"))->click();
  EXPECT_TRUE(again.test().eccCon.empty());
  EXPECT_EQ(again.status(), QStringLiteral("Waiting for the encoder to stand still"));
  again.chooseTestType(int(LoadTestType::Endurance));
  EXPECT_EQ(again.status(), QStringLiteral("Waiting for the encoder to stand still"));
}

TEST_F(LoadWindowTest, TheResultListsShowFiveRowsAtTheDefaultSize) {
  defaultEncoder();
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  openChosen(LoadTestType::Concentric);
  for (const char* name : {"LIST1", "LIST2", "LIST3"}) {
    SCOPED_TRACE(name);
    auto* list = window->findChild<QTableView*>(QString::fromLatin1(name));
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->minimumHeight(), 5 * list->verticalHeader()->defaultSectionSize());
  }
  window->layout()->activate();
  QApplication::processEvents();
  QTableView* shown = window->findChild<QTableView*>(QStringLiteral("LIST1"));
  EXPECT_GE(shown->viewport()->height(), 5 * shown->verticalHeader()->defaultSectionSize());
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("load_test_window.png")));
}

}  // namespace
}  // namespace kinovar::load_windows::testing
