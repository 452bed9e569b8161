#include "multichannel_windows/advanced_test_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "multichannel_test/advanced_reader.h"
#include "shell/window_entry_points.h"
#include "testkit/person_choice.h"
#include "testkit/test_helpers.h"
#include "testkit/window_controls.h"

namespace kinovar::multichannel_windows {
namespace {


bool serialUnit() { return unitLink().kvType == int32_t(UnitModel::Q62x); }

testkit::TestWindowSpec advancedSpec() {
  return testkit::TestWindowSpec{.procedure = QStringLiteral("TestAdvanced"),
                                 .caption = QStringLiteral("Advanced test"),
                                 .settingsKey = QStringLiteral("AdvancedSetup"),
                                 .numbers = {{TestFamily::Advanced1, QStringLiteral("Advanced1"), QStringLiteral("ADV1:TESTNO")}},
                                 .tickHundredths = 5,
                                 .frames = frameRuleOf(FrameFamily::Advanced, serialUnit()),
                                 .helpTopic = QStringLiteral("1016.htm")};
}

}  // namespace

AdvancedTestWindow::AdvancedTestWindow(QWidget* parent) : LiveTestWindow(advancedSpec(), parent) {
  build();
  connectChannels();
  connectGraphs();
  test_.hooks.redisplay = [this] { redisplay(); };
  test_.hooks.saved = [this] {
    noteSaved();
    say(testInfoSeen_);
  };
  test_.hooks.normalisationFinished = [] { testkit::AcceptedTrialBeep(); };
  test_.hooks.loadAdSensor = [this](int n) { return lookupAdSensor(n); };
  test_.hooks.loadAngleSensor = [this](int n) { return lookupAngleSensor(n); };
  // Once the controls it reads exist.
  test_.hooks.chosen = [this](multichannel_test::AdvancedSettings& s, multichannel_test::AdvancedHeaderTexts& h) {
    writeChoices(s, h);
  };
  connect(activateVideo_, &QCheckBox::toggled, this, [this](bool on) {
    if (on && !video_) video_ = WindowEntryPoints::start(QStringLiteral("RuzevaCaptureOCX"), this);
    if (!on && video_) video_->close();
    // No video will start a recording now: the START that waits for one ends.
    if (!on) test_.endVideoWait(shownText("Ready"));
  });
}

AdvancedTestWindow::~AdvancedTestWindow() = default;

void AdvancedTestWindow::fillDropLists() {
  persons_->fill();
  exercises_->fill();
}

// LoadAdvancedSetup, then the opening state: the sensors in use looked up, the loads hidden
// until an exercise says which, millivolts and both sides.
void AdvancedTestWindow::bindSettings(trials::WindowSettings& settings) {
  bindAdvancedSetup(settings, setup_);
  showSetup();
  for (int n = 1; n <= 4; ++n)
    if (!setup_.ad[size_t(n - 1)].sensor.isEmpty()) lookupAdSensor(n);
  for (int n = 1; n <= 2; ++n)
    if (!setup_.angle[size_t(n - 1)].sensor.isEmpty()) lookupAngleSensor(n);
  lookupEncoderSensor();
  inertiaGroup_->hide();
  resistanceGroup_->hide();
  chooseSide(1);
  chooseEmgMode(1);
  applyModel();
  applyUse();
  setInfo(QStringLiteral("Select person and exercise"));
}

// The start by model, with the A/D types of channels 1 and 2 as the settings hold them.
bool AdvancedTestWindow::readyToStart() {
  const int32_t model = unitLink().kvType;
  test_.settings.emgDivisor = multichannel_test::emgDivisor(model == int32_t(UnitModel::Q62x));
  testkit::LinkStartPlan& plan = linkStart();
  plan.serialTexts = {"MUSCLE"};
  plan.usbCommands = {{'J', 0}, {'m', 'F'}};
  const bool rateCommand = model >= int32_t(UnitModel::Q71x) && model <= int32_t(UnitModel::Q75x);
  if (rateCommand) plan.usbCommands.push_back({'H', 9});
  plan.usbCommands.push_back({'A', 'C'});
  if (model != int32_t(UnitModel::Q78)) {
    plan.usbCommands.push_back({'U', uint8_t(setup_.ad[0].type)});
    plan.usbCommands.push_back({'W', uint8_t(setup_.ad[1].type)});
  }
  return true;
}

ReadTick AdvancedTestWindow::readFrames() { return multichannel_test::ReadAdvancedFrames(test_, reader()); }

void AdvancedTestWindow::afterTick() {
  // A unit that went away (the base has said so) stops a recording as STOP does.
  if (!polling() && test_.measuring()) test_.unitLost();
  redisplay();
}

// Closing while recording has been agreed to ("Unsaved data will be lost"): the recording goes.
void AdvancedTestWindow::closing() {
  if (video_) video_->close();
  // The unit goes back to its usual rate before it is stopped.
  if (fastRateSent_ && linkStarted() && !serialUnit()) {
    SendUnitCommand('H', 9).then(this, [](LinkOutcome outcome) {
      if (outcome != LinkOutcome::Done) qWarning() << "TestAdvanced: rate not set back:" << int(outcome);
    });
  }
}

bool AdvancedTestWindow::event(QEvent* event) {
  if (event->type() == QEvent::Type(multichannel_test::kVideoStartedEvent)) {
    test_.VideoStarted();
    return true;
  }
  return LiveTestWindow::event(event);
}

void AdvancedTestWindow::pressStartStop() {
  multichannel_test::StartChoices choices;
  choices.person = persons_->person();
  choices.exercise = exercises_->exercise();
  for (size_t i = 0; i < 4; ++i) choices.adSensor[i] = setup_.ad[i].sensor;
  for (size_t i = 0; i < 2; ++i) choices.angleSensor[i] = setup_.angle[i].sensor;
  test_.PressStartStop(choices);
  // The test's answer to the press is shown even when it repeats its last text: the window may
  // have written its own ("Ready") into the line since, and a refused START says why.
  testInfoSeen_.clear();
  redisplay();
}

// The serial unit has one rate; a USB unit is told, and the test and graphs count at the rate
// told once the command went out.
void AdvancedTestWindow::chooseRate(int framesPerSecond) {
  if (serialUnit() || test_.measuring() || !linkStarted()) return;
  if (framesPerSecond == 1000) fastRateSent_ = true;
  testkit::LinkStartPlan command;
  command.usbCommands = {{'H', uint8_t(framesPerSecond == 1000 ? 0 : 9)}};
  changeMode(command, [this, framesPerSecond] {
    rate_ = framesPerSecond;
    setGraphRate(framesPerSecond);
  });
}

void AdvancedTestWindow::setInfo(const QString& text) { say(translated(text.toLatin1().constData())); }

// The information line says what the test waits for, or that the unit went away.
void AdvancedTestWindow::say(const QString& text) { info_->setText(lineText(text)); }

void AdvancedTestWindow::unitWentAway() { say({}); }

// The test's texts and button, and the choices closed while it records.
void AdvancedTestWindow::redisplay() {
  if (test_.infoString() != testInfoSeen_) {
    testInfoSeen_ = test_.infoString();
    if (!testInfoSeen_.isEmpty()) say(testInfoSeen_);
  }
  testTime_->setText(QString::number(test_.seconds()));
  emgTab_.instruction->setText(test_.emgInstruction().isEmpty() ? QString() : translated(test_.emgInstruction().toLatin1().constData()));
  startStop_->setText(translated(test_.buttonText().toLatin1().constData()));
  showButtonColour(startStop_, test_.buttonColour());
  const bool free = !test_.measuring();
  for (QWidget* w : std::initializer_list<QWidget*>{groupList_, personList_, exerciseList_, newPerson_})
    w->setEnabled(free);
  holdChoices(test_.choicesHeld());
  const bool rates = free && !serialUnit();
  fastRate_->setEnabled(rates);
  slowRate_->setEnabled(rates);
  for (size_t i = 0; i < 8; ++i) {
    QSpinBox* reference = emgTab_.channels[i].reference;
    if (reference->value() != test_.settings.emgReference[i]) {
      const QSignalBlocker quiet(reference);
      reference->setValue(test_.settings.emgReference[i]);
    }
  }
}

// From the START press until the recording ends the test holds the choices it was started with:
// what the recording takes cannot be changed meanwhile (the channel tabs, the description, the
// loads, the duration, the side and the EMG options), so the window shows what will be stored.
void AdvancedTestWindow::holdChoices(bool held) {
  for (AdvancedTab tab : {AdvancedTab::Force, AdvancedTab::Angle, AdvancedTab::Emg, AdvancedTab::Encoder})
    tabs_->widget(int(tab))->setEnabled(!held);
  for (QWidget* w : std::initializer_list<QWidget*>{description_, loadGroup_, inertiaGroup_, resistanceGroup_, terminateAfter_})
    w->setEnabled(!held);
  for (QMenu* menu : {sideMenu_, emgMenu_}) menu->menuAction()->setEnabled(!held);
}

void provideAdvancedWindows() {
  testkit::provideTestWindow<AdvancedTestWindow>(QStringLiteral("TestAdvanced"));
}

}  // namespace kinovar::multichannel_windows
