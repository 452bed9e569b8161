// What the multichannel tests and their windows read from the registers: a sensor's facts from the
// Sensor register, read through a table object of its own (tables::readOwnRecord) so that no
// window's buffers or reading positions move.
//
// Widget-free; runs on the caller's logical thread.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "numeric/sensor_type.h"

namespace kinovar::multichannel_test {

struct SensorFacts {
  int32_t type = 0;  // SensorType
  float gain = 0;
  float offset = 0;
  uint32_t ticksPerMetre = 0;  // a linear encoder's
  int32_t ticksPerRevolution = 0;  // a rotary encoder's
  std::array<float, 4> cellOffset{};  // a force platform's cells (OFFSETP, GAINP) and size (XP, ZP)
  std::array<float, 4> cellGain{};
  int16_t sizeX = 0;
  int16_t sizeZ = 0;
};
// The sensor registered under `description`; nothing when the register does not hold it.
std::optional<SensorFacts> readSensor(const QString& description);

}  // namespace kinovar::multichannel_test
