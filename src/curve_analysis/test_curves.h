// LoadTestCurves: a stored advanced test (its Advanced1 header and Advanced2 raw curve blocks)
// turned into the curves the curve windows show, export and measure, without a window. The
// window hands over its choices and shows what comes back: the power-source controls and the
// X-axis modes the test offers.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "curve_analysis/loaded_test.h"

namespace kinovar::curve_analysis {

// The choices of the window that loading reads.
struct LoadChoices {
  int32_t testNo = 0;
  int calcPower = 0;  // CALCPOWER: the A/D channel (1..4) whose power is shown, 0 none
  bool calculateForce = false;  // the box "Calculate force and power from velocity"
  int16_t exerciseType = 0;  // MACHINETYPE of the exercise chosen in the window
  int32_t loadUnit = 1;      // 2: loads shown in pounds
};

// The power tab's controls after loading. The box shows on a linear-encoder test without A/D
// channels (exercise type not 7), the radios on one with A/D channels; never both.
struct PowerSourceState {
  bool calculateForceShown = false;
  bool radiosShown = false;
  std::array<bool, 4> radioEnabled{};  // by A/D channel
  int calcPower = 0;  // what CALCPOWER becomes
};

// The X-axis choices besides time.
struct XAxisOffer {
  bool distance = false;  // linear encoder
  bool jointAngle1 = false;
  bool jointAngle2 = false;
};

struct LoadOutcome {
  std::optional<LoadedTest> test;  // empty when the test cannot be loaded
  QString message;  // why not, translated
  PowerSourceState powerSource;
  XAxisOffer xAxis;
};

// Samples a test may hold; more is a damaged header.
inline constexpr int32_t kMostSamples = 4'000'000;
inline constexpr int32_t kHighestSampleRate = 10'000;

LoadOutcome LoadTestCurves(const LoadChoices& choices);

}  // namespace kinovar::curve_analysis
