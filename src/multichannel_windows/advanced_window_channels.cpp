// The advanced test window's channel set-up: the sensor lists and the look-ups of their
// calibration, the channels in use and the tabs marked by them, the person and exercise with the
// loads worked out from them, and the EMG set-ups.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "link/unit_link.h"
#include "core/picture.h"
#include "multichannel_windows/advanced_test_window.h"
#include "shell/global_data.h"
#include "testkit/person_choice.h"
#include "widgets/number_box.h"

namespace kinovar::multichannel_windows {
namespace {

// Models 2 to 5 take the A/D types and the exercise's encoder input.
bool takesChannelCommands() {
  const int32_t model = unitLink().kvType;
  return model >= int32_t(UnitModel::Q71) && model <= int32_t(UnitModel::Q75x);
}

// A command that cannot go out (the link closed meanwhile) is no fault worth a box; it is logged.
void send(QObject* context, uint8_t code, uint8_t argument) {
  SendUnitCommand(code, argument).then(context, [code](LinkOutcome outcome) {
    if (outcome != LinkOutcome::Done) qWarning() << "TestAdvanced: command" << char(code) << "not sent:" << int(outcome);
  });
}

void setQuietly(NumberBox* box, double value) {
  const QSignalBlocker quiet(box);
  box->setValue(value);
}

}  // namespace

void AdvancedTestWindow::connectChannels() {
  for (int n = 1; n <= 4; ++n) {
    AdControls& c = ad_[size_t(n - 1)];
    AdChannelSetup& s = setup_.ad[size_t(n - 1)];
    connect(c.use, &QCheckBox::toggled, this, [this, &s](bool on) {
      s.use = on;
      applyUse();
    });
    connect(c.sensor, &QComboBox::activated, this, [this, &s, &c, n] {
      s.sensor = c.sensor->currentText();
      chooseAdSensor(n);
    });
    connect(c.description, &QLineEdit::textChanged, this, [&s](const QString& text) { s.description = text; });
    if (c.type) connect(c.type, &QButtonGroup::idClicked, this, [this, n](int id) { chooseAdType(n, id == 2 ? 5 : 2); });
  }
  connectChannelControls(this, angle_, setup_.angle, emgTab_.channels, setup_.emgMuscle,
                         {.useChanged = [this] { applyUse(); },
                          .angleSensorChosen = [this](int n) { lookupAngleSensor(n); },
                          .textChanged = [this] { showEmgCurves(); },
                          .referenceChanged = [this](size_t i, int value) { test_.settings.emgReference[i] = value; }});
  connect(useEncoder_, &QCheckBox::toggled, this, [this](bool on) {
    setup_.useEncoder = on;
    applyUse();
  });
  connect(encoderType_, &QButtonGroup::idClicked, this, [this](int type) { chooseEncoderType(type); });
  connect(showWork_, &QCheckBox::toggled, this, [this](bool on) {
    setup_.showWork = on;
    encoderTextsChanged();
  });
  connect(linearEncoder_, &QComboBox::activated, this, [this] {
    setup_.linearEncoder = linearEncoder_->currentText();
    lookupEncoderSensor();
  });
  connect(rotaryEncoder_, &QComboBox::activated, this, [this] {
    setup_.rotaryEncoder = rotaryEncoder_->currentText();
    lookupEncoderSensor();
  });
  connect(terminateAfter_, &QSpinBox::valueChanged, this, [this](int seconds) { setup_.terminateAfter = seconds; });
  connect(externalLoad_, &NumberBox::valueChanged, this, [this](double load) {
    setup_.externalLoad = float(load);
    showLoads();
  });
  connect(friction_, &NumberBox::valueChanged, this, [this](double load) {
    setup_.frictionLoad = float(load);
    showLoads();
  });
  connect(wheelInertia_, &NumberBox::valueChanged, this, [this](double inertia) {
    setup_.wheelInertia = float(inertia);
    showLoads();
  });
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this] { onPersonChosen(); });
  connect(exercises_, &testkit::ExerciseChoice::exerciseChosen, this, [this] { onExerciseChosen(); });
}

// LookupAdSensor: the offset of the sensor with the channel's zero correction, and its gain.
bool AdvancedTestWindow::lookupAdSensor(int n) {
  const size_t i = size_t(n - 1);
  const std::optional<SensorFacts> sensor = readSensor(setup_.ad[i].sensor);
  if (!sensor) return false;
  sensorOffset_[i] = sensor->offset;
  test_.calibration.adOffset[i] = sensor->offset + zeroCorrection_[i];
  test_.calibration.adGain[i] = sensor->gain;
  return true;
}

bool AdvancedTestWindow::lookupAngleSensor(int n) {
  const size_t i = size_t(n - 1);
  const std::optional<SensorFacts> sensor = readSensor(setup_.angle[i].sensor);
  if (!sensor) return false;
  test_.calibration.angle[i].gain = sensor->gain;
  test_.calibration.angle[i].sensorOffset = sensor->offset;
  return true;
}

// The encoder of the chosen type: counts per metre of a linear encoder, per revolution of a rotary.
bool AdvancedTestWindow::lookupEncoderSensor() {
  const bool linear = setup_.encoderType == 1;
  const std::optional<SensorFacts> sensor = readSensor(linear ? setup_.linearEncoder : setup_.rotaryEncoder);
  if (!sensor) return false;
  test_.calibration.ticksPerMetre = linear ? sensor->ticksPerMetre : uint32_t(sensor->ticksPerRevolution);
  return true;
}

// Another sensor drops the zero of the one before.
void AdvancedTestWindow::chooseAdSensor(int n) {
  zeroCorrection_[size_t(n - 1)] = 0;
  lookupAdSensor(n);
}

void AdvancedTestWindow::chooseAdType(int n, int type) {
  AdChannelSetup& s = setup_.ad[size_t(n - 1)];
  s.type = type;
  fillSensorList(ad_[size_t(n - 1)].sensor, type, s.sensor);
  if (takesChannelCommands()) send(this, n == 1 ? 'U' : 'W', uint8_t(type));
}

void AdvancedTestWindow::chooseEncoderType(int type) {
  setup_.encoderType = type;
  lookupEncoderSensor();
  markUsedTabs();
  encoderTextsChanged();
}

void AdvancedTestWindow::onPersonChosen() { applyPersonExercise(); }

void AdvancedTestWindow::onExerciseChosen() {
  const std::optional<ExerciseFacts> exercise = readExercise(exercises_->exercise());
  if (exercise && takesChannelCommands()) {
    if (const std::optional<SensorFacts> sensor = readSensor(exercise->sensor)) {
      const bool linear = sensor->type == kSensorLinearEncoder;
      (linear ? setup_.linearEncoder : setup_.rotaryEncoder) = exercise->sensor;
      fillSensorList(linear ? linearEncoder_ : rotaryEncoder_, linear ? kSensorLinearEncoder : kSensorRotaryEncoder, exercise->sensor);
      lookupEncoderSensor();
    }
    send(this, 'Q', exercise->encoderNo);
  }
  applyPersonExercise();
}

// ApplyPersonExercise: the load entries of the exercise's machine, an ergometer's resistance
// preset from the person's weight, and the loads and "Ready" once both are chosen.
void AdvancedTestWindow::applyPersonExercise() {
  bodyWeightKg_ = persons_->person() != 0 ? bodyWeightKg(persons_->person()) : 0;
  if (exercises_->exercise() != 0) {
    const std::optional<ExerciseFacts> exercise = readExercise(exercises_->exercise());
    exerciseType_ = exercise ? exercise->machineType : 0;
    exercisePercent_ = exercise ? exercise->bodyWeightPercent : 0;
    const LoadEntries entries = loadEntriesOf(exerciseType_);
    loadGroup_->setVisible(entries == LoadEntries::Load);
    inertiaGroup_->setVisible(entries == LoadEntries::Inertia);
    resistanceGroup_->setVisible(entries == LoadEntries::Resistance);
    if (entries == LoadEntries::Resistance) {
      setup_.frictionLoad = ergometerResistance(bodyWeightKg_, exercisePercent_, glo().loadUnit);
      setQuietly(friction_, setup_.frictionLoad);
    }
  }
  if (persons_->person() != 0 && exercises_->exercise() != 0) showLoads();
  showReadiness();
}

AdvancedLoads AdvancedTestWindow::loads() const {
  return ComputeAdvancedLoads({.machineType = exerciseType_,
                               .bodyWeightPercent = exercisePercent_,
                               .bodyWeightKg = bodyWeightKg_,
                               .externalLoad = float(externalLoad_->value()),
                               .frictionLoad = float(friction_->value()),
                               .wheelInertia = float(wheelInertia_->value()),
                               .loadUnit = glo().loadUnit});
}

void AdvancedTestWindow::showLoads() {
  const AdvancedLoads shown = loads();
  percentBw_->setText(shownFigure(shown.percentBw, 1));
  bwPercentLoad_->setText(shownFigure(shown.bwPercentLoad, 1));
  totalLoad_->setText(shownFigure(shown.totalShown, 1));
}

// "Ready" once a person, an exercise and a channel to record are chosen; until then the line says
// what is missing. Not while a START holds the choices: the line is the test's then.
void AdvancedTestWindow::showReadiness() {
  if (test_.choicesHeld()) return;
  const bool chosen = persons_->person() != 0 && exercises_->exercise() != 0;
  if (chosen) test_.takeChoices();
  if (choiceDrop()) return setInfo(QString::fromLatin1(choiceDrop()));  // what the change ended
  if (!chosen) return setInfo(QStringLiteral("Select person and exercise"));
  setInfo(QString::fromLatin1(test_.channelChosen() ? "Ready" : multichannel_test::kSelectChannel));
}

float AdvancedTestWindow::frictionLoad() const { return setup_.frictionLoad; }

// MarkUsedTabs: a tab with a channel in use shows its title in green; the encoder list of the
// chosen type is the one that can be chosen from.
void AdvancedTestWindow::markUsedTabs() {
  const auto used = [](const auto& controls) {
    return std::any_of(controls.begin(), controls.end(), [](const auto& c) { return c.use->isChecked(); });
  };
  const std::array<std::pair<AdvancedTab, bool>, 4> marks{{{AdvancedTab::Force, used(ad_)},
                                                           {AdvancedTab::Angle, used(angle_)},
                                                           {AdvancedTab::Emg, used(emgTab_.channels)},
                                                           {AdvancedTab::Encoder, useEncoder_->isChecked()}}};
  for (const auto& [tab, inUse] : marks) tabs_->tabBar()->setTabTextColor(int(tab), inUse ? QColor(0, 128, 0) : QColor(Qt::black));
  if (!useEncoder_->isChecked()) return;
  linearEncoder_->setEnabled(setup_.encoderType == 1);
  rotaryEncoder_->setEnabled(setup_.encoderType == 2);
  showWork_->setEnabled(setup_.encoderType == 2);
  lookupEncoderSensor();
}

// A "Use" box enables its channel's controls.
void AdvancedTestWindow::applyUse() {
  for (AdControls& c : ad_) c.group->setEnabled(c.use->isChecked());
  for (AngleControls& c : angle_) c.group->setEnabled(c.use->isChecked());
  encoderGroup_->setEnabled(useEncoder_->isChecked());
  markUsedTabs();
  showEmgCurves();
  showReadiness();
}

// What the test reads of the window's choices, whenever it reads them: what the controls show now.
void AdvancedTestWindow::writeChoices(multichannel_test::AdvancedSettings& s,
                                      multichannel_test::AdvancedHeaderTexts& h) const {
  s.rate = rate_;
  s.durationSeconds = terminateAfter_->value();
  s.encoderInUse = useEncoder_->isChecked();
  s.encoderType = int16_t(std::max(0, encoderType_->checkedId()));
  s.flywheelEnergy = showWork_->isChecked();
  s.wheelInertia = float(wheelInertia_->value());
  for (size_t i = 0; i < 4; ++i) s.adInUse[i] = ad_[i].use->isChecked();
  for (size_t i = 0; i < 2; ++i) {
    s.adType[i] = int16_t(ad_[i].type->checkedId() == 2 ? 5 : 2);
    s.angleInUse[i] = angle_[i].use->isChecked();
    s.angleTarget[i] = float(angle_[i].target->value());
  }
  for (size_t i = 0; i < 8; ++i) s.emgInUse[i] = emgTab_.channels[i].use->isChecked();
  s.emgMode = percent_->isChecked() ? multichannel_test::EmgMode::Percent : multichannel_test::EmgMode::Millivolts;
  s.activateVideo = activateVideo_->isChecked();
  h.group = persons_->storedGroup();
  h.description = description_->text();
  h.side = int16_t(shownSide());
  const AdvancedLoads chosen = loads();
  h.externalLoad = chosen.externalStored;
  h.totalLoad = chosen.totalStored;
  h.percentBw = chosen.percentBw;
  for (size_t i = 0; i < 4; ++i) h.adDescription[i] = ad_[i].description->text();
  for (size_t i = 0; i < 2; ++i) h.angleJoint[i] = angle_[i].joint->text();
  for (size_t i = 0; i < 8; ++i) h.emgMuscle[i] = emgTab_.channels[i].muscle->text();
}

registers::EmgSetup AdvancedTestWindow::emgSetup() const { return emgSetupOf(emgTab_.channels); }

void AdvancedTestWindow::saveEmgSetup() { registers::SaveEmgSetup(persons_->person(), emgSetup()); }

void AdvancedTestWindow::recallEmgSetup() {
  if (recallEmgSetupInto(*this, persons_->person(), emgTab_.channels)) applyUse();
}

}  // namespace kinovar::multichannel_windows
