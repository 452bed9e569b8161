// The power and endurance exports over work tables filled by hand: the Excel blocks read back
// with openpyxl (places, header font, widths, dates and times, the session's next row), the text
// files as golden lines with the locale pinned, and the plain numbers of the endurance header.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QLocale>

#include "reports_strength_jump/power_exports.h"
#include "shell/global_data.h"
#include "spreadsheet/excel_run.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"
#include "support/cancelling_progress.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"
#include "tables/catalogue/catalogue.h"
#include "export_expectations.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using kinovar::testing::storeRecord;
using spreadsheet::testing::cell;

// Builds the expected cell for a header: the given text on Sheet1 at the given place, in colour
// FF008000, bold and italic, in the form checkedSheet compares.
QJsonObject header(const char* place, const char* text) {
  return cell("Sheet1", place, {{"text", t(text)}, {"colour", t("FF008000")}, {"bold", true}, {"italic", true}});
}

// Gives each test a fresh Excel session, an export folder under the test home, a pinned British
// English locale and "kg" as the load unit. The workbook opener is replaced so each workbook
// written is recorded in opened. The destructor puts the session, opener and locale back for the
// next test.
class ExportFixture : public kinovar::testing::RegisterFixture {
 protected:
  ExportFixture() {
    // A session an earlier test of this program left open would carry its rows into this one.
    spreadsheet::ExcelSession::instance().end();
    QDir(home.root()).mkpath(t("export"));
    // Pinned so that the dates the expectations build with QLocale() and the dates the writers
    // print agree on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Every workbook path a writer opens is appended here; check reads only the last one, and a
    // test that wrote no workbook fails there.
    spreadsheet::WorkbookFiles::setOpener([this](const QString& path) { opened << path; });
    // The default unit. Tests that set "lb" see it in the header texts ("Load lb", "External Load
    // lb"), while the summary test keeps "Estimated 1RM kg" from this default.
    glo().loadUnitText = t("kg");
  }
  ~ExportFixture() override {
    // Also ends any session a test began, such as the summary test's begin(), so its row does not
    // carry into the next test.
    spreadsheet::ExcelSession::instance().end();
    spreadsheet::WorkbookFiles::setOpener({});
    QLocale::setDefault(QLocale::c());
  }
  // The text file every text writer writes to.
  QString textFile(const char* name) {
    // Every text writer writes to the catalogue's ascii file name, so this must run before each
    // writer call; fileLines then reads the returned path.
    const QString path = home.path(t(name));
    tables::catalogue::asciiFileName() = path;
    return path;
  }
  // Compares the last opened workbook's cells and column widths (letter, width) with the
  // expectation through checkedSheet. An empty string means everything matched, which is why
  // callers compare the result with QString().
  QString check(const QJsonArray& cells, std::initializer_list<std::pair<const char*, int>> widths = {}) {
    EXPECT_FALSE(opened.isEmpty());
    if (opened.isEmpty()) return t("no workbook written");
    return checkedSheet(opened.last(), cells, widths, home.root());
  }

  ScriptedPrompts prompts;
  QStringList opened;
};

void storeReportRow(int testNo, const char* name, double power, double externalLoad = 40) {
  storeRecord("TESTReport", {{"TESREP:TESTNO", testNo}, {"TESREP:DATE", kDay}, {"TESREP:TIME", k9h + 4550},
                             {"TESREP:ATHLETEID", 7}, {"TESREP:NAME", t(name)}, {"TESREP:SIDE", t("Both")},
                             {"TESREP:MACHINEID", 3}, {"TESREP:MACHINE", t("Squat")}, {"TESREP:LOAD", 100.04},
                             {"TESREP:EXTERNALLOAD", externalLoad}, {"TESREP:PERCENTBW", 75}, {"TESREP:BODYWEIGHT", 80},
                             {"TESREP:AGE", 31}, {"TESREP:SEX", 2}, {"TESREP:TESTTYPE", t("Con")},
                             {"TESREP:AVGP", power}, {"TESREP:AVGF", 981.26}, {"TESREP:DISPLACEMENT", 45.55},
                             {"TESREP:AVGV", 0.6349}, {"TESREP:PEAKVEL", 1.25}, {"TESREP:TIMETOPEAKVEL", 0.336},
                             {"TESREP:TIMECON", 0.72}, {"TESREP:TIMEECC", 0}});
}

// Three rows give a header on row 1, Anna to Carl on rows 2 to 4 and an empty A5, so the session's
// next row is 6. Among the cells: 622.26 becomes 622.3 in J2 and 100.04 becomes 100.0 in G2.
TEST_F(ExportFixture, MaxPowerToExcelWritesAHeaderTheTestsAndLeavesABlankRow) {
  glo().loadUnitText = t("lb");
  storeReportRow(1, "Anna", 622.26);
  storeReportRow(2, "Bert", 500);
  storeReportRow(3, "Carl", 400);
  spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::SessionWorkbook);
  // A fresh session starts at row 1, which shows the fixture ended any earlier one.
  EXPECT_EQ(run.row(), 1);
  MaxPowerToExcel(run);
  run.finish();
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 6);
  EXPECT_EQ(check({header("A1", "Exercise"), header("G1", "Load lb"), header("U1", "AFn[N]"),
                   cell("Sheet1", "A2", {{"text", t("Squat")}}), cell("Sheet1", "C2", {{"text", t("Anna")}}),
                   cell("Sheet1", "D2", {{"day", kDay}, {"format", t("dd.mm.yy")}}),
                   cell("Sheet1", "E2", {{"hundredths", k9h + 4550}, {"format", t("hh:mm:ss")}}),
                   cell("Sheet1", "G2", {{"number", 100.0}}), cell("Sheet1", "J2", {{"number", 622.3}}),
                   cell("Sheet1", "M2", {{"number", 0.63}}), cell("Sheet1", "C4", {{"text", t("Carl")}}),
                   cell("Sheet1", "A5", {})},
                  {{"A", 25}, {"C", 25}, {"D", 15}, {"E", 15}}),
            QString());
}

// The TRAIN1Rep header fills rows 1 to 6, with the external load 88.18 as 88.2 in B4. The titles
// take row 7, the twelve repetitions rows 8 to 19 and the empty row 20, so the next row is 21. For
// the first repetition, time 1.234 shows as 1.23 and power 301 as 301.0.
TEST_F(ExportFixture, EnduranceToExcelWritesLabelsTitlesAndOneRowPerRepetition) {
  glo().loadUnitText = t("lb");
  storeRecord("TRAIN1Rep", {{"TR1REP:TESTNO", 4}, {"TR1REP:DATE", kDay}, {"TR1REP:TIME", k9h},
                            {"TR1REP:ATHLETENAME", t("Anna")}, {"TR1REP:MACHINENAME", t("Bench")},
                            {"TR1REP:SIDE", t("Left")}, {"TR1REP:EXTERNALLOAD", 88.18}});
  for (int rep = 1; rep <= 12; ++rep)
    storeRecord("TRAIN2Rep", {{"TR2REP:TESTNO", 4}, {"TR2REP:REPNO", rep}, {"TR2REP:TIME", 1.234 * rep},
                              {"TR2REP:AVGP", 300 + rep}});
  {
    // Each repetition is a step of the export.
    kinovar::testing::CancellingProgress counting(1000);
    // The progress is set far beyond the twelve steps, so here it only counts them.
    spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::SessionWorkbook);
    EnduranceToExcel(run);
    EXPECT_EQ(counting.steps(), 12);
    run.finish();
  }
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 21);
  EXPECT_EQ(check({header("A1", "Name"), cell("Sheet1", "B1", {{"text", t("Anna")}}),
                   header("A4", "External Load lb"), cell("Sheet1", "B4", {{"number", 88.2}}),
                   cell("Sheet1", "B5", {{"day", kDay}}), cell("Sheet1", "B6", {{"hundredths", k9h}}),
                   header("A7", "Total time[s]"), header("G7", "tpV[m/s]"), cell("Sheet1", "A8", {{"number", 1.23}}),
                   cell("Sheet1", "B8", {{"number", 1}}), cell("Sheet1", "C8", {{"number", 301.0}}),
                   cell("Sheet1", "B19", {{"number", 12}}), cell("Sheet1", "A20", {})}),
            QString());
}

// The summary does not use the session's sheet: each call opens its own workbook (two distinct
// paths) starting at row 1, and the session row stays at the 3 set here. -12.34 keeps its minus as
// -12.3, and 1.2345 becomes 1.23.
TEST_F(ExportFixture, TheForceVelocitySummaryGoesToANewWorkbookEveryRun) {
  storeRecord("MaxPowRep1a", {{"POWREP1A:SETNO", 1}, {"POWREP1A:NAME", t("Anna")}, {"POWREP1A:MACHINE", t("Squat")},
                              {"POWREP1A:TESTTYPE", t("Con")}, {"POWREP1A:DATE", kDay}, {"POWREP1A:BW", 60},
                              {"POWREP1A:ONERM1EXTERNAL", -12.34}, {"POWREP1A:ONERM1BW", 1.2345}});
  spreadsheet::ExcelSession::instance().begin();
  spreadsheet::ExcelSession::instance().setRow(3);
  FVSummaryToExcel();
  FVSummaryToExcel();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_NE(opened[0], opened[1]);
  // Each new workbook from its first row; the session's row is its own workbook's.
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 3);
  EXPECT_EQ(check({header("G1", "Estimated 1RM kg"), cell("Sheet1", "A2", {{"text", t("Anna")}}),
                   cell("Sheet1", "D2", {{"text", QLocale().toString(QDate(1800, 12, 28).addDays(kDay), QLocale::LongFormat)}}),
                   cell("Sheet1", "H2", {{"number", -12.3}}), cell("Sheet1", "I2", {{"number", 1.23}}),
                   cell("Sheet1", "A3", {})},
                  {{"A", 25}, {"H", 20}, {"N", 20}}),
            QString());
}

TEST_F(ExportFixture, TextFilesKeepTheirPictures) {
  // Values that can be negative keep their minus, the external load as the falling line's slope.
  storeReportRow(12, "Anna Maria Konstantinopoulou", 622.26, -12.5);
  storeRecord("MaxPowRep1a", {{"POWREP1A:SETNO", 1}, {"POWREP1A:NAME", t("Anna")}, {"POWREP1A:MACHINE", t("Squat")},
                              {"POWREP1A:TESTTYPE", t("Con")}, {"POWREP1A:DATE", kDay}, {"POWREP1A:SIDE", t("Both")},
                              {"POWREP1A:BW", 60}, {"POWREP1A:ONERM1", 40}, {"POWREP1A:ONERM1EXTERNAL", -20},
                              {"POWREP1A:ONERM1BW", 0.6667}, {"POWREP1A:MAXPOW1", 812.345},
                              {"POWREP1A:MAXPOW1LOAD", 35.27}, {"POWREP1A:MAXPOW1LOADEXTERNAL", -24.73},
                              {"POWREP1A:MAXPOW1BW", 13.5391}, {"POWREP1A:STRSPEED", -587.33}});
  // The date as the text writers print it: the stored day counted from 28 December 1800, in the
  // pinned locale's "dd MMM yyyy".
  const QString day = QLocale().toString(QDate(1800, 12, 28).addDays(kDay), t("dd MMM yyyy"));
  struct Case {
    const char* file;
    // Stored single-precision values print as the decimals they were stored for, as the windows
    // showed them: 45.55 (kept as 45.5499...) is 45,6 and 812.345 (kept as 812.3449...) 812,35.
    bool (*write)();
    QStringList lines;
  };
  // In max.txt the numbers are right-aligned in fixed widths with a decimal comma. The name "Anna
  // Maria Konstantinopoulou" is cut to its first twenty characters, "Anna Maria Konstanti", and
  // values not stored, such as height, print as zero.
  const Case cases[] = {
      {"max.txt", MaxPowerTextExport,
       {t("Test no.; Date; Time; Athlete Id; Name; Side; Exercise Id; Exercise; Load; External load; % of bw "
          "included; Body weight; Height; Age; Sex; Test type; AP[W]; AF[N]; D[cm]; AV[m/s]; pV[m/s]; tpV[s]; t[s]; "
          "tn[s]; Dn[cm]; APn[W]; AVn[m/s]; AFn[N]"),
        t("    12;") + day + t(";09:00:45;     7;Anna Maria Konstanti;Both;     3;Squat;100,0;-12,5; 75,0; 80,0;  0,0; "
                             "31;2;Con; 622,3; 981,3;  45,6; 0,63;  1,3; 0,34;  0,72;  0,00;  0,0;   0,0; 0,00;   0,0")}},
      {"fv.txt", FVSummaryTextExport,
       {t("Name; Exercise; Test type; Date; Side; Body weight; Estimated 1RM; 1RM External load; Ratio 1RM/bw; Max. "
          "avg. power; Load; External load; Ratio W/bw; Strength/Speed factor"),
        t("Anna;Squat;Con;") + day + t(";Both; 60,0; 40,0;-20,0;  0,667; 812,35; 35,3;-24,7; 13,539; -587,33")}},
  };
  // Each writer is pointed at its own file first, must report success, and must write exactly the
  // expected lines.
  for (const Case& c : cases) {
    const QString path = textFile(c.file);
    EXPECT_TRUE(c.write()) << c.file;
    EXPECT_EQ(fileLines(path), c.lines) << c.file;
  }
}

// A load of -100 or less and a slope of -10000 or steeper: their minus stands before the digits
// their fields hold, never hashes.
TEST_F(ExportFixture, HeavyNegativeValuesKeepEveryDigit) {
  // Field 9, counted from 0, is the external load in max.txt. In the fv line, fields 7, 11 and 13
  // are the 1RM external load, the external load at maximal power and the strength/speed factor.
  storeReportRow(12, "Anna", 622.26, -123.4);
  storeRecord("MaxPowRep1a", {{"POWREP1A:SETNO", 1}, {"POWREP1A:NAME", t("Anna")}, {"POWREP1A:ONERM1EXTERNAL", -123.4},
                              {"POWREP1A:MAXPOW1LOADEXTERNAL", -100}, {"POWREP1A:STRSPEED", -12345.67}});
  const QString max = textFile("max.txt");
  ASSERT_TRUE(MaxPowerTextExport());
  EXPECT_EQ(fileLines(max).value(1).section(u';', 9, 9), t("-123,4"));
  const QString fv = textFile("fv.txt");
  ASSERT_TRUE(FVSummaryTextExport());
  const QStringList fields = fileLines(fv).value(1).split(u';');
  // Fourteen fields, one for each header title, so no value has spilled into another field.
  ASSERT_EQ(fields.size(), 14);
  EXPECT_EQ(fields[7], t("-123,4"));
  EXPECT_EQ(fields[11], t("-100,0"));
  EXPECT_EQ(fields[13], t("-12345,67"));
}

// The header lines print stored numbers as "Label: value" through plainNumber: a decimal point, no
// padding, no trailing zeros. The repetition row below uses the fixed-width comma format instead.
// The base for biofeedback and the percentage used are not stored here and print 0.
TEST_F(ExportFixture, TheEnduranceHeaderPrintsStoredNumbersPlainly) {
  storeRecord("TRAIN1Rep", {{"TR1REP:TESTNO", 4}, {"TR1REP:DATE", kDay}, {"TR1REP:TIME", k9h},
                            {"TR1REP:ATHLETENAME", t("Anna")}, {"TR1REP:SIDE", t("Left")},
                            {"TR1REP:MACHINENAME", t("Bench")}, {"TR1REP:LOAD", 62.5}, {"TR1REP:EXTERNALLOAD", 0.1},
                            {"TR1REP:PERCENTBW", 0}, {"TR1REP:BODYWEIGHT", 80}, {"TR1REP:AGE", 31},
                            {"TR1REP:SEX", t("Female")}, {"TR1REP:TIMETERMINATION", 1}, {"TR1REP:SETTESTDURATION", 30},
                            {"TR1REP:ACTUALTESTDURATION", 30.02}, {"TR1REP:FEEDBACK", 0}, {"TR1REP:TRAINPOWER", 250}});
  // One repetition: power 301.26 prints as 301,3, time 1.5 as 1,50, and columns not stored as
  // zeros.
  storeRecord("TRAIN2Rep", {{"TR2REP:TESTNO", 4}, {"TR2REP:REPNO", 1}, {"TR2REP:TIME", 1.5}, {"TR2REP:AVGP", 301.26}});
  const QString path = textFile("endurance.txt");
  ASSERT_TRUE(EnduranceTextExport());
  const QStringList lines = fileLines(path);
  const QStringList expected{
      t("Test no: 4"), t("Date: 80000"), t("Time: 3240000"), t("Name: Anna"), t("Side: Left"), t("Exercise: Bench"),
      t("Load[kg]: 62.5"), t("External Load: 0.1"), t("% of bw included: 0"), t("Body weight [kg]: 80"),
      t("Age[years]: 31"), t("Sex: Female"), t("Terminated on time [1=Yes, 0=No]: 1"), t("Set test duration[s]: 30"),
      t("Actual test duration[s]: 30.02"), t("Used biofeedback? [1=Yes,0=No]: 0"), t("Base for biofeedback: 0"),
      t("% of base biofeedback used: 0"), t("Biofeedback power[W]: 250"), QString(),
      t("Rep; Total time[s]; AP[W]; AF[N]; AV[m/s]; pV[m/s]; tpV[m/s]; D[cm]; t[s]; tn[s]; Dn[cm]; AVn[m/s]; APn[W]; "
        "AFn[N]"),
      t("     1;  1,50; 301,3;   0,0; 0,00; 0,00; 0,00;  0,0; 0,00; 0,00;  0,0; 0,00;   0,0;   0,0")};
  EXPECT_EQ(lines, expected);
}

TEST(PlainNumber, IsTheShortestTextThatReadsBackAsTheStoredValue) {
  const std::pair<float, const char*> cases[] = {{62.5f, "62.5"}, {0.1f, "0.1"}, {40.0f, "40"}, {-3.25f, "-3.25"},
                                                 {30.02f, "30.02"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(plainNumber(value), t(text)) << text;
}

TEST_F(ExportFixture, AFileThatCannotBeWrittenIsToldAndNoSuccess) {
  storeReportRow(1, "Anna", 600);
  // A plain file named blocker stands where the writer's path needs a folder, so opening
  // blocker/max.txt fails. The writer must then return false and show exactly one prompt.
  QFile blocker(home.path(t("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  tables::catalogue::asciiFileName() = home.path(t("blocker/max.txt"));  // a file where a folder should be
  EXPECT_FALSE(MaxPowerTextExport());
  EXPECT_EQ(prompts.shown().size(), 1);
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
