// The force-velocity analysis of marked max power tests. BuildForceVelocitySets groups the marked
// list rows into sets (one person by the listed name, one day, side and test type, at rising
// loads with falling velocities); AnalyseForceVelocitySet fits each set (force and load against
// velocity, a straight line for the zero-force velocity V0, parabolas through the tests and
// (V0, 0), the extended fit) and estimates the 1RM and the maximal power; ForceVelocityAnalysis
// writes MaxPowRep1a (a row per set) and MaxPowRep1b (a row per test) in one transaction.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "reports_strength_jump/power_list.h"
#include "reports_strength_jump/power_maths.h"
#include "reports_strength_jump/power_report_build.h"

namespace kinovar::reports_strength_jump {

// One row of ForceVelocitySetQueue: a test taken into a set.
struct ForceVelocitySetRow {
  int32_t setNo = 0;  // 1, 2, ... without gaps
  int32_t testNo = 0;
  QString name, side, testType;
  int32_t date = 0;
  double load = 0;  // in the display unit
  float velocity = 0;
};
using ForceVelocitySetQueue = std::vector<ForceVelocitySetRow>;

// The marked rows of the sorted list, in list order. A set needs two tests at two loads.
ForceVelocitySetQueue BuildForceVelocitySets(const std::vector<PowerListRow>& rows);

// What the fits read of a test (TESTDATA, loads in kilograms).
struct ForceVelocityTest {
  double velocity = 0;  // TES:AVGV [m/s]
  double force = 0;     // TES:AVGF [N]
  double load = 0;      // TES:LOAD [kg]
  double externalLoad = 0;  // the load less the body-weight part
};

struct ForceVelocityFit {
  bool fitted = false;  // false: the line had no slope or a parabola was singular; all below 0
  double v0 = 0;        // the zero-force velocity of the straight line
  double strSpeed = 0;  // its slope [N per m/s]
  Coefficients force{}, load{}, force2{}, load2{}, velocityLoad{}, velocityExternalLoad{};
  double forceR = 0, loadR = 0, force2R = 0, load2R = 0;
  int extendSteps = 0;  // how often ExtendFVFit moved the zero-force point
  // EstimateOneRMAndPower, in kilograms: from the first fits (1) and the extended ones (2).
  double oneRm1 = 0, oneRm2 = 0;
  double maxPower1 = 0, maxPower2 = 0;
  double maxPower1Load = 0, maxPower2Load = 0;
};

// The tests of one set, in set order.
ForceVelocityFit AnalyseForceVelocitySet(const std::vector<ForceVelocityTest>& tests);

// The longest ExtendFVFit runs: the zero-force point moves at most this many times.
inline constexpr int kMaxExtendSteps = 1000;

// An equation text: c2 with its sign, "V²", then c1 and c0 by magnitude behind the operator of
// their sign, at most 32 characters.
QString equationText(const Coefficients& c);

// Reads the tests of the queue and writes MaxPowRep1a and MaxPowRep1b (loads in the display unit
// of glo().loadUnit). A test no longer stored is left out of its set and named in `gone`.
PowerBuildResult ForceVelocityAnalysis(const ForceVelocitySetQueue& queue);

}  // namespace kinovar::reports_strength_jump
