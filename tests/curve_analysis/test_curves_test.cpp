// LoadTestCurves on stored tests: times from the rate, the encoder counts as velocity and
// position, blocks of 640 until one is missing, channels packed into slots, the power-source
// controls, and headers that describe no curves.
#include <cmath>

#include "curve_fixture.h"
#include "support/raw_connection.h"

namespace kinovar::curve_analysis::testing {
namespace {

using namespace kinovar::testing;

// Adds nothing to CurveFixture; each test stores a header with curve blocks and reads it back
// through load or LoadTestCurves.
class TestCurvesTest : public CurveFixture {};

TEST_F(TestCurvesTest, TimesFollowTheRate) {
  for (int rate : {100, 1000}) {
    StoredAdvancedTest stored{.testNo = rate, .rate = rate, .samples = 5};
    const LoadedTest test = load(stored);
    SCOPED_TRACE(rate);
    ASSERT_EQ(test.curves.size(), 5u);
    for (size_t k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(test.curves.time[k], float(k + 1) / float(rate));
    EXPECT_FLOAT_EQ(test.sampleInterval(), 1.0f / float(rate));
  }
}

// Velocity is the count change of a sample divided by ticksPerMetre and times the rate. The whole
// position curve is shifted so that its least value is 0.
TEST_F(TestCurvesTest, EncoderCountsBecomeVelocityAndPosition) {
  struct Case {
    const char* name;
    int rate;
    uint16_t first;
    int samples;
    int (*step)(int);
    float velocity;       // m/s where it is constant
    float firstPosition;  // m after the shift
  };
  // At 1000 counts a metre, a step of 10 counts is 0.01 m, which is 1 m/s at 100 samples a second
  // and 10 m/s at 1000. The third case has no constant speed, so a NaN skips the velocity check,
  // and its start lies 49 counts (0.049 m) above the lowest point.
  for (const Case& c : {
           // 65530 then 4 is +10 counts, not -65526: 10 mm a sample.
           Case{"across the wrap", 100, 65530, 200, [](int) { return 10; }, 1.0f, 0.0f},
           Case{"across the wrap at 1 kHz", 1000, 65530, 2000, [](int) { return 10; }, 10.0f, 0.0f},
           // 5 cm down, then up again: the lowest point is 0.
           Case{"down then up", 100, 1000, 200, [](int k) { return k < 50 ? -1 : 1; }, NAN, 0.049f},
       }) {
    SCOPED_TRACE(c.name);
    // Rate and first count give each case its own number: 1103, 2003 and 1106.
    StoredAdvancedTest stored{.testNo = 1000 + c.rate + c.first % 7, .rate = c.rate, .samples = c.samples,
                              .encoder = 1, .ticksPerMetre = 1000, .firstEncoderPosition = c.first};
    stored.curves[kEncoderBlocks] = counts(c.samples, c.first, c.step);
    const LoadedTest test = load(stored);
    // Samples every 37th value; a NaN velocity ends the loop before its first pass.
    for (size_t i = 0; !std::isnan(c.velocity) && i < test.curves.size(); i += 37) {
      EXPECT_NEAR(test.curves.velocity[i], c.velocity, 1e-3) << i;
    }
    EXPECT_NEAR(test.curves.position[0], c.firstPosition, 1e-5);
    EXPECT_NEAR(*std::min_element(test.curves.position.begin(), test.curves.position.end()), 0.0f, 1e-6);
  }
}

// One count a sample at 100 counts a metre is 0.01 m a step, so after 99 steps the last position
// is 0.99 m.
TEST_F(TestCurvesTest, APositionThatOnlyRisesStartsAtZero) {
  // Subtracting the least position: adding its absolute value would put the start at 2 cm.
  StoredAdvancedTest stored{.samples = 100, .encoder = 1, .ticksPerMetre = 100};
  stored.curves[kEncoderBlocks] = counts(100, 0, [](int) { return 1; });
  const LoadedTest test = load(stored);
  EXPECT_NEAR(test.curves.position.front(), 0.0f, 1e-6);
  EXPECT_NEAR(test.curves.position.back(), 0.99f, 1e-5);
}

// Curve words are stored in blocks of 640: 700 samples take two blocks (640 and 60), and 1500 take
// three (640, 640 and 220). Reading stops at the first missing block, but the curve keeps the
// header's sample count, with the unread tail left at zero.
TEST_F(TestCurvesTest, BlocksAreReadUntilOneIsMissing) {
  struct Case {
    const char* name;
    int samples;
    int removedBlock;  // 0 none
    size_t filled;
  };
  for (const Case& c : {
           Case{"700 samples: 640 + 60", 700, 0, 700},
           Case{"block 2 of 3 missing", 1500, 2, 640},
       }) {
    SCOPED_TRACE(c.name);
    // Static, so the two cases take 101 and 102.
    static int testNo = 100;
    StoredAdvancedTest stored{.testNo = ++testNo, .samples = c.samples};
    stored.emg[0] = true;
    std::vector<uint16_t>& words = stored.curves[kEmgBlocks[0]];
    // Word k is k + 1, so index i holds i + 1 and emg[filled - 1] must equal filled.
    for (int k = 0; k < c.samples; ++k) words.push_back(uint16_t(k + 1));
    storeAdvancedTest(stored);
    if (c.removedBlock) {
      // A second connection deletes the block row after storing, so the load meets a gap with
      // block 3 still stored behind it.
      RawConnection other;
      ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM Advanced2 WHERE TESTNO = %1 AND SUBTESTNO = %2")
                                 .arg(stored.testNo)
                                 .arg(c.removedBlock)
                                 .toUtf8()
                                 .constData()));
    }
    const LoadOutcome outcome = LoadTestCurves({.testNo = stored.testNo});
    ASSERT_TRUE(outcome.test);
    const std::vector<float>& emg = outcome.test->curves.emg[0];
    ASSERT_EQ(emg.size(), size_t(c.samples));
    EXPECT_EQ(emg[c.filled - 1], float(c.filled));
    if (c.filled < emg.size()) {
      EXPECT_EQ(*std::max_element(emg.begin() + int64_t(c.filled), emg.end()), 0.0f);
    }
  }
}

// Only enabled channels get a slot, in channel order, and each keeps its 1-based channel number.
// A/D channels 1 and 3 take slots 0 and 1, angle channel 2 takes slot 0, and EMG channels 3 and 8
// take slots 0 and 1.
TEST_F(TestCurvesTest, ChannelsArePackedIntoSlotsInChannelOrder) {
  StoredAdvancedTest stored{.samples = 3, .encoder = 1};
  stored.ad = {true, false, true, false};
  stored.adType = {5, 2};
  stored.adGain = {2, 1, 0.5f, 1};
  stored.adOffset = {100, 0, 10, 0};
  stored.adDescription = {QStringLiteral("Sled"), {}, QStringLiteral("Bar"), {}};
  stored.curves[kAdBlocks[0]] = {101, 102, 103};
  stored.curves[kAdBlocks[2]] = {20, 30, 40};
  stored.angle = {false, true};
  stored.angleGain = {1, 2};
  stored.angleSensorOffset = {0, 3};
  stored.angleCalibration = {0, 1};
  stored.curves[kAngleBlocks[1]] = {14, 14, 14};
  stored.emg = {false, false, true, false, false, false, false, true};
  stored.emgReference = {0, 0, 300, 0, 0, 0, 0, 800};
  stored.curves[kEmgBlocks[2]] = {7, 8, 9};
  stored.curves[kEmgBlocks[7]] = {70, 80, 90};
  const LoadedTest test = load(stored);
  ASSERT_EQ(test.ad.size(), 2u);
  EXPECT_EQ(test.ad[0].channel, 1);
  EXPECT_EQ(test.ad[0].type, 5);
  EXPECT_EQ(test.ad[1].channel, 3);
  EXPECT_EQ(test.ad[1].type, kForceChannel);
  // A/D values are (word − offset) × gain: (101 − 100) × 2 = 2, then 4 and 6.
  EXPECT_EQ(test.curves.ad[0], (std::vector<float>{2, 4, 6}));
  // Channel 3 gives (20 − 10) × 0.5 = 5, then 10 and 15.
  EXPECT_EQ(test.curves.ad[1], (std::vector<float>{5, 10, 15}));
  ASSERT_EQ(test.angles.size(), 1u);
  EXPECT_EQ(test.angles[0].channel, 2);
  for (float angle : test.curves.angle[0]) EXPECT_NEAR(angle, 20.0f, 1e-4);  // (14 - 3 - 1) x 2
  ASSERT_EQ(test.emg.size(), 2u);
  EXPECT_EQ(test.emg[1].channel, 8);
  EXPECT_EQ(test.emg[1].reference, 800);
  EXPECT_EQ(test.curves.emg[1], (std::vector<float>{70, 80, 90}));
}

// Counts rise by k at sample k, so a = rate² / 10000. That is 1 m/s² at 100 per second, giving F =
// 80 × 10.81 = 864.8 N, and 100 m/s² at 1000, giving F = 80 × 109.81 = 8784.8 N.
TEST_F(TestCurvesTest, CalculatedForceIsMassTimesAccelerationPlusGravity) {
  // The velocity rises by 0.1 m/s a sample at 100 per second: a = 10 m/s², F = 80 (10 + 9.81).
  for (int rate : {100, 1000}) {
    SCOPED_TRACE(rate);
    StoredAdvancedTest stored{.testNo = rate, .rate = rate, .samples = 300, .encoder = 1, .ticksPerMetre = 10000,
                              .totalLoad = 80};
    stored.curves[kEncoderBlocks] = counts(300, 0, [](int k) { return k; });
    const LoadedTest test = load(stored, {.calculateForce = true});
    const float a = 1.0f / 10000 * float(rate) * float(rate);
    ASSERT_TRUE(test.calculatedForce);
    for (size_t i = 0; i < 300; i += 23) {
      EXPECT_NEAR(test.curves.ad[0][i], 80 * (a + 9.81f), 80 * a * 1e-3) << i;
      // Power is the calculated force, held in A/D slot 0, times the velocity at the same sample.
      EXPECT_NEAR(test.curves.power[0][i], test.curves.ad[0][i] * test.curves.velocity[i], 1e-2) << i;
    }
  }
}

// Asking for pounds converts the reported externalLoad by 2.204634141, but the flywheel power is
// identical for both units.
TEST_F(TestCurvesTest, FlywheelPowerUsesTheStoredLoadInKilograms) {
  StoredAdvancedTest stored{.samples = 300, .encoder = 2, .ticksPerMetre = 100, .externalLoad = 0.05f};
  stored.curves[kEncoderBlocks] = counts(300, 0, [](int k) { return k; });
  storeAdvancedTest(stored);
  const LoadOutcome kg = LoadTestCurves({.testNo = 1, .loadUnit = 1});
  const LoadOutcome lb = LoadTestCurves({.testNo = 1, .loadUnit = 2});
  ASSERT_TRUE(kg.test && lb.test);
  EXPECT_NEAR(lb.test->externalLoad, 0.05f * 2.204634141f, 1e-6);
  EXPECT_EQ(kg.test->curves.power[0], lb.test->curves.power[0]);
  // The flywheel speeds up by 100 rev/s²: E = m (2 pi v)² / 2 grows by m (2 pi)² v 100, taken
  // half an interval on by the forward difference.
  const float expected = 0.05f * 6.283f * 6.283f * 150.5f * 100;
  // 0.05 × 6.283² × 150.5 × 100 is about 29,706 W, checked to a thousandth.
  EXPECT_NEAR(kg.test->curves.power[0][150], expected, expected * 1e-3);
}

// The calculate-force box shows only for a linear encoder without A/D channels. The radios show
// for a linear encoder with A/D channels and an exercise type other than 7. A calcPower under the
// box, or one naming a channel the test lacks, becomes 0; where neither control shows, it passes
// through unchanged.
TEST_F(TestCurvesTest, PowerSourceControls) {
  struct Case {
    const char* name;
    int16_t encoder;
    std::array<bool, 4> ad;
    int16_t exerciseType;
    int calcPower;  // what an earlier test left
    bool box, radios;
    int calcPowerAfter;
  };
  for (const Case& c : {
           Case{"linear, no A/D: the box", 1, {}, 1, 3, true, false, 0},
           Case{"linear with A/D 2: radios keep 2", 1, {false, true}, 1, 2, false, true, 2},
           Case{"radios whatever an earlier test left", 1, {true}, 1, 0, false, true, 0},
           Case{"a chosen channel the test lacks", 1, {true}, 1, 4, false, true, 0},
           Case{"exercise type 7: neither", 1, {true}, 7, 1, false, false, 1},
           Case{"flywheel: neither", 2, {true}, 1, 1, false, false, 1},
           Case{"no encoder: neither", 0, {}, 1, 0, false, false, 0},
       }) {
    SCOPED_TRACE(c.name);
    static int testNo = 200;
    StoredAdvancedTest stored{.testNo = ++testNo, .samples = 10, .encoder = c.encoder};
    stored.ad = c.ad;
    storeAdvancedTest(stored);
    const LoadOutcome outcome = LoadTestCurves(
        {.testNo = stored.testNo, .calcPower = c.calcPower, .calculateForce = true, .exerciseType = c.exerciseType});
    ASSERT_TRUE(outcome.test);
    EXPECT_EQ(outcome.powerSource.calculateForceShown, c.box);
    // Every case asks for calculateForce, yet it is set only where the box shows.
    EXPECT_EQ(outcome.test->calculatedForce, c.box);
    EXPECT_EQ(outcome.powerSource.radiosShown, c.radios);
    if (c.radios) {
      EXPECT_EQ(outcome.powerSource.radioEnabled, c.ad);
    }
    EXPECT_EQ(outcome.powerSource.calcPower, c.calcPowerAfter);
    EXPECT_EQ(outcome.xAxis.distance, c.encoder == 1);
  }
}

// Each case breaks one header value: the rate, a linear encoder's counts a metre, or the sample
// count. A refusal names the test number, and an unstored number also gives no test and a
// non-empty message.
TEST_F(TestCurvesTest, HeadersThatDescribeNoCurvesAreRefused) {
  struct Case {
    const char* name;
    int rate;
    int32_t samples;
    int16_t encoder;
    uint32_t ticks;
  };
  for (const Case& c : {
           Case{"rate 0", 0, 10, 0, 1000},
           Case{"rate 10001", 10001, 10, 0, 1000},
           Case{"no counts per metre", 100, 10, 1, 0},
           Case{"samples below 0", 100, -1, 0, 1000},
           Case{"samples above 4,000,000", 100, 4000001, 0, 1000},
       }) {
    SCOPED_TRACE(c.name);
    // Static, so the cases store 301 to 305, and the load reads the same counter after the
    // increment.
    static int testNo = 300;
    storeAdvancedTest({.testNo = ++testNo, .rate = c.rate, .samples = c.samples, .encoder = c.encoder,
                       .ticksPerMetre = c.ticks});
    const LoadOutcome outcome = LoadTestCurves({.testNo = testNo});
    EXPECT_FALSE(outcome.test);
    EXPECT_TRUE(outcome.message.contains(QString::number(testNo))) << outcome.message.toStdString();
  }
  const LoadOutcome missing = LoadTestCurves({.testNo = 999});
  EXPECT_FALSE(missing.test);
  EXPECT_FALSE(missing.message.isEmpty());
}

}  // namespace
}  // namespace kinovar::curve_analysis::testing
