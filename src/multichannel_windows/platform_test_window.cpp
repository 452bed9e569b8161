#include "multichannel_windows/platform_test_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QPushButton>
#include <QSpinBox>

#include "core/picture.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "multichannel_test/platform_reader.h"
#include "jump_test/force_platform.h"
#include "shell/window_entry_points.h"
#include "testkit/person_choice.h"
#include "testkit/test_helpers.h"
#include "testkit/window_controls.h"

namespace kinovar::multichannel_windows {
namespace {


bool platformOnSerialUnit() { return unitLink().kvType == int32_t(UnitModel::Q62x); }

testkit::TestWindowSpec platformSpec() {
  return testkit::TestWindowSpec{.procedure = QStringLiteral("TestForcePlatform"),
                                 .caption = QStringLiteral("Force platform test"),
                                 .settingsKey = QStringLiteral("ForcePlateSetup"),
                                 .numbers = {{TestFamily::ForcePlatformTest1, QStringLiteral("ForcePlatformTest1"), QStringLiteral("FPLT1:TESTNO")}},
                                 .tickHundredths = 5,
                                 .frames = frameRuleOf(FrameFamily::ForcePlatform, platformOnSerialUnit()),
                                 .helpTopic = QStringLiteral("1031.htm")};
}

}  // namespace

PlatformTestWindow::PlatformTestWindow(QWidget* parent) : LiveTestWindow(platformSpec(), parent) {
  build();
  connectChoices();
  connectGraphs();
  test_.hooks.redisplay = [this] { redisplay(); };
  test_.hooks.normalisationFinished = [] { testkit::AcceptedTrialBeep(); };
  test_.hooks.loadPlatformSensor = [this] { return lookupPlatformSensor(); };
  test_.hooks.loadAngleSensor = [this](int n) { return lookupAngleSensor(n); };
  // Once the controls it reads exist.
  test_.hooks.chosen = [this](multichannel_test::PlatformSettings& s, multichannel_test::PlatformHeaderTexts& h) {
    writeChoices(s, h);
  };
  connect(activateVideo_, &QCheckBox::toggled, this, [this](bool on) {
    if (on && !video_) video_ = WindowEntryPoints::start(QStringLiteral("RuzevaCaptureOCX"), this);
    if (!on && video_) video_->close();
  });
}

PlatformTestWindow::~PlatformTestWindow() = default;

// Every person, the exercises of force platforms (machine type 6).
void PlatformTestWindow::fillDropLists() {
  persons_->fill();
  exercises_->fill();
}

// LoadForcePlateSetup, then the opening state: the angle sensors chosen looked up, millivolts,
// both sides, eyes open, the twins checked, the tab colours and what the unit model offers. The
// platform itself is looked up only once it is needed (a choice, the list, START).
void PlatformTestWindow::bindSettings(trials::WindowSettings& settings) {
  bindPlatformSetup(settings, setup_);
  showSetup();
  for (int n = 1; n <= 2; ++n)
    if (!setup_.angle[size_t(n - 1)].sensor.isEmpty()) lookupAngleSensor(n);
  chooseEmgMode(1);
  chooseSide(1);
  chooseSwayTestType(1);
  setInfo(QStringLiteral("Select person and exercise"));
  reportTwins();
  applyModel();
  applyUse();
}

// The start by model: the serial unit's platform stream; the USB units' F frames, models 2, 4 and
// 5 at 100 frames a second, and A/D types 2 except on model 6.
bool PlatformTestWindow::readyToStart() {
  const int32_t model = unitLink().kvType;
  test_.settings.emgDivisor = multichannel_test::emgDivisor(model == int32_t(UnitModel::Q62x));
  testkit::LinkStartPlan& plan = linkStart();
  plan.serialTexts = {"PLATFORM"};
  plan.usbCommands = {{'J', 0}};
  const bool forceMode = model == int32_t(UnitModel::Q73) || model == int32_t(UnitModel::Q75x) ||
                         model == int32_t(UnitModel::Q78);
  if (forceMode) plan.usbCommands.push_back({'m', 'F'});
  if (model == int32_t(UnitModel::Q71)) plan.usbCommands.push_back({'H', 9});
  if (model == int32_t(UnitModel::Q73) || model == int32_t(UnitModel::Q75x))
    plan.usbCommands.insert(plan.usbCommands.end(), {{'H', 9}, {'H', 9}});
  plan.usbCommands.push_back({'A', 'C'});
  if (model != int32_t(UnitModel::Q78)) plan.usbCommands.insert(plan.usbCommands.end(), {{'U', 2}, {'W', 2}});
  return true;
}

ReadTick PlatformTestWindow::readFrames() { return multichannel_test::ReadPlatformTestFrames(test_, reader()); }

void PlatformTestWindow::afterTick() {
  // A unit that went away (the base has said so) stops a recording as STOP does.
  if (!polling() && test_.recording()) test_.unitLost();
  redisplay();
}

// Closing while recording has been agreed to ("Unsaved data will be lost"): the recording goes.
void PlatformTestWindow::closing() {
  if (video_) video_->close();
}

void PlatformTestWindow::pressStartStop() {
  multichannel_test::PlatformStartChoices choices;
  choices.person = persons_->person();
  choices.exercise = exercises_->exercise();
  choices.platformSensor = setup_.platformSensor;
  for (size_t i = 0; i < 2; ++i) choices.angleSensor[i] = setup_.angle[i].sensor;
  test_.StartPlatformTest(choices);
  // The test's answer to the press is shown even when it repeats its last text: the window may
  // have written its own ("Ready") into the line since, and a refused START says why.
  testInfoSeen_.clear();
  redisplay();
}

// "Zero platform" holds the present load as each cell's zero, once the platform is known.
void PlatformTestWindow::zeroPlatform() {
  if (checkPlatformSensor()) test_.ZeroPlatform();
}

void PlatformTestWindow::setInfo(const QString& text) { info_->setText(translated(text.toLatin1().constData())); }

// The test's texts and button, and the choices closed while it records.
void PlatformTestWindow::redisplay() {
  if (test_.infoString() != testInfoSeen_) {
    testInfoSeen_ = test_.infoString();
    if (!testInfoSeen_.isEmpty()) info_->setText(testInfoSeen_);
  }
  testTime_->setText(QString::number(test_.seconds()));
  swayResult_->setText(shownFigure(test_.swayPath(), 2));
  emgTab_.instruction->setText(test_.emgInstruction().isEmpty() ? QString() : translated(test_.emgInstruction().toLatin1().constData()));
  startStop_->setText(translated(test_.buttonText().toLatin1().constData()));
  showButtonColour(startStop_, test_.buttonColour());
  const bool free = !test_.recording();
  for (QWidget* w : std::initializer_list<QWidget*>{groupList_, personList_, exerciseList_, newPerson_}) w->setEnabled(free);
  resetSway_->setEnabled(free);
  holdChoices(test_.choicesHeld());
  for (size_t i = 0; i < 8; ++i) {
    QSpinBox* reference = emgTab_.channels[i].reference;
    if (reference->value() != test_.settings.emgReference[i]) {
      const QSignalBlocker quiet(reference);
      reference->setValue(test_.settings.emgReference[i]);
    }
  }
}

// From the START press until the recording ends the test holds the choices it was started with:
// what the standing check and the recording take cannot be changed meanwhile (the platform, angle
// and EMG tabs, the description, the duration, the sway test type, the side and the EMG options),
// so the window shows what will be stored.
void PlatformTestWindow::holdChoices(bool held) {
  for (PlatformTab tab : {PlatformTab::Platform, PlatformTab::Angle, PlatformTab::Emg})
    tabs_->widget(int(tab))->setEnabled(!held);
  description_->setEnabled(!held);
  terminateAfter_->setEnabled(!held);
  for (const std::array<QAction*, 3>& items : {swayTypes_, sides_})
    for (QAction* item : items) item->setEnabled(!held);
  emgMenu_->menuAction()->setEnabled(!held);
}

void providePlatformWindow() {
  testkit::provideTestWindow<PlatformTestWindow>(QStringLiteral("TestForcePlatform"));
}

}  // namespace kinovar::multichannel_windows
