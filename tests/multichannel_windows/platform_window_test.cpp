// The force-platform test window's settings, choices, graphs and EMG set-ups, driven offscreen
// against the simulated unit: the defaults of an empty key and every value written back, the
// checks of the choices and the tab colours, the scale rules, the sway items and the graph
// rectangles, with pictures of the sway graph and of the window; set-ups stored in one
// multichannel window and recalled in the other.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <chrono>

#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "charts/live_graph_window.h"
#include "platform_window_fixture.h"
#include "support/records_fixture.h"
#include "support/screenshots.h"

namespace kinovar::multichannel_windows::testing {
namespace {

using namespace std::chrono_literals;
using charts::LiveFamily;
using charts::LiveGraph;

// The 46 values of the key, in the order they are written.
QStringList platformSettingNames() {
  QStringList names{QStringLiteral("PLTSensorDescr")};
  for (int n = 1; n <= 8; ++n) names << QStringLiteral("EMG%1").arg(n);
  for (int n = 1; n <= 2; ++n)
    names << QStringLiteral("UseAngle%1").arg(n) << QStringLiteral("Angle%1Descr").arg(n)
          << QStringLiteral("Angle%1SensorDescr").arg(n);
  for (const char* name : {"TerminateAfter", "YMinF", "YMaxF", "YMinEMG1", "YMaxEMG1", "YMinEMG2", "YMaxEMG2"})
    names << QString::fromLatin1(name);
  for (const char* graph : {"F1", "ANG1", "ANG2", "Platform", "EMGs", "Sway"})
    for (const char* corner : {"PosX1", "PosY1", "PosX2", "PosY2"}) names << QLatin1StringView(graph) + QLatin1StringView(corner);
  return names;
}

class PlatformWindowChoices : public PlatformWindowTest {
 protected:
  // Types a value into an entry and leaves it.
  void enter(const char* name, double value) {
    auto* box = control<QDoubleSpinBox>(QString::fromLatin1(name));
    box->setValue(value);
    emit box->editingFinished();
  }
  double shown(const char* name) { return control<QDoubleSpinBox>(QString::fromLatin1(name))->value(); }
  QColor tabColour(PlatformTab tab) { return control<QTabWidget>(QStringLiteral("SHEET1"))->tabBar()->tabTextColor(int(tab)); }
};

TEST_F(PlatformWindowChoices, AnEmptyKeyOpensOnTheDefaultsAndEveryValueIsWrittenBack) {
  PlatformTestWindow& w = openPlatform(5);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Force platform test"));
  EXPECT_EQ(control<QSpinBox>(QStringLiteral("TERMINATEAFTER"))->value(), 5);
  EXPECT_EQ(w.test().settings.terminateAfter, 5);
  EXPECT_EQ(shown("YMAXF"), 4000.0);
  EXPECT_EQ(shown("YMAXEMG1"), 1.2);
  EXPECT_EQ(shown("YMAXEMG2"), 200.0);
  EXPECT_EQ(control<QLabel>(QStringLiteral("INFOSTRING"))->text(), QStringLiteral("Select person and exercise"));
  EXPECT_FALSE(control<QGroupBox>(QStringLiteral("GROUPEMGSCALEMV"))->isHidden());
  EXPECT_TRUE(control<QGroupBox>(QStringLiteral("GROUPEMGSCALEPRC"))->isHidden());
  EXPECT_TRUE(menuItem(QStringLiteral("Both"))->isChecked());
  EXPECT_TRUE(menuItem(QStringLiteral("Eyes open"))->isChecked());
  EXPECT_TRUE(menuItem(QStringLiteral("Display as Arbitrary[mV]"))->isChecked());
  EXPECT_EQ(menuItem(QStringLiteral("Zoom graph In"))->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(menuItem(QStringLiteral("Reset sway path"))->shortcut(), QKeySequence(Qt::Key_F8));
  EXPECT_FALSE(control<QGroupBox>(QStringLiteral("GROUPANGLE1"))->isEnabled());
  window->close();
  const QStringList names = platformSettingNames();
  ASSERT_EQ(names.size(), 46);
  for (const QString& name : names)
    EXPECT_TRUE(SettingsStore::contains(QStringLiteral("ForcePlateSetup"), name)) << name.toStdString();
  EXPECT_EQ(stored("F1PosY2"), QStringLiteral("600"));
  EXPECT_EQ(stored("ANG2PosX1"), QStringLiteral("310"));
  EXPECT_EQ(stored("PlatformPosX2"), QStringLiteral("985"));
  EXPECT_EQ(stored("SwayPosY1"), QStringLiteral("500"));
  // The EMG use flags and maxima travel in the set-ups only.
  EXPECT_FALSE(SettingsStore::contains(QStringLiteral("ForcePlateSetup"), QStringLiteral("UseEMG1")));
}

// Zero takes the default; each rectangle corner takes its own.
TEST_F(PlatformWindowChoices, StoredZerosTakeTheirDefaults) {
  setting("TerminateAfter", QStringLiteral("0"));
  setting("YMaxF", QStringLiteral("0"));
  setting("SwayPosX1", QStringLiteral("20"));
  setting("SwayPosY1", QStringLiteral("0"));
  PlatformTestWindow& w = openPlatform(5);
  EXPECT_EQ(control<QSpinBox>(QStringLiteral("TERMINATEAFTER"))->value(), 5);
  EXPECT_EQ(shown("YMAXF"), 4000.0);
  EXPECT_EQ(w.setup().rect[size_t(PlatformGraph::Sway)], (charts::GraphRect{20, 500, 985, 750}));
}

// A group blanks the person, so START names the person; a person chosen without a platform is
// told at once; the tab colours follow the choices.
TEST_F(PlatformWindowChoices, TheChoicesAreCheckedAndColourTheTabs) {
  PlatformTestWindow& w = openPlatform(5);
  EXPECT_EQ(tabColour(PlatformTab::Platform), QColor(255, 0, 0));
  EXPECT_EQ(tabColour(PlatformTab::Angle), QColor(Qt::black));
  ScriptedPrompts prompts;
  EXPECT_TRUE(w.persons().choosePerson(personId));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Select force platform to use on the Force platform tab")});
  pick(control<QComboBox>(QStringLiteral("PLTSENSORDESCR")), QStringLiteral("Plate"));
  EXPECT_EQ(tabColour(PlatformTab::Platform), QColor(0, 128, 0));
  EXPECT_TRUE(w.test().platformKnown());
  EXPECT_TRUE(w.exercises().chooseExercise(plateExerciseId));
  EXPECT_EQ(control<QLabel>(QStringLiteral("INFOSTRING"))->text(), QStringLiteral("Ready"));
  EXPECT_TRUE(w.persons().chooseGroup(groupId));
  EXPECT_EQ(w.persons().person(), 0);
  w.pressStartStop();
  EXPECT_EQ(control<QLabel>(QStringLiteral("INFOSTRING"))->text(), QStringLiteral("Select person"));
  EXPECT_FALSE(w.test().standingCheckPending());

  control<QCheckBox>(QStringLiteral("USEANGLE1"))->setChecked(true);
  EXPECT_TRUE(control<QGroupBox>(QStringLiteral("GROUPANGLE1"))->isEnabled());
  EXPECT_EQ(tabColour(PlatformTab::Angle), QColor(0, 128, 0));
  control<QCheckBox>(QStringLiteral("USEEMG_3"))->setChecked(true);
  EXPECT_EQ(tabColour(PlatformTab::Emg), QColor(0, 128, 0));
  // An angle in use opens its graph only once named; one not in use opens without a check.
  menuItem(QStringLiteral("Angle CH1"))->trigger();
  EXPECT_FALSE(LiveGraph::of(LiveFamily::ANG1).status());
  pick(control<QComboBox>(QStringLiteral("ANGLE1SENSORDESCR")), QStringLiteral("Goniometer"));
  menuItem(QStringLiteral("Angle CH1"))->trigger();
  EXPECT_FALSE(LiveGraph::of(LiveFamily::ANG1).status());
  control<QLineEdit>(QStringLiteral("ANGLE1DESCR"))->setText(QStringLiteral("Left knee"));
  menuItem(QStringLiteral("Angle CH1"))->trigger();
  EXPECT_TRUE(LiveGraph::of(LiveFamily::ANG1).status());
  EXPECT_EQ(LiveGraph::of(LiveFamily::ANG1).text(0), QStringLiteral("Left knee"));
  menuItem(QStringLiteral("Angle CH2"))->trigger();
  EXPECT_TRUE(LiveGraph::of(LiveFamily::ANG2).status());
  EXPECT_EQ(prompts.texts().mid(1),
            (QStringList{QStringLiteral("Select Angle sensor to use"), QStringLiteral("Name joint to measure")}));
}

// With no platform and no exercise of its type registered, the lists say what to register and the
// status line which sensor; no box comes at each choice.
TEST_F(PlatformWindowChoices, EmptyListsSayWhatToRegister) {
  for (const char* table : {"Sensor", "MACHINE"}) {
    tables::TableAccess& rows = tables::TableAccess::of(QString::fromLatin1(table));
    ASSERT_TRUE(rows.open());
    ASSERT_TRUE(rows.removeAll(tables::Prompting::Silent));
    rows.close();
  }
  PlatformTestWindow& w = openPlatform(5);
  auto* platforms = control<QComboBox>(QStringLiteral("PLTSENSORDESCR"));
  EXPECT_EQ(platforms->count(), 0);
  EXPECT_EQ(platforms->placeholderText(), QStringLiteral("Force Platform: none registered"));
  EXPECT_EQ(platforms->toolTip(),
            QStringLiteral("Close this test, then register a sensor of the type Force Platform: File > Sensor Registration and calibration"));
  auto* exercises = control<QComboBox>(QStringLiteral("GLO:EXERCISE"));
  EXPECT_EQ(exercises->count(), 0);
  EXPECT_EQ(exercises->placeholderText(), QStringLiteral("Force Platform: none registered"));
  EXPECT_EQ(exercises->toolTip(), QStringLiteral("Close this test, then register an exercise of the type Force Platform: File > Exercises > "
                                                 "General Exercise Description"));
  ScriptedPrompts prompts;
  EXPECT_TRUE(w.persons().choosePerson(personId));
  EXPECT_TRUE(prompts.texts().isEmpty());
  // The exercise first, whose list cannot be chosen from: where to register one, and of which kind.
  EXPECT_EQ(control<QLabel>(QStringLiteral("INFOSTRING"))->text(),
            QStringLiteral("Close this test, then register an exercise of the type Force Platform: File > Exercises > General Exercise Description"));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("platform_window_nothing_registered.png")));
}

// While recording the choices and the new-person button are closed, "Reset sway path" does
// nothing, and closing asks first (No keeps the window and the recording).
TEST_F(PlatformWindowChoices, WhileRecordingTheChoicesAreClosedAndClosingAsks) {
  holdUnits = true;  // the unit sends once the choices are made
  setting("PLTSensorDescr", QStringLiteral("Plate"));
  setting("TerminateAfter", QStringLiteral("60"));
  PlatformTestWindow& w = openPlatform(5);
  control<QCheckBox>(QStringLiteral("SKIPBWCALIBRATION"))->setChecked(true);
  choosePlate(w);
  w.pressStartStop();
  ASSERT_TRUE(w.test().recording());
  ASSERT_TRUE(tickUntil([&] { return w.test().seconds() >= 2; }));
  EXPECT_FALSE(control<QComboBox>(QStringLiteral("GLO:PERSON"))->isEnabled());
  EXPECT_FALSE(control<QComboBox>(QStringLiteral("GLO:GROUP"))->isEnabled());
  EXPECT_FALSE(control<QPushButton>(QStringLiteral("BUTTONNEWPERSON"))->isEnabled());
  const int32_t seconds = w.test().seconds();
  const float path = w.test().swayPath();
  w.resetSwayPath();
  EXPECT_EQ(w.test().seconds(), seconds);
  EXPECT_EQ(w.test().swayPath(), path);
  EXPECT_TRUE(w.test().recording());
  ScriptedPrompts prompts;
  prompts.then(ButtonNo).then(ButtonYes);
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(w.test().recording());
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Unsaved data will be lost, OK?"),
                                          QStringLiteral("Unsaved data will be lost, OK?")}));
  EXPECT_TRUE(storedRows("ForcePlatformTest1").empty());
}

// The force scale keeps its span of 200 N, once; the EMG scales 0.2 mV and 100 %.
TEST_F(PlatformWindowChoices, TheScaleRulesKeepTheirSpans) {
  setting("YMinF", QStringLiteral("3900"));
  setting("YMaxF", QStringLiteral("3950"));
  PlatformTestWindow& w = openPlatform(5);
  menuItem(QStringLiteral("Force Scrolling"))->trigger();
  EXPECT_EQ(shown("YMAXF"), 4150.0);
  EXPECT_EQ(LiveGraph::of(LiveFamily::Platform).upper(), 4150.0F);
  EXPECT_EQ(LiveGraph::of(LiveFamily::Platform).text(0), QStringLiteral("Force Platform"));
  menuItem(QStringLiteral("Force Bargraph"))->trigger();
  EXPECT_EQ(shown("YMAXF"), 4150.0);
  EXPECT_EQ(LiveGraph::of(LiveFamily::F1).upper(), 4150.0F);
  enter("YMINF", 0);
  enter("YMAXF", 200);
  EXPECT_EQ(shown("YMAXF"), 200.0);
  EXPECT_EQ(LiveGraph::of(LiveFamily::F1).upper(), 200.0F);
  enter("YMAXF", -1e7);  // past the entry's end: held at it, then the rule
  EXPECT_EQ(shown("YMAXF"), -1e6 + 200);

  menuItem(QStringLiteral("EMG"))->trigger();
  enter("YMAXEMG1", 0.1);
  EXPECT_NEAR(shown("YMAXEMG1"), 0.3, 1e-6);
  EXPECT_NEAR(LiveGraph::of(LiveFamily::EMGs).upper(), 0.3F, 1e-6);
  menuItem(QStringLiteral("Display as Normalized[%]"))->trigger();
  EXPECT_EQ(w.emgMode(), 2);
  EXPECT_EQ(LiveGraph::of(LiveFamily::EMGs).emgMode(), charts::EmgMode::Percent);
  EXPECT_TRUE(control<QGroupBox>(QStringLiteral("GROUPEMGSCALEMV"))->isHidden());
  enter("YMINEMG2", 150);
  EXPECT_EQ(shown("YMAXEMG2"), 300.0);
  EXPECT_EQ(LiveGraph::of(LiveFamily::EMGs).upper(), 300.0F);
}

// Zoom in doubles up to 128, out halves down to 1; the eyes and side items tick one each.
TEST_F(PlatformWindowChoices, TheSwayAndSideItems) {
  PlatformTestWindow& w = openPlatform(5);
  menuItem(QStringLiteral("Zoom graph Out"))->trigger();
  EXPECT_EQ(w.swayZoom(), 1);
  for (int i = 0; i < 8; ++i) menuItem(QStringLiteral("Zoom graph In"))->trigger();
  EXPECT_EQ(w.swayZoom(), 128);
  menuItem(QStringLiteral("Zoom graph In"))->trigger();
  EXPECT_EQ(w.swayZoom(), 128);
  menuItem(QStringLiteral("XZ-Position (Sway)"))->trigger();
  EXPECT_EQ(LiveGraph::of(LiveFamily::Sway).zoom(), 128);
  menuItem(QStringLiteral("Zoom graph Out"))->trigger();
  EXPECT_EQ(LiveGraph::of(LiveFamily::Sway).zoom(), 64);
  menuItem(QStringLiteral("Eyes closed"))->trigger();
  w.test().takeChoices();
  EXPECT_EQ(w.test().headerTexts.swayTestType, 2);
  EXPECT_FALSE(menuItem(QStringLiteral("Eyes open"))->isChecked());
  EXPECT_TRUE(menuItem(QStringLiteral("Eyes closed"))->isChecked());
  menuItem(QStringLiteral("Right"))->trigger();
  w.test().takeChoices();
  EXPECT_EQ(w.test().headerTexts.side, 3);
  EXPECT_FALSE(menuItem(QStringLiteral("Both"))->isChecked());
  EXPECT_TRUE(menuItem(QStringLiteral("Right"))->isChecked());
}

// The sway graph of a person standing, before and after "Center in graph", and the window.
TEST_F(PlatformWindowChoices, TheSwayGraphIsCentredOnThePresentPosition) {
  setting("PLTSensorDescr", QStringLiteral("Plate"));
  PlatformTestWindow& w = openPlatform(5, false);  // at the unit's own pace
  pick(control<QComboBox>(QStringLiteral("PLTSENSORDESCR")), QStringLiteral("Plate"));
  menuItem(QStringLiteral("XZ-Position (Sway)"))->trigger();
  for (int i = 0; i < 3; ++i) w.zoomSwayIn();
  LiveGraph& sway = LiveGraph::of(LiveFamily::Sway);
  EXPECT_EQ(sway.platformX(), kPlatformTestDimX);
  EXPECT_EQ(sway.text(0), QStringLiteral("XZ-position"));
  // The person stands still from 2.5 s to 4.5 s of the script.
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() > 320; }));
  ASSERT_GT(sway.samplesSinceReset(), 0u);
  charts::LiveGraph::refreshAll();
  EXPECT_TRUE(sway.window()->grab().save(kinovar::testing::screenshotPath("platform_sway_before_centre.png")));
  const float x = w.test().live().x;
  w.centreSwayGraph();
  const uint64_t before = sway.samplesSinceReset();
  ASSERT_TRUE(tickUntil([&] { return sway.samplesSinceReset() > before + 20; }));
  charts::LiveGraph::refreshAll();
  EXPECT_TRUE(sway.window()->grab().save(kinovar::testing::screenshotPath("platform_sway_after_centre.png")));
  // Drawn about the centre now: the position less itself.
  const charts::SampleRing& xs = sway.channel(0);
  EXPECT_NEAR(xs.at(xs.size() - 1), w.test().live().x - x, 1.0);
  window->resize(window->sizeHint());
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("platform_test_window.png")));
}

// A graph moved and left open comes back at its new place; one closed before keeps its old one.
TEST_F(PlatformWindowChoices, AGraphLeftOpenKeepsItsNewPlace) {
  PlatformTestWindow& w = openPlatform(5);
  w.openGraph(PlatformGraph::Sway);
  w.openGraph(PlatformGraph::ForceBar);
  LiveGraph& sway = LiveGraph::of(LiveFamily::Sway);
  LiveGraph& bar = LiveGraph::of(LiveFamily::F1);
  ASSERT_TRUE(sway.status() && bar.status());
  sway.window()->move(sway.window()->pos() + QPoint(40, 30));
  bar.window()->move(bar.window()->pos() + QPoint(40, 30));
  bar.close();
  ASSERT_TRUE(waitFor([&] { return !bar.status(); }));
  const charts::GraphRect moved = sway.getPos();
  window->close();
  EXPECT_EQ(stored("SwayPosX1"), QString::number(moved.x1));
  EXPECT_EQ(stored("SwayPosY2"), QString::number(moved.y2));
  EXPECT_EQ(stored("F1PosX1"), QStringLiteral("10"));
  EXPECT_EQ(stored("F1PosY1"), QStringLiteral("250"));
}

// A set-up stored in the advanced test window is recalled here, and one stored here there.
TEST_F(PlatformWindowChoices, EmgSetupsTravelBetweenTheMultichannelWindows) {
  setting("PLTSensorDescr", QStringLiteral("Plate"));
  const auto recallSecond = [](testkit::LiveTestWindow&, const std::function<void()>& recall) {
    kinovar::testing::ModalScript script;
    script.then([](QWidget* modal) {
      auto* picker = qobject_cast<browse_form::BrowseWindow*>(modal);
      ASSERT_TRUE(picker);
      picker->list()->setCurrentIndex(picker->model().index(picker->model().rowCount() - 1, 0));
      picker->selectRecord();
    });
    recall();
    EXPECT_EQ(script.pending(), 0);
  };
  {
    sim_ = &startModel("advanced_lift.txt", 3);
    open(QStringLiteral("TestAdvanced"));
    AdvancedTestWindow& a = advanced();
    EXPECT_TRUE(a.persons().choosePerson(personId));
    for (int n = 1; n <= 8; ++n) {
      control<QCheckBox>(QStringLiteral("USEEMG_%1").arg(n))->setChecked(n % 3 == 0);
      control<QLineEdit>(QStringLiteral("EMGDESCR_%1").arg(n))->setText(QStringLiteral("Vastus%1").arg(n));
      control<QSpinBox>(QStringLiteral("EMGMAX_%1").arg(n))->setValue(40 + n);
    }
    a.saveEmgSetup();
    window->close();
    window.reset();
    unit.reset();
  }
  PlatformTestWindow& p = openPlatform(3);
  EXPECT_TRUE(p.persons().choosePerson(personId));
  recallSecond(p, [&p] { p.recallEmgSetup(); });
  const registers::EmgSetup here = p.emgSetup();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(here[size_t(n - 1)].used, n % 3 == 0);
    EXPECT_EQ(here[size_t(n - 1)].muscle, QStringLiteral("Vastus%1").arg(n));
    EXPECT_EQ(here[size_t(n - 1)].maximum, 40 + n);
  }
  p.test().takeChoices();
  EXPECT_TRUE(p.test().settings.emgInUse[2]);
  EXPECT_EQ(p.test().headerTexts.emgMuscle[7], QStringLiteral("Vastus8"));
  control<QLineEdit>(QStringLiteral("EMGDESCR_1"))->setText(QStringLiteral("Soleus"));
  p.saveEmgSetup();
  window->close();
  window.reset();
  unit.reset();

  sim_ = &startModel("advanced_lift.txt", 3);
  open(QStringLiteral("TestAdvanced"));
  AdvancedTestWindow& a = advanced();
  EXPECT_TRUE(a.persons().choosePerson(personId));
  recallSecond(a, [&a] { a.recallEmgSetup(); });
  EXPECT_EQ(a.emgSetup()[0].muscle, QStringLiteral("Soleus"));
  EXPECT_EQ(a.emgSetup()[5].maximum, 46);
}

}  // namespace
}  // namespace kinovar::multichannel_windows::testing
