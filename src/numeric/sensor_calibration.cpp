/*
 * Turns raw sensor and encoder readings into physical units and works out calibration figures from
 * reference readings. Platform frames go through PlatformBlockAverager::add, which returns one
 * averaged block per kFramesSummed frames. Those blocks feed PlatformAutoCalibration::onBlock,
 * which must first be started with start(). It then waits for a load, records one row per
 * calibration place and finally solves for four gains with SolveLinear. The PVM functions build a
 * two-gain system from offset-corrected readings and solve it the same way.
 */
#include "numeric/sensor_calibration.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace kinovar {

double sensorValue(double raw, double offset, double gain) { return (raw - offset) * gain; }

double encoderRevolutions(int32_t steps, int32_t ticksPerRevolution) {
  return ticksPerRevolution == 0 ? 0.0 : double(steps) / ticksPerRevolution;
}

double encoderDisplacementCm(int32_t steps, uint32_t ticksPerMetre) {
  // Ticks per centimetre is a hundredth of ticks per metre: 500 steps at 1000 ticks per metre is
  // 50 cm, and no ticks per metre gives 0.
  return ticksPerMetre == 0 ? 0.0 : double(steps) / (double(ticksPerMetre) / 100.0);
}

int32_t addEncoderSteps(int32_t total, uint16_t previous, uint16_t current) {
  // The difference is taken modulo 65536 and read as signed, so a counter wrap counts correctly
  // either way: previous 65530 and current 4 add 10, while previous 4 and current 65530 add -10.
  return total + int16_t(uint16_t(current - previous));
}

double fittsPadPosition(double raw, double maxReading, double minReading) {
  if (raw > maxReading || maxReading == minReading) return 0;
  double position = (raw - minReading) / (maxReading - minReading) * 120 - 60;
  if (position != 0) {
    if (position > 1) position -= 2;
    else if (position < 1) position += 2;
  }
  return position;
}

std::optional<GainOffset> calibrateAngle(double raw90, double raw180) {
  if (raw180 == raw90) return std::nullopt;
  // Through sensorValue these put raw90 at 90 and raw180 at 180: (raw180 - (2 raw90 - raw180)) x
  // 90 / (raw180 - raw90) is 180.
  return GainOffset{float(90 / (raw180 - raw90)), float(2 * raw90 - raw180)};
}

std::optional<float> calibrateForceGain(double offset, double rawLoaded, double loadKg) {
  if (rawLoaded == offset) return std::nullopt;
  return float(loadKg * kGravity / (rawLoaded - offset));
}

GainOffset calibrateAccelerometer(double rawUp, double rawDown, float currentGain) {
  const float gain = rawUp != rawDown ? float(2 * kGravity / (rawUp - rawDown)) : currentGain;
  // Readings pointing up and down differ by 2 g, so the gain spans that difference and the offset
  // makes the up reading 0; equal readings keep the current gain.
  return {gain, float(rawUp)};
}

namespace {

// |steps| / per, truncated and kept within the field's range.
template <typename Count>
std::optional<Count> countsPer(int32_t steps, double per) {
  if (per == 0 || !std::isfinite(per)) return std::nullopt;
  const double counts = std::trunc(std::fabs(double(steps) / per));
  return Count(std::min(counts, double(std::numeric_limits<Count>::max())));
}

}  // namespace

std::optional<int32_t> rotaryTicksPerRevolution(int32_t steps, double revolutions) {
  return countsPer<int32_t>(steps, revolutions);
}

std::optional<uint32_t> linearTicksPerMetre(int32_t steps, double displacementCm) {
  // 12345 steps over 50 cm is 0.5 m per count, which gives 24690 ticks per metre.
  return countsPer<uint32_t>(steps, displacementCm / 100);
}

std::optional<PlatformBlock> PlatformBlockAverager::add(const CellValues& raw,
                                                        const CellValues& offsets,
                                                        const CellValues& gains) {
  // The call after kFramesSummed summed frames builds the block from those sums alone; its own
  // frame is not added, and every sum restarts.
  if (summed_ < kFramesSummed) {
    for (size_t i = 0; i < raw.size(); ++i) {
      forceSum_[i] += sensorValue(raw[i], offsets[i], gains[i]) / kGravity;
      rawSum_[i] += raw[i];
    }
    ++summed_;
    return std::nullopt;
  }
  PlatformBlock block;
  for (size_t i = 0; i < raw.size(); ++i) {
    block.loadKg[i] = forceSum_[i] / kFramesSummed;
    block.meanRaw[i] = rawSum_[i] / kFramesSummed;
    block.totalKg += block.loadKg[i];
  }
  forceSum_ = {};
  rawSum_ = {};
  summed_ = 0;
  return block;
}

void PlatformAutoCalibration::start() {
  *this = {};
  active_ = true;
}

PlatformAutoCalibration::Step PlatformAutoCalibration::onBlock(const CellValues& meanRaw,
                                                               const CellValues& offsets,
                                                               double loadKg) {
  Step step;
  if (!active_) return step;
  // Until a load lands, each block only tests whether the summed offset-corrected readings exceed
  // kLoadThreshold, and the block that detects it starts nothing.
  if (!loadDetected_) {
    double aboveOffsets = 0;
    for (size_t i = 0; i < meanRaw.size(); ++i) aboveOffsets += meanRaw[i] - offsets[i];
    loadDetected_ = aboveOffsets > kLoadThreshold;
    return step;
  }
  const int places = int(kPlatformCalibrationPlaces.size());
  if (phase_ == 1 && rows_ < places) {
    phase_ = 2;
    tick_ = 0;
    step.markerVisible = true;
    step.place = rows_;
    step.playStartCue = true;
    return step;
  }
  if (phase_ == 2) {
    ++tick_;
    step.place = rows_;
    step.markerVisible = tick_ <= 5 || tick_ % 2 == 0;  // blinks from the sixth tick on
    if (tick_ == kTicksPerPlace) {
      // After kTicksPerPlace ticks, the block's offset-corrected readings become one matrix row
      // and the load's weight in newtons becomes its right-hand side.
      for (size_t i = 0; i < meanRaw.size(); ++i) matrix_[size_t(rows_)][i] = meanRaw[i] - offsets[i];
      rhs_[size_t(rows_)] = loadKg * kGravity;
      ++rows_;
      phase_ = 1;
    }
    return step;
  }
  // All nine places recorded.
  active_ = false;
  loadDetected_ = false;
  std::array<double, 4> solution{};
  step.status = SolveLinear(places, 4, matrix_, rhs_, solution);
  // Gains are copied for every status except kSolveBadArguments.
  if (step.status != kSolveBadArguments) step.gains = solution;
  step.playStartCue = true;
  return step;
}

PvmSystem pvmSystem(const PvmInput& input) {
  PvmSystem system;
  for (size_t i = 0; i < input.readings.size(); ++i) {
    system.rows[i][0] = input.readings[i][0] - input.offsetA;
    system.rows[i][1] = input.readings[i][1] - input.offsetB;
    system.rhs[i] = input.loadKg * kGravity;
  }
  return system;
}

PvmResult pvmGains(const PvmInput& input) {
  const PvmSystem system = pvmSystem(input);
  std::array<double, 2> solution{};
  PvmResult result;
  result.status = SolveLinear(int32_t(system.rows.size()), 2, system.rows, system.rhs, solution);
  // Gains are copied whatever the status, so callers should read status first.
  result.gainA = solution[0];
  result.gainB = solution[1];
  return result;
}

PvmInput pvmExample() {
  return {5.5, 9000, 11000, {{{20000, 22000}, {22000, 20000}, {11000, 31000}, {12000, 30000}, {14000, 28000}}}};
}

}  // namespace kinovar
