// The rehab test window's part in the selection (multichannel_test/rehab_selection.h): the sensors
// its settings name, a sensor chosen from its list, the choices handed over before the selection
// runs, and the loads it works out shown.
#include <QLabel>

#include "core/picture.h"
#include "multichannel_windows/rehab_test_window.h"
#include "platform/shown_text.h"
#include "shell/global_data.h"

namespace kinovar::multichannel_windows {
namespace {

using multichannel_test::CheckRehabChannel1Sensor;
using multichannel_test::CheckRehabChannel2Sensor;
using multichannel_test::LookupRehabSensor;
using multichannel_test::RehabSensor;
using multichannel_test::RehabSensorState;

// The setting that names `sensor`.
QString& sensorSetting(RehabSetup& s, RehabSensor sensor) {
  switch (sensor) {
    case RehabSensor::Channel1: return s.force1SensorDescr;
    case RehabSensor::Channel2: return s.force2SensorDescr;
    case RehabSensor::Encoder: return s.encoderDescr;
    case RehabSensor::Angle: break;
  }
  return s.angle1SensorDescr;
}

}  // namespace

RehabSensorState RehabTestWindow::sensorState() {
  const RehabSetup& s = setup_;
  return {.names = {.encoder = s.encoderDescr,
                    .useAd = s.useAd != 0,
                    .adChannel = s.adChannel,
                    .channel1 = s.force1SensorDescr,
                    .channel2 = s.force2SensorDescr,
                    .useAngle = s.useAngle1 != 0,
                    .angle = s.angle1SensorDescr,
                    .joint = s.angle1Descr},
          .choices = &test_.choices,
          .calibration = &test_.calibration,
          .encoderRequired = encoderRequired_};
}

// The selection reads person, exercise and type from the test, so they are handed over first.
void RehabTestWindow::applySelection() {
  test_.passOverUnready();
  // A person chosen (with an exercise and a type) is measured once the person before is still.
  if (persons_->person() != 0) armWhenQuiet();
  else stopAwaitingArming();
  selection_.ApplyRehabSelection();
  // The selection says what it waits for; what the change of choice ended is said after it.
  // With the person blanked (a group change), the person is what arms it again.
  if (choiceDrop()) {
    const QString dropped = translated(choiceDrop());
    setInfo(persons_->person() == 0 ? testkit::statusParts(dropped, translated("Select person")) : dropped);
    dropTold_ = true;
  }
}

void RehabTestWindow::showLoads() {
  const multichannel_test::RehabLoads& loads = selection_.loads();
  percentBwLabel_->setText(shownFigure(loads.percentBw, 1));
  bwLoad_->setText(shownFigure(loads.bodyWeightShare, 1));
  totalLoadLabel_->setText(shownFigure(loads.total, 1));
  loadLine_->setText(translated(shownText("Load:")) + u' ' + shownFigure(loads.total, 1) + u' ' + glo().loadUnitText);
}

void RehabTestWindow::chooseSensor(RehabSensor sensor, const QString& description) {
  sensorSetting(setup_, sensor) = description;
  RehabSensorState state = sensorState();  // with the sensor just chosen
  switch (sensor) {
    case RehabSensor::Channel1:
      test_.calibration.channel1.zeroShift = 0;
      CheckRehabChannel1Sensor(state);
      break;
    case RehabSensor::Channel2:
      test_.calibration.channel2.zeroShift = 0;
      CheckRehabChannel2Sensor(state);
      break;
    case RehabSensor::Angle:
      LookupRehabSensor(state, sensor);
      break;
    case RehabSensor::Encoder:
      LookupRehabSensor(state, sensor);
      ShowRehabChannelControls();
      break;
  }
  selection_.recheckSelection();
}

}  // namespace kinovar::multichannel_windows
