/*
 * Lists the Sensor register's descriptions, copies a chosen sensor's calibration into the test,
 * and checks that the sensors the chosen type needs are given. Each check is a small function
 * returning Passed or the check that failed; firstFailedRehabCheck runs them in a fixed order
 * without boxes, and the Check wrappers show a failure's box through tellRehabCheck. The look-ups
 * write into the choices and calibration that RehabSensorState points to, so both pointers must be
 * set before any look-up.
 */
#include "multichannel_test/rehab_sensors.h"

#include <cmath>

#include "multichannel_test/start_checks.h"
#include "platform/shown_text.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_test {
namespace {

using tables::TableAccess;

// A name of blanks only counts as no name.
bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// Angle leaves the switch, so every path ends in a reference; any value outside the enum gets the
// angle's name too.
const QString& descriptionOf(const RehabSensorNames& s, RehabSensor sensor) {
  switch (sensor) {
    case RehabSensor::Channel1: return s.channel1;
    case RehabSensor::Channel2: return s.channel2;
    case RehabSensor::Encoder: return s.encoder;
    case RehabSensor::Angle: break;
  }
  return s.angle;
}

}  // namespace

// With no type every sensor is listed; with byTypeKey the scan walks SensorTypeKey from 0,
// otherwise record order. The callback returns true to keep scanning.
QStringList rehabSensorList(std::optional<int32_t> type, bool byTypeKey) {
  QStringList names;
  tables::withOwnTable(u"Sensor", [&](TableAccess& sensors) {
    const auto take = [&](tables::Record& r) {
      // Trimmed, like the descriptions readSensor is given.
      if (!type || r.get<int32_t>(u"SEN:SENSORTYPE") == *type) names << r.text(r.table().field(u"SEN:SENSORDESCR")).trimmed();
      return true;
    };
    if (byTypeKey) {
      sensors.scanInOrder(sensors.key(u"SEN:SensorTypeKey"), 0, take);
    } else {
      sensors.scan(take);
    }
  });
  return names;
}

QString standardLinearEncoder() {
  QString description;
  tables::withOwnTable(u"Sensor", [&](TableAccess& sensors) {
    sensors.scan([&](tables::Record& r) {
      // Returning true skips the record; false stops the scan, so the first default linear encoder
      // in record order wins.
      if (r.get<int32_t>(u"SEN:SENSORTYPE") != kSensorLinearEncoder || r.get<uint8_t>(u"SEN:DEFAULT") != 1) return true;
      description = r.text(r.table().field(u"SEN:SENSORDESCR")).trimmed();
      return false;
    });
  });
  return description;
}

bool LookupRehabSensor(RehabSensorState& state, RehabSensor sensor) {
  // The sensors are registered without blanks around their descriptions.
  const std::optional<SensorFacts> found = readSensor(descriptionOf(state.names, sensor).trimmed());
  // Dereferenced for every sensor, the encoder included, so the calibration pointer must be set.
  RehabCalibration& c = *state.calibration;
  switch (sensor) {
    case RehabSensor::Channel1:
    case RehabSensor::Channel2: {
      if (!found) return false;
      RehabChannel& channel = sensor == RehabSensor::Channel1 ? c.channel1 : c.channel2;
      channel.gain = found->gain;
      // Truncated toward zero: an offset of 3.7 gives 3, and -3.7 gives -3.
      channel.sensorOffset = int32_t(std::trunc(found->offset));
      return true;
    }
    case RehabSensor::Encoder:
      // Written even when the sensor is not found, unlike the channels and angle, which keep their
      // previous values.
      state.choices->ticksPerMetre = found ? found->ticksPerMetre : kUnknownEncoderTicks;
      return found.has_value();
    case RehabSensor::Angle:
      if (!found) return false;
      c.angleGain = found->gain;
      c.angleSensorOffset = found->offset;
      return true;
  }
  // Reached only with a value outside the enum.
  return false;
}

namespace {

RehabCheck encoderCheck(RehabSensorState& state) {
  // Passes without a look-up, so ticksPerMetre stays as it was.
  if (!state.encoderRequired) return RehabCheck::Passed;
  // A blank name fails before the register is read.
  if (blank(state.names.encoder) || !LookupRehabSensor(state, RehabSensor::Encoder)) return RehabCheck::Encoder;
  return RehabCheck::Passed;
}

// The isometric test records nothing but a force: without a force sensor switched on its START
// would wait for a threshold that is never passed.
RehabCheck forceCheck(RehabSensorState& state) {
  return rehabForceSwitchedOn(state) ? RehabCheck::Passed : RehabCheck::ForceOff;
}

RehabCheck channel1Check(RehabSensorState& state) {
  const RehabSensorNames& s = state.names;
  // Only the active channel is checked: with A/D off, or channel 2 active, channel 1 passes
  // without a look-up.
  if (!s.useAd || s.adChannel != 1) return RehabCheck::Passed;
  if (blank(s.channel1) || !LookupRehabSensor(state, RehabSensor::Channel1)) return RehabCheck::Channel1;
  return RehabCheck::Passed;
}

RehabCheck channel2Check(RehabSensorState& state) {
  const RehabSensorNames& s = state.names;
  if (!s.useAd || s.adChannel != 2) return RehabCheck::Passed;
  if (blank(s.channel2) || !LookupRehabSensor(state, RehabSensor::Channel2)) return RehabCheck::Channel2;
  return RehabCheck::Passed;
}

RehabCheck angleCheck(RehabSensorState& state) {
  const RehabSensorNames& s = state.names;
  if (!s.useAngle) return RehabCheck::Passed;
  // Checked in turn: a blank sensor name, then a blank joint name, then the look-up. A look-up
  // failure is AngleLookup, which has no box.
  if (blank(s.angle)) return RehabCheck::AngleSensor;
  if (blank(s.joint)) return RehabCheck::JointName;
  return LookupRehabSensor(state, RehabSensor::Angle) ? RehabCheck::Passed : RehabCheck::AngleLookup;
}

}  // namespace

bool rehabForceSwitchedOn(const RehabSensorState& state) {
  // Without choices the type counts as not isometric, so the check passes.
  const bool isometric = state.choices && state.choices->type == RehabType::Isometric;
  return !isometric || state.names.useAd;
}

// Passed, ForceOff and AngleLookup give null, and for them tellRehabCheck shows no box.
const char* rehabCheckMessage(RehabCheck check) {
  switch (check) {
    case RehabCheck::Encoder: return shownText("Select encoder to use");
    case RehabCheck::Channel1: return shownText("Select A/D CH1 sensor to use");
    case RehabCheck::Channel2: return shownText("Select Force sensor on CH2");
    case RehabCheck::AngleSensor: return shownText("Select Angle sensor to use");
    case RehabCheck::JointName: return shownText("Name joint to measure");
    case RehabCheck::Passed:
    case RehabCheck::ForceOff:
    case RehabCheck::AngleLookup: break;
  }
  return nullptr;
}

const char* rehabCheckLine(RehabCheck check) {
  switch (check) {
    case RehabCheck::ForceOff: return shownText("Switch on a force sensor: Force sensors, Use A/D");
    // The line for an angle sensor not found reuses the text for selecting one.
    case RehabCheck::AngleLookup: return rehabCheckMessage(RehabCheck::AngleSensor);
    default: return rehabCheckMessage(check);
  }
}

bool tellRehabCheck(RehabCheck check) {
  // Any failure returns false, even ForceOff and AngleLookup, which have no box.
  if (check == RehabCheck::Passed) return true;
  if (const char* message = rehabCheckMessage(check)) tellRefusal(refusalInBox(message));
  return false;
}

bool CheckRehabChannel1Sensor(RehabSensorState& state) { return tellRehabCheck(channel1Check(state)); }
bool CheckRehabChannel2Sensor(RehabSensorState& state) { return tellRehabCheck(channel2Check(state)); }
bool CheckRehabAngleSensor(RehabSensorState& state) { return tellRehabCheck(angleCheck(state)); }

RehabCheck firstFailedRehabCheck(RehabSensorState& state) {
  // Checks after the first failure do not run, so their sensors are not looked up: a dynamic test
  // with a blank encoder returns Encoder and leaves both channels' calibration as it was.
  for (RehabCheck (*check)(RehabSensorState&) : {encoderCheck, forceCheck, channel1Check, channel2Check, angleCheck}) {
    const RehabCheck found = check(state);
    if (found != RehabCheck::Passed) return found;
  }
  return RehabCheck::Passed;
}

}  // namespace kinovar::multichannel_test
