// The jump exports over work tables filled by hand: the Excel blocks of each kind and how far
// they move the session's row, the text files of each kind as golden lines with the locale
// pinned, and the jump heights files of the EXPORT button.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLocale>

#include "reports_strength_jump/jump_exports.h"
#include "reports_strength_jump/jump_codes.h"
#include "spreadsheet/excel_run.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"
#include "support/cancelling_progress.h"
#include "support/full_disk.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"
#include "tables/catalogue/catalogue.h"
#include "export_expectations.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using kinovar::testing::storeRecord;
using spreadsheet::testing::cell;

// Each test starts with an export folder and the UK English locale for the QLocale dates and times
// in the text files. The opener only records the paths of workbooks to be opened. The destructor
// ends the session and restores the opener and the C locale.
class JumpExportTest : public kinovar::testing::RegisterFixture {
 protected:
  JumpExportTest() {
    QDir(home.root()).mkpath(t("export"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    spreadsheet::WorkbookFiles::setOpener([this](const QString& path) { opened << path; });
  }
  ~JumpExportTest() override {
    spreadsheet::ExcelSession::instance().end();
    spreadsheet::WorkbookFiles::setOpener({});
    QLocale::setDefault(QLocale::c());
  }
  // The kind's block written from `startRow`; the session's next row.
  int exportFrom(int startRow, JumpReportKind kind) {
    // The row is read only after finish, so it counts every row the block wrote.
    spreadsheet::ExcelSession::instance().begin();
    spreadsheet::ExcelSession::instance().setRow(startRow);
    spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::SessionWorkbook);
    JumpResultsToExcel(run, kind);
    run.finish();
    return spreadsheet::ExcelSession::instance().row();
  }
  // Stores one single-jump summary row with the heights 30 and 27, FT 55, and the given elastic
  // value and sensor.
  void summaryRow(const char* name, double elastic, const char* sensor) {
    storeRecord("JumpRep1", {{"JMPR1:ATHLETE", t(name)}, {"JMPR1:DATE", kDay}, {"JMPR1:TIME", k9h},
                             {"JMPR1:SIDE", t("Both")}, {"JMPR1:HCGSJ", 30.0}, {"JMPR1:HCGCMJ", 27.0},
                             {"JMPR1:ELASTIC", elastic}, {"JMPR1:FT", 55}, {"JMPR1:SENSORTYPE", t(sensor)}});
  }
  // Stores one rebound test for Anna with jumps numbered from firstJump. Each jump's time is 0.5 s
  // times its number, so jumps 1 and 2 fall at 0.50 and 1.00.
  void testWithJumps(int testNo, int jumps, int firstJump = 1) {
    storeRecord("JumpRep3a", {{"JMPR3A:TESTNO", testNo}, {"JMPR3A:ATHLETE", t("Anna")}, {"JMPR3A:DATE", kDay},
                              {"JMPR3A:TIME", k9h}, {"JMPR3A:DESCRIPTION", t("Ten hops")}});
    for (int j = firstJump; j < firstJump + jumps; ++j)
      storeRecord("JumpRep3b", {{"JMPR3B:TESTNO", testNo}, {"JMPR3B:JUMPNO", j}, {"JMPR3B:JUMPTIME", 0.5 * j},
                                {"JMPR3B:HCG", 35.27}, {"JMPR3B:TC", 180}, {"JMPR3B:TF", 520}, {"JMPR3B:POWER", 40}});
  }
  // The text export writes to the catalogue's ASCII file name, here jumps.txt in the home folder,
  // and the file's lines come back joined with newlines.
  QString textOf(JumpReportKind kind) {
    const QString path = home.path(t("jumps.txt"));
    tables::catalogue::asciiFileName() = path;
    EXPECT_TRUE(JumpTextExport(kind));
    return fileLines(path).join(u'\n');
  }

  // The scripted prompts record what the exports tell the user.
  ScriptedPrompts prompts;
  QStringList opened;
};

// Three rows from row 5 give the header on row 5, Anna, Bert and Carl on rows 6 to 8, and an empty
// row 9, so the next block starts at 10.
TEST_F(JumpExportTest, SummaryRowsFromRowFiveLeaveTheNextStartAtTen) {
  summaryRow("Anna", 11.1, "Contact mat");
  summaryRow("Bert", -10, "Force platform");
  summaryRow("Carl", 0, "Light mat");
  EXPECT_EQ(exportFrom(5, JumpReportKind::SingleJumps), 10);
  ASSERT_FALSE(opened.isEmpty());
  // The header is bold green, the date and time carry their formats, and the negative elastic −10
  // is written as it is. Columns A to C get the widths 25, 15 and 15.
  const QJsonArray cells{
      cell("Sheet1", "A5", {{"text", t("Name")}, {"colour", t("FF008000")}, {"bold", true}}),
      cell("Sheet1", "G5", {{"text", t("Elastic[%]")}}), cell("Sheet1", "A6", {{"text", t("Anna")}}),
      cell("Sheet1", "B6", {{"day", kDay}, {"format", t("dd.mm.yy")}}),
      cell("Sheet1", "C6", {{"hundredths", k9h}, {"format", t("hh:mm:ss")}}),
      cell("Sheet1", "G7", {{"number", -10.0}}), cell("Sheet1", "N6", {{"text", t("Contact mat")}}),
      cell("Sheet1", "A8", {{"text", t("Carl")}}), cell("Sheet1", "A9", {})};
  EXPECT_EQ(checkedSheet(opened.last(), cells, {{"A", 25}, {"B", 15}, {"C", 15}}, home.root()), QString());
}

// A rebound block is four header rows, one row per jump and one empty row. From row 1 that is 4 +
// 20 + 1 = 25 rows, and from row 26 it is 4 + 25 + 1 = 30, so the next row is 56.
TEST_F(JumpExportTest, ReboundTestsOfTwentyAndTwentyFiveJumpsAdvanceFiftyFiveRows) {
  testWithJumps(1, 20, 0);
  testWithJumps(2, 25, 0);
  EXPECT_EQ(exportFrom(1, JumpReportKind::ReboundJumps), 56);
  ASSERT_FALSE(opened.isEmpty());
  // Jump numbers start at 0 as stored, so B5 is jump 0 and B24 is jump 19. A25 is empty, and the
  // second block's name is in A26 with its first jump in B30.
  const QJsonArray cells{cell("Sheet1", "A1", {{"text", t("Name")}, {"bold", true}}),
                         cell("Sheet1", "B1", {{"text", t("Anna")}}), cell("Sheet1", "F4", {{"text", t("Power[W/kg]")}}),
                         cell("Sheet1", "B5", {{"number", 0}}), cell("Sheet1", "B24", {{"number", 19}}),
                         cell("Sheet1", "A25", {}), cell("Sheet1", "A26", {{"text", t("Name")}}),
                         cell("Sheet1", "B30", {{"number", 0}})};
  EXPECT_EQ(checkedSheet(opened.last(), cells, {}, home.root()), QString());
}

// With no rows stored, the table kinds move two rows, title and empty, and the rebound and series
// kinds move none. The session is ended after each kind so the next one starts again at row 1.
TEST_F(JumpExportTest, WithNothingMarkedTheTableKindsWriteTheirTitleAndAnEmptyRow) {
  const std::pair<JumpReportKind, int> cases[] = {{JumpReportKind::SingleJumps, 3}, {JumpReportKind::DropJumps, 3},
                                                  {JumpReportKind::LoadJumps, 3}, {JumpReportKind::ReboundJumps, 1},
                                                  {JumpReportKind::Series, 1}};
  for (const auto& [kind, next] : cases) {
    EXPECT_EQ(exportFrom(1, kind), next) << int(kind);
    spreadsheet::ExcelSession::instance().end();
  }
}

// The data are one summary row, two drop rows and a rebound test of two jumps. Bert's drop row has
// no side and no drop height, which the file shows as empty and 0,0.
TEST_F(JumpExportTest, TextFilesOfEachKind) {
  summaryRow("Anna", -10, "Contact mat");
  storeRecord("JumpRep2", {{"JMPR2:TESTNO", 1}, {"JMPR2:ATHLETE", t("Anna")}, {"JMPR2:DATE", kDay}, {"JMPR2:TIME", k9h},
                           {"JMPR2:SIDE", t("Both")}, {"JMPR2:DROPHEIGHT", 40}, {"JMPR2:HCG", 35.27}, {"JMPR2:TC", 180},
                           {"JMPR2:TF", 520}, {"JMPR2:POWER", 41.5}, {"JMPR2:LOAD", 20}});
  storeRecord("JumpRep2", {{"JMPR2:TESTNO", 2}, {"JMPR2:ATHLETE", t("Bert")}, {"JMPR2:DATE", kDay + 1},
                           {"JMPR2:TIME", k9h}, {"JMPR2:LOAD", 40}, {"JMPR2:HCG", 20}, {"JMPR2:TF", 400}});
  testWithJumps(5, 2);
  // Day numbers are turned into dates from the same QDate base the export uses. The " UTC" that
  // the long time format may carry is removed to match the file.
  const QString date = QLocale().toString(QDate(1800, 12, 28).addDays(kDay), QLocale::LongFormat);
  const QString next = QLocale().toString(QDate(1800, 12, 28).addDays(kDay + 1), QLocale::LongFormat);
  const QString time = QLocale().toString(QTime(9, 0), QLocale::LongFormat).remove(t(" UTC")).trimmed();
  const QString nineOClock = time;
  struct Case {
    JumpReportKind kind;
    QString text;
  };
  // Values are written with a comma and right-aligned: 35.27 becomes 35,3 and 0.5 s becomes 0,50
  // in the series time column.
  const Case cases[] = {
      {JumpReportKind::SingleJumps,
       t("Name; Date; Time; Side; hcg SJ[cm]; hcg CMJ[cm]; Elastic[%]; hcg CMJas[cm]; LJbw hcg[cm]; LJ bw[%]; LJ bw/2 "
         "hcg[cm]; LJ bw/2[%]; FT[%]; Sensor\n") +
           t("Anna;") + date + u';' + nineOClock +
           t(";Both; 30,0; 27,0;-10,0;  0,0;  0,0;  0,0;  0,0;  0,0; 55;Contact mat")},
      {JumpReportKind::DropJumps,
       t("Name:; Date:; Time:; Side; Drop height[cm]; hcg[cm]; tc[ms]; tf[ms]; Power[W/kg]\nAnna;") + date + u';' +
           nineOClock + t(";Both; 40,0; 35,3;  180;  520; 41,5\nBert;") + next + u';' + nineOClock +
           t(";;  0,0; 20,0;    0;  400;  0,0")},
      {JumpReportKind::LoadJumps, t("Name: Anna\nDate: ") + date + t("\nTime: ") + nineOClock +
                                      t("\nLoad; hcg[cm]; tf[ms]\n 20,0; 35,3;  520\nName: Bert\nDate: ") + next +
                                      t("\nTime: ") + nineOClock + t("\nLoad; hcg[cm]; tf[ms]\n 40,0; 20,0;  400")},
      {JumpReportKind::Series, t("Name: Anna\nDate: ") + date + t("\nTime: ") + nineOClock +
                                   t("\nDescription: Ten hops\nTime[s]; Jump no.; hcg[cm]; tc[ms]; tf[ms]\n   0,50;  1; "
                                     "35,3;  180;  520\n   1,00;  2; 35,3;  180;  520")},
  };
  for (const Case& c : cases) EXPECT_EQ(textOf(c.kind), c.text) << int(c.kind);
}

// Only the CMJ rows are marked, so CMJ.txt is written and the earlier CMJas.txt stays. A time of
// k9h + 100 comes out as 09:00:01, because times are kept in hundredths of a second.
TEST_F(JumpExportTest, HeightsGoToCmjTxtOnlyForTheMarkedTypesThatHaveRows) {
  const QString folder = home.path(t("auto"));
  QDir().mkpath(folder);
  QFile earlier(folder + t("/CMJas.txt"));
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("as it was\n");
  earlier.close();
  const auto row = [](const char* name, const char* side, int32_t time, float hcg, JumpTypeCode code, uint8_t mark) {
    JumpListRow r;
    r.name = t(name);
    r.side = t(side);
    r.date = kDay;
    r.time = time;
    r.hcg = hcg;
    r.jumpTypeCode = code;
    r.mark = mark;
    return r;
  };
  const std::vector<JumpListRow> rows{row("Anna", "Both", k9h, 35.27f, CMJ, 1), row("Bert", "Left", k9h + 100, 40, CMJ, 1),
                                      row("Carl", "Both", k9h, 50, CMJas, 0)};
  EXPECT_TRUE(ExportJumpHeights(rows, folder));
  const QString day = QDate(1800, 12, 28).addDays(kDay).toString(t("dd/MM/yy"));
  const QStringList cmj{t("Name; Date; Time; Side; hcg[cm]"), t("Anna;") + day + t(";09:00:00;Both; 35,3"),
                        t("Bert;") + day + t(";09:00:01;Left; 40,0")};
  EXPECT_EQ(fileLines(folder + t("/CMJ.txt")), cmj);
  EXPECT_EQ(fileLines(folder + t("/CMJas.txt")), QStringList{t("as it was")});
  // A single prompt names the file that was written.
  EXPECT_EQ(prompts.texts(), QStringList{t("The file %1 was written.").arg(folder + t("/CMJ.txt"))});

  // Both files are one set: a full disk at the second (its aside file on /dev/full) leaves the
  // first as it was too, and is told once.
  std::vector<JumpListRow> both = rows;
  // Marking Carl's CMJas row puts both files into the export.
  both[2].mark = 1;
  {
    // While CMJ.txt cannot be written the export fails. Both files keep their earlier lines, no
    // other file is left in the folder, and the prompt count grows by one to two.
    kinovar::testing::FullDiskFor fullDisk({t("CMJ.txt")});
    EXPECT_FALSE(ExportJumpHeights(both, folder));
  }
  EXPECT_EQ(fileLines(folder + t("/CMJas.txt")), QStringList{t("as it was")});
  EXPECT_EQ(fileLines(folder + t("/CMJ.txt")), cmj);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{t("CMJ.txt"), t("CMJas.txt")}));
  EXPECT_EQ(prompts.shown().size(), 2u);
}

// Each jump of each test is a step of the export, so a long rebound test hears Cancel, which
// leaves the earlier file as it was.
TEST_F(JumpExportTest, EveryJumpIsAStepAndACancelKeepsTheEarlierFile) {
  // The two rebound tests hold 30 and 10 jumps, so the text and the Excel export each count 40
  // steps. A progress that would cancel only after 1000 steps just counts them.
  testWithJumps(1, 30, 0);
  testWithJumps(2, 10);
  const QString earlier = textOf(JumpReportKind::ReboundJumps);
  {
    kinovar::testing::CancellingProgress counting(1000);
    EXPECT_EQ(textOf(JumpReportKind::ReboundJumps), earlier);
    EXPECT_EQ(counting.steps(), 40);
  }
  {
    kinovar::testing::CancellingProgress counting(1000);
    exportFrom(1, JumpReportKind::ReboundJumps);
    EXPECT_EQ(counting.steps(), 40);
  }
  {
    // Cancelling at step 35, before the last of the 40 steps, makes the export fail and leaves
    // jumps.txt with the earlier text.
    kinovar::testing::CancellingProgress cancel(35);
    EXPECT_FALSE(JumpTextExport(JumpReportKind::ReboundJumps));
  }
  EXPECT_EQ(fileLines(home.path(t("jumps.txt"))).join(u'\n'), earlier);
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
