// The advanced test window's tabs, menus and controls, and what the unit model shows of them.
#include <QAction>
#include <QButtonGroup>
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
#include "multichannel_windows/advanced_test_window.h"
#include "shell/global_data.h"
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
using testkit::radios;
using testkit::spin;

namespace {

// The items of the graph menu, one for each AdvancedGraph and in the order they are listed; the
// "&" marks each item's shortcut letter.
constexpr std::array<testkit::GraphMenuItem<AdvancedGraph>, kAdvancedGraphs> kGraphItems{{
    {AdvancedGraph::Velocity, "&Velocity"},
    {AdvancedGraph::ForceTrace, "Force &Scrolling"},
    {AdvancedGraph::ForceBar1, "Force &Bargraph 1"},
    {AdvancedGraph::ForceBar2, "Force B&argraph 2"},
    {AdvancedGraph::Acceleration, "&Acceleration Scrolling"},
    {AdvancedGraph::Angle1, "Angle CH&1"},
    {AdvancedGraph::Angle2, "Angle CH&2"},
    {AdvancedGraph::Emg, "&EMG"},
}};

}  // namespace

// The menus are built before the tabs because the graph and EMG items need to exist before
// applyModel reaches them.
void AdvancedTestWindow::build() {
  testkit::TabbedFrame frame = testkit::buildTabbedFrame(*this);
  buildMenus(frame.menus, frame.options);
  tabs_ = frame.tabs;
  tabs_->setUsesScrollButtons(false);  // every tab title in sight
  // The tabs are added in the order of AdvancedTab (Run 0, Force 1, Angle 2, Emg 3, Encoder 4,
  // Video 5). applyModel and markUsedTabs address tabs as int(AdvancedTab::...), so a reordered
  // addTab would hide or colour the wrong tab.
  tabs_->addTab(buildRunTab(), translated("Run test"));
  tabs_->addTab(buildForceTab(), translated("Force sensor and accelerometer"));
  tabs_->addTab(buildAngleTab(), translated("Joint angle sensor"));
  tabs_->addTab(buildEmgTab(), translated("EMG"));
  tabs_->addTab(buildEncoderTab(), translated("Velocity/Encoder"));
  tabs_->addTab(buildVideoTab(), translated("Video"));
}

void AdvancedTestWindow::buildMenus(QMenuBar* menus, QMenu* options) {
  options->addAction(translated("&Close"), this, &QWidget::close);
  const testkit::GraphMenu graphs(menus, kGraphItems, this, [this](AdvancedGraph graph) { openGraph(graph); },
                                  testkit::GraphMarks::Checkable);
  QMenu* display = graphs.menu();
  // Kept so that applyModel can hide the EMG graph item on models without EMG.
  emgGraph_ = graphs.item(AdvancedGraph::Emg);
  // The menu marks the graphs that are open; a graph window closed by its own close box, too.
  connect(display, &QMenu::aboutToShow, this, [this, display] { markOpenGraphs(display); });
  // Save and recall of the EMG menu go to saveEmgSetup and recallEmgSetup, and its mode to
  // chooseEmgMode. The two mode actions are kept because writeChoices decides the EMG mode from
  // percent_->isChecked().
  const EmgMenu emg = addEmgMenu(
      menus, "EMGOPTIONS", this, [this] { saveEmgSetup(); }, [this] { recallEmgSetup(); },
      [this](int mode) { chooseEmgMode(mode); });
  emgMenu_ = emg.menu;
  millivolts_ = emg.millivolts;
  percent_ = emg.percent;
  sideMenu_ = menus->addMenu(translated("&Select side"));
  // The labels are listed in the order of the side numbers chooseSide takes: 1 both, 2 left, 3
  // right.
  sides_ = oneOfThree(sideMenu_, {"&Both", "&Left", "&Right"}, [this](int side) { chooseSide(side); });
}

QWidget* AdvancedTestWindow::buildRunTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  info_ = largeFigure("INFOSTRING");
  grid->addWidget(info_, 0, 0, 1, 4);
  const testkit::ChoiceBlock choice = testkit::buildChoiceBlock(
      this, {.groupLabel = "Group", .personLabel = "Person", .exerciseLabel = "Exercise",
             .newPersonButton = "BUTTONNEWPERSON", .groupQuestionIcon = PromptIcon::Exclamation,
             .exerciseKind = 10});  // every exercise
  // persons_ and exercises_ are the objects whose personChosen and exerciseChosen signals
  // connectChannels listens to.
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  std::tie(exerciseList_, exercises_) = choice.exerciseParts();
  newPerson_ = choice.newPerson;
  // The choice block's rows start at grid row 1, and the rows below continue from row 4.
  choice.addRowsWithButtonColumn(grid, 1);
  startStop_ = startStopButton(this, [this] { pressStartStop(); });
  grid->addWidget(startStop_, 4, 0, 1, 2);
  grid->addWidget(new QLabel(translated("Time:")), 4, 2);
  grid->addWidget(testTime_ = figure("TESTTIME"), 4, 3);
  grid->addWidget(new QLabel(translated("Description:")), 5, 0);
  grid->addWidget(description_ = lineEntry(QStringLiteral("ADV1:TESTDESCR"), 40), 5, 1, 1, 3);

  const QString unit = glo().loadUnitText;
  // All three load groups are built and placed in rows 6 to 8. applyPersonExercise shows only the
  // one that matches the LoadEntries of the exercise's machine.
  loadGroup_ = titledGroup("GROUPLOAD");
  auto* loads = new QGridLayout(loadGroup_);
  externalLoad_ = spin("EXTERNALLOAD", 0, 10000, 0.5, 2);
  // The load rows every test window with loads shows: "50.0 % of bw 40.0 kg".
  const testkit::LoadRows rows = testkit::addLoadRows(loads, externalLoad_, "ADV1:PERCENTBW");
  percentBw_ = rows.percent;
  bwPercentLoad_ = rows.bodyWeightLoad;
  totalLoad_ = rows.total;
  inertiaGroup_ = titledGroup("GROUPINERTIA");
  auto* inertia = new QHBoxLayout(inertiaGroup_);
  inertia->addWidget(new QLabel(translated("Inertia Of Wheel")));
  inertia->addWidget(wheelInertia_ = spin("WHEELINERTIA", 0, 1000, 0.01, 4));
  resistanceGroup_ = titledGroup("GROUPRESISTANCE");
  auto* resistance = new QHBoxLayout(resistanceGroup_);
  resistance->addWidget(new QLabel(translated("Resistance load:")));
  resistance->addWidget(friction_ = spin("FRICTIONLOAD", 0, 10000, 0.5, 1));
  // The load unit's text follows the resistance entry, which is not part of the shared load rows.
  resistance->addWidget(new QLabel(unit));
  grid->addWidget(loadGroup_, 6, 0, 1, 4);
  grid->addWidget(inertiaGroup_, 7, 0, 1, 4);
  grid->addWidget(resistanceGroup_, 8, 0, 1, 4);
  grid->addWidget(new QLabel(translated("Terminate test automatically after[s]:")), 9, 0, 1, 2);
  // writeChoices reads this value as the recording's durationSeconds.
  grid->addWidget(terminateAfter_ = intSpin("TERMINATEAFTER", 1, 86400, 5), 9, 2);
  auto* rates = new QHBoxLayout;
  // chooseRate gets the frame rate in frames per second. rate_ starts at 100, and writeChoices
  // passes it on as settings.rate.
  rates->addWidget(fastRate_ = button("BUTTON1KHZ", "1 kHz", this, [this] { chooseRate(1000); }));
  rates->addWidget(slowRate_ = button("BUTTON100HZ", "100 Hz", this, [this] { chooseRate(100); }));
  grid->addLayout(rates, 10, 0, 1, 2);
  // The empty last row takes the spare height, so the rows above stay packed at the top.
  grid->setRowStretch(11, 1);
  return tab;
}

// Channels 1 and 2 sit in row 0, one per column. Channels 3 and 4 sit in adGroupV4_, so one
// setEnabled in applyModel can turn both off for the serial unit.
QWidget* AdvancedTestWindow::buildForceTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  adGroupV4_ = titledGroup("GROUPAD_V4");
  // The channels side by side, two by two: the tab's height is what a small screen lacks.
  auto* v4 = new QHBoxLayout(adGroupV4_);
  for (int n = 1; n <= 4; ++n) {
    // n counts from 1, as in the object names and the commands; the arrays are indexed n - 1.
    AdControls& c = ad_[size_t(n - 1)];
    c.use = checkBox(QStringLiteral("USEAD%1").arg(n), translated("A/D CH%1").arg(n));
    c.group = new QGroupBox;
    c.group->setObjectName(QStringLiteral("GROUPAD%1").arg(n));
    auto* g = new QGridLayout(c.group);
    g->addWidget(new QLabel(translated("Sensor on A/D CH%1").arg(n)), 0, 0);
    g->addWidget(c.sensor = sensorList(QStringLiteral("FORCE%1SENSORDESCR").arg(n)), 0, 1);
    g->addWidget(new QLabel(translated("Description:")), 1, 0);
    g->addWidget(c.description = lineEntry(QStringLiteral("AD%1DESCR").arg(n), 20), 1, 1);
    // ZeroAdChannel gets the channel number and the sensor offset last looked up. Its result is
    // kept as the channel's zero correction, which lookupAdSensor adds to the offset and
    // chooseAdSensor resets to 0. n is captured by value, so each button keeps its own channel.
    g->addWidget(button("", "= 0", this, [this, n] {
                   zeroCorrection_[size_t(n - 1)] = test_.ZeroAdChannel(n, sensorOffset_[size_t(n - 1)]);
                 }), 1, 2);
    // The button was created inline with no pointer kept, so it is fetched back from its grid cell
    // to be named.
    QWidget* zero = g->itemAtPosition(1, 2)->widget();
    zero->setObjectName(QStringLiteral("ZEROAD%1").arg(n));
    zero->setToolTip(translated("Set current reading to zero"));
    // Only channels 1 and 2 get a type choice. c.type stays null for 3 and 4, which is why
    // showSetup and connectChannels test ad_[i].type before using it.
    if (n <= 2) {
      const QByteArray name = QStringLiteral("AD%1TYPE").arg(n).toLatin1();
      // The title is translated with its place empty, then given the channel's number.
      QGroupBox* type = radios(name.constData(), "", {"Force", "Accelerometer"}, c.type, this, Qt::Horizontal);
      type->setTitle(translated("A/D CH%1 type").arg(n));
      g->addWidget(type, 2, 0, 1, 3);
    }
    auto* holder = new QVBoxLayout;
    holder->addWidget(c.use);
    holder->addWidget(c.group);
    // Each holder stacks the Use box over its channel group.
    if (n <= 2) {
      grid->addLayout(holder, 0, n - 1);
    } else {
      v4->addLayout(holder);
    }
  }
  grid->addWidget(adGroupV4_, 1, 0, 1, 2);
  auto* scales = titledGroup("GROUPFORCESCALE", translated("Force graphs"));
  auto* s = new QGridLayout(scales);
  s->addWidget(new QLabel(translated("Y-axis Min:")), 0, 0);
  // Each scale entry writes into the given setup_ field and then runs the given method. Min and
  // max both call applyForceScale.
  s->addWidget(yMinF_ = scaleEntry("YMINF", &setup_.yMinF, &AdvancedTestWindow::applyForceScale), 0, 1);
  s->addWidget(new QLabel(translated("Y-axis Max:")), 1, 0);
  s->addWidget(yMaxF_ = scaleEntry("YMAXF", &setup_.yMaxF, &AdvancedTestWindow::applyForceScale), 1, 1);
  auto* acc = titledGroup("GROUPACCSCALE", translated("Acceleration graph"));
  auto* a = new QGridLayout(acc);
  a->addWidget(new QLabel(translated("Y-axis Min:")), 0, 0);
  a->addWidget(yMinAcc_ = scaleEntry("YMINACC", &setup_.yMinAcc, &AdvancedTestWindow::applyAccelerationScale), 0, 1);
  a->addWidget(new QLabel(translated("Y-axis Max:")), 1, 0);
  a->addWidget(yMaxAcc_ = scaleEntry("YMAXACC", &setup_.yMaxAcc, &AdvancedTestWindow::applyAccelerationScale), 1, 1);
  grid->addWidget(scales, 2, 0);
  grid->addWidget(acc, 2, 1);
  grid->setRowStretch(3, 1);
  return tab;
}

QWidget* AdvancedTestWindow::buildAngleTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  for (int n = 1; n <= 2; ++n) {
    AngleControls& c = angle_[size_t(n - 1)];
    c.use = checkBox(QStringLiteral("USEANGLE%1").arg(n), translated("Use Angle CH%1").arg(n));
    c.group = new QGroupBox;
    c.group->setObjectName(QStringLiteral("GROUPANGLE%1").arg(n));
    auto* g = new QGridLayout(c.group);
    g->addWidget(new QLabel(translated("Angle sensor CH%1").arg(n)), 0, 0);
    g->addWidget(c.sensor = sensorList(QStringLiteral("ANGLE%1SENSORDESCR").arg(n)), 0, 1);
    g->addWidget(new QLabel(translated("Joint:")), 1, 0);
    g->addWidget(c.joint = lineEntry(QStringLiteral("ANGLE%1DESCR").arg(n), 20), 1, 1);
    g->addWidget(new QLabel(translated("Angle should now be:")), 2, 0);
    // The name is built from n, so the box is created unnamed and named right after, like the zero
    // button.
    c.target = spin("", -360, 360, 1, 1);
    c.target->setObjectName(QStringLiteral("ANGLE%1ACTUAL").arg(n));
    // The target angle starts at 90. writeChoices passes it as angleTarget.
    c.target->setValue(90);
    g->addWidget(c.target, 2, 1);
    // Calibrate passes the channel number captured by value to test_.CalibrateAngle.
    QPushButton* calibrate = button("", "Calibrate", this, [this, n] { test_.CalibrateAngle(n); });
    calibrate->setObjectName(QStringLiteral("CALIBRATE%1").arg(n));
    g->addWidget(calibrate, 2, 2);
    layout->addWidget(c.use);
    layout->addWidget(c.group);
  }
  layout->addStretch(1);
  return tab;
}

QWidget* AdvancedTestWindow::buildEmgTab() {
  // The four EMG scale fields go by address: millivolts min and max, then per cent min and max.
  // This is the order showSetup pairs with the tab's boxes.
  emgTab_ = multichannel_windows::buildEmgTab(this, {&setup_.yMinEmg1, &setup_.yMaxEmg1, &setup_.yMinEmg2, &setup_.yMaxEmg2},
                                              [this] { normalizeSelected(); }, [this] { applyEmgScale(); });
  return emgTab_.tab;
}

// "Normalize selected": the next three seconds give each EMG channel in use its maximum.
void AdvancedTestWindow::normalizeSelected() {
  test_.NormalizeSelected();
  redisplay();
}

QWidget* AdvancedTestWindow::buildEncoderTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  useEncoder_ = checkBox(QStringLiteral("USEENCODER"), translated("Use Encoder"));
  layout->addWidget(useEncoder_);
  encoderGroup_ = titledGroup("GROUPENCODER");
  auto* g = new QGridLayout(encoderGroup_);
  // The encoder type's button ids are what setup_.encoderType holds: 1 is read as linear and 2 as
  // rotary by lookupEncoderSensor and markUsedTabs.
  g->addWidget(radios("ENCODERTYPE", "Encoder Type", {"Linear Encoder", "Rotary Encoder"}, encoderType_, this), 0, 0, 2, 1);
  g->addWidget(new QLabel(translated("Select encoder")), 0, 1);
  g->addWidget(linearEncoder_ = sensorList(QStringLiteral("ENCODERDESCR")), 0, 2);
  g->addWidget(new QLabel(translated("Sensor Descr")), 1, 1);
  g->addWidget(rotaryEncoder_ = sensorList(QStringLiteral("ROTARYENCODERDESCR")), 1, 2);
  // markUsedTabs enables this box only for encoder type 2.
  g->addWidget(showWork_ = checkBox(QStringLiteral("SHOWWORK"), translated("Show flywheel energy")), 2, 0);
  layout->addWidget(encoderGroup_);
  auto* scale = titledGroup("GROUPVELSCALE", translated("Velocity graph"));
  auto* s = new QGridLayout(scale);
  s->addWidget(new QLabel(translated("Y-axis Min:")), 0, 0);
  s->addWidget(yMinVel_ = scaleEntry("YMINVEL", &setup_.yMinVel, &AdvancedTestWindow::applyVelocityScale), 0, 1);
  s->addWidget(new QLabel(translated("Y-axis Max:")), 1, 0);
  // Unlike the minimum, the maximum runs takeYMaxVel after it is stored.
  s->addWidget(yMaxVel_ = scaleEntry("YMAXVEL", &setup_.yMaxVel, &AdvancedTestWindow::takeYMaxVel), 1, 1);
  layout->addWidget(scale);
  layout->addStretch(1);
  return tab;
}

QWidget* AdvancedTestWindow::buildVideoTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  // writeChoices passes this box on as activateVideo.
  layout->addWidget(activateVideo_ = checkBox(QStringLiteral("ACTIVATEVIDEO"), translated("Activate Video")));
  layout->addStretch(1);
  return tab;
}

// Turns a member-function pointer into the callable the shared builder takes. apply is captured by
// value and called on this window.
NumberBox* AdvancedTestWindow::scaleEntry(const char* name, float* value, void (AdvancedTestWindow::*apply)()) {
  return multichannel_windows::scaleEntry(this, name, value, [this, apply] { (this->*apply)(); });
}

// The settings as read, into the controls (their signals quiet).
void AdvancedTestWindow::showSetup() {
  // Every child widget's signals are blocked until the vector is destroyed on return. Otherwise
  // the handlers in connectChannels would write values back into setup_ and run applyUse, the
  // sensor look-ups and showLoads on half-filled controls. Menu actions are not widgets, so they
  // are not blocked here.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  for (QObject* o : findChildren<QWidget*>()) quiet.push_back(std::make_unique<QSignalBlocker>(o));
  for (size_t i = 0; i < 4; ++i) {
    const AdChannelSetup& s = setup_.ad[i];
    ad_[i].use->setChecked(s.use != 0);
    ad_[i].description->setText(s.description);
    // Stored type 5 checks button 2, and any other type checks button 1.
    if (ad_[i].type) ad_[i].type->button(s.type == 5 ? 2 : 1)->setChecked(true);
  }
  for (size_t i = 0; i < 2; ++i) {
    angle_[i].use->setChecked(setup_.angle[i].use != 0);
    angle_[i].joint->setText(setup_.angle[i].joint);
  }
  for (size_t i = 0; i < 8; ++i) emgTab_.channels[i].muscle->setText(setup_.emgMuscle[i]);
  useEncoder_->setChecked(setup_.useEncoder != 0);
  // A stored type with no button, such as 0, leaves the choice as it was, because button() returns
  // null.
  if (QAbstractButton* type = encoderType_->button(setup_.encoderType)) type->setChecked(true);
  showWork_->setChecked(setup_.showWork != 0);
  terminateAfter_->setValue(setup_.terminateAfter);
  externalLoad_->setValue(setup_.externalLoad);
  friction_->setValue(setup_.frictionLoad);
  wheelInertia_->setValue(setup_.wheelInertia);
  // Pairs each of the ten scale boxes with the setup_ field it shows.
  const std::array<std::pair<NumberBox*, float>, 10> scales{{{yMinF_, setup_.yMinF},
                                                             {yMaxF_, setup_.yMaxF},
                                                             {yMinAcc_, setup_.yMinAcc},
                                                             {yMaxAcc_, setup_.yMaxAcc},
                                                             {yMinVel_, setup_.yMinVel},
                                                             {yMaxVel_, setup_.yMaxVel},
                                                             {emgTab_.yMinMillivolts, setup_.yMinEmg1},
                                                             {emgTab_.yMaxMillivolts, setup_.yMaxEmg1},
                                                             {emgTab_.yMinPercent, setup_.yMinEmg2},
                                                             {emgTab_.yMaxPercent, setup_.yMaxEmg2}}};
  for (const auto& [box, value] : scales) box->setValue(value);
  // The lists of channels 1 and 2 follow each channel's stored type, while channels 3 and 4 list
  // force sensors only. Each list is given the sensor name from the set-up.
  fillSensorList(ad_[0].sensor, setup_.ad[0].type, setup_.ad[0].sensor);
  fillSensorList(ad_[1].sensor, setup_.ad[1].type, setup_.ad[1].sensor);
  fillSensorList(ad_[2].sensor, kSensorForce, setup_.ad[2].sensor);
  fillSensorList(ad_[3].sensor, kSensorForce, setup_.ad[3].sensor);
  fillSensorList(angle_[0].sensor, kSensorAngle, setup_.angle[0].sensor);
  fillSensorList(angle_[1].sensor, kSensorAngle, setup_.angle[1].sensor);
  fillSensorList(linearEncoder_, kSensorLinearEncoder, setup_.linearEncoder);
  fillSensorList(rotaryEncoder_, kSensorRotaryEncoder, setup_.rotaryEncoder);
}

// What the unit model offers: the serial unit has four EMG and two A/D channels, models 4 and 6
// no EMG at all.
void AdvancedTestWindow::applyModel() {
  // The model number reported over the unit link decides what the window offers.
  const int32_t model = unitLink().kvType;
  const bool serial = model == int32_t(UnitModel::Q62x);
  const bool noEmg = model == int32_t(UnitModel::Q73) || model == int32_t(UnitModel::Q78);
  tabs_->setTabVisible(int(AdvancedTab::Emg), !noEmg);
  emgMenu_->menuAction()->setVisible(!noEmg);
  emgGraph_->setVisible(!noEmg);
  // EMG channels 5 to 8 are off on the serial unit as well as on the models without EMG.
  emgTab_.fiveToEight->setEnabled(!serial && !noEmg);
  adGroupV4_->setEnabled(!serial);
  // The serial unit cannot use channels 3 and 4, so they are cleared in setup_ as well as in their
  // boxes. The blocker keeps the toggled handler, which would run applyUse, quiet while the box is
  // unchecked.
  if (serial) {
    for (size_t i = 2; i < 4; ++i) {
      setup_.ad[i].use = 0;
      const QSignalBlocker quiet(ad_[i].use);
      ad_[i].use->setChecked(false);
    }
  }
}

}  // namespace kinovar::multichannel_windows
