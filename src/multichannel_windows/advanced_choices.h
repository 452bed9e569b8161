// What the advanced and force-platform test windows read from the registers for their choices,
// without widgets: the sensor lists by type and a sensor's calibration (a force platform's cells
// and size too), the exercise and the person's body weight, and the load figures worked out from
// them (ComputeAdvancedLoads).
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "multichannel_test/register_reads.h"

namespace kinovar::multichannel_windows {

// The Sensor register's facts, as every multichannel window reads them.
using multichannel_test::readSensor;
using multichannel_test::SensorFacts;

// The descriptions of the registered sensors of one type, in the order of their descriptions.
QStringList sensorDescriptions(int32_t type);

// MAC:MACHINETYPE of the exercises whose loads the window shows otherwise.
inline constexpr int32_t kFlywheelMachine = 3;
inline constexpr int32_t kErgometer = 7;

struct ExerciseFacts {
  int32_t machineType = 0;
  int32_t bodyWeightPercent = 0;  // per cent of body weight, per mille for an ergometer
  QString sensor;                 // MAC:SENSORDESCR
  uint8_t encoderNo = 0;          // the unit's encoder input
};
std::optional<ExerciseFacts> readExercise(int32_t id);
// ATH:BODYWEIGHT in kg; 0 when the person is not registered.
float bodyWeightKg(int32_t person);

// The load entries the exercise shows: the external load, the flywheel's inertia or an
// ergometer's resistance load.
enum class LoadEntries { Load, Inertia, Resistance };
LoadEntries loadEntriesOf(int32_t machineType);

// An ergometer's resistance load preset from the person's body weight, in the current load unit.
float ergometerResistance(float bodyWeightKg, int32_t perMille, int32_t loadUnit);

struct LoadChoices {
  int32_t machineType = 0;
  int32_t bodyWeightPercent = 0;
  float bodyWeightKg = 0;
  float externalLoad = 0;  // ?EXTERNALLOAD, current load unit
  float frictionLoad = 0;  // ?FRICTIONLOAD, current load unit
  float wheelInertia = 0;
  int32_t loadUnit = 1;
};

struct AdvancedLoads {
  float percentBw = 0;      // ADV1:PERCENTBW
  float bwPercentLoad = 0;  // ?BWPERCENTLOAD, current load unit
  float totalShown = 0;     // ?TOTALLOAD, current load unit
  float externalStored = 0;  // ADV1:EXTERNALLOAD: kg, or the inertia of a flywheel
  float totalStored = 0;     // ADV1:TOTALLOAD, kg
};

// A body weight of 0 gives a share of 0, never the share of the person chosen before.
AdvancedLoads ComputeAdvancedLoads(const LoadChoices& choices);

}  // namespace kinovar::multichannel_windows
