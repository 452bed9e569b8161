// The power, endurance and force-velocity reports as PDF files, read back with pdftotext, over
// work tables built from stored tests as the power window builds them; and whether the
// force-velocity report says it is still to be printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <memory>

#include "report/report_preview.h"
#include "report/report_printer.h"
#include "reports_strength_jump/power_report_build.h"
#include "reports_strength_jump/power_reports.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/register_fixture.h"
#include "support/screenshots.h"
#include "support/shipped_language.h"
#include "support/stored_power_tests.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;

// Runs pdftotext with -layout and "-" as the output, so the text comes back on standard output
// with each printed row kept on one line; the tests can then match a row's figures in order. It
// waits up to 30 s; if the process does not finish, the expectation fails and whatever output was
// read is returned.
QString pdfText(const QString& file) {
  QProcess pdftotext;
  pdftotext.start(t("pdftotext"), {t("-layout"), file, t("-")});
  EXPECT_TRUE(pdftotext.waitForFinished(30000));
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Each test starts with loads in kg, a Squat exercise and reports diverted to a PDF under the
// test's home. The destructor undoes the PDF diversion and the load unit so the next test starts
// from the defaults.
class PowerReportsTest : public RegisterFixture {
 protected:
  PowerReportsTest() {
    fixedTexts().fill({});
    glo().loadUnit = 1;
    glo().loadUnitText = t("kg");
    squat = exercise(t("Squat"), 1);
    // While a path is set, every report run writes a PDF there and reports it in its outcome
    // instead of opening a preview; passing an empty value turns this off again.
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
  }
  ~PowerReportsTest() override {
    report::ReportRun::writePdfInstead({});
    glo().loadUnit = 0;
  }

  // Lists the stored squat tests of one kind as the power window lists them, then marks every row
  // so the build step takes all of them.
  std::vector<PowerListRow> marked(PowerTestKind kind) {
    std::vector<PowerListRow> rows = FillPowerList({}, {.exerciseId = squat, .kind = kind});
    for (PowerListRow& row : rows) row.mark = 1;
    return rows;
  }
  // Keeps the outcome's page count in `pages` so a test can compare it with marks counted in the
  // text.
  QString printed(const report::ReportOutcome& outcome) {
    EXPECT_FALSE(outcome.pdfFile.isEmpty());
    pages = outcome.pages;
    return pdfText(outcome.pdfFile);
  }
  // The work table must be built from the marked rows before the report is run, because the report
  // only prints what the build wrote.
  QString maxPowerSummary(const QString& group = {}) {
    EXPECT_TRUE(BuildTESTReport(marked(PowerTestKind::MaxPower), t("Squat")).written);
    return printed(MaxPowReportText(group));
  }
  // With repetitions gives the full endurance report; without gives the summary, which leaves out
  // the repetition lines.
  QString endurance(bool withRepetitions) {
    EXPECT_TRUE(BuildTrainReports(marked(PowerTestKind::Endurance), t("Squat")).written);
    return printed(withRepetitions ? TRReportText() : TRReportSumText());
  }

  int squat = 0;
  int pages = 0;
};

// `n` repetitions every 2 s at a power falling 5 W per second from `start`.
std::vector<StoredRepetition> fallingPower(int n, float start) {
  std::vector<StoredRepetition> reps;
  // Repetition i comes at 2i s with power start - 5(2i+1). For start 500: i = 0 gives 495 W at 0
  // s, and i = 24 gives 255 W at 48 s, so the power falls 5 W per second.
  for (int i = 0; i < n; ++i) reps.push_back({.time = 2.0f * i, .timeCon = 1, .power = start - 5 * (2 * i + 1)});
  return reps;
}

// Bert is stored first, yet Anna must print first. Each person gets one block with its own name,
// exercise and group lines, which is why those lines are each counted twice.
TEST_F(PowerReportsTest, MaxPowerSummaryGroupsPersonsInListOrder) {
  const int bert = person(t("Bert"));
  const int anna = person(t("Anna"));
  storeLift({.person = bert, .exercise = squat, .date = kDay, .time = k9h, .load = 70, .power = 111});
  storeLift({.person = anna, .exercise = squat, .date = kDay, .time = k9h, .load = 60, .power = 222});
  storeLift({.person = anna, .exercise = squat, .date = kDay, .time = k9h, .load = 40, .power = 333});
  const QString text = maxPowerSummary(t("Sprinters"));
  EXPECT_TRUE(text.contains(t("Max power test, summary")));
  EXPECT_EQ(text.count(t("Name:")), 2);
  EXPECT_EQ(text.count(t("Exercise:")), 2);
  EXPECT_EQ(text.count(t("Sprinters")), 2);
  // Anna before Bert, and Anna's loads in the list's order: 40 before 60.
  const qsizetype a = text.indexOf(t("Anna")), b = text.indexOf(t("Bert"));
  ASSERT_GE(a, 0);
  EXPECT_LT(a, b);
  // Powers are printed with one decimal, so each lift is found by its power, and the positions
  // checked against each other fix both the order of the blocks and the order of the lines within
  // a block.
  const qsizetype first = text.indexOf(t("333.0")), second = text.indexOf(t("222.0")), third = text.indexOf(t("111.0"));
  EXPECT_TRUE(a < first && first < second && second < b && b < third) << text.toStdString();
  // Takes the text after the first "Exercise:" and checks that its first word is the exercise
  // name.
  EXPECT_EQ(text.section(t("Exercise:"), 1, 1).simplified().section(u' ', 0, 0), t("Squat"));
}

// The summary's column headings stand whole in the languages with the longest words for a load
// (Swedish and Norwegian "Belastning" over the total load was cut to "Belastni...").
TEST_F(PowerReportsTest, TheSummarysHeadingsStandWholeInSwedishAndNorwegian) {
  ShippedLanguage shipped(home.root());
  ASSERT_TRUE(shipped.installed());
  storeLift({.person = person(t("Anna")), .exercise = squat, .date = kDay, .time = k9h, .load = 60, .power = 222});
  // Each shipped language is loaded in turn, and the same stored lift is reported again in it.
  for (int language : {4, 5}) {
    SCOPED_TRACE(language);
    shipped.load(language);
    const QString text = maxPowerSummary();
    EXPECT_GE(text.count(t("Belastning")), 2) << text.toStdString();  // the total and the external load
    // U+2026 is the ellipsis, so its absence means no heading was shortened.
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
  }
}

// Worked through: 50 % of 80 kg is 40 kg of body weight, and 30 - 40 = -10 kg on the bar.
TEST_F(PowerReportsTest, ANegativeExternalLoadKeepsItsMinus) {
  const int anna = person(t("Anna"));
  // 50 % of 80 kg of body weight in a total load of 30 kg: the bar weighs -10 kg.
  storeLift({.person = anna, .exercise = squat, .date = kDay, .time = k9h, .load = 30, .bodyWeight = 80,
             .percentBw = 50, .power = 100});
  EXPECT_TRUE(maxPowerSummary().contains(t("-10.00")));
  // The endurance reports' external load alike, whole at -100 and below.
  storeRecord("TRAIN1Rep", {{"TR1REP:TESTNO", 1}, {"TR1REP:ATHLETENAME", t("Anna")}, {"TR1REP:EXTERNALLOAD", -10}});
  storeRecord("TRAIN1Rep", {{"TR1REP:TESTNO", 2}, {"TR1REP:ATHLETENAME", t("Bert")}, {"TR1REP:EXTERNALLOAD", -123.4}});
  // Both the summary and the report with repetitions must print the same external loads.
  for (const QString& text : {printed(TRReportSumText()), printed(TRReportText())}) {
    EXPECT_TRUE(text.contains(t("-10.0")));
    EXPECT_TRUE(text.simplified().contains(t("External load: -123.4 kg"))) << text.toStdString();
  }
}

TEST_F(PowerReportsTest, EnduranceTestsGiveABlockEachAndTheMarkOnEveryPage) {
  const int anna = person(t("Anna"));
  storeEnduranceSet({.person = anna, .exercise = squat, .date = kDay, .time = k9h, .load = 50,
                     .repetitions = fallingPower(25, 500)});
  storeEnduranceSet({.person = anna, .exercise = squat, .date = kDay + 1, .time = k9h, .load = 50,
                     .repetitions = fallingPower(20, 800)});
  const QString text = endurance(true);
  EXPECT_EQ(text.count(t("Test made at:")), 2);
  EXPECT_EQ(text.count(t("Averages:")), 2);
  EXPECT_GE(pages, 2);
  EXPECT_EQ(text.count(t("-- o --")), pages);
  // The first test's 25 repetitions, then the second's 20: repetition 25 only in the first block.
  const QString second = text.section(t("Test made at:"), 2);
  EXPECT_TRUE(second.contains(t("Number of reps:")));
  // The first set's 25th repetition comes at 2 x 24 = 48 s. The second set's last repetition, its
  // 20th, comes at 38 s, so the line "25 48.00" can only stand in the first block.
  EXPECT_TRUE(text.section(t("Test made at:"), 1, 1).simplified().contains(t("25 48.00")));
  EXPECT_FALSE(second.simplified().contains(t("25 48.00")));
  // Power falling 5 W/s from 500 W: -5 W/s and -1 %/s.
  EXPECT_TRUE(text.contains(t("-5.00 W/s"))) << text.toStdString();
  EXPECT_TRUE(text.contains(t("-1.000 %/s")));
}

TEST_F(PowerReportsTest, TheEnduranceSummaryHasNoRepetitionLines) {
  const int anna = person(t("Anna"));
  storeEnduranceSet({.person = anna, .exercise = squat, .date = kDay, .time = k9h, .load = 50,
                     .repetitions = fallingPower(10, 500)});
  // The second set has no repetitions, yet it still gets a block of its own.
  storeEnduranceSet({.person = anna, .exercise = squat, .date = kDay + 1, .time = k9h, .load = 50});
  const QString text = endurance(false);
  EXPECT_TRUE(text.contains(t("Muscle endurance - summary")));
  EXPECT_EQ(text.count(t("Test made at:")), 2);
  EXPECT_EQ(text.count(t("Average")), 2);
  // Matches any line that begins with "Rep" as a word, which would be a repetition line or its
  // heading.
  EXPECT_FALSE(text.contains(QRegularExpression(t("^\\s*Rep\\s"), QRegularExpression::MultilineOption)));
  EXPECT_FALSE(text.contains(t("-- o --")));
  EXPECT_FALSE(text.contains(t("48.00")));  // the first repetition's power
}

TEST_F(PowerReportsTest, EveryLoadInPoundsIsFollowedByItsUnit) {
  glo().loadUnit = 2;
  glo().loadUnitText = t("lb");
  const int anna = person(t("Anna"));
  storeEnduranceSet({.person = anna, .exercise = squat, .date = kDay, .time = k9h, .load = 50,
                     .repetitions = fallingPower(3, 500)});
  storeLift({.person = anna, .exercise = squat, .date = kDay, .time = k9h, .load = 60, .bodyWeight = 80, .power = 300});
  // Body weight, total and external load in the block and the headings.
  EXPECT_EQ(endurance(true).count(QRegularExpression(t("\\blb\\b"))), 3);
  EXPECT_EQ(maxPowerSummary().count(QRegularExpression(t("\\blb\\b"))), 3);
}

// Runs `step` on the next modal window of type W once it shows.
template <typename W>
void whenShown(std::function<void(W*)> step) {
  // The poller is held by a shared pointer so the lambda can schedule itself again every 5 ms
  // until a visible modal of type W is active. It then runs the step once. It must be set up
  // before the call that opens the modal, because that call blocks and the timer only fires inside
  // the modal's event loop.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [poll, step = std::move(step)] {
    auto* modal = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!modal || !modal->isVisible()) return QTimer::singleShot(5, *poll);
    step(modal);
  };
  QTimer::singleShot(5, *poll);
}

class ForceVelocityReportTest : public PowerReportsTest {
 protected:
  // A set is one header record in MaxPowRep1a and two load rows in MaxPowRep1b, joined by the same
  // SETNO. Each power is ten times its load, so the rows print as 400.00 and 600.00.
  void storeSet(int setNo, const char* name) {
    storeRecord("MaxPowRep1a", {{"POWREP1A:SETNO", setNo},
                                {"POWREP1A:NAME", t(name)},
                                {"POWREP1A:MACHINE", t("Squat")},
                                {"POWREP1A:BW", 80},
                                {"POWREP1A:ONERM1", 150.5},
                                {"POWREP1A:ONERM1EXTERNAL", -12.25},
                                {"POWREP1A:ONERM2", 777.7},
                                {"POWREP1A:EQUF1", t("NORMAL")},
                                {"POWREP1A:EQUF2", t("EXTENDED")},
                                {"POWREP1A:EQUL1", t("LOADFIT")},
                                {"POWREP1A:STRSPEED", -587.33}});  // the falling line's slope
    for (float load : {40.0f, 60.0f})
      storeRecord("MaxPowRep1b", {{"POWREP1B:SETNO", setNo}, {"POWREP1B:LOAD", load}, {"POWREP1B:POWER", load * 10}});
  }
};

// Carl's set has a header but no loads. The figures counted twice come only from Anna's and Bert's
// sets, while the second fit's fields (EXTENDED, 777.70) must not be printed at all.
TEST_F(ForceVelocityReportTest, PrintsTheNormalFitOfEverySetWithItsLoads) {
  storeSet(1, "Anna");
  storeSet(2, "Bert");
  storeRecord("MaxPowRep1a", {{"POWREP1A:SETNO", 3}, {"POWREP1A:NAME", t("Carl")}});  // no loads
  const QString text = printed(FVReportText(t("Team")));
  EXPECT_TRUE(text.contains(t("Force-velocity analysis")));
  EXPECT_EQ(text.count(t("NORMAL")), 2);
  EXPECT_FALSE(text.contains(t("EXTENDED")));
  EXPECT_EQ(text.count(t("LOADFIT")), 2);
  EXPECT_FALSE(text.contains(t("777.70")));
  EXPECT_EQ(text.count(t("-12.25")), 2);
  EXPECT_EQ(text.count(t("-587.33")), 2);
  EXPECT_EQ(text.count(t("400.00")), 2);
  EXPECT_EQ(text.count(t("600.00")), 2);
  EXPECT_EQ(text.count(t("Team")), 3);
  EXPECT_TRUE(text.contains(t("Carl")));
  EXPECT_EQ(text.count(t("--o--")), 1);
  // A report written to a file counts as not printed, so the report stays marked as pending.
  EXPECT_EQ(ReportPrintPending(), 1);  // written to a file, not printed from the preview
}

// Slopes of -1000 N per m/s and steeper, the ordinary case of heavier lifts, and external loads of
// -100 or less print whole.
TEST_F(ForceVelocityReportTest, SteepFactorsAndHeavyNegativeLoadsPrintWhole) {
  const double slopes[] = {-587.33, -1587.33, -2500, -12345.67};
  // Set n takes slopes[n - 1], so each set has one of the four factors, from the ordinary one to
  // the steepest.
  for (int set = 1; set <= 4; ++set) {
    storeRecord("MaxPowRep1a", {{"POWREP1A:SETNO", set},
                                {"POWREP1A:NAME", t("Anna")},
                                {"POWREP1A:ONERM1EXTERNAL", -123.45},
                                {"POWREP1A:STRSPEED", slopes[set - 1]}});
    storeRecord("MaxPowRep1b", {{"POWREP1B:SETNO", set}, {"POWREP1B:EXTERNALLOAD", -100}, {"POWREP1B:LOAD", 20}});
  }
  const report::ReportOutcome outcome = FVReportText({});
  const QString text = printed(outcome).simplified();
  // The old copy is removed first because QFile::copy does not overwrite a file that already
  // exists.
  QFile::remove(screenshotPath("force_velocity_steep_factors.pdf"));
  QFile::copy(outcome.pdfFile, screenshotPath("force_velocity_steep_factors.pdf"));
  for (const char* factor : {"-587.33", "-1587.33", "-2500.00", "-12345.67"})
    EXPECT_TRUE(text.contains(t("Strength/Speed factor: ") + t(factor))) << factor << "\n" << text.toStdString();
  EXPECT_EQ(text.count(t("-123.45 kg")), 4);
  EXPECT_EQ(text.count(t("-100.00")), 4);
  EXPECT_FALSE(text.contains(u'#')) << text.toStdString();
}

TEST_F(ForceVelocityReportTest, StaysPendingUntilPrintedFromThePreview) {
  // An empty table: still pending.
  ReportPrintPending() = 0;
  FVReportText({});
  EXPECT_EQ(ReportPrintPending(), 1);

  // Turning off the PDF diversion makes the report open its preview as a modal window. The handler
  // for the preview must therefore be scheduled before the report is run.
  report::ReportRun::writePdfInstead({});
  storeSet(1, "Anna");
  // Closed without printing.
  ReportPrintPending() = 0;
  whenShown<report::ReportPreview>([](report::ReportPreview* preview) { preview->findChild<QPushButton*>(t("Close"))->click(); });
  EXPECT_FALSE(FVReportText({}).printed);
  EXPECT_EQ(ReportPrintPending(), 1);

  // Printed through the printer dialog.
  QPrinter& printer = report::reportPrinter();
  // With an output file name set, accepting the print dialog writes to that file rather than to a
  // printer.
  printer.setOutputFileName(home.path(t("printed.pdf")));
  whenShown<report::ReportPreview>([](report::ReportPreview* preview) {
    // The dialog handler is scheduled before the click, since clicking Print opens the modal
    // dialog and blocks until it closes.
    whenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    preview->findChild<QPushButton*>(t("Print"))->click();
  });
  EXPECT_TRUE(FVReportText({}).printed);
  // The file name is cleared so later reports print as usual.
  printer.setOutputFileName({});
  EXPECT_EQ(ReportPrintPending(), 0);
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
