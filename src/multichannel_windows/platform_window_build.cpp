// The force-platform test window's tabs, menus and controls, and what the unit model shows of them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "link/unit_link.h"
#include "multichannel_windows/advanced_choices.h"
#include "multichannel_windows/multichannel_controls.h"
#include "multichannel_windows/platform_test_window.h"
#include "testkit/graph_menu.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "widgets/number_box.h"

namespace kinovar::multichannel_windows {

using testkit::button;
using testkit::figure;
using testkit::intSpin;
using testkit::named;
using testkit::spin;

namespace {

// Listed in PlatformGraph order; the GraphMenu hands the chosen item's PlatformGraph to openGraph.
constexpr std::array<testkit::GraphMenuItem<PlatformGraph>, kPlatformGraphs> kGraphItems{{
    {PlatformGraph::ForceScrolling, "Force &Scrolling"},
    {PlatformGraph::ForceBar, "Force &Bargraph"},
    {PlatformGraph::Angle1, "Angle CH&1"},
    {PlatformGraph::Angle2, "Angle CH&2"},
    {PlatformGraph::Emg, "&EMG"},
    {PlatformGraph::Sway, "XZ-Position (Sway)"},
}};

}  // namespace

// The tabs must be added in PlatformTab order (Run, Platform, Angle, Emg, Video), because
// holdChoices, colourTabs and applyModel address them by int(PlatformTab).
void PlatformTestWindow::build() {
  testkit::TabbedFrame frame = testkit::buildTabbedFrame(*this);
  buildMenus(frame.menus, frame.options);
  tabs_ = frame.tabs;
  tabs_->setUsesScrollButtons(false);  // every tab title in sight
  tabs_->addTab(buildRunTab(), translated("Run test"));
  tabs_->addTab(buildPlatformTab(), translated("Force platform"));
  tabs_->addTab(buildAngleTab(), translated("Joint angle sensor"));
  tabs_->addTab(buildEmgTab(), translated("EMG"));
  tabs_->addTab(buildVideoTab(), translated("Video"));
}

void PlatformTestWindow::buildMenus(QMenuBar* menus, QMenu* options) {
  options->addAction(translated("&Close"), this, &QWidget::close);
  const testkit::GraphMenu graphs(menus, kGraphItems, this, [this](PlatformGraph graph) { openGraph(graph); },
                                  testkit::GraphMarks::None);
  // Kept so that applyModel can hide the EMG graph on units without EMG.
  emgGraph_ = graphs.item(PlatformGraph::Emg);
  swayMenu_ = menus->addMenu(translated("S&way option"));
  swayMenu_->setObjectName(QStringLiteral("SWAYOPTION"));
  swayMenu_->addAction(translated("Zoom graph &In"), QKeySequence(Qt::Key_F5), this, [this] { zoomSwayIn(); });
  swayMenu_->addAction(translated("Zoom graph &Out"), QKeySequence(Qt::Key_F6), this, [this] { zoomSwayOut(); });
  swayMenu_->addAction(translated("&Center in graph"), QKeySequence(Qt::Key_F7), this, [this] { centreSwayGraph(); });
  // Kept so that redisplay can disable the sway reset while the test records.
  resetSway_ = swayMenu_->addAction(translated("&Reset sway path"), QKeySequence(Qt::Key_F8), this, [this] { resetSwayPath(); });
  swayMenu_->addSeparator();
  // The three actions returned are read by writeChoices, where the first checked one gives 1 to 3,
  // and are disabled by holdChoices.
  swayTypes_ = oneOfThree(swayMenu_, {"Eyes o&pen", "Eyes &closed", "&Bio feedback"},
                          [this](int type) { chooseSwayTestType(type); });
  const EmgMenu emg = addEmgMenu(
      menus, "EMGSETUP", this, [this] { saveEmgSetup(); }, [this] { recallEmgSetup(); },
      [this](int mode) { chooseEmgMode(mode); });
  // The EMG menu's action is hidden by applyModel and disabled by holdChoices; the millivolts and
  // percent items record the EMG mode.
  emgMenu_ = emg.menu;
  millivolts_ = emg.millivolts;
  percent_ = emg.percent;
  QMenu* sideMenu = menus->addMenu(translated("&Select side"));
  sides_ = oneOfThree(sideMenu, {"&Both", "&Left", "&Right"}, [this](int side) { chooseSide(side); });
}

QWidget* PlatformTestWindow::buildRunTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  // The status line is given three lines of room.
  info_ = largeFigure("INFOSTRING", 3);  // room for where to register an exercise or a platform
  grid->addWidget(info_, 0, 0, 1, 4);
  const testkit::ChoiceBlock choice = testkit::buildChoiceBlock(
      this, {.newPersonButton = "BUTTONNEWPERSON", .exerciseKind = 6});  // the exercises of force platforms
  // redisplay disables these lists, together with newPerson_, while the test records.
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  std::tie(exerciseList_, exercises_) = choice.exerciseParts();
  newPerson_ = choice.newPerson;
  // The choice block fills the rows from 1; the start button and the time and sway figures share
  // row 4 below it.
  choice.addRowsWithButtonColumn(grid, 1);
  startStop_ = startStopButton(this, [this] { pressStartStop(); });
  grid->addWidget(startStop_, 4, 0, 1, 2);
  auto* figures = new QGridLayout;
  figures->addWidget(new QLabel(translated("Time:")), 0, 0);
  figures->addWidget(testTime_ = figure("TESTTIME"), 0, 1);
  figures->addWidget(new QLabel(translated("Sway:")), 1, 0);
  figures->addWidget(swayResult_ = figure("FPLT1:SWAYRESULT"), 1, 1);
  grid->addLayout(figures, 4, 2, 1, 2);
  grid->addWidget(new QLabel(translated("Description:")), 5, 0);
  grid->addWidget(description_ = lineEntry(QStringLiteral("FPLT1:TESTDESCR"), 40), 5, 1, 1, 3);
  grid->addWidget(new QLabel(translated("Terminate test automatically after[s]:")), 6, 0, 1, 2);
  // The range 1 to 86400 and the default of 5 match the TerminateAfter bind in bindPlatformSetup.
  grid->addWidget(terminateAfter_ = intSpin("TERMINATEAFTER", 1, 86400, 5), 6, 2);
  grid->setRowStretch(7, 1);
  return tab;
}

QWidget* PlatformTestWindow::buildPlatformTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  grid->addWidget(new QLabel(translated("Select force platform:")), 0, 0);
  grid->addWidget(platformList_ = sensorList(QStringLiteral("PLTSENSORDESCR")), 0, 1);
  grid->addWidget(new QLabel(translated("Y-axis Min:")), 1, 0);
  // The entry writes straight into setup_.yMinF and then calls applyForceScale; the maximum works
  // the same way.
  grid->addWidget(yMinF_ = scaleEntry("YMINF", &setup_.yMinF, &PlatformTestWindow::applyForceScale), 1, 1);
  grid->addWidget(new QLabel(translated("Y-axis Max:")), 2, 0);
  grid->addWidget(yMaxF_ = scaleEntry("YMAXF", &setup_.yMaxF, &PlatformTestWindow::applyForceScale), 2, 1);
  // Read by writeChoices as skipStandingCheck.
  grid->addWidget(skipCheck_ = checkBox(QStringLiteral("SKIPBWCALIBRATION"), translated("Skip body weight calibration")), 3, 0, 1, 2);
  grid->addWidget(button("BUTTONZEROPLATFORM", "Zero platform", this, [this] { zeroPlatform(); }), 4, 0);
  grid->setRowStretch(5, 1);
  grid->setColumnStretch(2, 1);
  return tab;
}

QWidget* PlatformTestWindow::buildAngleTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  // Each angle gets a "Use" box and a group box; applyUse enables the group only while its box is
  // ticked.
  for (int n = 1; n <= 2; ++n) {
    AngleControls& c = angle_[size_t(n - 1)];
    c.use = checkBox(QStringLiteral("USEANGLE%1").arg(n), translated("Use Angle CH%1").arg(n));
    c.group = new QGroupBox;
    c.group->setObjectName(QStringLiteral("GROUPANGLE%1").arg(n));
    auto* g = new QGridLayout(c.group);
    g->addWidget(new QLabel(translated("Joint")), 0, 0);
    g->addWidget(c.joint = lineEntry(QStringLiteral("ANGLE%1DESCR").arg(n), 20), 0, 1);
    g->addWidget(new QLabel(translated("Sensor")), 1, 0);
    g->addWidget(c.sensor = sensorList(QStringLiteral("ANGLE%1SENSORDESCR").arg(n)), 1, 1);
    g->addWidget(new QLabel(translated("Angle should now be:")), 2, 0);
    c.target = spin("", -360, 360, 1, 1);
    c.target->setObjectName(QStringLiteral("ANGLE%1ACTUAL").arg(n));
    // The target starts at 90 degrees at every opening, because it is not a bound setting;
    // writeChoices passes it on as a float.
    c.target->setValue(90);
    g->addWidget(c.target, 2, 1);
    g->addWidget(new QLabel(translated("Degrees")), 2, 2);
    // n is captured by value, so each button calibrates its own channel. The second button's
    // object name carries a ":2" suffix.
    QPushButton* calibrate = button("", "Calibrate", this, [this, n] { test_.CalibrateAngle(n); });
    calibrate->setObjectName(n == 1 ? QStringLiteral("BUTTONCALIBRATEANGLE") : QStringLiteral("BUTTONCALIBRATEANGLE:2"));
    g->addWidget(calibrate, 2, 3);
    layout->addWidget(c.use);
    layout->addWidget(c.group);
  }
  layout->addStretch(1);
  return tab;
}

QWidget* PlatformTestWindow::buildEmgTab() {
  // Qualified to reach the free function; unqualified, the name would resolve to this member and
  // call itself. The four EMG scale fields are passed by address so the tab's entries write into
  // setup_.
  emgTab_ = multichannel_windows::buildEmgTab(this, {&setup_.yMinEmg1, &setup_.yMaxEmg1, &setup_.yMinEmg2, &setup_.yMaxEmg2},
                                              [this] { normalizeSelected(); }, [this] { applyEmgScale(); });
  return emgTab_.tab;
}

// "Normalize selected": the next three seconds give each EMG channel in use its maximum.
void PlatformTestWindow::normalizeSelected() {
  // The display is refreshed at once, so the test's EMG instruction appears without waiting for a
  // tick.
  test_.NormalizeSelected();
  redisplay();
}

QWidget* PlatformTestWindow::buildVideoTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(activateVideo_ = checkBox(QStringLiteral("ACTIVATEVIDEO"), translated("Activate Video")));
  layout->addStretch(1);
  return tab;
}

NumberBox* PlatformTestWindow::scaleEntry(const char* name, float* value, void (PlatformTestWindow::*apply)()) {
  // The member-function pointer is wrapped in a lambda: &PlatformTestWindow::applyForceScale
  // becomes a call to this->applyForceScale().
  return multichannel_windows::scaleEntry(this, name, value, [this, apply] { (this->*apply)(); });
}

// The settings as read, into the controls (their signals quiet).
void PlatformTestWindow::showSetup() {
  // One blocker per child widget, held until the function returns. Filling the controls therefore
  // fires none of the handlers from connectChoices, which would otherwise write back into setup_
  // or the test.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  for (QObject* o : findChildren<QWidget*>()) quiet.push_back(std::make_unique<QSignalBlocker>(o));
  for (size_t i = 0; i < 2; ++i) {
    angle_[i].use->setChecked(setup_.angle[i].use != 0);
    angle_[i].joint->setText(setup_.angle[i].joint);
  }
  for (size_t i = 0; i < 8; ++i) emgTab_.channels[i].muscle->setText(setup_.emgMuscle[i]);
  terminateAfter_->setValue(setup_.terminateAfter);
  // Pairs each scale entry with its setting value, in the same order as the fields of
  // PlatformSetup.
  const std::array<std::pair<NumberBox*, float>, 6> scales{{{yMinF_, setup_.yMinF},
                                                            {yMaxF_, setup_.yMaxF},
                                                            {emgTab_.yMinMillivolts, setup_.yMinEmg1},
                                                            {emgTab_.yMaxMillivolts, setup_.yMaxEmg1},
                                                            {emgTab_.yMinPercent, setup_.yMinEmg2},
                                                            {emgTab_.yMaxPercent, setup_.yMaxEmg2}}};
  for (const auto& [box, value] : scales) box->setValue(value);
  // Each list is filled with the sensors of its kind, with the name read from the settings passed
  // along.
  fillSensorList(platformList_, kSensorForcePlatform, setup_.platformSensor);
  fillSensorList(angle_[0].sensor, kSensorAngle, setup_.angle[0].sensor);
  fillSensorList(angle_[1].sensor, kSensorAngle, setup_.angle[1].sensor);
}

// What the unit model offers: models 2, 4 and 6 have no EMG; only models 3 and 5 have EMG 5 to 8;
// the serial unit has no second angle, and its setting is cleared at every opening.
void PlatformTestWindow::applyModel() {
  const int32_t model = unitLink().kvType;
  // These models get no EMG tab, menu or graph item.
  const bool noEmg = model == int32_t(UnitModel::Q71) || model == int32_t(UnitModel::Q73) || model == int32_t(UnitModel::Q78);
  tabs_->setTabVisible(int(PlatformTab::Emg), !noEmg);
  emgMenu_->menuAction()->setVisible(!noEmg);
  emgGraph_->setVisible(!noEmg);
  // EMG channels 5 to 8 stay enabled only on these two models.
  emgTab_.fiveToEight->setEnabled(model == int32_t(UnitModel::Q71x) || model == int32_t(UnitModel::Q75x));
  // On the serial unit the second angle is cleared in setup_ as well, so a 0 is written back at
  // closing. The box is changed with its signals blocked; bindSettings then calls applyUse, which
  // disables the group.
  if (model == int32_t(UnitModel::Q62x)) {
    setup_.angle[1].use = 0;
    const QSignalBlocker quiet(angle_[1].use);
    angle_[1].use->setChecked(false);
  }
}

}  // namespace kinovar::multichannel_windows
