// TestRehab end to end against the simulated unit: opened by its procedure name as the menu opens
// it, a person, a dynamic test and an exercise chosen, the scripted rises listed with their load
// and powers and stored by "Save test(s)" as the numpy reference has them; then the isometric test
// started and stopped on a script played in real time; the start bytes of every unit model; the
// settings as they are read and written back; closing with rows asks.
#include <QAction>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <cmath>
#include <thread>

#include "charts/result_chart.h"
#include "link/link_outcome.h"
#include "link/link_worker.h"
#include "lists/drop_lists.h"
#include "numeric/number_text.h"
#include "rehab_window_fixture.h"
#include "support/rehab_reference.h"

namespace kinovar::multichannel_windows::testing {
namespace {

using namespace std::chrono_literals;
using kinovar::testing::kConcentric;
using kinovar::testing::RehabReferenceTrial;

TEST_F(RehabWindowTest, ConcentricRisesAreListedMarkedChartedAndSavedAsTheReferenceHasThem) {
  chooseSensors();
  holdUnits = true;  // the rises follow the choices
  unitsim::SimulatedUnit& sim = startScripted("rehab_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openChosen(0);
  ASSERT_TRUE(w.polling());
  // The line says what the family waits for: the rest may have come before the choices, which read it.
  EXPECT_EQ(w.info(), live().armingAwaited() ? QStringLiteral("Waiting for the encoder to stand still") : QStringLiteral("Ready"));
  const size_t expected = kConcentric.trials.size();
  ASSERT_TRUE(scriptPlayed(sim));
  ASSERT_TRUE(tickUntil([&] { return w.trials().rows.size() == expected; }));
  EXPECT_TRUE(prompts.texts().isEmpty());

  const auto& rows = w.trials().rows.rows();
  size_t best = 0;
  for (size_t i = 0; i < expected; ++i)
    if (kConcentric.trials[i].results[3] > kConcentric.trials[best].results[3]) best = i;
  for (size_t i = 0; i < expected; ++i) {
    SCOPED_TRACE(i);
    const RehabReferenceTrial& ref = kConcentric.trials[i];
    EXPECT_FLOAT_EQ(rows[i].load, 5);  // the default external load
    EXPECT_EQ(rows[i].result1, FormatByMagnitude(5));
    EXPECT_NEAR(rows[i].resultValue, ref.results[3], 1e-3 * std::max(1.0, std::fabs(ref.results[3])));
    EXPECT_EQ(rows[i].result3, FormatByMagnitude(rows[i].resultValue));
    EXPECT_EQ(rows[i].best, i == best ? QStringLiteral("*") : QString());
    EXPECT_EQ(rows[i].sideText, QStringLiteral("Both"));
  }
  ASSERT_EQ(w.chart().curves.size(), expected);
  EXPECT_EQ(w.chart().curves[best].color, 9);
  saveChart("rehab_chart_position.png");
  EXPECT_FALSE(w.chart().curves[0].x.empty());  // over each trial's displacements
  control<QAction>(window.get(), "MENUXAXISTIME")->trigger();
  EXPECT_TRUE(w.chart().curves[0].x.empty());
  EXPECT_FALSE(w.chart().sharedX.empty());
  saveChart("rehab_chart_time.png");
  window->resize(1100, 800);
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("rehab_window.png")));
  auto* tabs = control<QTabWidget>(window.get(), "SHEET1");
  tabs->setCurrentIndex(1);
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("rehab_window_force.png")));
  tabs->setCurrentIndex(0);

  prompts.then(ButtonYes);
  control<QPushButton>(window.get(), "BUTTONSAVE")->click();
  EXPECT_TRUE(w.trials().rows.empty());
  const auto stored = storedRows("Rehab1");
  ASSERT_EQ(stored.size(), expected);
  for (size_t i = 0; i < expected; ++i) {
    SCOPED_TRACE(i);
    auto r = stored[i];
    const RehabReferenceTrial& ref = kConcentric.trials[i];
    EXPECT_EQ(r["REH1:TESTNO"].toInt(), int(i) + 1);
    EXPECT_EQ(r["REH1:SUBJECTIDCODE"].toInt(), personId);
    EXPECT_EQ(r["REH1:EXERCISENO"].toInt(), exerciseId);
    EXPECT_EQ(r["REH1:SUBTYPE"].toInt(), 12);
    EXPECT_EQ(r["REH1:SAMPLES"].toInt(), ref.samples);
    EXPECT_FLOAT_EQ(r["REH1:EXTERNALLOAD"].toFloat(), 5);
    EXPECT_NEAR(r["REH1:AVGCON"].toDouble(), ref.results[3], 1e-3 * std::max(1.0, std::fabs(ref.results[3])));
    EXPECT_NEAR(r["REH1:AVGECC"].toDouble(), ref.results[1], 1e-3 * std::max(1.0, std::fabs(ref.results[1])));
  }
  EXPECT_TRUE(storedRows("Rehab1D").empty());
  window->close();
  EXPECT_FALSE(window->isVisible());
  // Nothing stays unsaved once every listed trial is stored: closing asks nothing.
  EXPECT_FALSE(prompts.texts().contains(QStringLiteral("Unsaved data will be lost, OK?")));
}

TEST_F(RehabWindowTest, TheIsometricTestStartsAndStopsOnItsButtonAndListsRfdMaxAndItsTime) {
  chooseSensors();
  waiting({.values = {1, 2, 3}, .positions = {0, 0.01f, 0.02f}});
  startScripted("rehab_isometric_stop.txt", false, false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  RehabTestWindow& w = openChosen(0);
  EXPECT_EQ(w.trials().rows.size(), 1u);  // a dynamic trial waiting from before
  EXPECT_EQ(w.chart().curves.size(), 1u);
  w.chooseTestType(2);
  EXPECT_TRUE(w.trials().rows.empty());
  EXPECT_EQ(control<QTableView>(window.get(), "LISTRESULT")->model()->rowCount(), 0);  // no blank rows left
  EXPECT_TRUE(w.chart().curves.empty());
  ASSERT_EQ(dropLists().exerciseQueue.rows.size(), 1u);  // the isometric exercises only
  EXPECT_EQ(dropLists().exerciseQueue.rows[0].IDEQ, isometricId);
  ASSERT_TRUE(w.exercises().chooseExercise(isometricId));
  EXPECT_EQ(w.info(), QStringLiteral("Ready"));
  auto* startStop = control<QPushButton>(window.get(), "BUTTONSTARTSTOP");
  EXPECT_TRUE(startStop->isVisibleTo(window.get()));
  ASSERT_TRUE(w.polling());
  startStop->click();  // in the still second before the ramp
  EXPECT_EQ(startStop->text(), QStringLiteral("STOP"));
  // Half a second into the hold.
  ASSERT_TRUE(tickUntil([&] { return w.test().samples() >= 100; }));
  EXPECT_EQ(w.info(), QStringLiteral("Measuring..."));
  // "Delete Marked test" with nothing marked says so and changes nothing else.
  prompts.then(ButtonOk);
  control<QPushButton>(window.get(), "BUTTONERASE")->click();
  EXPECT_EQ(prompts.texts().back(), QStringLiteral("No tests marked"));
  EXPECT_EQ(w.info(), QStringLiteral("Measuring..."));
  // Closing while the trial is recorded asks about that trial, the one thing a close loses; No
  // keeps the window recording.
  prompts.then(ButtonNo);
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(prompts.texts().back(), QStringLiteral("Unsaved data will be lost, OK?"));
  EXPECT_TRUE(w.test().recording());
  startStop->click();
  EXPECT_EQ(startStop->text(), QStringLiteral("START"));
  ASSERT_EQ(w.trials().rows.size(), 1u);
  const auto trials = storedRows("Rehab1D");
  ASSERT_EQ(trials.size(), 2u);
  auto trial = trials[1];
  EXPECT_EQ(trial["REH1D:TESTTYPE"].toInt(), 3);
  EXPECT_NEAR(trial["REH1D:RFD"].toDouble(), 1000, 20);  // 500 N in 0.5 s
  EXPECT_NEAR(trial["REH1D:MAXCON"].toDouble(), 500, 1);
  EXPECT_GT(trial["REH1D:MAXCONAT"].toDouble(), 0.3);
  EXPECT_LT(trial["REH1D:MAXCONAT"].toDouble(), 0.6);
  const RehabRow& row = w.trials().rows[0];
  EXPECT_EQ(row.result1, FormatByMagnitude(trial["REH1D:RFD"].toFloat()));
  EXPECT_EQ(row.result2, FormatByMagnitude(trial["REH1D:MAXCON"].toFloat()));
  EXPECT_EQ(row.result3, FormatByMagnitude(trial["REH1D:MAXCONAT"].toFloat()));
  EXPECT_EQ(row.best, QStringLiteral("*"));
  ASSERT_EQ(w.chart().curves.size(), 1u);
  EXPECT_EQ(w.chart().y.title, QStringLiteral("Force[N]"));
  saveChart("rehab_chart_isometric.png");

  // The listed trials stay in Rehab1D for the next window: the close says so and asks nothing.
  const qsizetype before = prompts.texts().size();
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(prompts.texts().mid(before),
            QStringList{QStringLiteral(
                "1 unsaved trial kept for Patient, Pat (Isometric); it comes back when the person is chosen again")});
  EXPECT_EQ(storedRows("Rehab1D").size(), 2u);
}

// The road of the new-user run: person, dynamic type and exercise chosen, refused for want of an
// encoder; the encoder chosen from its list then leaves the force sensor missing, and the first rise
// is dropped with a word; the force sensor chosen then, every later rise is stored.
TEST_F(RehabWindowTest, SensorsChosenAfterARefusalMakeTheSelectionReadyAndADroppedRiseIsSaid) {
  chooseSensors();
  setting("EncoderDescr", "");
  setting("Force1SensorDescr", "");
  holdUnits = true;  // the rises follow the encoder's choice
  unitsim::SimulatedUnit& sim = startScripted("rehab_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  prompts.then(ButtonOk);
  RehabTestWindow& w = openChosen(0);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Select encoder to use")});
  EXPECT_EQ(w.info(), live().armingAwaited() ? QStringLiteral("Select encoder to use   Waiting for the encoder to stand still")
                                              : QStringLiteral("Select encoder to use"));
  chooseFromList("ENCODERDESCR", "Encoder A");
  EXPECT_EQ(w.test().choices.ticksPerMetre, 1000u);
  EXPECT_FALSE(w.test().choices.ready);
  EXPECT_EQ(w.info(), live().armingAwaited() ? QStringLiteral("Select A/D CH1 sensor to use   Waiting for the encoder to stand still")
                                              : QStringLiteral("Select A/D CH1 sensor to use"));

  // The user picks the force sensor once the first rise was dropped (the unit let go once armed).
  QString said;
  const std::function<void()> notStored = w.test().hooks.notStored;
  w.test().hooks.notStored = [&, notStored] {
    notStored();
    if (!said.isEmpty()) return;
    said = w.info();
    chooseFromList("FORCE1SENSORDESCR", "Force A");
  };
  ASSERT_TRUE(scriptPlayed(sim));
  const size_t expected = kConcentric.trials.size() - 1;
  ASSERT_TRUE(tickUntil([&] { return w.trials().rows.size() == expected; }));
  EXPECT_EQ(said, QStringLiteral("Trial not stored: Select A/D CH1 sensor to use"));
  EXPECT_TRUE(w.test().choices.ready);
  EXPECT_EQ(prompts.texts().size(), 1);  // the later choices asked nothing

  const auto stored = storedRows("Rehab1D");
  ASSERT_EQ(stored.size(), expected);
  for (size_t i = 0; i < expected; ++i) {
    SCOPED_TRACE(i);
    auto r = stored[i];
    const RehabReferenceTrial& ref = kConcentric.trials[i + 1];
    EXPECT_EQ(r["REH1D:SUBJECTIDCODE"].toInt(), personId);
    EXPECT_EQ(r["REH1D:EXERCISENO"].toInt(), exerciseId);
    EXPECT_EQ(r["REH1D:TESTTYPE"].toInt(), 1);
    EXPECT_EQ(r["REH1D:SUBTYPE"].toInt(), 12);
    EXPECT_EQ(r["REH1D:SAMPLES"].toInt(), ref.samples);
    EXPECT_NEAR(r["REH1D:AVGCON"].toDouble(), ref.results[3], 1e-3 * std::max(1.0, std::fabs(ref.results[3])));
  }
}

// The isometric test refused for want of its channel-1 sensor: a trial is stored once the sensor
// comes, whether the user picks it from its list or it joins the register and START finds it.
TEST_F(RehabWindowTest, AnIsometricTrialIsStoredOnceTheRefusedSensorCame) {
  struct Case {
    const char* what;
    const char* named;  // Force1SensorDescr when the window opens
    std::function<void()> sensorComes;
  };
  const Case cases[] = {
      {"picked from its list", "", [this] { chooseFromList("FORCE1SENSORDESCR", "Force A"); }},
      {"registered meanwhile", "Force Z", [] { sensor(2, "Force Z", 1, 2000, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chooseSensors();
    setting("Force1SensorDescr", c.named);
    startScripted("rehab_isometric_stop.txt", false, false);
    unitLink().kvType = int32_t(UnitModel::Q73);
    ScriptedPrompts prompts;
    prompts.then(ButtonOk);
    RehabTestWindow& w = openChosen(2);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Select A/D CH1 sensor to use")});
    EXPECT_EQ(w.info(), QStringLiteral("Select A/D CH1 sensor to use"));
    c.sensorComes();
    auto* startStop = control<QPushButton>(window.get(), "BUTTONSTARTSTOP");
    startStop->click();
    EXPECT_EQ(startStop->text(), QStringLiteral("STOP"));
    ASSERT_TRUE(tickUntil([&] { return w.test().samples() >= 100; }));
    startStop->click();
    EXPECT_EQ(w.info(), QStringLiteral("Ready"));
    EXPECT_EQ(w.trials().rows.size(), 1u);
    const auto trials = storedRows("Rehab1D");
    ASSERT_EQ(trials.size(), 1u);
    auto trial = trials[0];
    EXPECT_EQ(trial["REH1D:TESTTYPE"].toInt(), 3);
    EXPECT_EQ(trial["REH1D:SUBJECTIDCODE"].toInt(), personId);
    EXPECT_EQ(trial["REH1D:EXERCISENO"].toInt(), isometricId);
    EXPECT_NEAR(trial["REH1D:MAXCON"].toDouble(), 500, 1);
    EXPECT_EQ(prompts.texts().size(), 1);
    ResetRehabTrials(w.trials());
    window->close();
    window.reset();
    CloseUnitLink();
  }
}

struct ModelCase {
  int32_t model;
  std::vector<std::pair<uint8_t, uint8_t>> start;  // USB commands
  bool typeCommand;      // ('U', AD1Type) when the type radio changes
  bool encoderCommand;   // ('Q', n) when an exercise is chosen
};

TEST_F(RehabWindowTest, EachModelIsStartedByItsPlanAndSentTheCommandsOfItsChoices) {
  using C = std::vector<std::pair<uint8_t, uint8_t>>;
  const ModelCase cases[] = {
      {1, {}, false, false},
      {2, C{{'J', 0}, {'A', 'C'}, {'U', 2}, {'W', 2}}, true, true},
      {3, C{{'J', 0}, {'A', 'C'}, {'U', 2}, {'W', 2}}, true, true},
      {4, C{{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'C'}, {'U', 2}, {'W', 2}}, true, false},
      {5, C{{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'C'}, {'U', 2}, {'W', 2}}, true, false},
      {6, C{{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'C'}, {'U', 2}}, false, false},
  };
  chooseSensors();
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.model);
    ScriptedPrompts prompts;
    const bool serial = c.model == 1;
    unitsim::SimulatedUnit& sim = startScripted("rehab_isometric.txt", serial);
    unitLink().kvType = c.model;
    if (serial) {
      unitLink().comPort = 1;
      ASSERT_EQ(kinovar::testing::finish(OpenComUnit()), LinkOutcome::Done);
    }
    RehabTestWindow& w = openWindow();
    ASSERT_TRUE(w.polling());
    std::vector<uint8_t> expected;
    if (serial) expected = {'M', 'U', 'S', 'C', 'L', 'E', '\r'};
    for (auto [code, argument] : c.start)
      for (uint8_t b : unitCommandBytes(code, argument)) expected.push_back(b);
    ASSERT_TRUE(sim.waitForReceived(expected.size(), 30s));
    EXPECT_TRUE(endsWith(sim.received(), expected));

    sim.clearReceived();
    control<QGroupBox>(window.get(), "AD1TYPE")->findChildren<QRadioButton*>().at(1)->click();  // Accelerometer
    ASSERT_TRUE(w.persons().choosePerson(personId));
    w.chooseTestType(0);
    ASSERT_TRUE(w.exercises().chooseExercise(exerciseId));
    std::vector<uint8_t> sent;
    if (c.typeCommand) sent = commandBytes({{'U', 5}});
    if (c.encoderCommand) {
      for (uint8_t b : unitCommandBytes('Q', 3)) sent.push_back(b);
    }
    if (!sent.empty()) {
      ASSERT_TRUE(sim.waitForReceived(sent.size(), 30s));
    }
    waitFor([] { return false; }, 300ms);  // anything else would have come by now
    EXPECT_EQ(sim.received(), sent);
    // Closed as a user closes it, its unit reset gone out before the next model's unit starts.
    window->close();
    ASSERT_TRUE(waitForLinkIdle(30s));
    setting("AD1Type", "2");  // the close wrote the accelerometer back: the next model starts on the force sensor
    window.reset();
    charts::LiveGraph::resetAll();
    CloseUnitLink();
  }
}

TEST_F(RehabWindowTest, WithoutStoredSettingsTheWindowOpensOnItsDefaultsAndWritesThemBack) {
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  RehabTestWindow& w = openWindow();
  const RehabSetup& s = w.setup();
  EXPECT_EQ(s.displacementThreshold, 10);
  EXPECT_FLOAT_EQ(s.forceThreshold, 10);
  EXPECT_FLOAT_EQ(s.externalLoad, 5);
  EXPECT_EQ(s.adChannel, 1);
  EXPECT_EQ(s.ad1Type, 2);
  EXPECT_FLOAT_EQ(s.yMaxF, 4000);
  EXPECT_FLOAT_EQ(s.yMinVel, -5);
  EXPECT_FLOAT_EQ(s.yMaxVel, 5);
  EXPECT_EQ(s.f1Pos, (charts::GraphRect{10, 250, 160, 600}));
  EXPECT_EQ(s.velPos, (charts::GraphRect{485, 250, 985, 500}));
  EXPECT_EQ(s.ang1Pos, (charts::GraphRect{310, 250, 485, 425}));
  EXPECT_EQ(s.loadtracePos, (charts::GraphRect{485, 250, 985, 500}));
  EXPECT_EQ(w.xAxis(), RehabXAxis::Position);
  EXPECT_TRUE(control<QAction>(window.get(), "MENUXAXISPOS")->isChecked());
  EXPECT_EQ(w.info(), QStringLiteral("Select person, test type and exercise"));
  const QAbstractItemModel* list = control<QTableView>(window.get(), "LISTRESULT")->model();
  for (int column = 2; column <= 4; ++column)  // until a test type names them
    EXPECT_EQ(list->headerData(column, Qt::Horizontal).toString(), QStringLiteral("Result%1").arg(column - 1));
  window->close();
  EXPECT_EQ(setting("DisplacementThreshold"), QStringLiteral("10"));
  EXPECT_EQ(setting("YMaxF"), QStringLiteral("4000"));
  EXPECT_EQ(setting("VelPosX2"), QStringLiteral("985"));
}

TEST_F(RehabWindowTest, AForceScaleOf0To150BecomesOneOf0To350) {
  setting("YMinF", "0");
  setting("YMaxF", "150");
  startScripted("rehab_isometric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  RehabTestWindow& w = openWindow();
  EXPECT_FLOAT_EQ(w.setup().yMaxF, 150);
  auto* yMax = control<QDoubleSpinBox>(window.get(), "YMAXF");
  emit yMax->editingFinished();
  EXPECT_FLOAT_EQ(w.setup().yMaxF, 350);
  EXPECT_DOUBLE_EQ(yMax->value(), 350);
}

TEST_F(RehabWindowTest, WithoutAUnitTheWindowClosesAndWritesItsSettingsBackUnchanged) {
  setting("ExternalLoad", "7.5");
  setting("EncoderDescr", "Encoder A");
  unitLink().kvType = int32_t(UnitModel::Q73);  // no USB device in the settings
  ScriptedPrompts prompts;
  window.reset(testkit::makeTestWindow(QStringLiteral("TestRehab"), nullptr));
  window->openTest();
  window->show();
  ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
  EXPECT_EQ(setting("ExternalLoad"), QStringLiteral("7.5"));
  EXPECT_EQ(setting("EncoderDescr"), QStringLiteral("Encoder A"));
}

}  // namespace
}  // namespace kinovar::multichannel_windows::testing
