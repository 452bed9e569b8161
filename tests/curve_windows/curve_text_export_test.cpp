// The curve window's text exports: the header block, the result table and the curves of the
// marked tests, read back line by line from the file.
#include "curve_windows/curve_text_export.h"

#include <QFile>
#include <QStringList>

#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_parameters.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/register_fixture.h"
#include "support/stored_advanced_tests.h"
#include "support/stored_rows.h"
#include "tables/catalogue/catalogue.h"

namespace kinovar::curve_windows {
namespace {

using curve_analysis::DisplayChoices;
using curve_analysis::EmgScale;
using curve_analysis::LoadChoices;
using kinovar::testing::StoredAdvancedTest;

// Each test starts from reset cursors and graph parameters and empty fixed texts. The load unit is
// kg, and the export file name is a relative path resolved against the program folder. One stored
// person is shared by all tests. The destructor clears the file name.
class CurveTextExportTest : public kinovar::testing::RegisterFixture {
 protected:
  CurveTextExportTest() {
    curve_analysis::resetCurveCursors();
    curve_analysis::resetGraphParameters();
    tables::catalogue::asciiFileName() = QStringLiteral("mascii\\curves.txt");
    glo().loadUnitText = QStringLiteral("kg");
    fixedTexts().fill({});
    person = kinovar::testing::storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Berg, Anna")}});
  }
  ~CurveTextExportTest() override { tables::catalogue::asciiFileName().clear(); }

  // The file's lines without the line ends.
  QStringList lines() const {
    QFile file(ProgramFolder::resolve(tables::catalogue::asciiFileName()));
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
    QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : all)
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!all.isEmpty() && all.last().isEmpty()) all.removeLast();
    return all;
  }

  // A test of `samples` samples at `rate`: A/D channel 1 a force of raw value 10 x its test
  // number, EMG 1 and 2 at 200 with references 400 and 800.
  void store(int32_t testNo, int32_t samples, int rate = 100, float externalLoad = 0) {
    StoredAdvancedTest t{
        .testNo = testNo, .person = person, .date = 81512, .rate = rate, .samples = samples, .externalLoad = externalLoad};
    t.ad[0] = true;
    t.adDescription[0] = QStringLiteral("Left");
    t.emg[0] = t.emg[1] = true;
    t.emgReference[0] = 400;
    t.emgReference[1] = 800;
    t.emgDescription = {QStringLiteral("VL"), QStringLiteral("VM")};
    // The force is 10 × testNo raw, so each test's block can be told apart: test 2 shows 20,00 and
    // test 3 shows 30,00.
    t.curves = {{kinovar::testing::kAdBlocks[0], std::vector<uint16_t>(size_t(samples), uint16_t(10 * testNo))},
                {kinovar::testing::kEmgBlocks[0], std::vector<uint16_t>(size_t(samples), 200)},
                {kinovar::testing::kEmgBlocks[1], std::vector<uint16_t>(size_t(samples), 200)}};
    kinovar::testing::storeAdvancedTest(t);
  }

  // Collects the messages the export shows so that the test can compare them.
  ScriptedPrompts prompts;
  int32_t person = 0;
};

TEST_F(CurveTextExportTest, ResultTextHasTheHeaderTheIntervalAndTheCellsAsListed) {
  ResultHeader header{.person = QStringLiteral("Berg, Anna"), .exercise = QStringLiteral("Leg press")};
  header.test.side = 2;
  header.test.externalLoad = 52.7;
  header.test.totalLoad = 80.9;
  // The trailing spaces are dropped in the file: "Description: Squat".
  header.test.description = QStringLiteral("Squat   ");
  header.test.t1 = 1.5;
  header.test.t2 = 2.25;
  curve_analysis::ResultRow row;
  row.item = QStringLiteral("Force[N]");
  for (QString* cell : {&row.y1, &row.y2, &row.minimum, &row.minimumAt, &row.maximum, &row.maximumAt, &row.mean,
                        &row.standardDeviation, &row.rms, &row.slope, &row.integral, &row.span})
    *cell = QStringLiteral("1.250");
  row.path = QStringLiteral("n/a");

  // A value of 10^7 or more is wider than its cell and stays whole.
  curve_analysis::ResultRow wide = row;
  wide.integral = QStringLiteral("-12345678");

  ASSERT_TRUE(ExportResultText({row, wide}, header));
  const QStringList all = lines();
  // Nine header lines including the blank one, then t1, t2 and the interval, then the heading and
  // two rows: 15 lines.
  ASSERT_EQ(all.size(), 9 + 3 + 1 + 2);
  EXPECT_EQ(all[0], QStringLiteral("Name: Berg, Anna"));
  EXPECT_EQ(all[1], QStringLiteral("Exercise: Leg press"));
  EXPECT_TRUE(all[2].startsWith(QStringLiteral("Date: ")));
  EXPECT_EQ(all[4], QStringLiteral("Side: Left"));
  // Loads are written with a decimal comma and one decimal, right-justified to 6 characters: "
  // 52,7".
  EXPECT_EQ(all[5], QStringLiteral("External load:  52,7 kg"));
  EXPECT_EQ(all[6], QStringLiteral("Total load:  80,9 kg"));
  EXPECT_EQ(all[7], QStringLiteral("Description: Squat"));
  EXPECT_EQ(all[8], QString());
  // Times take two decimals in an 8-character field after "=;". The interval is 2.25 − 1.5 = 0,75.
  EXPECT_EQ(all[9], QStringLiteral("t1=;    1,50"));
  EXPECT_EQ(all[10], QStringLiteral("t2=;    2,25"));
  EXPECT_EQ(all[11], QStringLiteral("Interval=;    0,75"));
  EXPECT_EQ(all[12], QStringLiteral("Y1 Val;Y2 Val;Min;Min@;Max;Max@;Avg;Std Dev;RMS;Slope;Integral;Span;Path"));
  // The result cells are copied as given, padded to 8 characters and joined by ';', so they keep
  // their point, unlike numbers the export formats itself.
  EXPECT_EQ(all[13], QStringLiteral("1.250   ;").repeated(12) + QStringLiteral("n/a     "));  // the result cells keep their point
  // "-12345678" is 9 characters, longer than the 8-character cell, and is written uncut.
  EXPECT_EQ(all[14].split(u';')[10], QStringLiteral("-12345678"));
}

TEST_F(CurveTextExportTest, CurvesTextWritesABlockOfItsOwnDataPerMarkedTest) {
  store(1, 1000);
  store(2, 3);
  store(3, 3);
  const std::vector<int32_t> marked{1, 2, 3};
  DisplayChoices percent;
  percent.emgScale = EmgScale::Percent;
  // In percent, the EMG raw value 200 is 50,00 of reference 400 and 25,00 of reference 800.
  ASSERT_TRUE(ExportCurvesText(marked, LoadChoices{}, percent, QStringLiteral("Leg press")));
  const QStringList all = lines();
  // Block 1: nine header lines, the title, 1000 samples, an empty line.
  ASSERT_EQ(all.size(), 3 * 11 + 1000 + 3 + 3);
  EXPECT_EQ(all[0], QStringLiteral("Name: Berg, Anna"));
  EXPECT_EQ(all[9], QStringLiteral("Time[s];Left;VL;VM"));
  // At 100 Hz the first time is 0,01, one sample period, not 0.
  EXPECT_EQ(all[10], QStringLiteral("    0,01;   10,00;   50,00;   25,00"));
  EXPECT_EQ(all[1009].section(u';', 0, 0), QStringLiteral("   10,00"));
  EXPECT_EQ(all[1010], QString());
  // Blocks 2 and 3 hold their own force.
  EXPECT_EQ(all[1011], QStringLiteral("Name: Berg, Anna"));
  // Block 2 starts at 1011, its title is at 1020 and its first sample at 1021. Block 3 starts at
  // 1025, so 1036 is its second sample.
  EXPECT_EQ(all[1021].section(u';', 1, 1), QStringLiteral("   20,00"));
  EXPECT_EQ(all[1036].section(u';', 1, 1), QStringLiteral("   30,00"));
  EXPECT_EQ(all.last(), QString());
}

TEST_F(CurveTextExportTest, CurvesTextInMillivoltsAndAtOneKilohertzKeepsTheirDecimals) {
  store(1, 2, 1000);
  DisplayChoices millivolts;
  millivolts.emgDivisor = 100;
  ASSERT_TRUE(ExportCurvesText(std::vector<int32_t>{1}, LoadChoices{}, millivolts, QString()));
  const QStringList all = lines();
  ASSERT_EQ(all.size(), 9 + 1 + 2 + 1);
  // At 1000 Hz time takes three decimals: 0,001. With divisor 100 the EMG is 200 / 100 = 2,000,
  // also with three decimals.
  EXPECT_EQ(all[10], QStringLiteral("   0,001;   10,00;   2,000;   2,000"));
}

// A load stored as 52.35 kg (kept as 52.3499985) is written as the window shows it, not as the
// 52,3 of the real's binary value.
TEST_F(CurveTextExportTest, AStoredLoadIsWrittenAsTheDecimalItWasStoredFor) {
  // 52.35F is stored as 52.3499985. The file must show the rounded decimal 52,4.
  store(1, 2, 100, 52.35F);
  ASSERT_TRUE(ExportCurvesText(std::vector<int32_t>{1}, LoadChoices{}, DisplayChoices{}, QString()));
  const QStringList all = lines();
  ASSERT_GT(all.size(), 5);
  EXPECT_EQ(all[5], QStringLiteral("External load:  52,4 kg"));
}

TEST_F(CurveTextExportTest, NoMarkedTestWritesNoFileAndAMissingTestIsNamed) {
  // With no marked test the export fails and creates no file.
  EXPECT_FALSE(ExportCurvesText({}, LoadChoices{}, DisplayChoices{}, QString()));
  EXPECT_FALSE(QFile::exists(ProgramFolder::resolve(tables::catalogue::asciiFileName())));

  store(1, 2);
  // A test that cannot be read makes the export return false and is named in one message. The
  // readable test's block (13 lines) is still written.
  EXPECT_FALSE(ExportCurvesText(std::vector<int32_t>{1, 77}, LoadChoices{}, DisplayChoices{}, QString()));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("These tests could not be read and were left out: 77")});
  EXPECT_EQ(lines().size(), 9 + 1 + 2 + 1);
}

}  // namespace
}  // namespace kinovar::curve_windows
