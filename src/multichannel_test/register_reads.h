// What the multichannel tests and their windows read from the registers, each read through a table
// object of its own so that no window's buffers or reading positions move: any register by a
// function, one record by its key, and a sensor's facts from the Sensor register.
//
// Widget-free; runs on the caller's logical thread.
#pragma once
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kinovar::tables {
class Record;
class TableAccess;
}  // namespace kinovar::tables

namespace kinovar::multichannel_test {

// `use` on the register `label` opened; false when it could not be opened.
bool withRegister(QStringView label, const std::function<void(tables::TableAccess&)>& use);
// The record of `key` whose fields `prepare` set; `take` reads it. False when there is none.
bool readRegisterRecord(QStringView label, QStringView key, const std::function<void(tables::Record&)>& prepare,
                        const std::function<void(const tables::Record&)>& take);

// SEN:SENSORTYPE.
enum SensorType : int32_t {
  kAngleSensor = 1,
  kForceSensor = 2,
  kRotaryEncoder = 3,
  kLinearEncoder = 4,
  kAccelerometer = 5,
  kForcePlatform = 6,
};

struct SensorFacts {
  int32_t type = 0;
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
