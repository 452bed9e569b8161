// The knee and ankle analysis: the repetition cut and the values of both reports on curves given
// sample by sample, and the workbook of stored flywheel tests read back by openpyxl.
#include "curve_analysis/knee_ankle_excel.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

#include "curve_fixture.h"
#include "platform/prompt.h"
#include "spreadsheet/openpyxl_check.h"
#include "spreadsheet/workbook_files.h"
#include "support/stored_rows.h"

namespace kinovar::curve_analysis::testing {
namespace {

using kinovar::testing::storeRecord;
using spreadsheet::testing::cell;

// A velocity of flat stretches and bursts: `bursts` times 5 samples at 0, a rise by 1 per
// sample to `top`, a fall by 1 back to 0; then 5 samples at 0 and one more rise.
std::vector<float> burstVelocity(int bursts, int top = 10) {
  std::vector<float> v;
  for (int b = 0; b < bursts; ++b) {
    v.insert(v.end(), 5, 0.0f);
    for (int k = 1; k <= top; ++k) v.push_back(float(k));
    for (int k = top - 1; k >= 0; --k) v.push_back(float(k));
  }
  v.insert(v.end(), 5, 0.0f);
  v.push_back(1);
  return v;
}

TEST(CutRepetitions, FollowsTheThresholdsAndStopsAtTheLastSample) {
  // Each burst: 5 zeros, 1..10 (the peak 10 at offset 14), 9..0. Burst b starts at 25 b.
  const std::vector<float> three = burstVelocity(3);
  const std::vector<Repetition> reps = CutRepetitions(three, 7);
  ASSERT_EQ(reps.size(), 3u);  // the fourth finds no peak: not collected, nothing repeated
  // The first start is the first rise below 5: 0 -> 1 at sample 4.
  EXPECT_EQ(reps[0].start, 4u);
  EXPECT_EQ(reps[0].peak, 14u);  // 10 -> 9 with 9 above 5
  EXPECT_EQ(reps[0].end, 29u);   // the next burst's 0 -> 1
  EXPECT_EQ(reps[1].start, 29u);
  EXPECT_EQ(reps[2].end, 79u);   // the trailing rise

  EXPECT_EQ(CutRepetitions(three, 2).size(), 2u);
  // Without the trailing rise the last repetition has no end and is left out.
  EXPECT_EQ(CutRepetitions(std::span(three).first(three.size() - 1), 7).size(), 2u);
  // Bursts that never pass 5 have no peak; an empty or flat curve no start.
  EXPECT_TRUE(CutRepetitions(burstVelocity(3, 5), 7).empty());
  EXPECT_TRUE(CutRepetitions(std::vector<float>{}, 7).empty());
  EXPECT_TRUE(CutRepetitions(std::vector<float>(50, 3.0f), 7).empty());
}

// Curves of 11 samples (repetition start 0, peak 4, end 10) whose values tell where they were read.
struct Eleven {
  std::vector<float> velocity{0, 2, 4, 6, 8, 7, 5, 3, 1, 0, 1};
  std::vector<float> force{10, 20, 50, 40, 30, 20, 90, 70, 10, 5, 0};
  std::vector<float> power{0, 100, 300, 200, 100, 50, 40, 30, 20, 10, 0};
  std::vector<float> knee{0, 10, 20, 30, 40, 50, 40, 30, 20, 10, 0};
  std::vector<float> ankle{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  std::vector<float> kneeSpeed{0, 1, 2, 9, 2, 1, 0, -5, -9, 0, 0};
  std::vector<float> ankleSpeed{0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0};

  KneeAnkleCurves curves(bool withEmg) const {
    KneeAnkleCurves c{.velocity = velocity, .force = force, .power = power, .angle = {knee, ankle},
                      .angularVelocity = {std::span<const float>(kneeSpeed), std::span<const float>(ankleSpeed)},
                      .externalLoadKg = 0.05f};
    if (withEmg) c.emg[1] = {1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3};  // EMG 2 only
    return c;
  }
};

TEST(KneeAnkleValues, StandardReportReadsEachValueFromItsChannel) {
  const Eleven e;
  const auto v = StandardValues(e.curves(true), {0, 4, 10});
  const std::array<float, kStandardValues> expected{
      50, 20, 7,    // concentric peak force at sample 2 and the angles there
      90, 40, 11,   // eccentric peak force at sample 6
      300, 20, 7,   // concentric peak power at sample 2
      0.05f * (8 * 6.283f) * (8 * 6.283f) / 2, 8,  // flywheel energy from the peak velocity
      9, 30,        // peak knee angular velocity at sample 3
      4, 13,        // peak ankle angular velocity at sample 8
      50, 0, 15, 5,  // knee and ankle range
      0, 1, 0, 0,   // concentric EMG means, samples 0-4
      0, 2.714286f, 0, 0};  // eccentric, samples 4-10: (1 + 6 x 3) / 7
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(v[k], expected[k], 1e-4) << "value " << k + 1;
  // Without EMG channels every EMG value is 0.
  const auto noEmg = StandardValues(e.curves(false), {0, 4, 10});
  for (size_t k = 19; k < 27; ++k) EXPECT_EQ(noEmg[k], 0) << "value " << k + 1;
}

TEST(KneeAnkleValues, AngleRangeMeansFollowTheClosestSamples) {
  const Eleven e;
  // Knee 0 at the start: the concentric window from the sample nearest 10 (1) within [0, 2] to
  // the one nearest 30 within [1, 2] (2); eccentric from the end (knee 0) down to sample 7, the
  // samples nearest 10 (9) and 30 (7): the window [7, 9].
  const auto v = AngleRangeValues(e.curves(true), {0, 4, 10}, {.joint = TargetJoint::Knee, .start = 10, .end = 30});
  EXPECT_NEAR(v[0], (20 + 50) / 2.0f, 1e-4);   // force over [1, 2]
  EXPECT_NEAR(v[3], (10 + 20) / 2.0f, 1e-4);   // knee
  EXPECT_NEAR(v[11], (70 + 10 + 5) / 3.0f, 1e-4);  // force over [7, 9]
  EXPECT_NEAR(v[14], (30 + 20 + 10) / 3.0f, 1e-4);
  EXPECT_NEAR(v[19], 3, 1e-4);  // EMG 2
  EXPECT_EQ(v[18], 0);          // EMG 1 missing
  // Ties keep the first sample met: ankle 5 at the start, every target beyond the window's reach
  // picks its far end, the nearest one.
  const auto ankle = AngleRangeValues(e.curves(false), {0, 4, 10}, {.joint = TargetJoint::Ankle, .start = 0, .end = 0});
  EXPECT_NEAR(ankle[5], 5, 1e-4);  // the window [0, 0]
}

TEST(KneeAnkleCaptions, NameEveryValueOfBothReportsAndMuscleSets) {
  const QStringList standardCalf = kneeAnkleCaptions({.muscles = MuscleSet::Calf, .emgDivisor = 1000});
  ASSERT_EQ(standardCalf.size(), kStandardValues);
  EXPECT_EQ(standardCalf[0], QStringLiteral("Concentric Peak Force (Increasing knee angle)"));
  EXPECT_EQ(standardCalf[19], QStringLiteral("Average EMG Concentric phase, Left Gastroc.M"));
  EXPECT_EQ(standardCalf[26], QStringLiteral("Average EMG Eccentric Phase, Right Soleus"));
  const QStringList range = kneeAnkleCaptions(
      {.report = KneeAnkleReport::WithinAngleRange, .range = {.joint = TargetJoint::Ankle, .start = 10, .end = 40},
       .emgDivisor = 1000});
  ASSERT_EQ(range.size(), kAngleRangeValues);
  EXPECT_EQ(range[0], QStringLiteral("Concentric Force Ankle angle interval 10 to 40 Degrees"));
  EXPECT_EQ(range[10], QStringLiteral("Concentric EMG Right VM Ankle angle interval 10 to 40 Degrees"));
  EXPECT_EQ(range[21], QStringLiteral("Eccentric EMG Right VM Ankle angle interval 10 to 40 Degrees"));
}

// Stored flywheel tests: 100 counts a revolution at 100 samples a second, so a step of k counts
// is k rev/s; force, both angles, EMG 1 and 2 as given.
class KneeAnkleWorkbookTest : public CurveFixture {
 protected:
  KneeAnkleWorkbookTest() {
    QDir(home.root()).mkpath(QStringLiteral("export"));
    spreadsheet::WorkbookFiles::setOpener([this](const QString& path) { files << path; });
    anna = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Berg, Anna")}});
    otto = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Lund, Otto")}});
    anna2 = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Berg, Anna")}});
  }
  ~KneeAnkleWorkbookTest() override { spreadsheet::WorkbookFiles::setOpener({}); }

  void store(int32_t testNo, int32_t person, int32_t day, int bursts, bool emg = true) {
    const std::vector<float> v = burstVelocity(bursts);
    StoredAdvancedTest t{.testNo = testNo, .person = person, .date = day, .samples = int32_t(v.size()),
                         .encoder = 2, .ticksPerMetre = 100, .externalLoad = 0.05f};
    t.ad[0] = true;
    t.angle = {true, true};
    std::vector<uint16_t> counts, force, knee, ankle, emgWords;
    uint16_t at = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      counts.push_back(at = uint16_t(at + uint16_t(v[i])));
      force.push_back(uint16_t(100 + 10 * v[i]));
      knee.push_back(uint16_t(2000 + 100 * v[i]));
      ankle.push_back(uint16_t(2000));
      emgWords.push_back(uint16_t(15000));
    }
    t.curves = {{kinovar::testing::kEncoderBlocks, counts}, {kinovar::testing::kAdBlocks[0], force},
                {kinovar::testing::kAngleBlocks[0], knee}, {kinovar::testing::kAngleBlocks[1], ankle}};
    if (emg) {
      t.emg[0] = t.emg[1] = true;
      t.curves[kinovar::testing::kEmgBlocks[0]] = emgWords;
      t.curves[kinovar::testing::kEmgBlocks[1]] = emgWords;
    }
    kinovar::testing::storeAdvancedTest(t);
  }

  QString run(const KneeAnkleChoices& choices, const std::vector<int32_t>& tests) {
    files.clear();
    KneeAnkleAnalysisToExcel(choices, tests, QStringLiteral("Flywheel squat"));
    EXPECT_EQ(files.size(), 1);
    return files.value(0);
  }

  QStringList files;
  ScriptedPrompts prompts;
  int32_t anna = 0, otto = 0, anna2 = 0;
};

constexpr int32_t kMonday = 81512;

TEST_F(KneeAnkleWorkbookTest, PersonsDaysAndSetsFindTheirSheetsBlocksAndRows) {
  store(1, anna, kMonday, 3);
  store(2, anna, kMonday, 2, false);
  store(3, anna, kMonday + 1, 1);
  store(4, otto, kMonday, 1);
  store(5, anna2, kMonday, 1);
  for (int32_t t = 6; t <= 10; ++t) store(t, otto, kMonday + 2, 1);
  // With 4 repetitions a block is 10 columns wide: block 2 starts at K (R + 7 = 11).
  const QString file = run({.maxReps = 4, .emgDivisor = 15000}, {1, 2, 3, 4, 99, 6, 7, 8, 9, 10, 5});
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("These tests could not be read and were left out: 99")});

  const auto text = [](const char* sheet, const char* place, const char* value) {
    return cell(sheet, place, {{"text", value}});
  };
  const auto number = [](const char* sheet, const char* place, double value) {
    return cell(sheet, place, {{"number", value}});
  };
  const QJsonArray cells{
      text("Berg, Anna", "A1", "Name :Berg, Anna"), text("Berg, Anna", "A2", "Exercise: Flywheel squat"),
      text("Berg, Anna", "A5", "Concentric Peak Force (Increasing knee angle)"), text("Berg, Anna", "A6", "Rep"),
      number("Berg, Anna", "B6", 1), number("Berg, Anna", "E6", 4), text("Berg, Anna", "G6", "Average"),
      text("Berg, Anna", "J6", "Min"), text("Berg, Anna", "A7", "Set 1"), text("Berg, Anna", "A11", "Average"),
      text("Berg, Anna", "A14", "Min"),
      text("Berg, Anna", "A16", "Knee Angle at Concentric Peak Force"),
      // Test 1: three repetitions, the fourth empty; test 2 (set 2): two.
      cell("Berg, Anna", "D7", {{"numberAbove", 0.0}}), cell("Berg, Anna", "E7", {}),
      cell("Berg, Anna", "C8", {{"numberAbove", 0.0}}), cell("Berg, Anna", "D8", {}),
      // The EMG means of test 1 (EMG 1 at 1 mV) and of test 2, which has none.
      number("Berg, Anna", "B216", 1.0), number("Berg, Anna", "B217", 0.0),
      // The next day: block 2 from column K with set 1.
      text("Berg, Anna", "K1", "Name :Berg, Anna"), cell("Berg, Anna", "L7", {{"numberAbove", 0.0}}),
      cell("Berg, Anna", "L8", {}),
      // Otto: block 1 from his first test; five tests of one day fill four sets, the fifth starts block 3.
      cell("Lund, Otto", "B7", {{"numberAbove", 0.0}}), cell("Lund, Otto", "L10", {{"numberAbove", 0.0}}),
      cell("Lund, Otto", "K11", {{"text", "Average"}}), cell("Lund, Otto", "L11", {}), cell("Lund, Otto", "V7", {{"numberAbove", 0.0}}),
      // Another person of the same name: a sheet of her own.
      cell("Berg, Anna (2)", "B7", {{"numberAbove", 0.0}}),
  };
  const QJsonObject expected{{"sheets", QJsonArray{"Sheet1", "Berg, Anna", "Lund, Otto", "Berg, Anna (2)"}},
                             {"active", "Berg, Anna (2)"}, {"cells", cells}};
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(file, expected, home.root()), QString());
}

TEST_F(KneeAnkleWorkbookTest, AnEmptyListGivesAnEmptyWorkbook) {
  const QString file = run({.emgDivisor = 15000}, {});
  const QJsonObject expected{{"sheets", QJsonArray{"Sheet1"}}, {"active", "Sheet1"}, {"cells", QJsonArray{}}};
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(file, expected, home.root()), QString());
  EXPECT_TRUE(prompts.texts().isEmpty());
}

}  // namespace
}  // namespace kinovar::curve_analysis::testing
