/*
 * Binds the window's stored settings with their allowed ranges. Also holds the small rules the
 * window applies: the jump types per sensor, the opening sensor, the proposed load and the
 * widening of the force graph range.
 */
#include "jump_test/jump_setup.h"

#include <QString>
#include <cmath>
#include <limits>

#include "trials/window_settings.h"

namespace kinovar::jump_test {

void bindJumpSetup(trials::WindowSettings& settings, JumpSetup& setup) {
  // The max values stand for no upper bound: positions need only be at least 1.
  constexpr int32_t kAnyPosition = std::numeric_limits<int32_t>::max();
  constexpr float kAnyForce = std::numeric_limits<float>::max();
  const JumpSetup defaults;
  settings.bind(QStringLiteral("SensorType"), &setup.sensorType, defaults.sensorType, 1, 3);
  settings.bind(QStringLiteral("PlatformPosX1"), &setup.platformX1, defaults.platformX1, 1, kAnyPosition);
  settings.bind(QStringLiteral("PlatformPosY1"), &setup.platformY1, defaults.platformY1, 1, kAnyPosition);
  settings.bind(QStringLiteral("PlatformPosX2"), &setup.platformX2, defaults.platformX2, 1, kAnyPosition);
  settings.bind(QStringLiteral("PlatformPosY2"), &setup.platformY2, defaults.platformY2, 1, kAnyPosition);
  settings.bind(QStringLiteral("YMinF"), &setup.yMinF, defaults.yMinF, -kAnyForce, kAnyForce);
  settings.bind(QStringLiteral("YMaxF"), &setup.yMaxF, defaults.yMaxF, 1.0f, kAnyForce);
}

std::vector<JumpType> jumpTypesFor(JumpSensor sensor) {
  // A force platform offers only SJ, CMJ and CMJas, while either mat offers all seven types.
  if (sensor == JumpSensor::ForcePlatform)
    return {JumpType::SquatJump, JumpType::CounterMovementJump, JumpType::ArmSwingJump};
  return {JumpType::SquatJump,   JumpType::CounterMovementJump, JumpType::DropJump, JumpType::ReboundJump,
          JumpType::LoadJump,    JumpType::ArmSwingJump,        JumpType::Series};
}

JumpSensor openingSensor(int32_t stored, bool platformSensorRegistered) {
  if (stored < 1 || stored > 3) return JumpSensor::ContactMat;
  if (stored == int32_t(JumpSensor::ForcePlatform) && !platformSensorRegistered) return JumpSensor::ContactMat;
  return JumpSensor(stored);
}

std::optional<double> SetJumpLoad(double bodyWeight, int16_t kind, int32_t loadUnit) {
  if (bodyWeight == 0.0 || (kind != 1 && kind != 2)) return std::nullopt;
  const double step = loadUnit == 2 ? 10 : 5;  // lb, else kg
  const double weight = kind == 1 ? bodyWeight : bodyWeight / 2;
  const double steps = weight / step;
  if (steps == std::floor(steps)) return weight;
  // Example in kg: 73 is 14.6 steps, its nearest ten is 70, and 73 > 70 gives 75. For 68 the
  // nearest ten is 70 and 68 is below it, so the load is 70.
  const double nearestTen = std::round(weight / 10) * 10;
  return weight > nearestTen ? nearestTen + step : nearestTen;
}

void ScalePlatformGraph(JumpSetup& setup) {
  // Example: yMin 0 and yMax 150 gives a yMax of 350, while 0 and 4000 stays unchanged.
  if (setup.yMinF + 200 > setup.yMaxF) setup.yMaxF += 200;
}

}  // namespace kinovar::jump_test
