// Smoothing and analysing rehab trials: the sizes of the smoothing, what it keeps unchanged, power
// from velocity, and the results StoreRehabTrial keeps for curves of known shape.
#include <cmath>
#include <numbers>
#include <numeric>

#include "multichannel_test/rehab_smoothing.h"
#include "rehab_fixture.h"

namespace kinovar::multichannel_test::testing {
namespace {

TEST(RehabSmoothingTest, PaddingHalfWindowAndLength) {
  struct Case {
    RehabVariant variant;
    int32_t n, padding, halfWindow, length;
  } cases[] = {
      {RehabVariant::Concentric, 640, 320, 160, 2048},
      {RehabVariant::EccentricConcentric, 640, 160, 80, 1024},
      {RehabVariant::Concentric, 10, 5, 3, 32},  // 2.5 rounds up
      {RehabVariant::EccentricConcentric, 10, 2, 1, 16},
      {RehabVariant::EccentricConcentric, 12, 3, 2, 32},  // 1.5 rounds up; 18 needs 32
  };
  for (const Case& c : cases) {
    const RehabSmoothing s = rehabSmoothing(c.variant, c.n);
    EXPECT_EQ(s.padding, c.padding) << c.n;
    EXPECT_EQ(s.halfWindow, c.halfWindow) << c.n;
    EXPECT_EQ(s.length, c.length) << c.n;
  }
}

// A window of 3 points cannot fix a 4th-order polynomial: the curve stays as it is.
TEST(RehabSmoothingTest, TooSmallAWindowLeavesTheCurve) {
  for (int n : {10, 11}) {
    std::vector<float> values;
    for (int i = 0; i < n; ++i) values.push_back(float((i * 37) % 11) - 4.5f);
    const std::vector<float> before = values;
    SmoothRehabTrial(values, RehabVariant::EccentricConcentric, RehabCurve::Power, 50);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(values[size_t(i)], before[size_t(i)], 1e-4) << n << ' ' << i;
  }
}

// A polynomial of the filter's order comes through unchanged wherever the window lies inside it.
TEST(RehabSmoothingTest, AQuarticIsReproducedAwayFromTheEnds) {
  const int n = 200;  // variant 12: half-window 50
  const auto quartic = [](double t) { return 100 + 300 * t - 400 * t * t + 150 * t * t * t + 60 * t * t * t * t; };
  std::vector<float> values;
  for (int i = 0; i < n; ++i) values.push_back(float(quartic(i / double(n))));
  SmoothRehabTrial(values, RehabVariant::Concentric, RehabCurve::Power, 0);
  for (int i = 50; i < n - 50; ++i) EXPECT_NEAR(values[size_t(i)], quartic(i / double(n)), 1e-3) << i;
}

// Power = velocity x mass x (acceleration + g): at a steady 1 m/s only gravity is lifted.
TEST(RehabSmoothingTest, PowerFromVelocity) {
  struct Case {
    float totalLoad;
    double power;
  } cases[] = {{0, 0}, {10, 98.1}, {25, 245.25}};
  for (const Case& c : cases) {
    std::vector<float> values(40, 1.0f);
    SmoothRehabTrial(values, RehabVariant::Concentric, RehabCurve::Velocity, c.totalLoad);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.power, 1e-3 * (1 + c.power)) << c.totalLoad << ' ' << i;
  }
}

using RehabAnalysisTest = RehabFixture;

RehabTrial trialOf(const std::vector<float>& values) {
  RehabTrial trial;
  std::copy(values.begin(), values.end(), trial.values.begin());
  trial.length = int32_t(values.size());
  return trial;
}

// A rise from 0 to 500 N in 0.5 s held for 2.5 s, let go over 0.5 s, and 2.5 s later a short
// second effort to 700 N (a trial that ran on into another movement).
std::vector<float> twoEfforts() {
  std::vector<float> x;
  for (int i = 0; i <= 50; ++i) x.push_back(float(10 * i));       // samples 1-51: 0 to 500 N
  x.insert(x.end(), 249, 500.0f);                                  // 52-300: the hold
  for (int i = 1; i <= 50; ++i) x.push_back(float(500 - 10 * i));  // 301-350: let go
  x.insert(x.end(), 250, 0.0f);                                    // 351-600
  for (int i = 1; i <= 28; ++i) x.push_back(float(25 * i));        // 601-628: to 700 N
  for (int i = 1; i <= 7; ++i) x.push_back(float(700 - 100 * i));  // 629-635
  return x;
}

// The slope of the least-squares line through the samples before the peak that lie between 10 %
// and 90 % of the rise from the lowest force before it, against sample number x 0.01 s. Worked
// out by hand in exact fractions: a rise of 1000 N/s alone gives 1000; the trial of two efforts
// rises to its peak of 700 N at sample 628, so its points from 70 to 630 N are the first rise
// (samples 8 to 51), the hold, the letting go (301 to 344) and the second effort (603 to 626):
// 359 points, Sxx - Sx^2/n and Sxy - Sx Sy/n give a slope of -7710221000 / 655285269 =
// -11.766 N/s, shown -11.77. A force that holds and then rises higher rates negative, as the
// definition reads.
TEST_F(RehabAnalysisTest, IsometricRateOfForceDevelopment) {
  rehab.choices.type = RehabType::Isometric;
  std::vector<float> riseAndHold;
  for (int i = 0; i <= 50; ++i) riseAndHold.push_back(float(10 * i));
  riseAndHold.insert(riseAndHold.end(), 100, 500.0f);
  struct Case {
    const char* what;
    std::vector<float> forces;
    float rfd;
  } cases[] = {
      {"a ramp of 10 N a sample", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100}, 1000},
      {"one point between 10 % and 90 %", {0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 100, 100}, 0},
      {"no point between 10 % and 90 %", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500}, 0},
      {"0 to 500 N in 0.5 s, held", riseAndHold, 1000},
      {"a hold, then a higher second effort", twoEfforts(), -11.766205f},
  };
  for (const Case& c : cases) {
    list.rows.clear();
    RehabTrial trial = trialOf(c.forces);
    ASSERT_EQ(StoreRehabTrial(trial, rehab.choices, rehab.header, rehab.clock(), list), RehabStored::Stored);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_NEAR(list.rows[0].rfd, c.rfd, 1e-2) << c.what;
    EXPECT_EQ(list.rows[0].values, c.forces) << c.what;  // not smoothed
  }
}

// A power curve that never falls to 0 keeps every sample, and its mean covers them all.
TEST_F(RehabAnalysisTest, AConcentricCurveThatNeverFallsToZero) {
  std::vector<float> hump;
  for (int i = 0; i < 60; ++i) hump.push_back(float(50 + 100 * std::sin(std::numbers::pi * (i + 0.5) / 60)));
  rehab.choices.useAd = true;
  RehabTrial trial = trialOf(hump);
  ASSERT_EQ(StoreRehabTrial(trial, rehab.choices, rehab.header, rehab.clock(), list), RehabStored::Stored);
  const ListedTrial& t = list.rows.at(0);
  ASSERT_EQ(t.samples, 60);
  for (float v : t.values) EXPECT_GT(v, 40);
  EXPECT_NEAR(t.avgCon, std::accumulate(t.values.begin(), t.values.end(), 0.0) / 60, 1e-3);
  EXPECT_NEAR(t.maxCon, 150, 2);
  EXPECT_EQ(t.maxEcc, 0);
  EXPECT_EQ(t.shiftPoint, 0);
}

// A variant-13 curve whose peak comes before its lowest point has no shift point: 0 is stored,
// and the time of the peak from the start.
TEST_F(RehabAnalysisTest, AnEccentricConcentricCurveWithoutAShiftPoint) {
  dynamic(RehabVariant::EccentricConcentric);
  rehab.choices.useAd = true;
  std::vector<float> curve;
  for (int i = 0; i < 40; ++i) curve.push_back(float(200 * std::sin(2 * std::numbers::pi * (i + 0.5) / 40)));
  RehabTrial trial = trialOf(curve);
  ASSERT_EQ(StoreRehabTrial(trial, rehab.choices, rehab.header, rehab.clock(), list), RehabStored::Stored);
  const ListedTrial& t = list.rows.at(0);
  EXPECT_EQ(t.shiftPoint, 0);
  EXPECT_LT(t.maxConAt, 0.15f);
  EXPECT_GT(t.maxConAt, 0.05f);
}

TEST_F(RehabAnalysisTest, TheRefusals) {
  RehabTrial trial = trialOf(std::vector<float>(9, 1.0f));
  EXPECT_EQ(StoreRehabTrial(trial, rehab.choices, rehab.header, rehab.clock(), list), RehabStored::TooShort);
  trial.length = 30;
  rehab.choices.ready = false;
  EXPECT_EQ(StoreRehabTrial(trial, rehab.choices, rehab.header, rehab.clock(), list), RehabStored::NotReady);
  EXPECT_TRUE(list.rows.empty());
}

}  // namespace
}  // namespace kinovar::multichannel_test::testing
