// The force plate window's result rows and the centre-of-gravity motion: the checks of
// "Calculate" with their messages, and the motion of F = m (g + A sin wt) between two rests at
// body weight against its closed form.
#include "curve_analysis/platform_results.h"

#include <cmath>
#include <numbers>

#include "curve_fixture.h"
#include "platform/prompt.h"

namespace kinovar::curve_analysis::testing {
namespace {

// Checks the force plate window's calculation and result rows. CalculateCgMotion must refuse an
// interval whose cursors or forces don't fit the body weight, showing exactly one message and
// leaving the curves as they were. Otherwise it integrates the force into the acceleration,
// velocity, position and power of the centre of gravity, which are checked against the closed form
// of a sinusoidal swing between two rests. swingingTest builds such a test in memory, and
// wholeTest gives a calculation over all 400 samples at body weight. The last test reads the rows
// for given cursors, the sway reference that moves the sway means to zero, and the calculation
// start and end taken from the cursors.
constexpr double kG = 9.81;
constexpr double kMass = 70;
constexpr double kW = 2 * std::numbers::pi;  // one period a second
constexpr int32_t kRate = 100;

// 1 s at rest, two whole periods of F = m (g + A sin wt), 1 s at rest: 400 samples.
PlatformTest swingingTest(double amplitude) {
  PlatformTest test;
  test.sampleRate = kRate;
  for (int32_t k = 0; k < 400; ++k) {
    const double t = double(k + 1) / kRate;
    // Samples 100 to 299 move. The phase starts at 0.01 s for sample 100 and reaches 2 s at sample
    // 299, two whole periods, so the force is back at m g when the rest begins.
    const bool moving = k >= 100 && k < 300;
    test.curves.time.push_back(float(t));
    test.curves.force.push_back(float(kMass * (kG + (moving ? amplitude * std::sin(kW * (k - 99) / kRate) : 0))));
  }
  for (std::vector<float>* column : {&test.curves.swayX, &test.curves.swayZ, &test.curves.acceleration,
                                     &test.curves.velocity, &test.curves.position, &test.curves.power})
    column->assign(400, 0.0f);
  return test;
}

// The start and end forces of 686.7 N are 70 kg times 9.81.
CgCalculation wholeTest() { return {.startIndex = 1, .endIndex = 400, .startForce = 686.7f, .endForce = 686.7f,
                                    .meanForce = kMass * kG}; }

class PlatformResultsTest : public CurveFixture {};

TEST_F(PlatformResultsTest, CalculateChecksInOrderAndLeavesTheCurvesOnAFailure) {
  struct Case {
    const char* name;
    CgCalculation calculation;
    float weight;
    const char* message;
  };
  // Against a weight of 700 N, a start force of 690 N passes while 680 N and 720 N fail. The cases
  // below each break one field of this passing calculation, listed in the order the messages are
  // checked.
  const CgCalculation ok{.startIndex = 10, .endIndex = 390, .startForce = 690, .endForce = 700, .meanForce = 700};
  CgCalculation neverStarted = ok, crossed = ok, pastTheEnd = ok, startFar = ok, endFar = ok, meanFar = ok, zero{};
  neverStarted.startIndex = 0;
  crossed.endIndex = 10;
  pastTheEnd.endIndex = 401;
  startFar.startForce = 680;
  endFar.endForce = 720;
  meanFar.meanForce = 600;
  zero.startIndex = 10;
  zero.endIndex = 20;
  for (const Case& c : {Case{"start never pressed", neverStarted, 700, "Set calculation start position"},
                        Case{"start not before end", crossed, 700, "Set calculation interval"},
                        Case{"end past the test", pastTheEnd, 700, "Set calculation end position"},
                        Case{"680 N at the start", startFar, 700, "Force at startposition must be close to 700.0 [N]"},
                        Case{"720 N at the end", endFar, 700, "Force at end position must be close to 700.0 [N]"},
                        Case{"mean force off", meanFar, 700, "Force interval not consistent"},
                        Case{"nothing on the platform, weight 0", zero, 0, "Force interval not consistent"}}) {
    SCOPED_TRACE(c.name);
    PlatformTest test = swingingTest(1);
    // The velocity is set to 5 everywhere so that an untouched curve can be recognised after a
    // refusal.
    test.curves.velocity.assign(400, 5.0f);
    ScriptedPrompts prompts;
    test.calculation = c.calculation;
    EXPECT_FALSE(CalculateCgMotion(test, c.weight));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(test.curves.velocity, std::vector<float>(400, 5.0f));
  }
  PlatformTest test = swingingTest(1);
  ScriptedPrompts prompts;
  test.calculation = ok;
  EXPECT_TRUE(CalculateCgMotion(test, 700)) << "690 N at the start passes 700 N";
  EXPECT_TRUE(prompts.shown().empty());
}

// v = A/w (1 - cos wt) while moving, 0 at rest after whole periods; its mean over the test is
// A/w / 2, taken off when at most 0.1 m/s. The Euler steps stay within A dt of the closed form.
TEST_F(PlatformResultsTest, TheMotionOfASwingBetweenTwoRests) {
  // One mean velocity is below 0.1 m/s and is taken off; the other is above it and is kept.
  for (const double meanVelocity : {0.08, 0.12}) {
    SCOPED_TRACE(meanVelocity);
    // The moving velocity A/w (1 - cos wt) averages A/w over its 2 s, which is A/w / 2 over the 4
    // s test. Hence A = 2 w times the mean: 0.08 gives about 1.005.
    const double amplitude = meanVelocity * 2 * kW;
    PlatformTest test = swingingTest(amplitude);
    test.calculation = wholeTest();
    // 686.7 N is the body weight of 70 kg at 9.81, so the rests match the start and end forces.
    ASSERT_TRUE(CalculateCgMotion(test, 686.7f));
    const double drift = meanVelocity <= 0.1 ? meanVelocity : 0;
    const double dt = 1.0 / kRate;
    // The power keeps the velocity before the mean was taken off.
    const double takenOff = test.curves.power[0] / test.curves.force[0] - test.curves.velocity[0];
    EXPECT_NEAR(takenOff, drift, 1e-3);
    double position = 0;
    for (size_t k = 0; k < 400; ++k) {
      const double t = double(int(k) - 99) / kRate;
      const bool moving = k >= 100 && k < 300;
      const double v = (moving ? amplitude / kW * (1 - std::cos(kW * t)) : 0) - drift;
      // The position is kept in centimetres, hence the factor 100.
      position += 100 * v * dt;
      EXPECT_NEAR(test.curves.velocity[k], v, amplitude * dt * 2) << k;
      EXPECT_NEAR(test.curves.acceleration[k], moving ? amplitude * std::sin(kW * t) : 0, 1e-3) << k;
      EXPECT_NEAR(test.curves.power[k], (test.curves.velocity[k] + takenOff) * test.curves.force[k], 1e-2) << k;
      // The tolerance grows with time because the velocity's step error adds up in the position.
      EXPECT_NEAR(test.curves.position[k], position, 100 * amplitude * dt * 4 * (double(k) / kRate + 1)) << k;
    }
  }
}

TEST_F(PlatformResultsTest, TheRowsAndTheSwayReference) {
  GraphParameters& graphs = graphParameters();
  InitPlatformGraphKinds(graphs);
  PlatformTest test = swingingTest(0);
  test.angles = {{.channel = 2, .description = QStringLiteral("Hip")}};
  test.curves.angle[0].assign(400, 30.0f);
  test.curves.angularVelocity[0].assign(400, 0.0f);
  for (size_t k = 0; k < 400; ++k) {
    // The sway X alternates 10 and 11, giving a mean of 10.5, while sway Z stays at -4.
    test.curves.swayX[k] = 10 + float(k % 2);
    test.curves.swayZ[k] = -4;
  }
  CursorState& state = curveCursors();
  // The last two entries put the cursors at samples 1 and 400, the whole test.
  state.cursors = {0.01, 4, 1, 400};
  SetPlatformDisplayRange(test, {}, {}, state, graphs);
  const ResultQueue rows = ComputePlatformStatistics(test, {}, {}, graphs, state);
  ASSERT_EQ(rows.size(), 9u) << "seven rows and an angle's two";
  EXPECT_EQ(rows[0].item, QStringLiteral("Force [N]"));
  EXPECT_EQ(rows[0].path, QStringLiteral("n/a"));
  EXPECT_EQ(rows[5].item, QStringLiteral("R(+) L(-) [mm]"));
  EXPECT_EQ(rows[7].item, QStringLiteral("Hip [Deg]"));
  EXPECT_FLOAT_EQ(state.values.mean[kForceSlot], float(kMass * kG));
  EXPECT_FLOAT_EQ(state.values.mean[kSwayXSlot], 10.5f);
  // With true the reference takes the current sway means, and with false its x is 0.
  const SwayReference reference = swayReferenceOf(true, state.values);
  EXPECT_FLOAT_EQ(reference.x, 10.5f);
  EXPECT_FLOAT_EQ(reference.z, -4.0f);
  // Computing again with the reference subtracted brings the sway X mean to 0.
  ComputePlatformStatistics(test, {}, reference, graphs, state);
  EXPECT_NEAR(state.values.mean[kSwayXSlot], 0, 1e-6);
  EXPECT_FLOAT_EQ(swayReferenceOf(false, state.values).x, 0);

  state.cursors = {0.5, 3.5, 50, 350};
  ComputePlatformStatistics(test, {}, {}, graphs, state);
  // These take the cursors' sample indexes, 50 and 350, and the force there. With an amplitude of
  // 0 every force is 686.7 N, so the mean is the same.
  setCalculationStart(test, state);
  setCalculationEnd(test, state);
  const CgCalculation& calculation = test.calculation;
  EXPECT_EQ(calculation.startIndex, 50);
  EXPECT_EQ(calculation.endIndex, 350);
  EXPECT_FLOAT_EQ(calculation.startForce, float(kMass * kG));
  EXPECT_FLOAT_EQ(float(calculation.meanForce), float(kMass * kG));
}

}  // namespace
}  // namespace kinovar::curve_analysis::testing
