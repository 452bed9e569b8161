/*
 * Checks AnalyseRepCurve, which works on a sample vector it may rewrite, fills a RepCurveAnalysis
 * and returns 1, or 0 when it refuses. The one-phase types cut the curve down to its first
 * positive phase. The two-phase type keeps a negative phase followed by a positive one. The rise
 * type leaves the samples unchanged and fits a slope. Times are multiples of the interval passed
 * in.
 */
#include "numeric/rep_curve.h"

#include "numeric/reference_cases.h"

namespace kinovar {
namespace {

using Samples = std::vector<float>;

// Nine samples are too few: the call returns 0, zeroes the output (peakValue 3 becomes 0) and
// leaves the samples alone; ten are enough, and type 7 is refused.
TEST(AnalyseRepCurve, TooFewSamplesOrUnknownType) {
  Samples nine(9, 5.0f);
  RepCurveAnalysis out;
  out.peakValue = 3;
  EXPECT_EQ(AnalyseRepCurve(nine, kRepOnePhase, 0.01f, out), 0);
  EXPECT_EQ(out.peakValue, 0.0f);
  EXPECT_EQ(out.endPosition, 0);
  EXPECT_EQ(nine, Samples(9, 5.0f));

  Samples ten(10, 5.0f);
  EXPECT_EQ(AnalyseRepCurve(ten, kRepOnePhase, 0.01f, out), 1);
  EXPECT_EQ(AnalyseRepCurve(ten, 7, 0.01f, out), 0);
}

TEST(AnalyseRepCurve, OnePhaseTypes) {
  struct Case {
    const char* what;
    int32_t type;
    Samples in;
    Samples cut;
    float firstMean;
  };
  // firstMean averages the samples before the first one at or below zero after the peak, and that
  // sample and all after it are zeroed. Clipped, 0 + 2 + 5 + 8 + 6 + 3 over six gives 4;
  // unclipped, the −1 stays and the mean is 23/6.
  const Case cases[] = {
      {"clipped", kRepOnePhase, {-1, 2, 5, 8, 6, 3, 0, 4, -2, 1}, {0, 2, 5, 8, 6, 3, 0, 0, 0, 0}, 4.0f},
      {"unclipped", kRepOnePhaseUnclipped, {-1, 2, 5, 8, 6, 3, 0, 4, -2, 1},
       {-1, 2, 5, 8, 6, 3, 0, 0, 0, 0}, 23.0f / 6},
      {"never falls back", kRepOnePhase, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5.5f},
      {"falls at once", kRepOnePhase, {8, -1, 2, 3, 4, 5, 6, 7, 1, 1}, {8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8.0f},
  };
  for (const Case& c : cases) {
    Samples x = c.in;
    RepCurveAnalysis out;
    ASSERT_EQ(AnalyseRepCurve(x, c.type, 0.1f, out), 1) << c.what;
    EXPECT_EQ(x, c.cut) << c.what;
    EXPECT_FLOAT_EQ(out.firstMean, c.firstMean) << c.what;
    EXPECT_FLOAT_EQ(out.peakValue, *std::max_element(c.in.begin(), c.in.end())) << c.what;
    EXPECT_EQ(out.minimumValue, 0.0f) << c.what;
    EXPECT_EQ(out.secondMean, 0.0f) << c.what;
    EXPECT_EQ(out.endPosition, 0) << c.what;
  }
}

TEST(AnalyseRepCurve, OnePhasePeakTimeIsFirstOccurrence) {
  Samples x{1, 7, 3, 7, 2, 1, 1, 1, 1, 1};
  RepCurveAnalysis out;
  // peakTime is (index + 1) × interval of the first maximum: index 1 gives 2 × 0.5 = 1.0.
  AnalyseRepCurve(x, kRepOnePhase, 0.5f, out);
  EXPECT_FLOAT_EQ(out.peakTime, 1.0f);  // sample 2
}

TEST(AnalyseRepCurve, TwoPhases) {
  struct Case {
    const char* what;
    Samples in;
    Samples cut;
    int32_t end;
    float peakTime, secondMean, firstMean;
  };
  // endPosition is the 1-based number of the first non-negative sample after the minimum, and
  // peakTime counts intervals from there. In the full curve that is sample 8, and the peak one
  // sample later gives 0.01. firstMean is the mean of the positive phase: (2 + 6 + 4) / 3 = 4.
  const Case cases[] = {
      // Minimum -5 at sample 5, peak 6 at sample 9, shift at sample 8; sample index 2 (value 1)
      // is the last non-negative one before the minimum.
      {"full curve", {3, 2, 1, -2, -5, -3, -1, 2, 6, 4, -1, 2}, {0, 0, 0, -2, -5, -3, -1, 2, 6, 4, 0, 0},
       8, 0.01f, -11.0f / 6, 4.0f},
      {"negative from the start", {-1, -3, -6, -2, 1, 5, 7, 3, 0, -1}, {-1, -3, -6, -2, 1, 5, 7, 3, 0, 0},
       5, 0.02f, -3.0f, 4.0f},
      {"only the first sample before", {1, -2, -5, -1, 3, 9, 2, -1, 0, 0}, {0, -2, -5, -1, 3, 9, 2, 0, 0, 0},
       5, 0.01f, 0.0f, 14.0f / 3},
  };
  for (const Case& c : cases) {
    Samples x = c.in;
    RepCurveAnalysis out;
    ASSERT_EQ(AnalyseRepCurve(x, kRepTwoPhase, 0.01f, out), 1) << c.what;
    EXPECT_EQ(x, c.cut) << c.what;
    EXPECT_EQ(out.endPosition, c.end) << c.what;
    EXPECT_NEAR(out.peakTime, c.peakTime, 1e-6) << c.what;
    EXPECT_FLOAT_EQ(out.secondMean, c.secondMean) << c.what;
    EXPECT_FLOAT_EQ(out.firstMean, c.firstMean) << c.what;
    EXPECT_FLOAT_EQ(out.minimumValue, *std::min_element(c.in.begin(), c.in.end())) << c.what;
    EXPECT_EQ(out.slope, 0.0f) << c.what;
  }
}

// With the peak before the minimum no shift point is found, so endPosition and both means stay 0,
// and peakTime is (1 + 1) × 0.1 = 0.2.
TEST(AnalyseRepCurve, TwoPhasesWithPeakBeforeMinimumHasNoShiftPoint) {
  Samples x{1, 9, 4, 2, -1, -3, -7, -2, -1, -1};
  RepCurveAnalysis out;
  ASSERT_EQ(AnalyseRepCurve(x, kRepTwoPhase, 0.1f, out), 1);
  EXPECT_EQ(out.endPosition, 0);
  EXPECT_FLOAT_EQ(out.peakTime, 0.2f);
  EXPECT_EQ(out.firstMean, 0.0f);
  EXPECT_EQ(out.secondMean, 0.0f);
  EXPECT_FLOAT_EQ(out.minimumValue, -7.0f);
}

// Ten counts per 0.01 s give a slope of 1000; the peak at index 10 is timed 0.11 and the floor at
// index 0 is timed 0.01.
TEST(AnalyseRepCurve, RiseOfAStraightRamp) {
  Samples x{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  const Samples before = x;
  RepCurveAnalysis out;
  ASSERT_EQ(AnalyseRepCurve(x, kRepRise, 0.01f, out), 1);
  EXPECT_NEAR(out.slope, 1000.0f, 1e-2);
  EXPECT_FLOAT_EQ(out.peakValue, 100);
  EXPECT_FLOAT_EQ(out.peakTime, 0.11f);
  EXPECT_FLOAT_EQ(out.minimumTime, 0.01f);
  EXPECT_EQ(x, before) << "the isometric curve is not changed";
}

TEST(AnalyseRepCurve, RiseMatchesReference) {
  for (const auto& c : reference::kRiseCases) {
    Samples x = c.samples;
    RepCurveAnalysis out;
    ASSERT_EQ(AnalyseRepCurve(x, kRepRise, c.interval, out), 1);
    EXPECT_FLOAT_EQ(out.peakValue, float(c.peak));
    EXPECT_NEAR(out.peakTime, c.peakTime, 1e-6);
    EXPECT_FLOAT_EQ(out.minimumValue, float(c.minimum));
    EXPECT_NEAR(out.minimumTime, c.minimumTime, 1e-6);
    EXPECT_NEAR(out.slope, c.slope, 1e-5 * std::fabs(c.slope));
  }
}

// A single step from floor to peak leaves the slope at 0.
TEST(AnalyseRepCurve, RiseWithTooFewPointsHasNoSlope) {
  Samples x{0, 0, 0, 0, 0, 0, 0, 0, 0, 100};  // jumps straight from the floor to the peak
  RepCurveAnalysis out;
  ASSERT_EQ(AnalyseRepCurve(x, kRepRise, 0.01f, out), 1);
  EXPECT_EQ(out.slope, 0.0f);
}

}  // namespace
}  // namespace kinovar
