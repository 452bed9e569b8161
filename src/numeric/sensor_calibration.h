// What a sensor's raw reading means, and the arithmetic of calibrating each sensor type.
// The sensor form reads the unit and shows the results; everything here is plain calculation.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "numeric/least_squares.h"
#include "numeric/sensor_type.h"

namespace kinovar {

inline constexpr double kGravity = 9.81;  // m/s^2, newton per kilogram shown

// ---- Values from readings -------------------------------------------------------------------

// Angle (degrees), force (N), accelerometer (m/s^2 relative to "up") and one force-platform
// cell (N): (raw - offset) x gain.
double sensorValue(double raw, double offset, double gain);

// Revolutions and centimetres from the summed encoder steps; 0 while the sensor has no count
// per revolution or per metre yet.
double encoderRevolutions(int32_t steps, int32_t ticksPerRevolution);
double encoderDisplacementCm(int32_t steps, uint32_t ticksPerMetre);

// Adds the step between two counter words to the running total; the counter wraps at 16 bits,
// so the difference is taken as a signed 16-bit value.
int32_t addEncoderSteps(int32_t total, uint16_t previous, uint16_t current);

// Pad position shown for a raw reading, with max and min the readings stored at "Max" and
// "Min": 0 above max, else (raw - min) / (max - min) x 120 - 60; then a position other than 0
// drops by 2 when above 1 and rises by 2 when below 1 (58 at max, -58 at min, 2.5 for 0.5).
// 0 while max and min are equal.
double fittsPadPosition(double raw, double maxReading, double minReading);

// ---- Calibration steps ----------------------------------------------------------------------

struct GainOffset {
  float gain = 0;
  float offset = 0;
};

// Readings at 90 and 180 degrees. None when they are equal (the sensor did not move).
std::optional<GainOffset> calibrateAngle(double raw90, double raw180);

// Gain in newton per count from the no-load offset and the reading under the load in kg. None
// when the reading equals the offset (no load on the sensor).
std::optional<float> calibrateForceGain(double offset, double rawLoaded, double loadKg);

// Readings "up" and "down": the offset is always the up reading; the gain (2 g over the
// difference) only changes when the readings differ.
GainOffset calibrateAccelerometer(double rawUp, double rawDown, float currentGain);

// Counts per revolution and per metre over a set movement, truncated. None while the set
// revolutions or displacement is 0 (the form asks for them). The direction of the movement
// does not matter: a count is never negative.
std::optional<int32_t> rotaryTicksPerRevolution(int32_t steps, double revolutions);
std::optional<uint32_t> linearTicksPerMetre(int32_t steps, double displacementCm);

// ---- Force platform -------------------------------------------------------------------------

using CellValues = std::array<double, 4>;  // cells A, B, C, D

struct PlatformBlock {
  CellValues loadKg{};   // mean force of each cell in kg
  double totalKg = 0;    // "A+B+C+D="
  CellValues meanRaw{};  // mean raw reading of each cell
};

// Live readings come in blocks: 50 frames are summed and the next frame closes the block
// without being summed.
class PlatformBlockAverager {
 public:
  static constexpr int kFramesSummed = 50;

  // One frame's raw cell readings; returns the block's means when this frame closes it.
  std::optional<PlatformBlock> add(const CellValues& raw, const CellValues& offsets,
                                   const CellValues& gains);

 private:
  CellValues forceSum_{};
  CellValues rawSum_{};
  int summed_ = 0;
};

struct MarkerPlace {
  double fx, fy;  // fractions of the platform picture's width and height from its top-left
};
inline constexpr std::array<MarkerPlace, 9> kPlatformCalibrationPlaces{{
    {0.5, 0.5}, {0.5, 0.75}, {0.25, 0.75}, {0.25, 0.5}, {0.25, 0.25},
    {0.5, 0.25}, {0.75, 0.25}, {0.75, 0.5}, {0.75, 0.75}}};

// The automatic platform calibration: a known mass is put on nine places in turn; each place
// takes 12 blocks (one to show the marker, five with the marker on, six blinking), and the
// last block's cell readings above the offsets become one row of the system whose
// least-squares solution gives the four cell gains.
class PlatformAutoCalibration {
 public:
  static constexpr double kLoadThreshold = 200;  // counts above the offsets, all cells together
  static constexpr int kTicksPerPlace = 11;

  struct Step {
    bool markerVisible = false;
    int place = -1;          // index into kPlatformCalibrationPlaces while the marker is out
    bool playStartCue = false;
    std::optional<CellValues> gains;  // once, when the ninth place is done
    int16_t status = kSolveOk;        // of the least-squares solution
  };

  void start();
  bool active() const { return active_; }

  // One closed block while the mass (loadKg) is moved; offsets are the cells' no-load readings.
  Step onBlock(const CellValues& meanRaw, const CellValues& offsets, double loadKg);

 private:
  bool active_ = false;
  bool loadDetected_ = false;
  int phase_ = 1;  // 1: show the marker at the next place; 2: counting ticks there
  int rows_ = 0;
  int tick_ = 0;
  std::array<SolveRow, kPlatformCalibrationPlaces.size()> matrix_{};
  std::array<double, kPlatformCalibrationPlaces.size()> rhs_{};
};

// ---- Two sensors under one load ("PVM Cal") ---------------------------------------------------

struct PvmInput {
  double loadKg = 0;
  double offsetA = 0, offsetB = 0;
  std::array<std::array<double, 2>, 5> readings{};  // (A_i, B_i)
};

struct PvmSystem {
  std::array<SolveRow, 5> rows{};  // (A_i - offset A, B_i - offset B)
  std::array<double, 5> rhs{};     // load x g
};

struct PvmResult {
  int16_t status = kSolveBadArguments;
  double gainA = 0, gainB = 0;
};

PvmSystem pvmSystem(const PvmInput& input);
PvmResult pvmGains(const PvmInput& input);
// The example values the form fills in on "Try!".
PvmInput pvmExample();

}  // namespace kinovar
