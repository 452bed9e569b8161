// The five jump reports as PDF files, read back with pdftotext: titles, groups, "n/a" cells and
// the summary's averages, over work tables built from stored jump tests.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "report/report_run.h"
#include "reports_strength_jump/biofeedback.h"
#include "reports_strength_jump/jump_reports.h"
#include "reports_strength_jump/power_reports.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/printed_whole.h"
#include "support/register_fixture.h"
#include "support/shipped_language.h"
#include "support/stored_jumps.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;


class JumpReportsTest : public RegisterFixture {
 protected:
  JumpReportsTest() {
    fixedTexts().fill({});
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
  }
  ~JumpReportsTest() override { report::ReportRun::writePdfInstead({}); }

  // Lists every stored test of `kind`, marks them all, builds and prints; the PDF's text.
  QString print(JumpReportKind kind, bool bestTrialOnly = true) {
    JumpList list = FillJumpList({}, kind);
    for (JumpListRow& row : list.rows) row.mark = 1;
    const JumpBuildResult built = BuildJumpReports({list.rows, list.facts, kind, bestTrialOnly});
    EXPECT_TRUE(built.written);
    const report::ReportOutcome outcome = runJumpReport(kind, built.counts);
    EXPECT_FALSE(outcome.pdfFile.isEmpty());
    QProcess pdftotext;
    pdftotext.start(t("pdftotext"), {t("-layout"), outcome.pdfFile, t("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  }
};

TEST_F(JumpReportsTest, TheSummaryAveragesEachColumnOverItsNonZeroValues) {
  const int a = person(t("Anna"));
  const int b = person(t("Bert"));
  const int c = person(t("Carl"));
  storeSingleJump({.person = a, .type = 1, .date = kDay, .time = k9h, .hcg = 30.0f, .age = 0});
  storeSingleJump({.person = b, .type = 2, .date = kDay, .time = k9h, .hcg = 40.0f});
  storeSingleJump({.person = c, .type = 1, .date = kDay, .time = k9h, .hcg = 34.0f, .age = 0});
  const QString text = print(JumpReportKind::SingleJumps);
  EXPECT_TRUE(text.contains(t("Jump test - summary")));
  // SJ 30.0, 0.0 and 34.0 over a count of 2; CMJ 40.0 over 1; CMJas over a count of 0.
  const QString average = text.section(t("Average"), 1);
  EXPECT_TRUE(average.simplified().startsWith(t("32.0 40.0 0.0 0.0 0.0 0"))) << average.toStdString();
}

// The heights are summed as the decimals they are: 10.1 and 10.2 average the double nearest 10.15,
// printed 10.2 (their doubles' sum over 2 is 10.149999999999999, below the half).
TEST_F(JumpReportsTest, AnAverageOnAHalfIsWorkedOutOnTheDecimals) {
  const int a = person(t("Anna"));
  const int b = person(t("Bert"));
  storeSingleJump({.person = a, .type = 1, .date = kDay, .time = k9h, .hcg = 10.1f, .age = 0});
  storeSingleJump({.person = b, .type = 1, .date = kDay, .time = k9h, .hcg = 10.2f, .age = 0});
  const QString average = print(JumpReportKind::SingleJumps).section(t("Average"), 1);
  EXPECT_TRUE(average.simplified().startsWith(t("10.2 "))) << average.toStdString();
  EXPECT_EQ(summaryAverages({.sj = 2}).sj, 10.15);
}

TEST_F(JumpReportsTest, ANegativeElasticShareKeepsItsSign) {
  const int a = person(t("Anna"));
  storeSingleJump({.person = a, .type = 1, .date = kDay, .time = k9h, .hcg = 33.0f});
  storeSingleJump({.person = a, .type = 2, .date = kDay, .time = k9h, .hcg = 30.0f});
  EXPECT_TRUE(print(JumpReportKind::SingleJumps).contains(t("-10.0")));
}

TEST_F(JumpReportsTest, DropJumpsPrintOneGroupPerPersonAndDate) {
  const int a = person(t("Anna"));
  const int b = person(t("Bert"));
  storeSingleJump({.person = a, .type = 3, .date = kDay, .time = k9h, .hcg = 30, .dropHeight = 40, .tc = 200});
  storeSingleJump({.person = b, .type = 3, .date = kDay, .time = k9h, .hcg = 28, .dropHeight = 60, .tc = 210});
  const QString text = print(JumpReportKind::DropJumps);
  EXPECT_TRUE(text.contains(t("Drop jump - test results")));
  EXPECT_EQ(text.count(t("Name:")), 2);
  EXPECT_EQ(text.count(t("--o--")), 2);
  EXPECT_TRUE(text.contains(t("Anna")) && text.contains(t("Bert")));
}

// The work table keeps a drop jump's height and power as stored, so the report's two places are
// the window's: a power of 41.474 W/kg prints 41.47 (it printed 41.50 from a one-place copy).
TEST_F(JumpReportsTest, DropJumpsPrintHeightAndPowerWithTheirOwnTwoPlaces) {
  const int a = person(t("Anna"));
  storeSingleJump({.person = a, .type = 3, .date = kDay, .time = k9h, .hcg = 35.27f, .dropHeight = 40, .tc = 200,
                   .power = 41.474f});
  const QString text = print(JumpReportKind::DropJumps);
  EXPECT_TRUE(text.contains(QRegularExpression(t(R"(40\.0\s+35\.27\s+200\s+\d+\s+41\.47)")))) << text.toStdString();
}

TEST_F(JumpReportsTest, LoadJumpsNameTheLoadUnitInTheTitle) {
  glo().loadUnitText = t("kg");
  const int a = person(t("Anna"));
  storeSingleJump({.person = a, .type = 5, .date = kDay, .time = k9h, .hcg = 22, .loadJumpKind = 3, .load = 20});
  const QString text = print(JumpReportKind::LoadJumps);
  EXPECT_TRUE(text.contains(t("Jump with Load - results")));
  EXPECT_TRUE(text.contains(t("kg")));
  EXPECT_TRUE(text.contains(t("20.00")));
}

TEST_F(JumpReportsTest, AReboundTestWithoutReferencePrintsNotAvailable) {
  const int a = person(t("Anna"));
  storeJumpSeries({.person = a, .type = 4, .date = kDay, .time = k9h, .duration = 15, .jumps = {{0.5f, 30}, {5, 31}}});
  const QString text = print(JumpReportKind::ReboundJumps);
  EXPECT_TRUE(text.contains(t("Rebound jumps - results")));
  EXPECT_EQ(text.count(t("n/a")), 6);  // the reference, the effort and four speed-endurance cells
  EXPECT_TRUE(text.contains(t("--o--")));
}

TEST_F(JumpReportsTest, ASeriesPrintsItsDescription) {
  const int a = person(t("Anna"));
  storeJumpSeries({.person = a, .type = 7, .date = kDay, .time = k9h, .duration = 10, .description = t("Five hops"),
                   .jumps = {{1, 20}, {2, 21}}});
  const QString text = print(JumpReportKind::Series);
  EXPECT_TRUE(text.contains(t("Series of jumps - results")));
  EXPECT_TRUE(text.contains(t("Five hops")));
  EXPECT_FALSE(text.contains(t("Reference CMJ jump:")));
}

TEST_F(JumpReportsTest, AnEmptyTablePrintsThePageHeaderOnly) {
  const QString text = print(JumpReportKind::DropJumps);
  EXPECT_TRUE(text.contains(t("Drop jump - test results")));
  EXPECT_FALSE(text.contains(t("Name:")));
}

// The side prints whole in the language in use, made from the stored side code: the work rows
// kept five characters, so the Italian "Entrambi" printed "Entra" and the French "Les deux" "Les d".
TEST_F(JumpReportsTest, TheSidePrintsItsWholeName) {
  struct Named {
    int16_t code;
    const char* english;
    const char* name;
  };
  const int a = person(t("Anna"));
  for (const Named n : {Named{1, "Both", "Entrambi"}, Named{1, "Both", "Les deux"}, Named{2, "Left", "Venstre"},
                        Named{3, "Right", "Höger"}}) {
    SCOPED_TRACE(n.name);
    const QString name = QString::fromUtf8(n.name);
    fixedTexts().fill([&](const QString& english) { return english == QLatin1String(n.english) ? name : english; });
    storeSingleJump({.person = a, .type = 1, .date = kDay, .time = k9h, .side = n.code, .hcg = 30});
    storeSingleJump({.person = a, .type = 3, .date = kDay, .time = k9h, .side = n.code, .hcg = 30, .dropHeight = 40, .tc = 200});
    EXPECT_TRUE(print(JumpReportKind::SingleJumps).contains(name));
    EXPECT_TRUE(print(JumpReportKind::DropJumps).contains(name));
  }
}

// Every layout of the jump and strength reports cuts none of its texts in any language (the
// painter may set a long one smaller).
TEST_F(JumpReportsTest, NoPrintedTextIsCutInAnyLanguage) {
  ShippedLanguage language(home.root());
  ASSERT_TRUE(language.installed());
  const QString kg = QStringLiteral("kg");
  const QString group = QStringLiteral("Group");
  for (int id = 0; id <= 5; ++id) {  // English, then the five translations
    if (id > 0) language.load(id);
    SCOPED_TRACE(id);
    const std::pair<const char*, report::ReportLayout> layouts[] = {
        {"jump summary", jumpSummaryLayout({})},
        {"drop jumps", dropJumpLayout()},
        {"rebound jumps", reboundJumpLayout()},
        {"load jumps", loadJumpLayout(kg)},
        {"series", seriesLayout()},
        {"biofeedback", bioFeedbackLayout(kg)},
        {"max power", maxPowerSummaryLayout(kg, group)},
        {"endurance", enduranceLayout(kg, true)},
        {"endurance without repetitions", enduranceLayout(kg, false)},
        {"force-velocity", forceVelocityLayout(kg, group)}};
    for (const auto& [name, layout] : layouts)
      EXPECT_EQ(textsNotPrintedWhole(layout, PrintedWhole::Shrunk), QStringList()) << name;
  }
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
