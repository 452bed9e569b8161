// What the rehab test window keeps under the settings subkey RehabSetup: the thresholds, the
// sensors by description, the graph scales and the rectangles of the four live graphs, read when
// the window opens (a missing or unusable value reads as its default) and all written back when
// it closes.
#pragma once
#include <QString>
#include <cstdint>

#include "charts/live_graph.h"

namespace kinovar::trials {
class WindowSettings;
}

namespace kinovar::multichannel_windows {

struct RehabSetup {
  int32_t displacementThreshold = 10;  // whole cm
  QString encoderDescr;
  int32_t useAd = 0;
  int32_t adChannel = 1;
  int32_t ad1Type = 2;  // 2 force sensor, 5 accelerometer
  QString force1SensorDescr;
  QString ad1Descr;  // kept as read
  QString force2SensorDescr;
  QString ad2Descr;  // kept as read
  float forceThreshold = 10;  // N
  int32_t useAngle1 = 0;
  QString angle1Descr;  // the joint's name
  QString angle1SensorDescr;
  float externalLoad = 5;  // display unit
  float yMinF = 0;
  float yMaxF = 4000;
  float yMinVel = -5;
  float yMaxVel = 5;
  charts::GraphRect f1Pos{10, 250, 160, 600};
  charts::GraphRect velPos{485, 250, 985, 500};
  charts::GraphRect ang1Pos{310, 250, 485, 425};
  charts::GraphRect loadtracePos{485, 250, 985, 500};
};

void bindRehabSetup(trials::WindowSettings& settings, RehabSetup& setup);

// The force graphs' scale: a maximum less than 200 N above the minimum is raised by 200.
// The velocity graph's: less than 0.2 m/s above, raised by 0.2. True when the maximum changed.
bool ScaleRehabForce(RehabSetup& setup);
bool ScaleRehabVelocity(RehabSetup& setup);

}  // namespace kinovar::multichannel_windows
