// What the rehab test window chooses and the acquisition and storage of its trials read: the test
// type and variant, the channels in use with their sensors' calibration, the thresholds, the angle
// sensor, the encoder's resolution, the load, and what a stored trial's header takes from the
// window. The window fills these; the logic only reads them (the zeroing and the angle
// calibration write their own offsets, rehab_test.h).
#pragma once
#include <QString>
#include <cstdint>
#include <span>

namespace kinovar::multichannel_test {

enum class RehabType : int32_t { None = 0, Dynamic = 1, Isometric = 3 };

// The dynamic test's variants; their numbers are the analysis types of numeric/rep_curve.h and
// the SUBTYPE of a stored trial (0 for the isometric test).
enum class RehabVariant : int32_t { None = 0, Concentric = 12, EccentricConcentric = 13 };

// The test types the window's list offers, in its order, with their texts (shown translated).
struct RehabTypeChoice {
  RehabType type;
  RehabVariant variant;
  const char* text;
};
std::span<const RehabTypeChoice> rehabTestTypes();

inline constexpr int kRehabSamples = 640;    // at most 6.4 s a trial, at 100 samples a second
inline constexpr float kRehabInterval = 0.01f;  // s between two samples

struct RehabChoices {
  RehabType type = RehabType::None;
  RehabVariant variant = RehabVariant::None;  // with the dynamic type
  bool useAd = false;                 // USEAD: an analogue channel is in use
  int16_t adChannel = 1;              // ADCH: the active channel, 1 or 2
  int16_t ad1Type = 2;                // AD1Type: 2 force sensor, 5 accelerometer
  int32_t displacementThreshold = 10;  // cm
  float forceThreshold = 0;           // N
  bool useAngle1 = false;             // UseAngle1
  float targetAngle = 90;             // ?ANGLE1ACTUAL: what Calibrate sets the angle to, degrees
  uint32_t ticksPerMetre = 0;         // the encoder's resolution; 0: no encoder
  float totalLoad = 0;                // kg: external load and body-weight share
  // The window's choices are complete and checked (it shows "Ready"): a person, an exercise and
  // the sensors the type needs. Trials finished otherwise are dropped, since no list would show
  // them, and the window says why (RehabHooks::notStored).
  bool ready = false;
};

// One analogue channel's sensor: counts times gain are newtons (an accelerometer's m/s²); the
// count that means 0 is the sensor's offset plus the shift of the last zeroing.
struct RehabChannel {
  float gain = 0;
  int32_t sensorOffset = 0;
  int32_t zeroShift = 0;  // 0 when the window opens and when another sensor is chosen

  int32_t zero() const { return sensorOffset + zeroShift; }
};

struct RehabCalibration {
  RehabChannel channel1;
  RehabChannel channel2;
  float angleGain = 0;          // degrees per count
  float angleSensorOffset = 0;  // counts
  float angleCalibration = 0;   // counts, set by Calibrate
};

// What a stored trial's header takes from the window besides the choices.
struct RehabHeader {
  int32_t group = 0;      // -599 for "All persons"
  int32_t person = 0;
  int32_t exercise = 0;
  int32_t standardExercise = 0;  // 1 when the chosen exercise is a standard one
  QString description;    // TESTDESCR
  int16_t side = 1;       // 1 both, 2 left, 3 right
  float externalLoad = 0;  // kg
  float percentBw = 0;     // the exercise's body-weight percentage
  float startAngle = 0;    // ?STARTANGLE, stored while the angle sensor is off
  QString angleName;       // ?ANGLE1DESCR, stored while it is on
};

}  // namespace kinovar::multichannel_test
