// One stored rebound test seen wherever it is shown: the jump window's pictures of the measured
// values, the printed report, the text export, the workbook and the ratings. Its jumps hold the
// halfway and near-halfway values where rounding twice went wrong (a height of 30.749993 cm
// printed 30,8 in the text export; 23.314978 cm printed 23.32 in the report; a time of 8.155 s
// printed 8.15; a jump at 30.05 s left the 0-30 s window). The rows are stored as every version
// of the program has stored them, each measured double kept as a 4-byte real, so the figures hold
// for tests stored before this change and after it.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include "core/picture.h"
#include "report/report_run.h"
#include "reports_strength_jump/jump_exports.h"
#include "reports_strength_jump/jump_report_build.h"
#include "reports_strength_jump/jump_reports.h"
#include "shell/fixed_texts.h"
#include "spreadsheet/excel_run.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"
#include "support/register_fixture.h"
#include "support/stored_jumps.h"
#include "tables/catalogue/catalogue.h"
#include "export_expectations.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;
using spreadsheet::testing::cell;

constexpr double kTick = 1.0 / 14400;  // the USB unit's event tick, s
// Heights of flights of 7211 and 6279 ticks (hcg = 9.81 tf^2 / 8), as the jump test measures them.
const double kHeight1 = 9.81 * (7211 * kTick) * (7211 * kTick) / 8 * 100;  // 30.7499934 cm
const double kHeight2 = 9.81 * (6279 * kTick) * (6279 * kTick) / 8 * 100;  // 23.3149776 cm

// The jump window's pictures (jump_windows/jump_window_lists.cpp): heights with one decimal,
// times with a sign and powers with two.
const QString kWindowHeight = t("@n6.1"), kWindowTime = t("@n-7.2"), kWindowPower = t("@n7.2");

struct Jump {
  double time, hcg, power;
  // As the window, the report (two places) and the text file (heights and powers with one) show
  // them, worked out by hand from the measured values.
  const char *windowTime, *windowHeight, *windowPower;
  const char *reportTime, *reportHeight, *reportPower;
  const char *textTime, *textHeight, *textPower;
};

const Jump kJumps[] = {
    {-0.5, 20.0, 0, "-0.50", "20.0", "0.00", "-0.50", "20.00", "0.00", "-0,50", "20,0", "0,0"},
    {2.0, kHeight1, 21.684970, "2.00", "30.7", "21.68", "2.00", "30.75", "21.68", "2,00", "30,7", "21,7"},
    {117432 * kTick, kHeight2, 27.154966, "8.16", "23.3", "27.15", "8.16", "23.31", "27.15", "8,16", "23,3", "27,2"},
    {30.05, 30.0, 26.674952, "30.05", "30.0", "26.67", "30.05", "30.00", "26.67", "30,05", "30,0", "26,7"},
};

class StoredFiguresTest : public RegisterFixture {
 protected:
  StoredFiguresTest() {
    fixedTexts().fill({});
    QDir(home.root()).mkpath(t("export"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
    spreadsheet::WorkbookFiles::setOpener([this](const QString& path) { opened << path; });

    const int p = person(t("Jumper, Jo"));
    storeSingleJump({.person = p, .type = 2, .date = kDay, .time = k9h, .hcg = 40.0f});  // the reference
    JumpSeries rebound{.person = p, .type = 4, .date = kDay, .time = 10 * 360000, .duration = 40};
    for (const Jump& j : kJumps) rebound.jumps.push_back({float(j.time), float(j.hcg), 180, float(j.power)});
    storeJumpSeries(rebound);

    JumpList list = FillJumpList({}, JumpReportKind::ReboundJumps);
    for (JumpListRow& row : list.rows) row.mark = 1;
    EXPECT_TRUE(BuildJumpReports({list.rows, list.facts, JumpReportKind::ReboundJumps, true}).written);
  }
  ~StoredFiguresTest() override {
    report::ReportRun::writePdfInstead({});
    spreadsheet::ExcelSession::instance().end();
    spreadsheet::WorkbookFiles::setOpener({});
    QLocale::setDefault(QLocale::c());
  }

  QString printed() {
    const report::ReportOutcome outcome = runJumpReport(JumpReportKind::ReboundJumps, {});
    QProcess pdftotext;
    pdftotext.start(t("pdftotext"), {t("-layout"), outcome.pdfFile, t("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  }
  QStringList textLines() {
    const QString path = home.path(t("jumps.txt"));
    tables::catalogue::asciiFileName() = path;
    EXPECT_TRUE(JumpTextExport(JumpReportKind::ReboundJumps));
    return fileLines(path);
  }

  QStringList opened;
};

TEST_F(StoredFiguresTest, TheWindowsPicturesOfTheMeasuredValuesAreTheFiguresWorkedOut) {
  for (const Jump& j : kJumps) {
    EXPECT_EQ(formatPicture(kWindowTime, j.time).trimmed(), t(j.windowTime));
    EXPECT_EQ(formatPicture(kWindowHeight, j.hcg).trimmed(), t(j.windowHeight));
    EXPECT_EQ(formatPicture(kWindowPower, j.power).trimmed(), t(j.windowPower));
  }
}

TEST_F(StoredFiguresTest, TheReportPrintsEachJumpAsMeasured) {
  const QString text = printed();
  const auto shown = [](const char* figure) { return QRegularExpression::escape(t(figure)); };
  for (const Jump& j : kJumps) {
    // Time, jump number, height, contact and flight time, power.
    const QString line = QStringList{shown(j.reportTime), t(R"(\d+)"), shown(j.reportHeight), t("180"), t(R"(\d+)"),
                                     shown(j.reportPower)}
                             .join(t(R"(\s+)"));
    EXPECT_TRUE(text.contains(QRegularExpression(line))) << line.toStdString() << "\n" << text.toStdString();
  }
}

TEST_F(StoredFiguresTest, TheTextExportRoundsEachFigureOnceToItsPlaces) {
  const QStringList lines = textLines();
  ASSERT_EQ(lines.size(), 4 + std::size(kJumps));
  for (size_t n = 0; n < std::size(kJumps); ++n) {
    const Jump& j = kJumps[n];
    const QStringList fields = lines[4 + qsizetype(n)].split(u';');
    ASSERT_EQ(fields.size(), 6) << lines[4 + qsizetype(n)].toStdString();
    EXPECT_EQ(fields[0].trimmed(), t(j.textTime)) << n;
    EXPECT_EQ(fields[2].trimmed(), t(j.textHeight)) << n;
    EXPECT_EQ(fields[5].trimmed(), t(j.textPower)) << n;
  }
}

TEST_F(StoredFiguresTest, TheWorkbookHoldsTheReportsFiguresWithoutBinaryNoise) {
  spreadsheet::ExcelSession::instance().begin();
  {
    spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::SessionWorkbook);
    JumpResultsToExcel(run, JumpReportKind::ReboundJumps);
    run.finish();
  }
  ASSERT_FALSE(opened.isEmpty());
  // Rows 1-3 name the test, row 4 holds the titles, the jumps follow from row 5.
  QJsonArray cells;
  for (size_t n = 0; n < std::size(kJumps); ++n) {
    const auto at = [n](char column) { return QByteArray(1, column) + QByteArray::number(qulonglong(5 + n)); };
    const auto exactly = [](const char* figure) { return std::pair<const char*, QJsonValue>{"exactly", t(figure).toDouble()}; };
    cells << cell("Sheet1", at('A').constData(), {exactly(kJumps[n].reportTime)})
          << cell("Sheet1", at('C').constData(), {exactly(kJumps[n].reportHeight)})
          << cell("Sheet1", at('F').constData(), {exactly(kJumps[n].reportPower)});
  }
  EXPECT_EQ(checkedSheet(opened.last(), cells, {}, home.root()), QString());
}

// The ratings take each height and time to 0.1 as the report prints them: the jump printed at
// 30.05 s (kept as 30.0499992) is 30.1 s, past the 0-30 s window. Against the 40.0 cm reference:
// effort (30.7 + 23.3 + 30.0) / 3 x 100 / 40 = 70.00; 0-15 s and 0-30 s (30.7 + 23.3) / 2 x 100 /
// 40 = 67.50 (jump 0, before the start, counts in no window). A test stored earlier reads the same
// wherever no height or time stands on a half of a tenth.
TEST_F(StoredFiguresTest, TheRatingsTakeHeightsAndTimesAsPrinted) {
  const QString text = printed();
  for (const char* shown : {R"(Reference CMJ jump:\s+40\.00)", R"(70\.00)",
                            R"(Speed endurance 0-15s:\s+67\.50)", R"(Speed endurance 0-30s:\s+67\.50)",
                            R"(Speed endurance 0-45s:\s+n/a)"})
    EXPECT_TRUE(text.contains(QRegularExpression(t(shown)))) << shown << "\n" << text.toStdString();
}

// A rating on a half of its last place is rounded as its decimal reads: jumps of 30.9 cm against
// the 40.0 cm reference rate 77.25 %, whose double lies just below the half (77.24999999999999).
// A reference a 4-byte real cannot hold (19.2 is kept as 19.2000008) divides as the decimal it was
// stored for, as it is printed: 20.4 cm against 19.2 cm rate 106.25 %, never 106.2. A reference
// of 0 is no reference: the ratings say n/a.
struct Rated {
  float reference;
  float heights[3];
  const char* effort;  // both ratings of jumps 1-3: the effort level and the 0-15 s window
  int jumps = 3;        // more jumps than three, each of the third's height, half a second apart
};

class ReboundRatingsTest : public RegisterFixture, public ::testing::WithParamInterface<Rated> {
 protected:
  ReboundRatingsTest() {
    fixedTexts().fill({});
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
  }
  ~ReboundRatingsTest() override {
    report::ReportRun::writePdfInstead({});
    QLocale::setDefault(QLocale::c());
  }
};

TEST_P(ReboundRatingsTest, ARatingOnAHalfRoundsAsItsDecimalReads) {
  const int p = person(t("Jumper, Jo"));
  storeSingleJump({.person = p, .type = 2, .date = kDay, .time = k9h, .hcg = GetParam().reference});
  JumpSeries rebound{.person = p, .type = 4, .date = kDay, .time = 10 * 360000, .duration = 20};
  rebound.jumps.push_back({-0.5f, 20.0f, 180, 0});
  for (int n = 0; n < GetParam().jumps; ++n)
    rebound.jumps.push_back({float(n + 1) / 2, GetParam().heights[std::min(n, 2)], 180, 20.0f});
  storeJumpSeries(rebound);
  JumpList list = FillJumpList({}, JumpReportKind::ReboundJumps);
  for (JumpListRow& row : list.rows) row.mark = 1;
  ASSERT_TRUE(BuildJumpReports({list.rows, list.facts, JumpReportKind::ReboundJumps, true}).written);
  const report::ReportOutcome outcome = runJumpReport(JumpReportKind::ReboundJumps, {});
  QProcess pdftotext;
  pdftotext.start(t("pdftotext"), {t("-layout"), outcome.pdfFile, t("-")});
  EXPECT_TRUE(pdftotext.waitForFinished(30000));
  const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
  // Jumps 1-3 are the effort's and, with no more, the 0-15 s window's alike.
  for (const char* rating : {R"(level:\s+)", R"(Speed endurance 0-15s:\s+)"})
    EXPECT_TRUE(text.contains(QRegularExpression(t(rating) + t(GetParam().effort)))) << rating << "\n" << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Means, ReboundRatingsTest,
                         ::testing::Values(Rated{40.0f, {30.9f, 30.9f, 30.9f}, R"(77\.30)"},    // 77.25 below the half
                                           Rated{40.0f, {30.5f, 31.9f, 33.3f}, R"(79\.80)"},    // 79.75 below the half
                                           Rated{40.0f, {42.5f, 42.5f, 42.5f}, R"(106\.3\s)"},  // 106.25 on it
                                           Rated{40.0f, {30.0f, 30.0f, 30.1f}, R"(75\.10)"},    // 75.083, beside one
                                           Rated{19.2f, {20.4f, 20.4f, 20.4f}, R"(106\.3\s)"},  // 106.25, 19.2 above
                                           Rated{17.6f, {18.7f, 18.7f, 18.7f}, R"(106\.3\s)"},  // 106.25, 17.6 above
                                           Rated{17.6f, {12.1f, 12.1f, 12.1f}, R"(68\.80)"},    // 68.75
                                           Rated{19.2f, {20.4f, 20.4f, 20.3f}, R"(106\.1\s)"},  // 106.076, beside one
                                           Rated{0.0f, {20.4f, 20.4f, 20.4f}, R"(n/a)"},          // no reference
                                           // 88.75 over twenty jumps, whose doubles' sum lies below it
                                           Rated{32.0f, {28.4f, 28.4f, 28.4f}, R"(88\.80)", 20}));

}  // namespace
}  // namespace kinovar::reports_strength_jump
