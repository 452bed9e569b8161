// What the jump test window keeps and proposes besides its lists: its settings under the subkey
// JumpSetup, the jump types a sensor offers, the load proposed for a load jump, and the force
// graph's Y range.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "jump_test/jump_rows.h"

namespace kinovar::trials {
class WindowSettings;
}

namespace kinovar::jump_test {

// The settings of the subkey JumpSetup, read when the window opens and written when it closes.
struct JumpSetup {
  int32_t sensorType = 1;  // SensorType: 1 contact mat, 2 light mat, 3 force platform
  int32_t platformX1 = 22, platformY1 = 109, platformX2 = 528, platformY2 = 386;  // force graph window
  float yMinF = 0;     // N
  float yMaxF = 4000;  // N
};

// Binds every value to its name; missing or out-of-range values read as the defaults above.
void bindJumpSetup(trials::WindowSettings& settings, JumpSetup& setup);

// The jump types of the type list with this sensor, in list order.
std::vector<JumpType> jumpTypesFor(JumpSensor sensor);

// The sensor the window opens on: the one stored; else the contact mat, which the menu item that
// opens the window names ("Jump test on Contact mat"), as does a stored force platform without a
// registered default platform sensor (no cell offset A).
JumpSensor openingSensor(int32_t stored, bool platformSensorRegistered);

// SetJumpLoad: the load proposed for a load jump of kind 1 ("bw": the body weight) or 2 ("1/2
// bw": half of it), in the current load unit, moved up to the next step (5 kg or 10 lb) unless it
// is a whole number of steps. Nothing for kind 3 ("Other", the entry stays as typed) or without a
// body weight.
std::optional<double> SetJumpLoad(double bodyWeight, int16_t kind, int32_t loadUnit);

// ScalePlatformGraph: a Y range shorter than 200 N is widened upwards by 200 N.
void ScalePlatformGraph(JumpSetup& setup);

}  // namespace kinovar::jump_test
