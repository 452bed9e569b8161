// The Sensor register's type codes (SEN:SENSORTYPE), one name each for every library that reads
// or lists sensors. The values are stored, so they never change.
#pragma once
#include <cstdint>

namespace kinovar {

enum SensorType : int32_t {
  kSensorAngle = 1,
  kSensorForce = 2,
  kSensorRotaryEncoder = 3,
  kSensorLinearEncoder = 4,
  kSensorAccelerometer = 5,
  kSensorForcePlatform = 6,
  kSensorFittsPad = 7,
};

}  // namespace kinovar
