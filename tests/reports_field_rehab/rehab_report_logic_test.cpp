// The rehab report's logic without its window: the side comparison, the alignment of the marked
// curves on their shift points, the graph's axes, and the RehabRep rows of dynamic and isometric
// tests.
#include <gtest/gtest.h>

#include <QString>

#include "reports_field_rehab/rehab_report_build.h"
#include "reports_field_rehab/rehab_report_comparison.h"
#include "reports_field_rehab/rehab_report_curves.h"

namespace kinovar::reports_field_rehab {
namespace {

// Reads the C string as Latin-1, so each expectation compares with a QString built the same way as
// the texts under test.
QString q(const char* text) { return QString::fromLatin1(text); }

// Builds a row holding only what the comparison reads. Side 1 is Both, 2 is Left and 3 is Right,
// in the order of the three text columns. marked defaults to true because an unmarked row gets
// blank texts.
RehabListRow listRow(int16_t side, double value, bool marked = true) {
  RehabListRow row;
  row.side = side;
  row.value = value;
  row.marked = marked;
  return row;
}

// One table case: the rows in list order and, row by row, the expected Both, Left and Right texts.
struct ComparisonCase {
  const char* what;
  RehabParameter parameter;
  std::vector<RehabListRow> rows;
  // Both, Left, Right of each row.
  std::vector<std::array<const char*, 3>> texts;
};

// A row is compared with the first test of the column's own side and with the best test of any
// other side. In the first case, Right's 900 W against Left's best 1100 W gives (900 − 1100) /
// 1100 = −18.18. Left's 1100 W against Left's first 1000 W gives 10.00.
TEST(RehabComparison, ComparesWithFirstOfOwnSideAndBestOfOthers) {
  const std::vector<ComparisonCase> cases{
      // Left 1000 then 1100 W, Right 900 W: no Both test, so Both is "n/a".
      {"peak power",
       RehabParameter::PeakConcentricPower,
       {listRow(2, 1000), listRow(2, 1100), listRow(3, 900)},
       {{"n/a", "0.000", "11.11"}, {"n/a", "10.00", "22.22"}, {"n/a", "-18.18", "0.000"}}},
      // The best time is the shortest: Left's best is 0.4 s.
      {"time to peak",
       RehabParameter::TimeToPeakPower,
       {listRow(2, 0.5), listRow(2, 0.4), listRow(1, 0.8)},
       {{"-37.50", "0.000", "n/a"}, {"-50.00", "-20.00", "n/a"}, {"0.000", "100.0", "n/a"}}},
      // An unmarked row is compared with nothing (blank, no "0 %"); a first of 0 and a best never
      // raised give no percentage.
      {"zero references",
       RehabParameter::PeakConcentricPower,
       {listRow(2, 0), listRow(3, 0), listRow(1, 500, false), listRow(2, 50)},
       {{"n/a", "n/a", "n/a"}, {"n/a", "-100.0", "n/a"}, {"", "", ""}, {"n/a", "n/a", "n/a"}}},
  };
  // The rows are copied because writeComparisonTexts writes into them. The references are taken
  // from those same rows before any text is written.
  for (const ComparisonCase& c : cases) {
    std::vector<RehabListRow> rows = c.rows;
    writeComparisonTexts(rows, rehabReferences(rows, c.parameter));
    for (size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(rows[r].both, q(c.texts[r][0])) << c.what << " row " << r;
      EXPECT_EQ(rows[r].left, q(c.texts[r][1])) << c.what << " row " << r;
      EXPECT_EQ(rows[r].right, q(c.texts[r][2])) << c.what << " row " << r;
    }
  }
}

// All three rows are Right, so Right's references sit at index 2 (side − 1). The first is the
// first row in list order (0.9) and the best is the smallest time (0.3). Both has no test, so it
// is not present.
TEST(RehabComparison, ShortestTimeIsBestForBothTimeParameters) {
  for (RehabParameter p : {RehabParameter::TimeToPeakPower, RehabParameter::TimeToPeakForce}) {
    const std::vector<RehabListRow> rows{listRow(3, 0.9), listRow(3, 0.3), listRow(3, 0.6)};
    const SideReferences refs = rehabReferences(rows, p);
    EXPECT_DOUBLE_EQ(refs[2].best, 0.3);
    EXPECT_DOUBLE_EQ(refs[2].first, 0.9);
    EXPECT_FALSE(refs[0].present);
  }
}

// A result stored as -61.385 N/s (kept as -61.3849983) is listed as the report prints it, -61.39.
TEST(RehabList, TheParameterShowsTheStoredResultAsTheReportPrintsIt) {
  RehabListRow row;
  row.rfd = -61.385f;
  row.maxConAt = 0.4555f;
  // Takes the rate of force development into value and parameterText. value must equal the decimal
  // -61.385 exactly, not the float widened to double, and the text rounds that decimal to two
  // places.
  setParameterValue(row, RehabParameter::RateOfForceDevelopment);
  EXPECT_EQ(row.parameterText, q("-61.39"));
  EXPECT_EQ(row.value, -61.385);
  // Switching the parameter rereads the same row: the time of peak force is printed with three
  // decimals, 0.4555 giving 0.456.
  setParameterValue(row, RehabParameter::TimeToPeakForce);
  EXPECT_EQ(row.parameterText, q("0.456"));
}

// Expected order traced: the empty name comes first (5), then Alm (2). Berg and berg then sort as
// one name ordered by date, so 3 on day 1 comes before 4 and 1 on day 2. Those two are ordered by
// time, 0 before 1.
TEST(RehabList, SortsByNameWithoutCaseThenDateThenTime) {
  const auto row = [](const char* name, int32_t date, int32_t time, int32_t testNo) {
    RehabListRow r;
    r.name = q(name);
    r.date = date;
    r.time = time;
    r.testNo = testNo;
    return r;
  };
  std::vector<RehabListRow> rows{row("berg", 2, 1, 1), row("Alm", 5, 0, 2), row("Berg", 1, 9, 3), row("berg", 2, 0, 4),
                                 row("", 9, 9, 5)};
  sortRehabRows(rows);
  std::vector<int32_t> order;
  for (const RehabListRow& r : rows) order.push_back(r.testNo);
  EXPECT_EQ(order, (std::vector<int32_t>{5, 2, 3, 4, 1}));
}

// A test of `samples` samples whose values are 1, 2, 3 ... and positions 0.01 m a sample.
RehabTest curveTest(int16_t side, int32_t samples, int32_t shiftPoint) {
  RehabTest t;
  t.side = side;
  t.samples = samples;
  t.shiftPoint = shiftPoint;
  t.subType = shiftPoint ? kEccentricConcentric : kConcentricOnly;
  for (int i = 1; i <= t.sampleCount(); ++i) {
    t.data.push_back(float(i));
    t.data.push_back(0.01f * float(i));
  }
  return t;
}

// The x value of the first drawn point of a curve.
double firstDrawnX(const RehabCurves& c, size_t curve) {
  for (size_t j = 0; j < c.x.size(); ++j)
    if (!c.curves[curve].hidden[j]) return c.x[j];
  return 1e9;
}

// The point count is S + M. S is the largest shift point (200) and M is the most samples after a
// shift (400 − 200 = 200 against 300 − 0 = 300). x[j] = (j + 1 − S) × 0.01 s, so x[0] = −1.99 and
// x[199] = 0, where the first test's sample 200 lies. The concentric test's sample 1 lands at
// index 200 and its sample 300 at index 499, with position 0.01 × 300 = 3.0 m.
TEST(RehabCurves, AlignsEveryShiftPointAtZero) {
  // Sub type 13 turning at sample 200 of 400, sub type 12 of 300 samples: S = 200, M = 300.
  const RehabCurves c = alignRehabCurves({curveTest(2, 400, 200), curveTest(3, 300, 0)}, RehabColourMode::BySide);
  EXPECT_EQ(c.shift, 200);
  EXPECT_EQ(c.after, 300);
  ASSERT_EQ(c.points, 500);
  ASSERT_EQ(c.x.size(), 500u);
  EXPECT_DOUBLE_EQ(c.x.front(), -1.99);
  EXPECT_DOUBLE_EQ(c.x[199], 0.0);
  // The eccentric-concentric test starts at -1.99 s and turns at 0; the concentric one starts at +0.01 s.
  EXPECT_DOUBLE_EQ(firstDrawnX(c, 0), -1.99);
  EXPECT_DOUBLE_EQ(c.curves[0].values[199], 200.0);
  EXPECT_DOUBLE_EQ(firstDrawnX(c, 1), 0.01);
  EXPECT_DOUBLE_EQ(c.curves[1].values[200], 1.0);
  EXPECT_DOUBLE_EQ(c.curves[1].positions[499], 3.0);
  EXPECT_EQ(c.curves[0].label, q("#1"));
  EXPECT_EQ(c.curves[1].label, q("#2"));
}

// S = 639 and M = max(640 − 639, 640 − 1) = 639. The test turning at sample 1 starts at index 638
// and puts its sample 640 at index 1277, the last point.
TEST(RehabCurves, VeryDifferentShiftPointsKeepEverySample) {
  // 640 samples turning at 639 and 640 samples turning at 1: S + M = 639 + 639 points.
  const RehabCurves c = alignRehabCurves({curveTest(2, 640, 639), curveTest(2, 640, 1)}, RehabColourMode::BySide);
  ASSERT_EQ(c.points, 1278);
  for (const RehabCurve& curve : c.curves) {
    ASSERT_EQ(curve.values.size(), 1278u);
    EXPECT_EQ(std::count(curve.hidden.begin(), curve.hidden.end(), false), 640);
  }
  EXPECT_DOUBLE_EQ(c.curves[1].values.back(), 640.0);
  // A stored SAMPLES above 640 and a shift point beyond it are clamped.
  const RehabCurves clamped = alignRehabCurves({curveTest(2, 900, 950)}, RehabColourMode::BySide);
  EXPECT_EQ(clamped.shift, 640);
  EXPECT_EQ(clamped.points, 640);
}

// With shift 0, sample k lands at index k − 1, so zeroing sample 5 hides index 4 only. A missing
// test still gets its curve and label, fully hidden, so later labels keep their numbers.
TEST(RehabCurves, ZeroValuesAndMissingTestsLeaveGaps) {
  RehabTest t = curveTest(1, 10, 0);
  t.data[2 * 4] = 0.0f;  // sample 5
  const RehabCurves c = alignRehabCurves({t, std::nullopt}, RehabColourMode::ByTest);
  ASSERT_EQ(c.curves.size(), 2u);
  EXPECT_TRUE(c.curves[0].hidden[4]);
  EXPECT_FALSE(c.curves[0].hidden[5]);
  EXPECT_EQ(std::count(c.curves[1].hidden.begin(), c.curves[1].hidden.end(), false), 0);
  EXPECT_EQ(c.curves[1].label, q("#2"));
}

// BySide gives each curve its side's colour (Both 1, Left 2, Right 4). ByTest gives each curve its
// test's index in the list.
TEST(RehabCurves, ColoursBySideOrByTest) {
  const std::vector<std::optional<RehabTest>> tests{curveTest(2, 5, 0), curveTest(2, 5, 0), curveTest(3, 5, 0),
                                                    curveTest(1, 5, 0)};
  const RehabCurves bySide = alignRehabCurves(tests, RehabColourMode::BySide);
  const RehabCurves byTest = alignRehabCurves(tests, RehabColourMode::ByTest);
  const int sideColours[] = {2, 2, 4, 1};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(bySide.curves[k].colour, sideColours[k]);
    EXPECT_EQ(byTest.curves[k].colour, int(k));  // the first in index 0, black
  }
}

// Only a dynamic test on the position axis gets per-curve x values (the positions) and no shared
// x. An isometric test falls back to time and force whatever axis is asked for. Curves without
// tests give an empty chart.
TEST(RehabGraph, PositionAxisOnlyForDynamicTests) {
  const RehabCurves c = alignRehabCurves({curveTest(2, 50, 0)}, RehabColourMode::BySide);
  const charts::ChartModel dynamic = rehabGraphModel(c, RehabTestType::Dynamic, RehabXAxis::Position);
  EXPECT_EQ(dynamic.x.title, q("Position[m]"));
  EXPECT_EQ(dynamic.y.title, q("Power[W]"));
  EXPECT_TRUE(dynamic.sharedX.empty());
  ASSERT_EQ(dynamic.curves.size(), 1u);
  EXPECT_EQ(dynamic.curves[0].x, c.curves[0].positions);
  EXPECT_EQ(dynamic.curves[0].name, q("#1"));
  EXPECT_TRUE(dynamic.legend);
  const charts::ChartModel isometric = rehabGraphModel(c, RehabTestType::Isometric, RehabXAxis::Position);
  EXPECT_EQ(isometric.x.title, q("Time[s]"));
  EXPECT_EQ(isometric.y.title, q("Force[N]"));
  EXPECT_EQ(isometric.sharedX, c.x);
  EXPECT_TRUE(isometric.curves[0].x.empty());
  EXPECT_TRUE(rehabGraphModel(RehabCurves{}, RehabTestType::Dynamic, RehabXAxis::Time).curves.empty());
}

// Builds a 300-sample Left test, turning at sample 100 when eccentric-concentric. Its loads,
// angles and peaks are set so each can be found in the printed row.
RehabTest dynamicTest(int32_t subType) {
  RehabTest t = curveTest(2, 300, subType == kEccentricConcentric ? 100 : 0);
  t.testType = 1;
  t.subType = subType;
  t.externalLoad = 20;
  t.totalLoad = 60;
  t.percentBw = 50;
  t.bodyWeight = 80;
  t.adChannel = 1;
  t.adType = 2;
  t.useAngle = 1;
  t.angleDescription = q("Knee      ");
  t.angleStart = 90;
  t.angleShift = 45.35f;  // kept as 45.3499985: printed as the decimal it was stored for
  t.angleEnd = 5;
  t.maxEcc = 800;
  t.maxEccAt = 0.42f;
  t.avgEcc = 400;
  t.maxCon = 1200;
  t.maxConAt = 1.5f;
  t.avgCon = 600;
  return t;
}

const RehabRepChoices kDynamicChoices{
    .testTypeText = q("Dynamic with Load"), .parameterText = q("Peak concentric power"), .loadUnit = 1};

// This is a Left row. Its result texts are three eccentric cells (peak, time of peak, average),
// then three concentric ones, then the comparison headings: "First" for its own side and "Best"
// for the others. adChannel 1 with adType 2 reads as measured force, and the angle description's
// trailing spaces are dropped.
TEST(RehabRepRows, EccentricConcentricTest) {
  RehabListRow row = listRow(2, 1200);
  row.id = q("#1");
  row.name = q("Rehab, Ray");
  row.both = q("n/a");
  row.left = q("0.000");
  row.right = q("11.11");
  const RehabRepRow r = rehabRepRow(row, dynamicTest(kEccentricConcentric), kDynamicChoices);
  EXPECT_EQ(r.testType, q("Dynamic with Load, Ecc-Con"));
  EXPECT_EQ(r.forceCondition, q("Force was measured"));
  EXPECT_EQ(r.angleCondition,
            q("Angle was measured, Knee, Start at:  90.0 Deg., Shift at:  45.4 Deg., End at:   5.0 Deg."));
  // Positions 0.01 m a sample: turning at sample 100 (1.00 m) from sample 1 (0.01 m), ending at 300.
  EXPECT_EQ(r.displacementCondition, q("Load displacement eccentric:99.00 cm,Load displacement concentric:200.0 cm"));
  EXPECT_EQ(r.displacementEcc, q("99.00"));
  EXPECT_EQ(r.displacementCon, q("200.0"));
  // timeCon counts the samples after the shift point at 0.01 s each: (300 − 100) × 0.01 = 2.0.
  // timeEcc counts the 100 samples up to the shift point.
  EXPECT_FLOAT_EQ(r.timeCon, 2.0f);
  EXPECT_FLOAT_EQ(r.timeEcc, 1.0f);
  EXPECT_EQ(r.externalLoad, q("20.00"));
  EXPECT_EQ(r.totalLoad, q("60.00"));
  EXPECT_EQ(r.percentBw, q("50.00"));
  EXPECT_EQ(r.bodyWeight, q("80.00"));
  const char* texts[9] = {"Peak P[W]", "Peak@[s]",  "TP[W]",      "Peak P[W]", "Peak@[s]",
                          "TP[W]",     "Best Both", "First Left", "Best Right"};
  const char* data[9] = {"800.0", "0.420", "400.0", "1200", "1.500", "600.0", "n/a", "0.000", "11.11"};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(r.resultText[i], q(texts[i])) << i;
    EXPECT_EQ(r.resultData[i], q(data[i])) << i;
  }
  EXPECT_EQ(r.compareParameter, q("Peak concentric power compared to:"));
  EXPECT_EQ(r.id, q("#1"));
}

// The displacements are worked out on the positions as the decimals stored.
TEST(RehabRepRows, ADisplacementOnAHalfPrintsAsItsDecimalReads) {
  // Each case puts a half in the third decimal of a centimetre value: 0.12305 m is 12.305 cm,
  // printed 12.31, and 0.3 − 0.13305 = 0.16695 m prints 16.70. In the last case the position rises
  // to the shift point, yet the eccentric displacement is its size, 12.31. No movement after the
  // shift point gives "0.000".
  struct Case {
    int32_t subType;
    float first, turn, last;  // positions of samples 1, 100 and 300, m
    const char *eccentric, *concentric;
  } cases[] = {{kConcentricOnly, 0.01F, 1.0F, 0.12305F, "n/a", "12.31"},
               {kEccentricConcentric, 0.01F, 0.13305F, 0.3F, "12.31", "16.70"},
               {kEccentricConcentric, 0.2F, 0.32305F, 0.32305F, "12.31", "0.000"}};
  for (const Case& c : cases) {
    RehabTest t = dynamicTest(c.subType);
    // data[1], data[199] and data[599] are the positions of samples 1, 100 and 300.
    t.data[1] = c.first;
    t.data[2 * 99 + 1] = c.turn;
    t.data[2 * 299 + 1] = c.last;
    const RehabRepRow r = rehabRepRow(listRow(3, 1), t, kDynamicChoices);
    EXPECT_EQ(r.displacementEcc, q(c.eccentric)) << c.last;
    EXPECT_EQ(r.displacementCon, q(c.concentric)) << c.last;
  }
}

// With no eccentric phase, the concentric displacement is the last position measured from zero:
// 3.00 m = 300.0 cm, not 299 cm from sample 1. Its time covers all 300 samples, 3.0 s. The three
// eccentric results become "n/a", and a Right row's own heading is "First Right".
TEST(RehabRepRows, ConcentricTestCountsFromPositionZero) {
  RehabTest t = dynamicTest(kConcentricOnly);
  // adChannel 0 gives "Force was calculated", and useAngle 0 prints the set angle as the start
  // position.
  t.adChannel = 0;
  t.useAngle = 0;
  t.setAngle = 123.45f;  // kept as 123.449997
  const RehabRepRow r = rehabRepRow(listRow(3, 1), t, kDynamicChoices);
  EXPECT_EQ(r.testType, q("Dynamic with Load, Con"));
  EXPECT_EQ(r.forceCondition, q("Force was calculated"));
  EXPECT_EQ(r.angleCondition, q("Angle start position: 123.5"));
  EXPECT_EQ(r.displacementEcc, q("n/a"));
  EXPECT_EQ(r.displacementCondition, q("Load displacement concentric:300.0 cm"));
  EXPECT_FLOAT_EQ(r.timeCon, 3.0f);
  EXPECT_FLOAT_EQ(r.timeEcc, 0.0f);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(r.resultData[i], q("n/a"));
  EXPECT_EQ(r.resultText[8], q("First Right"));
  // A sensor type the test never stores says nothing about the force.
  t.adChannel = 1;
  t.adType = 7;
  EXPECT_EQ(rehabRepRow(listRow(3, 1), t, kDynamicChoices).forceCondition, QString());
  t.adType = 5;
  EXPECT_EQ(rehabRepRow(listRow(3, 1), t, kDynamicChoices).forceCondition, q("Acceleration was measured"));
}

// This is an isometric Both row. Loads and displacements are "n/a", both times are 0, and the test
// type text is trimmed with no sub type added. The eccentric cells are "n/a", and the concentric
// ones show peak force, its time and the RFD. The angle comes from setAngle, and the threshold is
// printed to one decimal.
TEST(RehabRepRows, IsometricTest) {
  RehabTest t = curveTest(1, 200, 0);
  t.testType = 3;
  t.threshold = 10.15f;  // kept as 10.1499996
  t.setAngle = 60;
  t.maxCon = 950;
  t.maxConAt = 0.8f;
  t.rfd = 3500;
  const RehabRepRow r =
      rehabRepRow(listRow(1, 950), t, {.testTypeText = q("Isometric  "), .parameterText = q("Maximal force")});
  EXPECT_EQ(r.testType, q("Isometric"));
  EXPECT_EQ(r.externalLoad, q("n/a"));
  EXPECT_EQ(r.totalLoad, q("n/a"));
  EXPECT_EQ(r.percentBw, q("n/a"));
  EXPECT_EQ(r.forceCondition, q("Force was measured, Force Threshold [N]:  10.2"));
  EXPECT_EQ(r.angleCondition, q("Angle position:  60.0 Deg."));
  EXPECT_EQ(r.displacementCondition, QString());
  EXPECT_EQ(r.displacementEcc, q("n/a"));
  EXPECT_EQ(r.displacementCon, q("n/a"));
  EXPECT_FLOAT_EQ(r.timeCon, 0.0f);
  EXPECT_FLOAT_EQ(r.timeEcc, 0.0f);
  const char* texts[6] = {"Peak F[N]", "Peak@[s]", "RFD[N/s]", "Peak F[N]", "Peak@[s]", "RFD[N/s]"};
  const char* data[6] = {"n/a", "n/a", "n/a", "950.0", "0.800", "3500"};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(r.resultText[i], q(texts[i])) << i;
    EXPECT_EQ(r.resultData[i], q(data[i])) << i;
  }
  EXPECT_EQ(r.resultText[6], q("First Both"));
  EXPECT_EQ(r.resultText[7], q("Best Left"));
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
