// The force-velocity analysis and the bio-feedback program against the numpy reference
// (tests/reference/power_reference.py), the forming of sets, the equation texts, the fits that
// cannot be made, and the work tables written from stored tests.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/decimal_rounding.h"
#include "reports_strength_jump/biofeedback.h"
#include "reports_strength_jump/force_velocity.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "reports_strength_jump/report_test_values.h"
#include "support/register_fixture.h"
#include "support/stored_power_tests.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;

struct ProgramRow {
  double v, load, percent, powerLow, powerHigh;
};
// For each training target this holds the velocity limit, the number of program rows, and the
// first and last rows, which are the only rows compared.
struct ProgramReference {
  double limit;
  int rows;
  ProgramRow first, last;
};
// Each test is {velocity, force, load, external load}, the order testsOf unpacks. The coefficient
// sets hold {constant, V, V²}. programs holds one entry per training target, at index target - 1.
struct ForceVelocityReference {
  const char* name;
  std::vector<std::array<double, 4>> tests;
  double v0, slope;
  Coefficients force, load, force2, load2, velocityLoad, velocityExternalLoad;
  double forceR, loadR, force2R, load2R;
  int steps;
  double oneRm1, oneRm2, maxPower1, maxPower2, maxPower1Load, maxPower2Load;
  ProgramReference programs[kTrainingTargets];
};
#include "reference/power_reference.inc"


// Unpacks each reference row, in its stored order, into a ForceVelocityTest.
std::vector<ForceVelocityTest> testsOf(const ForceVelocityReference& ref) {
  std::vector<ForceVelocityTest> tests;
  for (const auto& [v, f, m, ext] : ref.tests) tests.push_back({v, f, m, ext});
  return tests;
}

// The tolerance is absolute for magnitudes up to 1 and relative above that: 1e-8 against an
// expected 639 W allows about 6.4e-6 W.
void expectRelative(double actual, double expected, double tolerance, const char* what) {
  EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected))) << what;
}
void expectCoefficients(const Coefficients& actual, const Coefficients& expected, const char* what) {
  // c2 of an exact two-test fit is 0 up to rounding: measured against the largest coefficient.
  const double scale = std::max({std::fabs(expected[0]), std::fabs(expected[1]), std::fabs(expected[2]), 1.0});
  // For coefficients {1214.56, -570.95, -5.92} the scale is 1214.56, so each coefficient may
  // differ by about 1.2e-6.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9 * scale) << what << " c" << i;
}

// Every reference set must fit and must reproduce V0, the slope, all six coefficient sets, the
// four R values and the exact number of scan extension steps.
TEST(ForceVelocityAnalysis, AgreesWithTheNumpyReference) {
  for (const ForceVelocityReference& ref : kForceVelocityReference) {
    SCOPED_TRACE(ref.name);
    const ForceVelocityFit fit = AnalyseForceVelocitySet(testsOf(ref));
    ASSERT_TRUE(fit.fitted);
    expectRelative(fit.v0, ref.v0, 1e-9, "V0");
    expectRelative(fit.strSpeed, ref.slope, 1e-9, "slope");
    expectCoefficients(fit.force, ref.force, "force");
    expectCoefficients(fit.load, ref.load, "load");
    expectCoefficients(fit.force2, ref.force2, "force2");
    expectCoefficients(fit.load2, ref.load2, "load2");
    expectCoefficients(fit.velocityLoad, ref.velocityLoad, "velocity-load");
    expectCoefficients(fit.velocityExternalLoad, ref.velocityExternalLoad, "velocity-external load");
    for (const auto& [r, expected] : {std::pair{fit.forceR, ref.forceR}, std::pair{fit.loadR, ref.loadR},
                                      std::pair{fit.force2R, ref.force2R}, std::pair{fit.load2R, ref.load2R}})
      EXPECT_NEAR(r, expected, 1e-9);
    EXPECT_EQ(fit.extendSteps, ref.steps);
    // The same scan step: the values agree as closely as the fits.
    expectRelative(fit.oneRm1, ref.oneRm1, 1e-8, "1RM 1");
    expectRelative(fit.oneRm2, ref.oneRm2, 1e-8, "1RM 2");
    expectRelative(fit.maxPower1, ref.maxPower1, 1e-8, "max power 1");
    expectRelative(fit.maxPower2, ref.maxPower2, 1e-8, "max power 2");
    expectRelative(fit.maxPower1Load, ref.maxPower1Load, 1e-8, "its load 1");
    expectRelative(fit.maxPower2Load, ref.maxPower2Load, 1e-8, "its load 2");
  }
}

// Pins the first set to worked figures that do not come from the generated reference. These are V0
// of about 2.084 m/s, a 1RM of 111.7, and peak power of 639 W at a load of 49.7, found after one
// extension step. The second set needs 58 steps.
TEST(ForceVelocityAnalysis, TheThreeLoadAnchorComesOutAsWorkedOut) {
  const ForceVelocityFit fit = AnalyseForceVelocitySet(testsOf(kForceVelocityReference[0]));
  EXPECT_NEAR(fit.v0, 2.084, 5e-4);
  EXPECT_NEAR(fit.oneRm1, 111.7, 0.05);
  EXPECT_NEAR(fit.maxPower1, 639.0, 0.05);
  EXPECT_NEAR(fit.maxPower1Load, 49.7, 0.05);
  EXPECT_EQ(fit.extendSteps, 1);
  EXPECT_EQ(AnalyseForceVelocitySet(testsOf(kForceVelocityReference[1])).extendSteps, 58);
}

// Each case leaves no usable line. Equal forces give a slope of 0, equal velocities give no slope
// at all, a force rising with velocity puts V0 below 0, and one test makes no line. Each must come
// back unfitted with every value at 0.
TEST(ForceVelocityAnalysis, ASetWithoutAFitGetsZerosNeverAnotherSetsValues) {
  struct Case {
    const char* name;
    std::vector<ForceVelocityTest> tests;
  } cases[] = {
      {"equal forces: no slope", {{1.0, 500, 40, 40}, {0.5, 500, 80, 80}}},
      {"equal velocities: no line", {{0.8, 500, 40, 40}, {0.8, 700, 80, 80}}},
      {"rising force with velocity: V0 below 0", {{0.5, 400, 40, 40}, {1.0, 600, 80, 80}}},
      {"one test", {{0.8, 500, 40, 40}}},
  };
  for (const Case& c : cases) {
    const ForceVelocityFit fit = AnalyseForceVelocitySet(c.tests);
    EXPECT_FALSE(fit.fitted) << c.name;
    EXPECT_EQ(fit.v0, 0) << c.name;
    EXPECT_EQ(fit.force, Coefficients{}) << c.name;
    EXPECT_EQ(fit.oneRm1, 0) << c.name;
    EXPECT_EQ(fit.maxPower2, 0) << c.name;
  }
}

TEST(ForceVelocityAnalysis, ANearlyFlatLineEndsItsScan) {
  // A slope of -1e-7 N per m/s puts V0 near 5e9 m/s: the analysis returns, fitted or not.
  const ForceVelocityFit fit = AnalyseForceVelocitySet({{1.0, 500, 40, 40}, {0.5, 500.00000005, 80, 80}});
  // Either outcome passes, but a fitted result must have run at most kMaxExtendSteps steps, and
  // returning at all shows that the scan ends.
  EXPECT_TRUE(!fit.fitted || (fit.v0 > 1e9 && fit.extendSteps <= kMaxExtendSteps));
}

// Each number fills eight characters with two decimals. The V and constant terms print their
// magnitude after an operator taken from their sign, and 0 counts as plus.
TEST(ForceVelocityAnalysis, EquationTextsShowEachOperatorByItsSign) {
  const QString sq = QStringLiteral("V\u00B2");
  struct Case {
    Coefficients c;
    QString text;
  } cases[] = {
      {{1214.56, -570.95, -5.92}, t("   -5.92") + sq + t(" -  570.95V + 1214.56")},
      {{12145.6, -5.7, -1234.5}, t("-1234.50") + sq + t(" -    5.70V + 12145.60")},
      {{-80, 80, 1.5}, t("    1.50") + sq + t(" +   80.00V -   80.00")},
      {{80, -80, 1.5}, t("    1.50") + sq + t(" -   80.00V +   80.00")},
      {{0, 0, 0}, t("    0.00") + sq + t(" +    0.00V +    0.00")},
  };
  for (const Case& c : cases) EXPECT_EQ(equationText(c.c), c.text);
  // A number wider than eight characters widens its field, and the whole text is cut to 32
  // characters, so the constant 12345.00 keeps only 1234.
  const QString longest = equationText({-1234567.0, -1234567.0, -12345.0});
  EXPECT_EQ(longest, t("-12345.00") + sq + t(" - 1234567.00V - 1234"));  // "²" counts as one character
}

// Marked list rows: {name, date, side, load, velocity}.
std::vector<PowerListRow> listOf(std::initializer_list<std::tuple<const char*, int, const char*, float, float>> rows) {
  // Rows are numbered 1, 2, 3 in the order given, so the (set, test) pairs below name list
  // positions.
  std::vector<PowerListRow> list;
  int testNo = 0;
  for (const auto& [name, date, side, load, velocity] : rows)
    list.push_back({.testNo = ++testNo, .name = t(name), .date = date, .load = load, .testType = t("Con"),
                    .side = t(side), .velocity = velocity, .mark = 1});
  return list;
}

// Sets form per day and side from at least two different loads. A heavier lift that is faster than
// a lighter one is dropped. Set numbers count only the sets formed, so day 3 becomes set 2.
TEST(BuildForceVelocitySets, TakesRisingLoadsWithFallingVelocities) {
  struct Case {
    const char* name;
    std::vector<PowerListRow> rows;
    std::vector<std::pair<int, int>> expected;  // (set, test)
  } cases[] = {
      {"three loads, falling velocity", listOf({{"A", 1, "Both", 40, 1.2f}, {"A", 1, "Both", 60, 0.9f}, {"A", 1, "Both", 80, 0.6f}}),
       {{1, 1}, {1, 2}, {1, 3}}},
      {"a faster heavier lift is left out; an equal load is taken",
       listOf({{"A", 1, "Both", 40, 1.2f}, {"A", 1, "Both", 60, 1.3f}, {"A", 1, "Both", 60, 0.9f}, {"A", 1, "Both", 60, 1.0f}}),
       {{1, 1}, {1, 3}, {1, 4}}},
      {"two tests at one load: no set", listOf({{"A", 1, "Both", 40, 1.2f}, {"A", 1, "Both", 40, 1.1f}}), {}},
      {"two days make two sets; a lone test on a third makes none",
       listOf({{"A", 1, "Both", 40, 1.2f}, {"A", 1, "Both", 60, 0.9f}, {"A", 2, "Both", 50, 1.0f},
               {"A", 3, "Both", 40, 1.2f}, {"A", 3, "Both", 70, 0.7f}}),
       {{1, 1}, {1, 2}, {2, 4}, {2, 5}}},
      {"the side parts sets", listOf({{"A", 1, "Left", 40, 1.2f}, {"A", 1, "Right", 60, 0.9f}}), {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> taken;
    for (const ForceVelocitySetRow& row : BuildForceVelocitySets(c.rows)) taken.emplace_back(row.setNo, row.testNo);
    EXPECT_EQ(taken, c.expected) << c.name;
  }
  // Unmarking the second row leaves one test, which is too few for a set.
  std::vector<PowerListRow> unmarked = listOf({{"A", 1, "Both", 40, 1.2f}, {"A", 1, "Both", 60, 0.9f}});
  unmarked[1].mark = 0;
  EXPECT_TRUE(BuildForceVelocitySets(unmarked).empty());
}

// The limit is the smallest zero above 0 of c0 + c1 V + c2 V². It is 5 - √5 ≈ 2.764 for {100, -50,
// 5}, -10 + √150 ≈ 2.247 for the falling parabola, and 2 for the line. Without a real zero it is
// 5.0 while the force stays above 0, and 0 while it stays below.
TEST(BioFeedback, TheVelocityLimitIsTheRootOfTheForceParabola) {
  struct Case {
    const char* name;
    Coefficients force;
    double limit;
  } cases[] = {
      {"falling parabola", {1000, -400, -20}, kWorkedProgramLimit},
      {"rising parabola: the smaller root", {100, -50, 5}, 5 - std::sqrt(5.0)},
      {"a line", {100, -50, 0}, 2},
      {"no real zero above 0", {100, 0, 5}, 5.0},
      {"no real zero below 0", {-100, 0, -5}, 0},
      {"constant force", {100, 0, 0}, 5.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(BioFeedbackVelocityLimit(c.force), c.limit, 1e-12) << c.name;
}

// Target 1 with a 1RM of 100 gives 17 rows matching kWorkedProgram, from the full load down to a
// last share of 90.528 %. A 1RM of 0 gives no rows.
TEST(BioFeedback, MaximalStrengthRunsFromTheFullLoadDownToNinetyPercent) {
  const std::vector<BioFeedbackLoad> loads =
      bioFeedbackLoads({.load = {100, -60, 5}, .force = {1000, -400, -20}, .oneRm = 100}, *trainingTarget(1));
  ASSERT_EQ(loads.size(), std::size(kWorkedProgram));
  ASSERT_EQ(loads.size(), 17u);
  for (size_t i = 0; i < loads.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(loads[i].velocity, kWorkedProgram[i][0], 1e-12);
    EXPECT_NEAR(loads[i].load, kWorkedProgram[i][1], 1e-9);
    EXPECT_NEAR(loads[i].oneRmPercent, kWorkedProgram[i][2], 1e-9);
    EXPECT_NEAR(loads[i].powerLow, kWorkedProgram[i][3], 1e-9);
    EXPECT_NEAR(loads[i].powerHigh, kWorkedProgram[i][4], 1e-9);
  }
  EXPECT_NEAR(loads.back().oneRmPercent, 90.528, 1e-9);
  EXPECT_TRUE(bioFeedbackLoads({.load = {100, -60, 5}, .force = {1000, -400, -20}, .oneRm = 0}, *trainingTarget(1)).empty());
}

TEST(BioFeedback, EveryTargetAgreesWithTheNumpyReference) {
  for (const ForceVelocityReference& ref : kForceVelocityReference) {
    const ForceVelocityFit fit = AnalyseForceVelocitySet(testsOf(ref));
    // The fourth member is the first test's load less its external load.
    const BioFeedbackSet set{fit.load, fit.force, fit.oneRm1, ref.tests[0][2] - ref.tests[0][3]};
    // Targets run from 1, so target t reads programs[t - 1]. Only the row count and the two end
    // rows are checked against the reference.
    for (int target = 1; target <= kTrainingTargets; ++target) {
      SCOPED_TRACE(std::string(ref.name) + " target " + std::to_string(target));
      const ProgramReference& expected = ref.programs[size_t(target - 1)];
      EXPECT_NEAR(BioFeedbackVelocityLimit(fit.force), expected.limit, 1e-9);
      const std::vector<BioFeedbackLoad> loads = bioFeedbackLoads(set, *trainingTarget(target));
      ASSERT_EQ(int(loads.size()), expected.rows);
      for (const auto& [row, want] : {std::pair{loads.front(), expected.first}, std::pair{loads.back(), expected.last}}) {
        EXPECT_NEAR(row.velocity, want.v, 1e-12);
        EXPECT_NEAR(row.load, want.load, 1e-8);
        EXPECT_NEAR(row.powerLow, want.powerLow, 1e-7);
        EXPECT_NEAR(row.powerHigh, want.powerHigh, 1e-7);
      }
    }
  }
}

class ForceVelocityTablesTest : public RegisterFixture {
 protected:
  // Each test starts with cleared fixed texts, one person and one exercise. The destructor resets
  // the global load unit, which the pounds test changes.
  ForceVelocityTablesTest() {
    fixedTexts().fill({});
    anna = person(t("Anna"));
    squat = exercise(t("Squat"), 1);
  }
  ~ForceVelocityTablesTest() override { glo().loadUnit = 0; }
  // The stored lifts of a reference set on `date`, listed and marked.
  void storeSet(const ForceVelocityReference& ref, int32_t date) {
    // Body weight is 80, so the stored percentage is the load less the external load, over 80: a
    // load of 60 with 20 external gives 50 %.
    for (const auto& [v, f, m, ext] : ref.tests)
      storeLift({.person = anna, .exercise = squat, .date = date, .load = float(m), .bodyWeight = 80,
                 .percentBw = float((m - ext) * 100 / 80), .velocity = float(v), .force = float(f)});
  }
  // Lists every squat lift and marks all of them for the set builder.
  std::vector<PowerListRow> marked() {
    std::vector<PowerListRow> rows = FillPowerList({}, {.exerciseId = squat});
    for (PowerListRow& row : rows) row.mark = 1;
    return rows;
  }
  int anna = 0, squat = 0;
};

TEST_F(ForceVelocityTablesTest, SetsAreWrittenInPoundsWithTheirTestsAndProgram) {
  storeSet(kForceVelocityReference[0], 100);
  storeSet(kForceVelocityReference[2], 101);
  // Under unit 2, loads, 1RM and body weight scale by 2.204634141. Power stays in watts, and the
  // ratio of 1RM to body weight is the same in both units.
  for (int16_t unit : {int16_t(1), int16_t(2)}) {
    SCOPED_TRACE(unit);
    glo().loadUnit = unit;
    const double scale = unit == 2 ? 2.204634141 : 1.0;
    // The analysis runs once per unit and still leaves two set rows, so each run replaces the
    // earlier rows rather than adding to them.
    const PowerBuildResult built = ForceVelocityAnalysis(BuildForceVelocitySets(marked()));
    ASSERT_TRUE(built.written) << built.error.toStdString();
    const auto sets = storedRows("MaxPowRep1a");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(storedRows("MaxPowRep1b").size(), 9u);
    const auto& first = sets[0];
    const ForceVelocityReference& ref = kForceVelocityReference[0];
    EXPECT_EQ(first.at(t("POWREP1A:SETNO")).toInt(), 1);
    EXPECT_EQ(first.at(t("POWREP1A:NAME")).toString(), t("Anna"));
    EXPECT_EQ(first.at(t("POWREP1A:MACHINE")).toString(), t("Squat"));
    EXPECT_NEAR(first.at(t("POWREP1A:ONERM1")).toDouble(), ref.oneRm1 * scale, 1e-3);
    EXPECT_NEAR(first.at(t("POWREP1A:MAXPOW1")).toDouble(), ref.maxPower1, 1e-3);  // watts either way
    EXPECT_NEAR(first.at(t("POWREP1A:MAXPOW1LOAD")).toDouble(), ref.maxPower1Load * scale, 1e-3);
    EXPECT_NEAR(first.at(t("POWREP1A:ONERM1BW")).toDouble(), ref.oneRm1 / 80, 1e-6);
    EXPECT_NEAR(first.at(t("POWREP1A:BW")).toDouble(), 80 * scale, 1e-3);
    EXPECT_TRUE(first.at(t("POWREP1A:EQUF1")).toString().startsWith(t("   -5.92")));

    // Target 2 is written first. After target 1, BioFeedback1 holds one row per set and
    // BioFeedback2 holds the target-1 rows of both sets, with none of target 2's.
    ASSERT_TRUE(BuildBioFeedbackProgram(2).written);
    ASSERT_TRUE(BuildBioFeedbackProgram(1).written);  // the second run replaces the first
    EXPECT_EQ(storedRows("BioFeedback1").size(), 2u);
    EXPECT_EQ(int(storedRows("BioFeedback2").size()), ref.programs[0].rows + kForceVelocityReference[2].programs[0].rows);
  }
}

// Without a body weight the 1RM is unchanged, and each ratio to body weight is stored as 0.
TEST_F(ForceVelocityTablesTest, WithoutABodyWeightTheRatiosAreZero) {
  for (const auto& [v, f, m, ext] : kForceVelocityReference[0].tests)
    storeLift({.person = anna, .exercise = squat, .date = 100, .load = float(m), .velocity = float(v), .force = float(f)});
  ASSERT_TRUE(ForceVelocityAnalysis(BuildForceVelocitySets(marked())).written);
  const auto sets = storedRows("MaxPowRep1a");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_NEAR(sets[0].at(t("POWREP1A:ONERM1")).toDouble(), kForceVelocityReference[0].oneRm1, 1e-3);
  for (const char* ratio : {"POWREP1A:ONERM1BW", "POWREP1A:ONERM2BW", "POWREP1A:MAXPOW1BW", "POWREP1A:MAXPOW2BW"})
    EXPECT_EQ(sets[0].at(t(ratio)).toDouble(), 0) << ratio;
}

// The program's share of the 1RM divides by the 1RM as the decimal stored and printed: a load of
// 39.1356 kg against 50.4 kg is 77.65 %, printed 77.7 (the real's binary 50.4000015 gave 77.649994,
// printed 77.6).
TEST_F(ForceVelocityTablesTest, TheShareOfTheOneRmDividesByItsStoredDecimal) {
  // The set row is stored directly, without the analysis, so the program reads the 1RM as the
  // decimal 50.4 held in the table.
  storeRecord("MaxPowRep1a", {{"POWREP1A:SETNO", 1}, {"POWREP1A:ONERM1", 50.4}, {"POWREP1A:LOADCOEFFS", 39.1356},
                              {"POWREP1A:FORCECOEFFS", 1000.0}});
  ASSERT_TRUE(BuildBioFeedbackProgram(3).written);  // hypertrophy: 70 to 90 % of the 1RM
  const auto rows = storedRows("BioFeedback2");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(roundedToPlaces(storedDecimal(rows[0].at(t("BIO2:ONERMPERCENT")).toFloat()), 1), 77.7);
}

// The fits take each lift's velocity, force and load as the decimals stored: forces of 800 N at
// 1.0 m/s and 950.0325 N at 0.5 m/s give a strength/speed factor of -300.065, printed -300.07 (the
// force's binary 950.03247 gave -300.06494, printed -300.06).
TEST_F(ForceVelocityTablesTest, TheFitsTakeTheStoredDecimals) {
  // The two lifts share person, exercise and day, and the heavier one is slower, so they form one
  // set.
  storeLift({.person = anna, .exercise = squat, .date = 100, .load = 40, .bodyWeight = 80, .velocity = 1.0F,
             .force = 800});
  storeLift({.person = anna, .exercise = squat, .date = 100, .load = 60, .bodyWeight = 80, .velocity = 0.5F,
             .force = 950.0325F});
  ASSERT_TRUE(ForceVelocityAnalysis(BuildForceVelocitySets(marked())).written);
  const auto sets = storedRows("MaxPowRep1a");
  ASSERT_EQ(sets.size(), 1u);
  // storedDecimal turns the float read back into its stored decimal, so rounding to two places
  // gives -300.07.
  EXPECT_EQ(roundedToPlaces(storedDecimal(sets[0].at(t("POWREP1A:STRSPEED")).toFloat()), 2), -300.07);
}

TEST_F(ForceVelocityTablesTest, NothingMarkedLeavesEveryTableEmpty) {
  storeSet(kForceVelocityReference[0], 100);
  // FillPowerList leaves its rows unmarked, so no set forms. Both builders still report success
  // and leave their tables empty.
  ASSERT_TRUE(ForceVelocityAnalysis(BuildForceVelocitySets(FillPowerList({}, {.exerciseId = squat}))).written);
  EXPECT_TRUE(storedRows("MaxPowRep1a").empty());
  ASSERT_TRUE(BuildBioFeedbackProgram(3).written);
  EXPECT_TRUE(storedRows("BioFeedback1").empty());
  EXPECT_TRUE(storedRows("BioFeedback2").empty());
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
