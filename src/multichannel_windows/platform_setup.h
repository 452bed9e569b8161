// What the force-platform test window keeps under ForcePlateSetup: 46 values read when the window
// opens and all written back, in this order, when it closes (bindPlatformSetup on
// trials::WindowSettings). A missing value reads as 0 or blank and then takes its default: 5 s of
// recording, the force and EMG scales, and each rectangle corner of the six live graphs on its
// own. The EMG use flags and maxima are not kept here: they travel in the EMG set-ups.
#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "charts/live_graph.h"
#include "multichannel_windows/advanced_setup.h"
#include "trials/window_settings.h"

namespace kinovar::multichannel_windows {

// The six live graphs, in the order of the "&Display graph" menu.
enum class PlatformGraph : int { ForceScrolling, ForceBar, Angle1, Angle2, Emg, Sway };
inline constexpr int kPlatformGraphs = 6;

struct PlatformSetup {
  QString platformSensor;  // PLTSensorDescr
  std::array<QString, 8> emgMuscle;
  std::array<AngleSetup, 2> angle;
  int32_t terminateAfter = 5;  // seconds
  float yMinF = 0, yMaxF = 4000;         // N
  float yMinEmg1 = 0, yMaxEmg1 = 1.2F;  // millivolts
  float yMinEmg2 = 0, yMaxEmg2 = 200;   // per cent
  std::array<charts::GraphRect, kPlatformGraphs> rect{};  // by PlatformGraph
};

charts::LiveFamily familyOf(PlatformGraph graph);

// Binds every value (the defaults above where a value is missing, 0 or, for the recording length,
// below 1 s).
void bindPlatformSetup(trials::WindowSettings& settings, PlatformSetup& setup);

}  // namespace kinovar::multichannel_windows
