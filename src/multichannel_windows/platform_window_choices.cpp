// The force-platform test window's choices: the sensor lists and the look-ups of the platform and
// the angle sensors, the checks that name what is missing, the person and exercise, the tab
// colours that show what is chosen and in use, and the EMG set-ups.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "multichannel_test/start_checks.h"
#include "multichannel_windows/advanced_choices.h"
#include "multichannel_windows/platform_test_window.h"
#include "testkit/status_notes.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "lists/drop_list_fillers.h"
#include "numeric/sensor_type.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "widgets/number_box.h"

namespace kinovar::multichannel_windows {

void PlatformTestWindow::connectChoices() {
  connect(platformList_, &QComboBox::activated, this, [this] {
    setup_.platformSensor = platformList_->currentText();
    colourTabs();
    checkPlatformSensor();
  });
  connectChannelControls(this, angle_, setup_.angle, emgTab_.channels, setup_.emgMuscle,
                         {.useChanged = [this] { applyUse(); },
                          .angleSensorChosen = [this](int n) { lookupAngleSensor(n); },
                          .textChanged = [] {},
                          .referenceChanged = [this](size_t i, int value) { test_.settings.emgReference[i] = value; }});
  connect(terminateAfter_, &QSpinBox::valueChanged, this, [this](int seconds) { setup_.terminateAfter = seconds; });
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t person) {
    if (person != 0) return onPersonOrExercise();
    // A group change that ended a recording blanked the person: the person is the choice to make.
    if (choiceDrop()) say(testkit::statusParts(translated(choiceDrop()), translated("Select person")));
  });
  connect(exercises_, &testkit::ExerciseChoice::exerciseChosen, this, [this](int32_t, int32_t exercise) {
    if (exercise != 0) onPersonOrExercise();
  });
}

// CheckPlatformSensor: a platform must be chosen and registered ("Select force platform to use").
bool PlatformTestWindow::checkPlatformSensor() {
  if (!setup_.platformSensor.trimmed().isEmpty() && lookupPlatformSensor()) return true;
  // With no platform registered there is nothing to select: the status line says what to register,
  // where a box would come again at every choice.
  if (platformList_->count() == 0) {
    say(testkit::emptyListHintText(testkit::EmptyListHint::Sensor, kSensorForcePlatform));
    return false;
  }
  // The line says it too: "Ready" would not hold until a platform is chosen.
  const multichannel_test::StartRefusal refusal = multichannel_test::platformToChoose();
  say(refusal.text);
  multichannel_test::tellRefusal(refusal);
  return false;
}

// LookupPlatformSensor: the cells' offsets and gains and the platform's size go to the test.
bool PlatformTestWindow::lookupPlatformSensor() {
  const std::optional<SensorFacts> sensor = readSensor(setup_.platformSensor);
  if (!sensor) return false;
  test_.setPlatform(sensor->cellOffset, sensor->cellGain, sensor->sizeX, sensor->sizeZ);
  return true;
}

// LookupPlatformAngleSensor: the sensor's gain and offset; the calibration offset stays.
bool PlatformTestWindow::lookupAngleSensor(int n) {
  const std::optional<SensorFacts> sensor = readSensor(setup_.angle[size_t(n - 1)].sensor);
  if (!sensor) return false;
  multichannel_test::AngleCalibration& angle = test_.calibration.angle[size_t(n - 1)];
  angle.gain = sensor->gain;
  angle.sensorOffset = sensor->offset;
  return true;
}

// CheckAngleChannel: an angle in use needs a sensor and a joint named, and the sensor registered;
// an angle not in use passes.
bool PlatformTestWindow::checkAngleChannel(int n) {
  std::array<bool, 2> inUse{};
  inUse[size_t(n - 1)] = setup_.angle[size_t(n - 1)].use != 0;
  const std::optional<multichannel_test::StartRefusal> refusal = multichannel_test::angleRefusal(
      inUse, {setup_.angle[0].sensor, setup_.angle[1].sensor}, {setup_.angle[0].joint, setup_.angle[1].joint},
      [this](int channel) { return lookupAngleSensor(channel); });
  if (refusal) multichannel_test::tellRefusal(*refusal);
  return !refusal;
}

// A person or an exercise chosen: "Ready" once both are, and the platform checked at once.
void PlatformTestWindow::onPersonOrExercise() {
  if (persons_->person() != 0 && exerciseList_->count() == 0) {
    // None of the kind registered: the list cannot be chosen from, so the line says where to
    // register one.
    say(testkit::emptyListHintText(testkit::EmptyListHint::Exercise, exercise_kind::kForcePlatform));
  } else {
    if (persons_->person() != 0 && exercises_->exercise() != 0) setInfo(QStringLiteral("Ready"));
    checkPlatformSensor();
  }
  // What the change ended; with the person blanked (a group change), the person is to choose next.
  if (choiceDrop() && persons_->person() == 0)
    say(testkit::statusParts(translated(choiceDrop()), translated("Select person")));
  else if (choiceDrop())
    setInfo(QString::fromLatin1(choiceDrop()));
}

// ColourPlatformTabs: the platform tab green when a platform is chosen, red when not; the angle
// and EMG tabs green while a channel of theirs is in use.
void PlatformTestWindow::colourTabs() {
  const auto used = [](const auto& controls) {
    return std::any_of(controls.begin(), controls.end(), [](const auto& c) { return c.use->isChecked(); });
  };
  QTabBar* bar = tabs_->tabBar();
  bar->setTabTextColor(int(PlatformTab::Platform), setup_.platformSensor.trimmed().isEmpty() ? QColor(255, 0, 0) : QColor(0, 128, 0));
  bar->setTabTextColor(int(PlatformTab::Angle), used(angle_) ? QColor(0, 128, 0) : QColor(Qt::black));
  bar->setTabTextColor(int(PlatformTab::Emg), used(emgTab_.channels) ? QColor(0, 128, 0) : QColor(Qt::black));
}

// A "Use" box enables its angle's controls.
void PlatformTestWindow::applyUse() {
  for (AngleControls& c : angle_) c.group->setEnabled(c.use->isChecked());
  colourTabs();
}

// What the test reads of the window's choices, whenever it reads them: what the controls show now.
void PlatformTestWindow::writeChoices(multichannel_test::PlatformSettings& s,
                                      multichannel_test::PlatformHeaderTexts& h) const {
  const auto checked = [](const std::array<QAction*, 3>& items) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]->isChecked()) return int16_t(i + 1);
    return int16_t(1);
  };
  s.terminateAfter = terminateAfter_->value();
  s.skipStandingCheck = skipCheck_->isChecked();
  for (size_t i = 0; i < 2; ++i) {
    s.angleInUse[i] = angle_[i].use->isChecked();
    s.angleTarget[i] = float(angle_[i].target->value());
  }
  // A ticked channel is stored even where the unit offers it not (EMG 5 to 8 of a set-up recalled on
  // the serial unit, whose blocks hold zeros), as the advanced window stores it.
  for (size_t i = 0; i < 8; ++i) s.emgInUse[i] = emgTab_.channels[i].use->isChecked();
  s.emgMode = emgMode() == 2 ? multichannel_test::EmgMode::Percent : multichannel_test::EmgMode::Millivolts;
  h.group = persons_->storedGroup();
  h.description = description_->text();
  h.side = checked(sides_);
  h.swayTestType = checked(swayTypes_);
  for (size_t i = 0; i < 2; ++i) h.angleJoint[i] = angle_[i].joint->text();
  for (size_t i = 0; i < 8; ++i) h.emgMuscle[i] = emgTab_.channels[i].muscle->text();
}

// The test opened its twins; one that could not be created is told with its code, and a start
// is then refused when the twin cannot be emptied.
void PlatformTestWindow::reportTwins() {
  const std::array<std::pair<QStringView, const char*>, 2> twins{{{u"ForcePlatformTest3D", shownText("Create 3D error:")},
                                                                  {u"ForcePlatformTest2D", shownText("Create 2D error:")}}};
  for (const auto& [label, message] : twins) {
    const tables::TableAccess& twin = tables::TableAccess::of(label);
    if (!twin.isOpen()) PromptService::tell(translated(message) + QLatin1Char(' ') + QString::number(twin.errorCode()));
  }
}

registers::EmgSetup PlatformTestWindow::emgSetup() const { return emgSetupOf(emgTab_.channels); }

void PlatformTestWindow::saveEmgSetup() { registers::SaveEmgSetup(persons_->person(), emgSetup()); }

void PlatformTestWindow::recallEmgSetup() {
  if (recallEmgSetupInto(*this, persons_->person(), emgTab_.channels)) applyUse();
}

}  // namespace kinovar::multichannel_windows
