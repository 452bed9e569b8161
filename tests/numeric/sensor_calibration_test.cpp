/*
 * Checks the sensor arithmetic from raw counts to values: linear sensors, encoders whose counters
 * wrap at 65536, and the Fitts pad. It then checks the calibration steps that turn pairs of
 * readings into gains, offsets or tick counts, and the least-squares solver behind the PVM gains.
 * The force platform's 50-frame block averager feeds the nine-place automatic calibration, which
 * is checked for recovering the cell gains. Failing inputs come back as empty optionals, status
 * codes or zeros.
 */
#include "numeric/sensor_calibration.h"

#include <cmath>

#include "numeric/reference_cases.h"

namespace kinovar {
namespace {

TEST(SensorValues, LinearSensorsAndEncoders) {
  // (raw − offset) × gain: (1450 − 100) × 0.1 = 135, and (1481 − 500) × 0.1 = 98.1, which is ten
  // times kGravity.
  EXPECT_DOUBLE_EQ(sensorValue(1450, 100, 0.1), 135);
  EXPECT_NEAR(sensorValue(1481, 500, 0.1) / kGravity, 10.0, 1e-9);
  EXPECT_DOUBLE_EQ(encoderRevolutions(3000, 1000), 3);
  EXPECT_DOUBLE_EQ(encoderDisplacementCm(5000, 10000), 50);
  EXPECT_EQ(encoderRevolutions(3000, 0), 0.0) << "a new sensor has no count yet";
  EXPECT_EQ(encoderDisplacementCm(3000, 0), 0.0);
  // Steps follow the counter across its wrap: 65530 to 4 is +10, and 4 back to 65530 is −10,
  // bringing 10 back to 0.
  EXPECT_EQ(addEncoderSteps(0, 65530, 4), 10);
  EXPECT_EQ(addEncoderSteps(10, 4, 65530), 0);
}

// The centre 2000 reads 0, as does a reading past max; the two extremes read ±58.
TEST(SensorValues, FittsPad) {
  const double max = 3000, min = 1000;
  const std::pair<double, double> cases[] = {
      {3001, 0}, {2000, 0}, {3000, 58}, {1000, -58}, {2000 + 0.5 / 120 * 2000, 2.5},
      {2000 - 0.5 / 120 * 2000, 1.5}};
  for (auto [raw, shown] : cases) EXPECT_NEAR(fittsPadPosition(raw, max, min), shown, 1e-9) << raw;
  EXPECT_EQ(fittsPadPosition(1500, 2000, 2000), 0.0) << "uncalibrated pad";
}

TEST(SensorCalibration, Steps) {
  const auto angle = calibrateAngle(1000, 1900);
  ASSERT_TRUE(angle);
  EXPECT_FLOAT_EQ(angle->gain, 0.1f);
  EXPECT_FLOAT_EQ(angle->offset, 100);
  EXPECT_FALSE(calibrateAngle(1000, 1000));

  // This is the inverse of the sensorValue case: 10 kg over 981 counts above the offset gives gain
  // 0.1, and no change in counts gives no gain.
  EXPECT_FLOAT_EQ(calibrateForceGain(500, 1481, 10).value(), 0.1f);
  EXPECT_FALSE(calibrateForceGain(500, 500, 10));

  const GainOffset up = calibrateAccelerometer(2000, 1000, 0.5f);
  EXPECT_FLOAT_EQ(up.gain, 0.01962f);
  EXPECT_FLOAT_EQ(up.offset, 2000);
  // Equal readings keep the gain passed in, 0.5, and take 2000 as the offset.
  const GainOffset same = calibrateAccelerometer(2000, 2000, 0.5f);
  EXPECT_FLOAT_EQ(same.gain, 0.5f);
  EXPECT_FLOAT_EQ(same.offset, 2000);
}

TEST(SensorCalibration, EncoderCounts) {
  // Ticks per centimetre are scaled to a metre and truncated: 5000 / 50 × 100 = 10000, while 4999
  // gives 9998. The sign is dropped, a zero length gives nothing, and an overflowing count stops
  // at the 32-bit maximum.
  EXPECT_EQ(linearTicksPerMetre(5000, 50).value(), 10000u);
  EXPECT_EQ(linearTicksPerMetre(4999, 50).value(), 9998u);
  EXPECT_EQ(linearTicksPerMetre(-5000, 50).value(), 10000u) << "moved the other way";
  EXPECT_FALSE(linearTicksPerMetre(5000, 0));
  EXPECT_EQ(linearTicksPerMetre(2000000000, 1e-9).value(), 4294967295u);
  EXPECT_EQ(rotaryTicksPerRevolution(4100, 4).value(), 1025);
  EXPECT_EQ(rotaryTicksPerRevolution(-4100, 4).value(), 1025);
  EXPECT_FALSE(rotaryTicksPerRevolution(4100, 0));
}

TEST(SolveLinear, MatchesReference) {
  for (const auto& c : reference::kLeastSquaresCases) {
    std::vector<SolveRow> matrix(size_t(c.rows));
    for (int r = 0; r < c.rows; ++r)
      for (int k = 0; k < c.columns; ++k) matrix[size_t(r)][size_t(k)] = c.matrix[size_t(r * c.columns + k)];
    std::vector<double> solution(size_t(c.columns));
    EXPECT_EQ(SolveLinear(c.rows, c.columns, matrix, c.rhs, solution), kSolveOk);
    for (size_t k = 0; k < solution.size(); ++k)
      EXPECT_NEAR(solution[k], c.solution[k], 1e-9 * std::fabs(c.solution[k])) << c.rows << "x" << c.columns;
  }
}

TEST(SolveLinear, DependentColumnsAndBadArguments) {
  // A cell that never carried load: its column is all zeros.
  const std::vector<SolveRow> matrix{{1, 0}, {2, 0}, {3, 0}};
  const std::vector<double> rhs{2, 4, 6};
  std::vector<double> solution(2, 9);
  // A zero column is reported but still solved: the free unknown is left at 0 and the other at 2.
  EXPECT_EQ(SolveLinear(3, 2, matrix, rhs, solution), kSolveRankDeficient);
  EXPECT_NEAR(solution[0], 2, 1e-12);
  EXPECT_NEAR(solution[1], 0, 1e-12);

  std::vector<double> untouched(2, 9);
  // A row count beyond the matrix, eleven columns or a NaN entry is refused before the solution is
  // written.
  EXPECT_EQ(SolveLinear(4, 2, matrix, rhs, untouched), kSolveBadArguments);
  EXPECT_EQ(SolveLinear(3, 11, matrix, rhs, untouched), kSolveBadArguments);
  const std::vector<SolveRow> notFinite{{1, NAN}, {2, 0}, {3, 0}};
  EXPECT_EQ(SolveLinear(3, 2, notFinite, rhs, untouched), kSolveBadArguments);
  EXPECT_EQ(untouched, std::vector<double>(2, 9));
}

TEST(PvmCalibration, ExampleValues) {
  const PvmInput example = pvmExample();
  const PvmSystem system = pvmSystem(example);
  EXPECT_EQ(system.rows[2][0], 2000);
  EXPECT_EQ(system.rows[2][1], 20000);
  EXPECT_DOUBLE_EQ(system.rhs[4], 5.5 * 9.81);
  const PvmResult result = pvmGains(example);
  const auto& expected = reference::kLeastSquaresCases[1];  // the same example, by numpy
  ASSERT_EQ(expected.rows, 5);
  EXPECT_EQ(result.status, kSolveOk);
  EXPECT_NEAR(result.gainA, expected.solution[0], 1e-12);
  EXPECT_NEAR(result.gainB, expected.solution[1], 1e-12);
}

TEST(PlatformBlockAverager, FiftyFramesSummedTheNextClosesTheBlock) {
  PlatformBlockAverager blocks;
  const CellValues offsets{100, 100, 100, 100}, gains{9.81, 9.81, 2 * 9.81, 0};
  for (int frame = 0; frame < PlatformBlockAverager::kFramesSummed; ++frame)
    EXPECT_FALSE(blocks.add({frame % 2 ? 110.0 : 130.0, 100, 105, 7}, offsets, gains));
  const auto block = blocks.add({9999, 9999, 9999, 9999}, offsets, gains);  // not summed
  ASSERT_TRUE(block);
  // Frames alternate 130 and 110, so the mean is 120. Cell 0 gives 20 kg from 20 counts, cell 2
  // with twice the gain gives 10 kg from 5 counts, and the zero-gain cell adds nothing, for a
  // total of 30.
  EXPECT_DOUBLE_EQ(block->meanRaw[0], 120);
  EXPECT_DOUBLE_EQ(block->loadKg[0], 20);
  EXPECT_DOUBLE_EQ(block->loadKg[2], 10);
  EXPECT_DOUBLE_EQ(block->totalKg, 30);
  EXPECT_FALSE(blocks.add({100, 100, 100, 100}, offsets, gains)) << "a new block starts from zero";
}

TEST(PlatformAutoCalibration, NineplaceScheduleRecoversTheGains) {
  const CellValues offsets{1000, 1100, 900, 1050};
  const CellValues gains{0.051, 0.047, 0.055, 0.049};  // newton per count
  const double load = 20;
  // Spreads load × kGravity over the four cells by the place's fractions fx and fy, then turns
  // each share into counts through that cell's gain, which is what calibration has to undo.
  auto readingsAt = [&](int place) {  // what the cells read with the mass on a place
    const auto [fx, fy] = kPlatformCalibrationPlaces[size_t(place)];
    const CellValues share{(1 - fx) * (1 - fy), fx * (1 - fy), fx * fy, (1 - fx) * fy};
    CellValues raw;
    for (size_t i = 0; i < 4; ++i) raw[i] = offsets[i] + share[i] * load * kGravity / gains[i];
    return raw;
  };

  PlatformAutoCalibration calibration;
  EXPECT_FALSE(calibration.onBlock(readingsAt(0), offsets, load).markerVisible) << "not started";
  // Blocks are ignored before start; after it, three blocks below the threshold and then the first
  // loaded, detecting block show no marker.
  calibration.start();
  CellValues light = offsets;
  light[0] += 200;  // exactly 200 counts above the offsets is not a load yet
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(calibration.onBlock(light, offsets, load).markerVisible);
  EXPECT_FALSE(calibration.onBlock(readingsAt(0), offsets, load).markerVisible) << "detecting block";

  for (int place = 0; place < 9; ++place) {
    const auto shown = calibration.onBlock(readingsAt(place), offsets, load);
    EXPECT_TRUE(shown.markerVisible);
    EXPECT_TRUE(shown.playStartCue);
    EXPECT_EQ(shown.place, place);
    std::string blinks;
    for (int tick = 1; tick <= PlatformAutoCalibration::kTicksPerPlace; ++tick)
      blinks += calibration.onBlock(readingsAt(place), offsets, load).markerVisible ? '1' : '0';
    // Each place first shows the marker with a start cue, then blinks over kTicksPerPlace further
    // blocks, eleven here.
    EXPECT_EQ(blinks, "11111101010") << place;
  }
  ASSERT_TRUE(calibration.active());
  // The block after the ninth place ends calibration with a cue and returns gains equal to the
  // simulated ones.
  const auto done = calibration.onBlock(readingsAt(0), offsets, load);
  EXPECT_FALSE(calibration.active());
  EXPECT_FALSE(done.markerVisible);
  EXPECT_TRUE(done.playStartCue);
  ASSERT_TRUE(done.gains);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR((*done.gains)[i], gains[i], 1e-9) << i;
}

}  // namespace
}  // namespace kinovar
