// A stored force-platform test as the force plate curve window holds it once loaded
// (LoadPlatformTest): the header's figures, the load cells turned into forces and the centre of
// pressure with its smoothing and sway path, the angle and EMG channels packed into slots, and
// PlatformSampleQueue, the curves column by column. The centre-of-gravity columns are filled by
// CalculateCgMotion (platform_results.h).
//
// Slots: the angle channels present take slots in channel order (a test holding only angle 2 has
// it in slot 0 for everything: smoothing, results, the X axis mode Joint Angle CH2), the EMG
// channels present likewise.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "curve_analysis/column_extremes.h"
#include "curve_analysis/loaded_test.h"
#include "curve_analysis/test_curves.h"

namespace kinovar::curve_analysis {

// Time row k (0-based) is (k + 1) / rate; positions in mm, forces in N.
struct PlatformSampleQueue {
  std::vector<float> time;                  // TIMEDQ, s
  std::vector<float> swayX, swayZ;          // SWAYPOSXDQ (right +), SWAYPOSZDQ (forward +), smoothed
  std::vector<float> swayPath;              // SWAYPATHDQ, from the first sample
  std::vector<float> force;                 // FORCEDQ, the sum of the cells
  std::array<std::vector<float>, 4> cell;   // FADQ .. FDDQ
  std::vector<float> acceleration;          // ACCDQ, m/s², calculated
  std::array<std::vector<float>, 2> angle;  // degrees
  std::array<std::vector<float>, 2> angularVelocity;  // degrees/s
  std::vector<float> velocity;              // VELDQ, m/s, calculated
  std::vector<float> position;              // POSDQ, cm, calculated
  std::vector<float> power;                 // POWERDQ, W, calculated
  std::array<std::vector<float>, 8> emg;    // raw words
  // The block extremes of each column in the order of columns() (column_extremes.h).
  std::array<ColumnExtremes, 25> extremes;

  size_t size() const { return time.size(); }
  std::array<const std::vector<float>*, 25> columns() const;
};

// The values of "Start calc = t1" and "End calc = t2" (platform_results.h). They belong to the
// loaded test, so loading another starts them cleared: another test's rows and forces would pass
// the checks and integrate over a meaningless interval.
struct CgCalculation {
  int32_t startIndex = 0;
  int32_t endIndex = 0;
  float startForce = 0;
  float endForce = 0;
  double meanForce = 0;
};

struct PlatformTest {
  int32_t testNo = 0;
  int32_t sampleRate = 100;
  int32_t samples = 0;
  float weight = 0;  // FPLT1:WEIGHT, N
  std::array<float, 4> cellOffset{}, cellZero{}, cellGain{};  // FPO, FPZ, FPG
  int16_t dimX = 0, dimZ = 0;  // mm
  std::vector<AngleSlot> angles;
  std::vector<EmgSlot> emg;  // reference: EMGMAX of the channel (EmgReference)
  PlatformSampleQueue curves;
  CgCalculation calculation;

  float sampleInterval() const { return 1.0f / float(sampleRate); }
  int angleSlotOf(int channel) const;  // -1 when the channel is absent
};

struct PlatformLoadOutcome {
  std::optional<PlatformTest> test;  // empty when the test cannot be loaded
  QString message;                   // why not, translated
  XAxisOffer xAxis;  // the joint angles the test offers (never the distance)
};

// The force under which the centre of pressure is not computed (the row keeps the one before).
inline constexpr float kCentreOfPressureForce = 200;

PlatformLoadOutcome LoadPlatformTest(int32_t testNo);

// The centre of pressure of cell forces A (left back), B (left front), C (right front), D (right
// back) on a platform of dimX x dimZ mm: X = ((C + D) - (A + B)) dimX / 2 / F, Z = ((B + C) -
// (A + D)) dimZ / 2 / F.
struct CentreOfPressure {
  float x = 0, z = 0;
};
CentreOfPressure centreOfPressure(const std::array<float, 4>& cells, float force, int16_t dimX, int16_t dimZ);

// The shift of the sway graphs, rows and exports: (0, 0), or the interval means of X and Z.
struct SwayReference {
  float x = 0, z = 0;
};

// The platform smoothing kinds: 5, 6 the angle of channel 1, 2 (order 8, 16 points each side);
// 15, 16 its angular velocity from the forward difference; 11 the centre of pressure X
// (`swayZ` false) or Z less the reference (order 2, 4 points each side). A kind whose curve the
// test lacks changes nothing.
void SmoothPlatformCurve(int kind, PlatformTest& test, bool swayZ = false, SwayReference reference = {});

// The sway path of the positions: 0 at row 1, then the running sum of the steps between rows.
std::vector<float> swayPathOf(const std::vector<float>& x, const std::vector<float>& z);

}  // namespace kinovar::curve_analysis
