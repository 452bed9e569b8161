// The advanced test window's settings, graphs, channel choices and EMG set-ups, driven offscreen
// against the simulated unit: the defaults of an empty key and every value written back, the live
// graphs' scales and texts with pictures of a scripted run, the loads and the commands of the
// choices, and the set-up picker.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <chrono>

#include "advanced_window_fixture.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "charts/chart_model.h"
#include "charts/live_graph_window.h"
#include "curve_analysis/graph_parameters.h"
#include "lists/drop_lists.h"
#include "numeric/person_maths.h"
#include "shell/global_data.h"
#include "support/records_fixture.h"
#include "support/screenshots.h"

namespace kinovar::multichannel_windows::testing {
namespace {

using namespace std::chrono_literals;

// The 79 values of the key.
QStringList settingNames() {
  QStringList names;
  for (int n = 1; n <= 8; ++n) names << QStringLiteral("EMG%1").arg(n);
  names << QStringLiteral("UseEncoder") << QStringLiteral("EncoderType") << QStringLiteral("ShowWork")
        << QStringLiteral("EncoderDescr") << QStringLiteral("RotaryEncoderDescr");
  for (int n = 1; n <= 4; ++n) {
    names << QStringLiteral("UseAD%1").arg(n);
    if (n <= 2) names << QStringLiteral("AD%1Type").arg(n);
    names << QStringLiteral("Force%1SensorDescr").arg(n) << QStringLiteral("AD%1Descr").arg(n);
  }
  for (int n = 1; n <= 2; ++n)
    names << QStringLiteral("UseAngle%1").arg(n) << QStringLiteral("Angle%1Descr").arg(n)
          << QStringLiteral("Angle%1SensorDescr").arg(n);
  for (const char* name : {"TerminateAfter", "ExternalLoad", "FrictionLoad", "WheelInertia", "YMinF", "YMaxF", "YMinAcc",
                           "YMaxAcc", "YMinVel", "YMaxVel", "YMinEMG1", "YMaxEMG1", "YMinEMG2", "YMaxEMG2"})
    names << QString::fromLatin1(name);
  for (const char* graph : {"F1", "F2", "Vel", "ANG1", "ANG2", "Loadtrace", "Gtrace", "EMGs"})
    for (const char* corner : {"PosX1", "PosY1", "PosX2", "PosY2"}) names << QLatin1StringView(graph) + QLatin1StringView(corner);
  return names;
}

class AdvancedWindowSettings : public AdvancedWindowTest {
 protected:
  AdvancedTestWindow& openOn(int model, const char* script = "advanced_lift.txt") {
    sim_ = &startModel(script, model);
    open(QStringLiteral("TestAdvanced"));
    EXPECT_TRUE(live().polling());
    return advanced();
  }
  // Types a value into an entry and leaves it.
  void enter(const char* name, double value) {
    auto* box = control<QDoubleSpinBox>(QString::fromLatin1(name));
    box->setValue(value);
    emit box->editingFinished();
  }
  double shown(const char* name) { return control<QDoubleSpinBox>(QString::fromLatin1(name))->value(); }
  using AdvancedWindowTest::choose;
  void choose(QComboBox* list, const QString& text) {
    const int row = list->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    list->setCurrentIndex(row);
    emit list->activated(row);
  }

  unitsim::SimulatedUnit* sim_ = nullptr;
};

TEST_F(AdvancedWindowSettings, AnEmptyKeyOpensOnTheDefaultsAndEveryValueIsWrittenBack) {
  AdvancedTestWindow& w = openOn(2);
  EXPECT_EQ(control<QSpinBox>(QStringLiteral("TERMINATEAFTER"))->value(), 5);
  w.test().takeChoices();
  EXPECT_EQ(w.test().settings.durationSeconds, 5);
  EXPECT_EQ(shown("YMINF"), 0.0);
  EXPECT_EQ(shown("YMAXF"), 4000.0);
  EXPECT_EQ(shown("YMINVEL"), -5.0);
  EXPECT_EQ(shown("YMAXEMG1"), 1.2);
  EXPECT_EQ(control<QLabel>(QStringLiteral("INFOSTRING"))->text(), QStringLiteral("Select person and exercise"));
  EXPECT_FALSE(control<QGroupBox>(QStringLiteral("GROUPINERTIA"))->isVisible());
  EXPECT_FALSE(control<QGroupBox>(QStringLiteral("GROUPEMGSCALEMV"))->isHidden());
  EXPECT_TRUE(control<QGroupBox>(QStringLiteral("GROUPEMGSCALEPRC"))->isHidden());
  w.openGraph(AdvancedGraph::ForceBar1);
  EXPECT_EQ(w.setup().rect[size_t(AdvancedGraph::ForceBar1)], (charts::GraphRect{10, 250, 160, 600}));
  // "Display graph" marks the open graph only.
  QMenu* display = nullptr;
  for (QMenu* menu : window->findChildren<QMenu*>())
    if (menu->title() == QStringLiteral("&Display graph")) display = menu;
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(charts::LiveGraph::of(charts::LiveFamily::F1).status());
  emit display->aboutToShow();
  QStringList marked;
  for (QAction* item : display->actions())
    if (item->isChecked()) marked << item->text();
  EXPECT_EQ(marked, QStringList{QStringLiteral("Force &Bargraph 1")});
  EXPECT_EQ(charts::LiveGraph::of(charts::LiveFamily::F1).lower(), 0.0F);
  EXPECT_EQ(charts::LiveGraph::of(charts::LiveFamily::F1).upper(), 4000.0F);
  window->close();
  const QStringList names = settingNames();
  ASSERT_EQ(names.size(), 79);
  for (const QString& name : names) EXPECT_TRUE(SettingsStore::contains(QStringLiteral("AdvancedSetup"), name)) << name.toStdString();
  EXPECT_EQ(stored("TerminateAfter"), QStringLiteral("5"));
  EXPECT_EQ(stored("WheelInertia").toFloat(), 0.1105F);
  EXPECT_EQ(stored("EMGsPosY2"), QStringLiteral("750"));
}

// Stored values of 0, unreadable ones and ones out of range take their defaults; a typed value
// out of range is held at the entry's limit.
TEST_F(AdvancedWindowSettings, StoredValuesOfZeroOrOutOfRangeTakeTheirDefaults) {
  setting("EncoderType", QStringLiteral("7"));
  setting("UseAD1", QStringLiteral("yes"));
  setting("AD1Type", QStringLiteral("3"));
  setting("YMinVel", QStringLiteral("0"));
  setting("YMaxVel", QStringLiteral("2.5"));
  setting("TerminateAfter", QStringLiteral("0"));
  setting("FrictionLoad", QStringLiteral("0.4"));
  setting("YMinAcc", QStringLiteral("0"));
  AdvancedTestWindow& w = openOn(2);
  EXPECT_EQ(shown("YMINVEL"), -5.0);
  EXPECT_EQ(shown("YMAXVEL"), 2.5);
  EXPECT_EQ(shown("YMINACC"), -100.0);
  EXPECT_EQ(shown("FRICTIONLOAD"), 1.0);
  EXPECT_EQ(control<QSpinBox>(QStringLiteral("TERMINATEAFTER"))->value(), 5);
  EXPECT_EQ(w.setup().encoderType, 0);
  EXPECT_EQ(w.setup().ad[0].use, 0);
  EXPECT_EQ(w.setup().ad[0].type, 2);
  auto* seconds = control<QSpinBox>(QStringLiteral("TERMINATEAFTER"));
  seconds->setValue(-3);
  EXPECT_EQ(seconds->value(), 1);
  w.test().takeChoices();
  EXPECT_EQ(w.test().settings.durationSeconds, 1);
}

// A changed recording length governs the next automatic stop without reopening.
TEST_F(AdvancedWindowSettings, AChangedRecordingLengthGovernsTheNextStop) {
  holdUnits = true;  // the unit sends once the choices are made
  AdvancedTestWindow& w = openOn(2);
  choose(w);
  useEmgOne();
  control<QSpinBox>(QStringLiteral("TERMINATEAFTER"))->setValue(2);
  ScriptedPrompts prompts;
  prompts.then(ButtonYes);
  w.pressStartStop();
  ASSERT_TRUE(w.test().measuring());
  ASSERT_TRUE(tickUntil([&] { return !w.test().measuring(); }));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Do you want to save the test?")});
  const auto rows = storedRows("Advanced1");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at(QStringLiteral("ADV1:SAMPLES")).toInt(), 200);
  window->close();
  EXPECT_EQ(stored("TerminateAfter"), QStringLiteral("2"));
}

// Every refused START shows its reason, also when the test repeats the text it gave last while the
// window wrote "Ready" in between; a test made without a group choice is stored under group 0, and
// -599 only once "All persons" was chosen.
TEST_F(AdvancedWindowSettings, ARefusedStartSaysWhyAndTheGroupStoredIsTheOneChosen) {
  holdUnits = true;  // the unit sends from the first START on
  AdvancedTestWindow& w = openOn(2);
  useEmgOne();
  control<QSpinBox>(QStringLiteral("TERMINATEAFTER"))->setValue(1);
  const auto info = [&] { return control<QLabel>(QStringLiteral("INFOSTRING"))->text(); };
  ASSERT_TRUE(w.persons().choosePerson(personId));
  ASSERT_TRUE(w.exercises().chooseExercise(exerciseId));
  {
    ScriptedPrompts prompts;
    prompts.then(ButtonYes);
    letGo(*sim_, FirstMovement::NotMeasured);
    w.pressStartStop();
    ASSERT_TRUE(w.test().measuring());
    ASSERT_TRUE(tickUntil([&] { return !w.test().measuring(); }));
  }
  const auto rows = storedRows("Advanced1");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at(QStringLiteral("ADV1:GROUPNO")).toInt(), 0);

  for (int refusal = 0; refusal < 2; ++refusal) {
    ASSERT_TRUE(w.persons().chooseGroup(kinovar::kAllPersonsGroup));  // the person is blanked
    w.pressStartStop();
    EXPECT_FALSE(w.test().measuring());
    EXPECT_EQ(info(), QStringLiteral("Select person")) << refusal;
    ASSERT_TRUE(w.persons().choosePerson(personId));
    EXPECT_EQ(info(), QStringLiteral("Ready"));
  }
  w.test().takeChoices();
  EXPECT_EQ(w.test().headerTexts.group, kinovar::kAllPersonsGroup);  // what the next test stores
}

// Closing while recording asks first; No keeps the window and the recording. The unit stays held,
// so the recording is still under way when the close asks (a fast unit let go may have sent its
// five seconds before a busy machine closed, and the recording then ends at the close instead).
TEST_F(AdvancedWindowSettings, ClosingWhileRecordingAsksFirst) {
  holdUnits = true;
  AdvancedTestWindow& w = openOn(2);
  makeChoices(w);
  useEmgOne();
  w.pressStartStop();
  ASSERT_TRUE(w.test().measuring());
  ScriptedPrompts prompts;
  prompts.then(ButtonNo).then(ButtonYes);
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(w.test().measuring());
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Unsaved data will be lost, OK?"),
                                          QStringLiteral("Unsaved data will be lost, OK?")}));
  EXPECT_TRUE(storedRows("Advanced1").empty());
}

// With the video on, START waits for the video for the person of the press: a group change,
// another person or another exercise ends the wait and says so, and a video that starts after it
// records nothing.
TEST_F(AdvancedWindowSettings, AChangeOfChoiceDuringTheVideoWaitEndsIt) {
  const int32_t otherId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Oz")}, {"ATH:BODYWEIGHT", 70.0}});
  storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", otherId}});
  const int32_t benchId = exercise(QStringLiteral("Bench"), 1, 0);
  struct Case {
    const char* name;
    std::function<void(AdvancedTestWindow&)> change;
    const char* said;  // what the line says the change dropped
  };
  const Case cases[] = {
      {"a group change", [](AdvancedTestWindow& w) { w.persons().chooseGroup(kinovar::kAllPersonsGroup); },
       "Person changed: test dropped"},
      {"another person", [&](AdvancedTestWindow& w) { w.persons().choosePerson(otherId); },
       "Person changed: test dropped"},
      {"another exercise", [&](AdvancedTestWindow& w) { w.exercises().chooseExercise(benchId); },
       "Exercise changed: test dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdvancedTestWindow& w = openOn(2);
    choose(w);
    useEmgOne();
    {
      // "Activate Video" ticked, the capture window aside.
      auto* video = control<QCheckBox>(QStringLiteral("ACTIVATEVIDEO"));
      const QSignalBlocker quiet(video);
      video->setChecked(true);
    }
    ScriptedPrompts prompts;
    w.pressStartStop();
    ASSERT_TRUE(w.test().waitingForVideo());
    c.change(w);
    EXPECT_FALSE(w.test().waitingForVideo());
    EXPECT_EQ(control<QLabel>(QStringLiteral("INFOSTRING"))->text(), QString::fromLatin1(c.said));
    QEvent started(QEvent::Type(multichannel_test::kVideoStartedEvent));
    QCoreApplication::sendEvent(window.get(), &started);
    for (int tick = 0; tick < 5; ++tick) live().tick();
    EXPECT_FALSE(w.test().measuring());
    EXPECT_TRUE(prompts.texts().isEmpty());
    window->close();
    EXPECT_TRUE(storedRows("Advanced1").empty());
  }
}

TEST_F(AdvancedWindowSettings, AGraphOpensOnceAndItsScaleKeepsItsSpan) {
  setting("YMinF", QStringLiteral("0"));
  setting("YMaxF", QStringLiteral("150"));
  AdvancedTestWindow& w = openOn(2);
  menuItem(QStringLiteral("Velocity"))->trigger();
  charts::LiveGraph& velocity = charts::LiveGraph::of(charts::LiveFamily::Vel);
  ASSERT_TRUE(velocity.status());
  const charts::LiveGraphWindow* first = velocity.window();
  menuItem(QStringLiteral("Velocity"))->trigger();
  EXPECT_EQ(velocity.window(), first);

  menuItem(QStringLiteral("Force Scrolling"))->trigger();
  EXPECT_EQ(shown("YMAXF"), 350.0);
  EXPECT_EQ(charts::LiveGraph::of(charts::LiveFamily::Loadtrace).upper(), 350.0F);
  EXPECT_EQ(charts::LiveGraph::of(charts::LiveFamily::Loadtrace).text(2), QStringLiteral("Force[N]"));
  // Once is enough: the span is there now.
  menuItem(QStringLiteral("Force Bargraph 1"))->trigger();
  EXPECT_EQ(shown("YMAXF"), 350.0);

  enter("YMAXVEL", 800);
  EXPECT_EQ(shown("YMAXVEL"), 500.0);
  EXPECT_EQ(velocity.upper(), 500.0F);
  enter("YMAXVEL", 0.1);
  EXPECT_NEAR(shown("YMAXVEL"), 0.2, 1e-6);
  EXPECT_NEAR(velocity.upper(), 0.2F, 1e-6);  // -5 + 0.2 would be above it: held at 0.2 all the same
  (void)w;
}

TEST_F(AdvancedWindowSettings, TheEncoderTypeSetsTheVelocityTextsAndRange) {
  const struct {
    int type;
    bool energy;
    const char* title;
    const char* unit;
    double yMax;
  } cases[] = {{1, false, "Velocity", "Velocity[m/s]", 5}, {2, true, "Flywheel energy", "Joule", 500},
               {2, false, "Flywheel velocity", "Rev/s", 35}};
  openOn(2);
  control<QCheckBox>(QStringLiteral("USEENCODER"))->setChecked(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    control<QCheckBox>(QStringLiteral("SHOWWORK"))->setChecked(c.energy);
    control<QGroupBox>(QStringLiteral("ENCODERTYPE"))->findChildren<QRadioButton*>().at(c.type - 1)->click();
    EXPECT_EQ(shown("YMAXVEL"), c.yMax);
    EXPECT_EQ(charts::LiveGraph::of(charts::LiveFamily::Vel).text(0), QString::fromLatin1(c.title));
    EXPECT_EQ(charts::LiveGraph::of(charts::LiveFamily::Vel).text(2), QString::fromLatin1(c.unit));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("ENCODERDESCR"))->isEnabled(), c.type == 1);
    EXPECT_EQ(control<QComboBox>(QStringLiteral("ROTARYENCODERDESCR"))->isEnabled(), c.type == 2);
  }
}

TEST_F(AdvancedWindowSettings, TheEmgModeChosenBeforeTheGraphOpensIsTheGraphsMode) {
  AdvancedTestWindow& w = openOn(2);
  menuItem(QStringLiteral("Display as Normalized[%]"))->trigger();
  EXPECT_EQ(w.emgMode(), 2);
  EXPECT_FALSE(charts::LiveGraph::of(charts::LiveFamily::EMGs).status());
  EXPECT_TRUE(menuItem(QStringLiteral("Display as Normalized[%]"))->isChecked());
  EXPECT_FALSE(menuItem(QStringLiteral("Display as Arbitrary[mV]"))->isChecked());
  EXPECT_FALSE(control<QGroupBox>(QStringLiteral("GROUPEMGSCALEPRC"))->isHidden());
  EXPECT_TRUE(control<QGroupBox>(QStringLiteral("GROUPEMGSCALEMV"))->isHidden());
  menuItem(QStringLiteral("EMG"))->trigger();
  charts::LiveGraph& emg = charts::LiveGraph::of(charts::LiveFamily::EMGs);
  ASSERT_TRUE(emg.status());
  EXPECT_EQ(emg.emgMode(), charts::EmgMode::Percent);
  EXPECT_EQ(emg.upper(), 200.0F);
  menuItem(QStringLiteral("Display as Arbitrary[mV]"))->trigger();
  EXPECT_EQ(emg.emgMode(), charts::EmgMode::Millivolt);
  EXPECT_FLOAT_EQ(emg.upper(), 1.2F);
  menuItem(QStringLiteral("Right"))->trigger();
  w.test().takeChoices();
  EXPECT_EQ(w.test().headerTexts.side, 3);
  EXPECT_FALSE(menuItem(QStringLiteral("Both"))->isChecked());
}

// An angle in use opens only with its sensor chosen; one not in use opens without a check.
TEST_F(AdvancedWindowSettings, AnAngleGraphNeedsItsSensorOnlyWhileTheAngleIsInUse) {
  setting("UseAngle1", QStringLiteral("1"));
  openOn(2);
  ScriptedPrompts prompts;
  menuItem(QStringLiteral("Angle CH1"))->trigger();
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Select Angle sensor to use")});
  EXPECT_FALSE(charts::LiveGraph::of(charts::LiveFamily::ANG1).status());
  menuItem(QStringLiteral("Angle CH2"))->trigger();
  EXPECT_TRUE(charts::LiveGraph::of(charts::LiveFamily::ANG2).status());
}

// Every graph of a scripted run, and the window, as pictures to look at.
TEST_F(AdvancedWindowSettings, AScriptedRunIsDrawnInEveryGraph) {
  setting("UseEncoder", QStringLiteral("1"));
  setting("EncoderType", QStringLiteral("1"));
  setting("EncoderDescr", QStringLiteral("Encoder L"));
  setting("YMinVel", QStringLiteral("-3"));
  setting("YMaxVel", QStringLiteral("3"));
  setting("YMinF", QStringLiteral("-100"));
  setting("YMaxF", QStringLiteral("5000"));
  for (const char* n : {"1", "2"}) {
    setting(QStringLiteral("UseAD%1").arg(n).toLatin1().constData(), QStringLiteral("1"));
    setting(QStringLiteral("Force%1SensorDescr").arg(n).toLatin1().constData(), QStringLiteral("Force A"));
    setting(QStringLiteral("UseAngle%1").arg(n).toLatin1().constData(), QStringLiteral("1"));
    setting(QStringLiteral("Angle%1SensorDescr").arg(n).toLatin1().constData(), QStringLiteral("Goniometer"));
  }
  setting("Angle1Descr", QStringLiteral("Knee"));
  setting("Angle2Descr", QStringLiteral("Hip"));
  setting("AD1Descr", QStringLiteral("Left plate"));
  setting("AD2Descr", QStringLiteral("Right plate"));
  AdvancedTestWindow& w = openOn(2);
  for (int n = 1; n <= 8; ++n) control<QCheckBox>(QStringLiteral("USEEMG_%1").arg(n))->setChecked(true);
  choose(w);
  for (int g = 0; g < kAdvancedGraphs; ++g) w.openGraph(AdvancedGraph(g));
  ASSERT_TRUE(sim_->waitUntilFinished(60s));
  const uint64_t sent = sim_->framesSent();
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == sent - 1; }));
  const char* files[] = {"velocity", "force_trace", "force_bar1", "force_bar2", "acceleration", "angle1", "angle2", "emg"};
  for (int g = 0; g < kAdvancedGraphs; ++g) {
    charts::LiveGraph& graph = charts::LiveGraph::of(familyOf(AdvancedGraph(g)));
    ASSERT_TRUE(graph.status()) << files[g];
    EXPECT_GT(graph.samplesSinceReset(), 1000u) << files[g];
    const QString file = kinovar::testing::screenshotPath(QStringLiteral("advanced_graphs/%1.png").arg(QLatin1StringView(files[g])));
    EXPECT_TRUE(graph.window()->grab().save(file)) << files[g];
  }
  EXPECT_EQ(charts::LiveGraph::of(charts::LiveFamily::F1).text(0), QStringLiteral("Left plate"));
  EXPECT_EQ(charts::LiveGraph::of(charts::LiveFamily::ANG2).text(0), QStringLiteral("Hip"));
  window->resize(window->sizeHint());
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("advanced_test_window.png")));
}

// The live EMG graph of a run lists the channels in use, with their muscle names, in the colours
// the stored test's EMG graph gives them; a channel without a name keeps its channel name.
TEST_F(AdvancedWindowSettings, TheLiveEmgLegendNamesTheChannelsInUseInTheStoredGraphsColours) {
  holdUnits = true;  // the unit sends once the choices are made
  setting("TerminateAfter", QStringLiteral("3"));
  AdvancedTestWindow& w = openOn(2);
  const std::vector<std::pair<int, QString>> inUse{{2, QStringLiteral("Vastus lateralis")},  // cut as the stored legend is
                                                   {5, QStringLiteral("Soleus")},
                                                   {7, QString()}};
  for (const auto& [n, muscle] : inUse) {
    control<QCheckBox>(QStringLiteral("USEEMG_%1").arg(n))->setChecked(true);
    control<QLineEdit>(QStringLiteral("EMGDESCR_%1").arg(n))->setText(muscle);
  }
  choose(w);
  menuItem(QStringLiteral("EMG"))->trigger();
  charts::LiveGraph& emg = charts::LiveGraph::of(charts::LiveFamily::EMGs);
  ASSERT_TRUE(emg.status());
  ScriptedPrompts prompts;
  prompts.then(ButtonNo);
  control<QPushButton>(QStringLiteral("BUTTONSTARTSTOP"))->click();
  ASSERT_TRUE(w.test().measuring());
  ASSERT_TRUE(tickUntil([&] { return !w.test().measuring(); }));

  curve_analysis::GraphParameters stored;
  curve_analysis::InitAdvancedGraphKinds(stored);
  const std::vector<int>& storedColours = stored.kind(curve_analysis::kEmgGraph).colours;
  const charts::ChartModel legend = charts::liveChartModel(emg, -1);
  EXPECT_TRUE(legend.legend);
  const QStringList names{QStringLiteral("Vastus later"), QStringLiteral("Soleus"), QStringLiteral("EMG7")};
  ASSERT_EQ(legend.curves.size(), size_t(names.size()));
  for (size_t i = 0; i < legend.curves.size(); ++i) {
    EXPECT_EQ(legend.curves[i].name, names[qsizetype(i)]) << i;
    EXPECT_EQ(legend.curves[i].color, storedColours[i]) << i;
  }
  EXPECT_GT(emg.samplesSinceReset(), 100u);
  EXPECT_TRUE(emg.window()->grab().save(kinovar::testing::screenshotPath("advanced_graphs/emg_in_use.png")));
}

// The registered sensor's calibration comes with a choice; "= 0" holds only until another sensor
// is chosen.
TEST_F(AdvancedWindowSettings, ANewSensorAfterZeroingDropsTheZero) {
  setting("UseAD1", QStringLiteral("1"));
  setting("Force1SensorDescr", QStringLiteral("Force A"));
  AdvancedTestWindow& w = openOn(2);
  EXPECT_FLOAT_EQ(w.test().calibration.adOffset[0], 1000.0F);
  EXPECT_FLOAT_EQ(w.test().calibration.adGain[0], 2.0F);
  ASSERT_TRUE(sim_->waitUntilFinished(60s));
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() > 10; }));
  auto* zero = control<QPushButton>(QStringLiteral("ZEROAD1"));
  EXPECT_EQ(zero->toolTip(), QStringLiteral("Set current reading to zero"));
  zero->click();
  EXPECT_NE(w.test().calibration.adOffset[0], 1000.0F);
  choose(control<QComboBox>(QStringLiteral("FORCE1SENSORDESCR")), QStringLiteral("Force B"));
  EXPECT_FLOAT_EQ(w.test().calibration.adOffset[0], 500.0F);
  EXPECT_FLOAT_EQ(w.test().calibration.adGain[0], 3.0F);
  // Channel 1 as an accelerometer lists the accelerometers and tells the unit.
  sim_->clearReceived();
  control<QGroupBox>(QStringLiteral("AD1TYPE"))->findChildren<QRadioButton*>().at(1)->click();
  EXPECT_EQ(control<QComboBox>(QStringLiteral("FORCE1SENSORDESCR"))->findText(QStringLiteral("Accel A")), 0);
  EXPECT_TRUE(waitFor([&] { return endsWith(sim_->received(), commandBytes({{'U', 5}})); }));
}

// A sensor gone from the register refuses the start: the info line says why and keeps saying it
// (an A/D channel's with its message as well, an angle's by the sensor's name alone).
TEST_F(AdvancedWindowSettings, ASensorGoneFromTheRegisterRefusesTheStartAndTheLineSaysWhy) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    QString line;
    QStringList boxes;
  };
  const Case cases[] = {
      {"A/D channel 2",
       {{"UseAD2", "1"}, {"Force2SensorDescr", "Force Gone"}},
       QStringLiteral("Select A/D CH2 sensor to use"),
       {QStringLiteral("Select A/D CH2 sensor to use")}},
      {"angle 1",
       {{"UseAngle1", "1"}, {"Angle1SensorDescr", "Angle Gone"}, {"Angle1Descr", "Knee"}},
       QStringLiteral("Angle sensor Angle Gone is not registered"),
       {}},
      {"angle 1 named outside Latin-1",
       {{"UseAngle1", "1"}, {"Angle1SensorDescr", "Kąt Łokieć"}, {"Angle1Descr", "Knee"}},
       QString::fromUtf8("Angle sensor Kąt Łokieć is not registered"),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, value] : c.settings) setting(name, QString::fromUtf8(value));
    AdvancedTestWindow& w = openOn(2);
    choose(w);
    const auto info = [&] { return control<QLabel>(QStringLiteral("INFOSTRING"))->text(); };
    EXPECT_EQ(info(), QStringLiteral("Ready"));
    ScriptedPrompts prompts;
    w.pressStartStop();
    EXPECT_FALSE(w.test().measuring());
    EXPECT_EQ(prompts.texts(), c.boxes);
    EXPECT_EQ(info(), c.line);
    for (int tick = 0; tick < 5; ++tick) live().tick();
    EXPECT_EQ(info(), c.line);  // it stays
    if (c.boxes.isEmpty()) {
      EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("advanced_window_angle_sensor_gone.png")));
    }
    window->close();
    for (const auto& [name, value] : c.settings) setting(name, QString());
  }
}

TEST_F(AdvancedWindowSettings, TheLoadsFollowThePersonAndTheExercise) {
  AdvancedTestWindow& w = openOn(2);
  choose(w);
  useEmgOne();
  control<QDoubleSpinBox>(QStringLiteral("EXTERNALLOAD"))->setValue(20);
  EXPECT_EQ(control<QLabel>(QStringLiteral("BWPERCENTLOAD"))->text(), QStringLiteral("40.0"));
  EXPECT_EQ(control<QLabel>(QStringLiteral("TOTALLOAD"))->text(), QStringLiteral("60.0"));
  EXPECT_EQ(control<QLabel>(QStringLiteral("INFOSTRING"))->text(), QStringLiteral("Ready"));
  w.test().takeChoices();
  EXPECT_FLOAT_EQ(w.test().headerTexts.totalLoad, 60.0F);

  // An ergometer shows its resistance preset from 75 per mille of the body weight.
  const int32_t ergometer = exercise(QStringLiteral("Bike"), kErgometer, 75);
  w.exercises().fill();
  ASSERT_TRUE(w.exercises().chooseExercise(ergometer));
  EXPECT_TRUE(control<QGroupBox>(QStringLiteral("GROUPRESISTANCE"))->isVisibleTo(&w));
  EXPECT_FALSE(control<QGroupBox>(QStringLiteral("GROUPLOAD"))->isVisibleTo(&w));
  EXPECT_FLOAT_EQ(w.frictionLoad(), 6.0F);
  w.test().takeChoices();
  EXPECT_FLOAT_EQ(w.test().headerTexts.externalLoad, 6.0F);

  // A person without a body weight moves no share.
  const int32_t light = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Nobody, Ned")}, {"ATH:BODYWEIGHT", 0.0}});
  storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", light}});
  ASSERT_TRUE(w.exercises().chooseExercise(exerciseId));
  ASSERT_TRUE(w.persons().chooseGroup(groupId));
  ASSERT_TRUE(w.persons().choosePerson(light));
  EXPECT_EQ(control<QLabel>(QStringLiteral("BWPERCENTLOAD"))->text(), QStringLiteral("0.0"));
  EXPECT_EQ(control<QLabel>(QStringLiteral("TOTALLOAD"))->text(), QStringLiteral("20.0"));
}

// The exercise's encoder input goes to models 2 to 5 only; its sensor becomes the encoder choice.
TEST_F(AdvancedWindowSettings, AnExerciseSendsItsEncoderInputOnModelsTwoToFive) {
  ScriptedPrompts prompts;
  for (const int model : {1, 6, 3}) {
    SCOPED_TRACE(model);
    const int32_t rowing = exercise(QStringLiteral("Row %1").arg(model), 1, 0, QStringLiteral("Encoder L"));
    AdvancedTestWindow& w = openOn(model);
    // The start's own bytes may still be on their way to the unit: only the encoder command is
    // looked for, never "nothing at all".
    const std::vector<uint8_t> encoderInput = commandBytes({{'Q', 2}});
    const auto sent = [&] {
      const std::vector<uint8_t> received = sim_->received();
      return std::search(received.begin(), received.end(), encoderInput.begin(), encoderInput.end()) != received.end();
    };
    ASSERT_TRUE(w.exercises().chooseExercise(rowing));
    if (model == 3) {
      EXPECT_TRUE(waitFor(sent));
      EXPECT_EQ(control<QComboBox>(QStringLiteral("ENCODERDESCR"))->currentText(), QStringLiteral("Encoder L"));
      EXPECT_EQ(w.test().calibration.ticksPerMetre, 0u);  // no encoder type chosen yet: nothing looked up
    } else {
      EXPECT_TRUE(waitForLinkIdle(30s));
      EXPECT_FALSE(sent());
    }
    window->close();
    EXPECT_TRUE(waitForLinkIdle(30s));  // the unit's stop goes out to this unit, not the next one
    window.reset();
    unit.reset();
  }
}

// Save, list, recall: the picker shows the person's set-ups in the order stored; Select copies
// all eight channels, Close and the window frame copy nothing.
TEST_F(AdvancedWindowSettings, EmgSetupsAreSavedListedAndRecalled) {
  AdvancedTestWindow& w = openOn(3);
  ScriptedPrompts prompts;
  w.saveEmgSetup();
  w.recallEmgSetup();
  EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Select person"), QStringLiteral("Select person")}));
  EXPECT_TRUE(storedRows("EMGCalibration3").empty());
  choose(w);
  const QStringList muscles{QStringLiteral("Vastus"), QStringLiteral("Biceps"), QStringLiteral("Soleus")};
  for (int s = 0; s < 3; ++s) {
    for (int n = 1; n <= 8; ++n) {
      control<QCheckBox>(QStringLiteral("USEEMG_%1").arg(n))->setChecked((n + s) % 2 == 0);
      control<QLineEdit>(QStringLiteral("EMGDESCR_%1").arg(n))->setText(muscles[s] + QString::number(n));
      control<QSpinBox>(QStringLiteral("EMGMAX_%1").arg(n))->setValue(100 * s + n);
    }
    w.saveEmgSetup();
  }
  ASSERT_EQ(storedRows("EMGCalibration3").size(), 3u);
  const registers::EmgSetup last = w.emgSetup();

  const auto recall = [&](std::function<void(browse_form::BrowseWindow&)> step) {
    kinovar::testing::ModalScript script;
    script.then([&](QWidget* modal) {
      auto* picker = qobject_cast<browse_form::BrowseWindow*>(modal);
      ASSERT_TRUE(picker);
      step(*picker);
    });
    w.recallEmgSetup();
    EXPECT_EQ(script.pending(), 0);
  };
  recall([&](browse_form::BrowseWindow& picker) {
    // The title's trailing blank goes when the title is translated (the text harvest runs so).
    EXPECT_EQ(picker.windowTitle().trimmed(), QStringLiteral("Select EMG Setup"));
    ASSERT_EQ(picker.model().rowCount(), 3);
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(picker.model().index(row, 2).data().toString().trimmed(), muscles[row] + QStringLiteral("1"));
    picker.closeBrowse();
  });
  EXPECT_EQ(w.emgSetup()[0].muscle, last[0].muscle);
  recall([](browse_form::BrowseWindow& picker) { picker.close(); });  // the window frame
  EXPECT_EQ(w.emgSetup()[0].muscle, last[0].muscle);
  recall([](browse_form::BrowseWindow& picker) {
    picker.list()->setCurrentIndex(picker.model().index(1, 0));
    picker.selectRecord();
  });
  const registers::EmgSetup recalled = w.emgSetup();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(recalled[size_t(n - 1)].used, (n + 1) % 2 == 0);
    EXPECT_EQ(recalled[size_t(n - 1)].muscle, QStringLiteral("Biceps%1").arg(n));
    EXPECT_EQ(recalled[size_t(n - 1)].maximum, 100 + n);
  }
  EXPECT_TRUE(w.test().settings.emgInUse[0]);
  EXPECT_FALSE(w.test().settings.emgInUse[1]);
  EXPECT_EQ(w.test().headerTexts.emgMuscle[7], QStringLiteral("Biceps8"));
}

}  // namespace
}  // namespace kinovar::multichannel_windows::testing
