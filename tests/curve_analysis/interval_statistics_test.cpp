// The result rows between the cursors: their order, captions and cells, the position in cm, the
// EMG in percent (a reference of 0 gives 0), an interval of one sample, and the cells of a slice
// against numpy.
#include "curve_analysis/interval_statistics.h"
#include "curve_fixture.h"
#include "numeric/number_text.h"
#include "numeric/reference_cases.h"

namespace kinovar::curve_analysis::testing {
namespace {

using namespace kinovar::testing;

// Tests that the statistics between cursors 3 and 4 come out as result rows in a fixed order, with
// formatted cells, and that the same values land in the fixture's cursor state by slot. Each test
// builds a stored advanced test, loads it through the fixture and sets only the display choices it
// needs. It then calls rowsOf, which runs SetDisplayRange before ComputeIntervalStatistics with
// the same choices, graph parameters and cursor state. Afterwards the tests read the rows and also
// the shared curveCursors() and graphParameters() that the two calls filled.
class IntervalStatisticsTest : public CurveFixture {
 protected:
  ResultQueue rowsOf(const LoadedTest& test, int32_t index1, int32_t index2) {
    CursorState& state = curveCursors();
    // The first two entries stay 0 and the last two are the sample indexes of the cursors. At the
    // 100 samples a second that the first test's times imply, index 20 reads as 0.2 s and index 45
    // as 0.45 s.
    state.cursors = {0, 0, index1, index2};
    SetDisplayRange(test, choices, state, graphParameters());
    return ComputeIntervalStatistics(test, choices, graphParameters(), state);
  }
  // Tests set fields on this member before calling rowsOf; any field a test leaves alone keeps its
  // default.
  DisplayChoices choices;
};

TEST_F(IntervalStatisticsTest, RowsInTheirOrderWithCaptionsAndSlots) {
  // Position: 0.10 m at t1, 0.35 m at t2, with a dip in between.
  StoredAdvancedTest stored{.samples = 60, .encoder = 1, .ticksPerMetre = 100};
  // The step is -1 for samples 0 to 9, +1 for samples 10 to 44 and 0 after. Between the cursors at
  // 20 and 45 the position only rises, so the path of 25.00 cm equals y2 minus y1.
  stored.curves[kEncoderBlocks] = counts(60, 0, [](int k) { return k < 10 ? -1 : k < 45 ? 1 : 0; });
  stored.ad = {true, true};
  stored.adType = {2, 5};
  stored.angle = {true};
  stored.angleDescription[0] = QStringLiteral("Knee");
  stored.emg = {false, true};
  stored.emgDescription[1] = QStringLiteral("Gastrocnemius");
  stored.emgReference = {0, 500};
  // Every EMG 2 word is 250 against a reference of 500, which the percent scale turns into the
  // 50.00 mean checked below.
  stored.curves[kEmgBlocks[1]] = std::vector<uint16_t>(60, 250);
  const LoadedTest test = load(stored);
  choices.positionUnit = PositionUnit::Centimetres;
  choices.emgScale = EmgScale::Percent;
  choices.calcPower = 1;
  const ResultQueue rows = rowsOf(test, 20, 45);
  std::vector<QString> items;
  for (const ResultRow& row : rows) items.push_back(row.item);
  // EMG 1 is off, so only EMG 2 has a row. Its caption is "Gastrocnemius" cut to its first twelve
  // characters.
  EXPECT_EQ(items, (std::vector<QString>{QStringLiteral("Velocity[m/s]"), QStringLiteral("Load pos[cm]"),
                                         QStringLiteral("Force1[N]"), QStringLiteral("Acc1[m/s2]"),
                                         QStringLiteral("Power[W]"), QStringLiteral("aKnee [Deg]"),
                                         QStringLiteral("vKnee [Deg/s]"), QStringLiteral("Gastrocnemiu")}));
  // The velocity row has no path, while the position row's path is the 25 cm between the cursors.
  EXPECT_EQ(rows[0].path, QStringLiteral("n/a"));
  EXPECT_EQ(rows[1].y1, QStringLiteral("10.00"));
  EXPECT_EQ(rows[1].y2, QStringLiteral("35.00"));
  EXPECT_EQ(rows[1].path, QStringLiteral("25.00"));
  // The angle row, unlike velocity, gets a numeric path.
  EXPECT_NE(rows[5].path, QStringLiteral("n/a"));
  EXPECT_EQ(rows[7].mean, QStringLiteral("50.00"));
  const CursorState& state = curveCursors();
  EXPECT_FLOAT_EQ(state.timeAt1, 0.2f);
  EXPECT_FLOAT_EQ(state.timeAt2, 0.45f);
  EXPECT_NEAR(state.values.first[kPositionSlot], 10.0f, 1e-4);
  EXPECT_NEAR(state.values.last[kPositionSlot], 35.0f, 1e-4);
  EXPECT_NEAR(state.values.mean[kEmgSlot + 0], 50.0f, 1e-4);
  EXPECT_NEAR(state.values.mean[kAngleSlot], 0.0f, 1e-4);  // |last - first| of a still angle
}

TEST_F(IntervalStatisticsTest, EmgPercentOfAZeroReferenceIsZero) {
  StoredAdvancedTest stored{.samples = 10};
  stored.emg = {true};
  stored.curves[kEmgBlocks[0]] = std::vector<uint16_t>(10, 250);
  const LoadedTest test = load(stored);
  choices.emgScale = EmgScale::Percent;
  const ResultQueue rows = rowsOf(test, 1, 10);
  ASSERT_EQ(rows.size(), 1u);
  // A reference of 0 gives 0 % instead of a division by zero, and this zero cell is written with
  // three decimals where the first test's 50 % has two.
  EXPECT_EQ(rows[0].maximum, QStringLiteral("0.000"));
  // The zero also reaches the EMG graph curve, not only the table row.
  EXPECT_EQ(graphParameters().kind(kEmgGraph).curves.at(0).y.at(0), 0.0);
}

TEST_F(IntervalStatisticsTest, OneSampleGivesBlankCells) {
  StoredAdvancedTest stored{.samples = 10, .encoder = 1};
  stored.curves[kEncoderBlocks] = counts(10, 0, [](int) { return 3; });
  const LoadedTest test = load(stored);
  // The first call over the whole test fills the cursor state. The blanks checked next must
  // therefore come from the one-sample interval at sample 4, not from an empty state.
  rowsOf(test, 1, 10);
  const ResultQueue rows = rowsOf(test, 4, 4);
  // The encoder alone gives two rows, velocity and position.
  ASSERT_EQ(rows.size(), 2u);
  for (const ResultRow& row : rows) {
    EXPECT_FALSE(row.item.isEmpty());
    for (const QString* cell : {&row.y1, &row.y2, &row.minimum, &row.maximumAt, &row.mean, &row.path})
      EXPECT_TRUE(cell->isEmpty());
  }
  EXPECT_NEAR(curveCursors().values.first[kVelocitySlot], 0.3f, 1e-4);  // 3 mm in 10 ms
}

// A test with 0 samples yields no rows, even with both cursors placed at 1.
TEST_F(IntervalStatisticsTest, NoSamplesNoRows) {
  const LoadedTest test = load({.samples = 0, .encoder = 1});
  EXPECT_TRUE(rowsOf(test, 1, 1).empty());
}

TEST_F(IntervalStatisticsTest, ASliceAgainstNumpy) {
  for (const reference::CurveRowCase& c : reference::kCurveRowCases) {
    SCOPED_TRACE(c.rate);
    // The test number is the case's rate, so each case stores and loads a test of its own.
    StoredAdvancedTest stored{.testNo = c.rate, .rate = c.rate, .samples = int32_t(c.words.size())};
    stored.emg = {true};
    stored.emgReference = {100};
    stored.curves[kEmgBlocks[0]] = c.words;
    const LoadedTest test = load(stored);
    choices.emgScale = EmgScale::Percent;  // a reference of 100: the words themselves
    const ResultQueue rows = rowsOf(test, c.index1, c.index2);
    ASSERT_EQ(rows.size(), 1u);
    const ResultRow& row = rows[0];
    const auto& e = c.expected;
    EXPECT_EQ(row.y1, FormatByMagnitude(e[0]));
    EXPECT_EQ(row.y2, FormatByMagnitude(e[1]));
    EXPECT_EQ(row.minimum, FormatByMagnitude(e[2]));
    EXPECT_EQ(row.minimumAt, FormatByMagnitude(e[3]));
    EXPECT_EQ(row.maximum, FormatByMagnitude(e[4]));
    EXPECT_EQ(row.maximumAt, FormatByMagnitude(e[5]));
    EXPECT_EQ(row.mean, FormatByMagnitude(e[6]));
    EXPECT_EQ(row.standardDeviation, FormatByMagnitude(e[7]));
    EXPECT_EQ(row.rms, FormatByMagnitude(e[8]));
    EXPECT_EQ(row.slope, FormatByMagnitude(e[9]));
    EXPECT_EQ(row.integral, FormatByMagnitude(e[10]));
    // The span is not listed among the numpy values and is checked as maximum minus minimum.
    EXPECT_EQ(row.span, FormatByMagnitude(e[4] - e[2]));
    // An EMG row never gets a path, so this cell stays "n/a" whatever the words are.
    EXPECT_EQ(row.path, QStringLiteral("n/a"));
  }
}

}  // namespace
}  // namespace kinovar::curve_analysis::testing
