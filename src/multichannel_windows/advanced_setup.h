// What the advanced test window keeps under AdvancedSetup: the 79 values read when the window
// opens and all written back when it closes (bindAdvancedSetup on trials::WindowSettings). A
// missing value reads as 0 or blank and then takes its default: 5 s of recording, a resistance
// load of at least 1, the flywheel's inertia, the force, acceleration, velocity and EMG scales,
// and the rectangles of the eight live graphs.
#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "charts/live_graph.h"
#include "trials/window_settings.h"

namespace kinovar::multichannel_windows {

struct AdChannelSetup {
  int32_t use = 0;
  int32_t type = 0;  // channels 1 and 2: 2 force, 5 accelerometer (0 reads as force)
  QString sensor;    // Force<n>SensorDescr
  QString description;
};

struct AngleSetup {
  int32_t use = 0;
  QString joint;   // Angle<n>Descr
  QString sensor;  // Angle<n>SensorDescr
};

// The eight live graphs whose rectangles the window keeps, in the order of its menu.
enum class AdvancedGraph : int { Velocity, ForceTrace, ForceBar1, ForceBar2, Acceleration, Angle1, Angle2, Emg };
inline constexpr int kAdvancedGraphs = 8;

struct AdvancedSetup {
  std::array<QString, 8> emgMuscle;
  int32_t useEncoder = 0;
  int32_t encoderType = 0;  // 1 linear, 2 rotary
  int32_t showWork = 0;     // "Show flywheel energy"
  QString linearEncoder;    // EncoderDescr
  QString rotaryEncoder;    // RotaryEncoderDescr
  std::array<AdChannelSetup, 4> ad;
  std::array<AngleSetup, 2> angle;
  int32_t terminateAfter = 5;  // seconds
  float externalLoad = 0;      // current load unit
  float frictionLoad = 1;      // resistance load of an ergometer, current load unit
  float wheelInertia = 0.1105F;
  float yMinF = 0, yMaxF = 4000;
  float yMinAcc = -100, yMaxAcc = 100;
  float yMinVel = -5, yMaxVel = 5;
  float yMinEmg1 = 0, yMaxEmg1 = 1.2F;  // millivolts
  float yMinEmg2 = 0, yMaxEmg2 = 200;   // per cent
  std::array<charts::GraphRect, kAdvancedGraphs> rect{};  // by AdvancedGraph
};

// The family and the settings prefix of each graph ("VelPosX1" ...).
charts::LiveFamily familyOf(AdvancedGraph graph);

// Binds every value (the defaults above where a value is missing, 0 or out of range).
void bindAdvancedSetup(trials::WindowSettings& settings, AdvancedSetup& setup);

}  // namespace kinovar::multichannel_windows
