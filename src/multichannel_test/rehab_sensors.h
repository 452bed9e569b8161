// The rehab test's sensors: the four sensor lists of the Sensor register, the look-ups that copy
// a chosen sensor's calibration into the test, and the checks that the sensors the test needs are
// given (each told in a box, "Error" with an information icon, in the order the selection runs
// them, rehab_selection.h).
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "multichannel_test/register_reads.h"
#include "multichannel_test/rehab_choices.h"

namespace kinovar::multichannel_test {

// The counts per metre of an encoder the register does not hold: ten thousand million cut to 32
// bits, so that no movement reaches a displacement threshold.
inline constexpr uint32_t kUnknownEncoderTicks = 1410065408u;

// The descriptions of the sensors of `type` (any type when none) in `byType` order or record order.
QStringList rehabSensorList(std::optional<int32_t> type, bool byTypeKey);

// The description of the first linear encoder marked as the standard one (SEN:DEFAULT 1), in record
// order, as the load test finds its encoder; empty when none is.
QString standardLinearEncoder();

enum class RehabSensor { Channel1, Channel2, Encoder, Angle };

// The sensors the window's settings name, by description, and the channels they use.
struct RehabSensorNames {
  QString encoder;      // EncoderDescr
  bool useAd = false;   // USEAD
  int32_t adChannel = 1;  // ADCH: the active channel, 1 or 2
  QString channel1;     // Force1SensorDescr
  QString channel2;     // Force2SensorDescr
  bool useAngle = false;  // UseAngle1
  QString angle;        // Angle1SensorDescr
  QString joint;        // Angle1Descr: the joint's name
};

// What the checks work on: the sensors named, the test's choices and calibration they fill.
struct RehabSensorState {
  RehabSensorNames names;
  RehabChoices* choices = nullptr;
  RehabCalibration* calibration = nullptr;
  bool encoderRequired = true;  // the dynamic test (and the window as it opens)
};

// LookupRehabSensor: copies the sensor's calibration; false when the register does not hold it
// (an encoder then counts kUnknownEncoderTicks per metre, the others keep what they had).
bool LookupRehabSensor(RehabSensorState& state, RehabSensor sensor);

// What a check found: passed, or the sensor it misses. ForceOff: the isometric test measures a
// force, and no force sensor is switched on ("Use A/D").
enum class RehabCheck { Passed, Encoder, ForceOff, Channel1, Channel2, AngleSensor, JointName, AngleLookup };
// The check's message in its box (untranslated); none for Passed, and none for the two checks the
// information line alone says: an angle sensor the register does not hold, and no force sensor
// switched on.
const char* rehabCheckMessage(RehabCheck check);
// What the information line says of a failed check (untranslated); none for Passed.
const char* rehabCheckLine(RehabCheck check);

// Whether the force the isometric test measures has a sensor switched on ("Use A/D"); any other
// type passes. No box: the information line says it (rehabCheckLine).
bool rehabForceSwitchedOn(const RehabSensorState& state);
// The checks; each says why in a box and returns false.
bool CheckRehabChannel1Sensor(RehabSensorState& state);
bool CheckRehabChannel2Sensor(RehabSensorState& state);
bool CheckRehabAngleSensor(RehabSensorState& state);
// Encoder, a force sensor switched on for the isometric test, channel 1, channel 2, angle,
// stopping at the first that fails; no box.
RehabCheck firstFailedRehabCheck(RehabSensorState& state);
// Says a failed check in its box; true when it passed.
bool tellRehabCheck(RehabCheck check);

}  // namespace kinovar::multichannel_test
