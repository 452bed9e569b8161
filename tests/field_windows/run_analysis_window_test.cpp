// TestRunAnalysis end to end against the simulated unit on the USB and the serial unit: opened by
// its procedure name, a person chosen, Reset, the light-mat script read one event a tick, the
// contact and flight rows, the statistics and the model at the end, marked rows deleted and the
// run stored; the rows are worked out here from the script's event times alone.
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

#include <cmath>

#include "field_windows/run_analysis_window.h"
#include "field_windows/sprint_test_window.h"
#include "platform/prompt.h"
#include "support/screenshots.h"
#include "support/program_window_harness.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"

namespace kinovar::field_windows {
namespace {

using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;
using field_test::RunRowKind;

// run_lightmat.txt: the kept rows as (kind, from, to) in script seconds.
struct ScriptRow {
  RunRowKind kind;
  double from, to;
};
constexpr ScriptRow kLightMatRows[] = {
    {RunRowKind::Contact, 1.00, 1.20}, {RunRowKind::Flight, 1.20, 1.35}, {RunRowKind::Contact, 1.35, 1.54},
    {RunRowKind::Flight, 1.54, 1.70},  {RunRowKind::Flight, 1.54, 1.74}, {RunRowKind::Contact, 1.74, 1.95},
    {RunRowKind::Flight, 1.95, 2.10},  {RunRowKind::Contact, 2.10, 2.30},
};

// A time as the unit stamps and the run keeps it: stamps round(t x rate), their difference times
// the tick, as a 4-byte real.
float unitSeconds(double from, double to, bool serial) {
  const double rate = serial ? 153600.0 : 14400.0;
  const double tick = serial ? 0.00000651041667 : 1.0 / 14400;
  return float(double(std::llround(to * rate) - std::llround(from * rate)) * tick);
}

class RunWindowTest : public kinovar::testing::ProgramWindowHarness, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideFieldWindows();
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Runner, Ru")},
                                       {"ATH:BODYWEIGHT", 70.0},
                                       {"ATH:SUBJECTHEIGHT", 180.0},
                                       {"ATH:SEX", 1}});
  }

  RunAnalysisWindow& openReady(const char* script, int model, std::initializer_list<double> cuts = {}) {
    // The runs are made once the runner is chosen and the cells were heard quiet (scriptPlayed()).
    holdUnits = true;
    unitsim::SimulatedUnit& sim = startScripted(script, model == 1, true, cuts);
    unitLink().kvType = model;
    if (model == 1) unitLink().comPort = 1;
    sim_ = &sim;
    open(QStringLiteral("TestRunAnalysis"));
    auto& w = static_cast<RunAnalysisWindow&>(*window);
    EXPECT_TRUE(w.persons().choosePerson(personId));
    w.resetRun();
    return w;
  }

  void readAll(size_t events) {
    ASSERT_TRUE(scriptPlayed(*sim_));
    ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == events; }));
    EXPECT_EQ(live().reader().framesRead(), sim_->framesSent());
  }

  QString shown(const char* name) const { return window->findChild<QLabel*>(QString::fromLatin1(name))->text(); }

  int personId = 0;
  unitsim::SimulatedUnit* sim_ = nullptr;
};

TEST_P(RunWindowTest, ALightMatRunIsListedAnalysedAndStored) {
  const bool serial = GetParam() == 1;
  RunAnalysisWindow& w = openReady("run_lightmat.txt", GetParam());
  ASSERT_TRUE(live().polling());
  readAll(12);
  const auto& rows = w.run().rows();
  ASSERT_EQ(rows.size(), std::size(kLightMatRows));
  std::vector<double> tc, tf;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ScriptRow& e = kLightMatRows[i];
    EXPECT_EQ(rows[i].kind, e.kind) << i;
    EXPECT_EQ(rows[i].time, unitSeconds(e.from, e.to, serial)) << i;
    (e.kind == RunRowKind::Flight ? tf : tc).push_back(rows[i].time);
  }
  ASSERT_TRUE(w.run().ended());
  // The run that ended waits for its save or Reset: the line says so, not "Ready".
  EXPECT_EQ(shown("INFOSTRING"), QStringLiteral("Test finished: save it or reset it"));
  EXPECT_EQ(w.run().totalTime(), unitSeconds(0.8, 2.8, serial));
  // Population mean and deviation worked out here.
  const auto meanSd = [](const std::vector<double>& v) {
    double m = 0, s = 0;
    for (double x : v) m += x / double(v.size());
    for (double x : v) s += (x - m) * (x - m) / double(v.size());
    return std::pair{m, std::sqrt(s)};
  };
  const auto [atc, sdtc] = meanSd(tc);
  const auto [atf, sdtf] = meanSd(tf);
  const field_test::RunFigures& f = w.run().figures();
  // The means average the times as stored (their decimals), these the reals: alike within a real's
  // precision.
  EXPECT_NEAR(f.atc, atc, 1e-7);
  EXPECT_NEAR(f.cvTc, sdtc * 100 / atc, 1e-6);
  EXPECT_NEAR(f.atf, atf, 1e-7);
  EXPECT_NEAR(f.cvTf, sdtf * 100 / atf, 1e-6);
  EXPECT_NEAR(f.model.VH, 5.0 / 2.0, 1e-5);
  EXPECT_NEAR(f.model.TCT, 0.972 / 0.945 * (1.71 * 6.25 - 45.3 * 2.5 + 373) / 1000, 1e-6);  // 180 cm, no leg length
  EXPECT_EQ(shown("VH"), QStringLiteral("2.50"));
  EXPECT_EQ(shown("ATC"), QString::number(atc, 'f', 3));
  if (!serial) {
    EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("run_analysis_window.png")));
  }

  // Rows 1 and 3 marked and deleted: the figures follow the rows left.
  w.run().setMarked(0, true);
  w.run().setMarked(2, true);
  w.deleteMarked();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].kind, RunRowKind::Flight);
  const double contactsLeft = (double(unitSeconds(1.74, 1.95, serial)) + unitSeconds(2.10, 2.30, serial)) / 2;
  EXPECT_NEAR(w.run().figures().atc, contactsLeft, 1e-7);

  ScriptedPrompts prompts;
  prompts.then(ButtonYes);
  w.saveRun();
  auto headers = storedRows("RunAnalyse1");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["RUN1:ATHLETEID"].toInt(), personId);
  EXPECT_NEAR(headers[0]["RUN1:LEGLENGTH"].toFloat(), 97.2f, 1e-4);
  EXPECT_EQ(headers[0]["RUN1:LEGLENGTHRECORDED"].toInt(), 2);
  EXPECT_FLOAT_EQ(headers[0]["RUN1:DISTANCE"].toFloat(), 5.0f);
  EXPECT_EQ(headers[0]["RUN1:TOTALTIME"].toFloat(), unitSeconds(0.8, 2.8, serial));
  EXPECT_EQ(storedRows("RunAnalyse2").size(), 6u);
  EXPECT_TRUE(w.run().rows().empty());
  // The save arms the next run once the mat and the cells were quiet.
  ASSERT_TRUE(tickUntil([&] { return !w.armingAwaited(); }));
  EXPECT_TRUE(w.run().armed());
}

// A time on a half thousandth is listed as the stored test's form and the report show its stored
// real (0.1125 s is kept as 0.112499997 and reads 0.113), not a thousandth low.
TEST_F(RunWindowTest, TheListShowsEachTimeAsItsStoredFigure) {
  RunAnalysisWindow& w = openReady("run_halves.txt", 4);
  readAll(6);
  ASSERT_EQ(w.run().rows().size(), 3u);
  ASSERT_LT(double(w.run().rows()[0].time), 0.1125);  // the real lies below the half it stands for
  const QAbstractItemModel* list = window->findChild<QTableView*>(QStringLiteral("LISTRESULT"))->model();
  QStringList times;
  for (int row = 0; row < list->rowCount(); ++row) times << list->data(list->index(row, 1)).toString().trimmed();
  EXPECT_EQ(times, (QStringList{QStringLiteral("0.113"), QStringLiteral("0.148"), QStringLiteral("0.123")}));
  // The means beside the list average the figures it shows: (0.1125 + 0.1225) / 2 is 0.1175.
  ASSERT_TRUE(w.run().ended());
  EXPECT_EQ(shown("ATC"), QStringLiteral("0.118"));
  EXPECT_EQ(shown("ATF"), QStringLiteral("0.148"));
}

INSTANTIATE_TEST_SUITE_P(Models, RunWindowTest, ::testing::Values(4, 1), [](const auto& unit) {
  return unit.param == 1 ? std::string("Serial") : std::string("Usb");
});

// The take-off at 1.54 s is cut short on the line: the lost frame could as well have been the end
// cell's passage, so the run is dropped, rows and all, the line says so until the operator resets,
// and the end cell's passage at 2.8 s ends nothing.
TEST_F(RunWindowTest, AnEventLostOnTheLineDropsTheRunAndSaysSo) {
  RunAnalysisWindow& w = openReady("run_lightmat.txt", 4, {1.54});
  ASSERT_TRUE(scriptPlayed(*sim_));
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == 11; }));
  EXPECT_EQ(live().streamGaps().damagedFrames, 1u);
  EXPECT_TRUE(w.run().rows().empty());
  EXPECT_FALSE(w.run().ended());
  EXPECT_FALSE(w.run().armed());
  EXPECT_EQ(shown("INFOSTRING"), QStringLiteral("Frames were lost on the line: the run was dropped   Reset arms the test again"));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("run_analysis_run_dropped.png")));
  // Reset arms the run once the mat and the cells were quiet (the gap started the quiet again).
  w.resetRun();
  EXPECT_EQ(shown("INFOSTRING"), QStringLiteral("Waiting for the mat and cells to be quiet for 5 s"));
  EXPECT_FALSE(w.run().armed());
  ASSERT_TRUE(tickUntil([&] { return !w.armingAwaited(); }));
  EXPECT_EQ(shown("INFOSTRING"), QStringLiteral("Ready"));
  EXPECT_TRUE(w.run().armed());
}

// The end cell's passage came in a frame the line later puts in doubt (the bytes after it were not
// a frame's start): the run it ended is dropped, and the figures shown for it go with its rows.
TEST_F(RunWindowTest, ARunEndedByAFrameInDoubtTakesItsShownFiguresAlong) {
  RunAnalysisWindow& w = openReady("run_lightmat.txt", 4);
  readAll(12);
  ASSERT_TRUE(w.run().ended());
  ASSERT_NE(shown("ATC"), QStringLiteral("0.000"));
  StreamGap gap;
  gap.previousInDoubt = true;
  gap.droppedBytes = 3;
  gap.lostFrames = 1;
  w.run().streamGap(gap);
  w.tick();
  EXPECT_TRUE(w.run().rows().empty());
  EXPECT_EQ(shown("INFOSTRING"), QStringLiteral("Frames were lost on the line: the run was dropped   Reset arms the test again"));
  EXPECT_EQ(shown("ATC"), QStringLiteral("0.000"));
  EXPECT_EQ(shown("VH"), QStringLiteral("0.00"));
}

TEST_F(RunWindowTest, ResetNeedsAPersonAndNoKeepsTheRows) {
  holdUnits = true;  // the run follows the second Reset
  unitsim::SimulatedUnit& sim = startScripted("run_lightmat.txt", false);
  unitLink().kvType = 4;
  sim_ = &sim;
  open(QStringLiteral("TestRunAnalysis"));
  auto& w = static_cast<RunAnalysisWindow&>(*window);
  w.resetRun();
  EXPECT_FALSE(w.run().armed());
  EXPECT_EQ(shown("INFOSTRING"), QStringLiteral("Select Subject/Athlete"));
  ASSERT_TRUE(w.persons().choosePerson(personId));
  w.resetRun();
  ASSERT_TRUE(tickUntilArmed());  // once the cells were heard quiet for their time
  EXPECT_TRUE(w.run().armed());
  readAll(12);
  ScriptedPrompts prompts;
  prompts.then(ButtonNo);
  w.saveRun();
  EXPECT_EQ(w.run().rows().size(), std::size(kLightMatRows));
  EXPECT_TRUE(storedRows("RunAnalyse1").empty());
}

// A person chosen in a window just opened arms no run (Reset does): the line says so instead of
// "Ready", so the run the unit then times is not lost without a word; Reset arms the next.
TEST_F(RunWindowTest, APersonChosenBeforeTheFirstResetIsToldThatResetArmsTheRun) {
  holdUnits = true;  // nothing is armed: the run follows the choice without a rest
  unitsim::SimulatedUnit& sim = startScripted("run_lightmat.txt", false);
  unitLink().kvType = 4;
  sim_ = &sim;
  open(QStringLiteral("TestRunAnalysis"));
  auto& w = static_cast<RunAnalysisWindow&>(*window);
  ASSERT_TRUE(w.persons().choosePerson(personId));
  EXPECT_FALSE(w.run().armed());
  EXPECT_EQ(shown("INFOSTRING"), QStringLiteral("Reset arms the test"));
  readAll(12);
  EXPECT_TRUE(w.run().rows().empty());
  EXPECT_EQ(shown("INFOSTRING"), QStringLiteral("Reset arms the test"));
  w.resetRun();
  ASSERT_TRUE(tickUntil([&] { return !w.armingAwaited(); }));  // the run just timed stirred the line
  EXPECT_TRUE(w.run().armed());
  EXPECT_EQ(shown("INFOSTRING"), QStringLiteral("Ready"));
}

// A group change after the run's end asks before the run goes; on Yes it goes, and nothing is
// armed until a person is chosen. A run saved without a group choice is stored under group 0,
// once: the saved run is emptied, so "Save test" cannot store it again.
TEST_F(RunWindowTest, AGroupChangeAsksAndASavedRunIsStoredOnceUnderGroupZero) {
  const int32_t group = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Sprinters")}});
  storeRecord("Group2", {{"GRO2:GROUPNO", group}, {"GRO2:ATHID", personId}});
  RunAnalysisWindow& w = openReady("run_lightmat.txt", 4);
  readAll(12);
  ASSERT_TRUE(w.run().ended());
  ScriptedPrompts prompts;
  prompts.then(ButtonNo);
  EXPECT_TRUE(w.persons().chooseGroup(group));
  EXPECT_EQ(w.persons().person(), personId);
  EXPECT_EQ(w.run().rows().size(), std::size(kLightMatRows));

  prompts.then(ButtonYes);
  w.saveRun();
  w.saveRun();  // nothing left to store
  auto headers = storedRows("RunAnalyse1");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["RUN1:GROUPNO"].toInt(), 0);
  EXPECT_EQ(storedRows("RunAnalyse2").size(), std::size(kLightMatRows));
  EXPECT_TRUE(w.run().rows().empty());
  EXPECT_FALSE(w.run().ended());
}

TEST_F(RunWindowTest, AGroupChangeThatDropsTheRunLeavesNothingArmed) {
  const int32_t group = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Sprinters")}});
  const int32_t other = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Oz")}});
  storeRecord("Group2", {{"GRO2:GROUPNO", group}, {"GRO2:ATHID", other}});
  RunAnalysisWindow& w = openReady("run_lightmat.txt", 4);
  readAll(12);
  ScriptedPrompts prompts;
  prompts.then(ButtonYes);
  EXPECT_TRUE(w.persons().chooseGroup(group));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Unsaved data will be lost, OK?")});
  EXPECT_EQ(w.persons().person(), 0);
  EXPECT_TRUE(w.run().rows().empty());
  EXPECT_FALSE(w.run().armed());
  EXPECT_EQ(shown("INFOSTRING"), QStringLiteral("Select Subject/Athlete"));
  w.saveRun();
  EXPECT_TRUE(storedRows("RunAnalyse1").empty());
}

}  // namespace
}  // namespace kinovar::field_windows
