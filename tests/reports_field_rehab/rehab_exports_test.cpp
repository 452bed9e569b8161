// The rehab exports without the window: the results and curve workbooks read back by openpyxl
// (check_xlsx.py), the text file against its golden lines, and the .RE5 file read with python3's
// sqlite3. RehabRep holds the rows the window's build would have written.
#include "reports_field_rehab/rehab_exports.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include "charts/chart_output.h"
#include "core/latin1.h"
#include "file_windows/export_names.h"
#include "lists/drop_lists.h"
#include "platform/program_folder.h"
#include "reports_field_rehab/rehab_report_build.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/openpyxl_check.h"
#include "spreadsheet/workbook_files.h"
#include "support/latin1.h"
#include "support/cancelling_progress.h"
#include "support/field_test_rows.h"
#include "support/full_disk.h"
#include "support/program_window_harness.h"
#include "support/records_fixture.h"
#include "tables/catalogue/catalogue.h"

namespace kinovar::reports_field_rehab {
namespace {

using kinovar::testing::storeRecord;
using kinovar::testing::StoredRehabTest;
using kinovar::testing::storeRehabTest;
using spreadsheet::ExcelSession;
using spreadsheet::testing::cell;
using spreadsheet::testing::checkedByOpenpyxl;

using kinovar::testing::t;

struct StoredRepRow {
  const char* name;
  int32_t date;
  const char* displEcc;  // "n/a" for a concentric test
  const char* result1;
};

class RehabExportsTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    QDir(home.root()).mkpath(t("export"));
    spreadsheet::WorkbookFiles::setOpener([this](const QString& path) { workbooks << path; });
    dropLists().exercise = t("Leg press");
    person = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Patient, Pia")}});
  }
  void TearDown() override {
    ExcelSession::instance().end();
    spreadsheet::WorkbookFiles::setOpener({});
    dropLists().exercise.clear();
    tables::catalogue::asciiFileName().clear();
    file_windows::exchangeName().clear();
    ProgramWindowHarness::TearDown();
  }

  // A RehabRep row as the window's build writes it: numbers as texts with a decimal point.
  void storeRehabRep(const StoredRepRow& row) {
    tables::TableAccess& rep = tables::TableAccess::of(u"RehabRep");
    ASSERT_TRUE(rep.open());
    tables::Record& r = rep.record();
    r.clear();
    const auto text = [&](const char16_t* label, const char* value, int element = 0) {
      r.setText(rep.field(label), t(value), element);
    };
    text(u"REHREP:NAME", row.name);
    r.set(u"REHREP:DATE", row.date);
    r.set(u"REHREP:TIME", 360000);
    text(u"REHREP:SIDE", "Left");
    text(u"REHREP:EXTERNALLOAD", "20.0");
    text(u"REHREP:TOTALLOAD", "20.0");
    text(u"REHREP:PERCENTBWINCLUDED", "0");
    text(u"REHREP:BW", "70.0");
    text(u"REHREP:TESTTYPE", "Ecc-Con");
    text(u"REHREP:FORCECOND", "Load cell");
    text(u"REHREP:ANGLECOND", "None");
    text(u"REHREP:DISPLECC", row.displEcc);
    text(u"REHREP:DISPLCON", "15.0");
    r.set(u"REHREP:TIMECON", 2.0f);
    r.set(u"REHREP:TIMEECC", 1.0f);
    const char* labels[] = {"Peak power", "Avg velocity", "Avg force", "Peak power", "Avg velocity", "Avg force"};
    for (int i = 0; i < 6; ++i) {
      text(u"REHREP:RESULTTEXT", labels[i], i);
      text(u"REHREP:RESULTDATA", i == 0 ? row.result1 : "1.234", i);
    }
    EXPECT_TRUE(rep.insert(tables::Prompting::Silent));
    rep.close();
  }
  void nameTheFile(const char* name) {
    script.then([name](QWidget* dialog) {
      kinovar::testing::type(dialog, "FILENAME", t(name));
      kinovar::testing::click(dialog, "BUTTONOK");
    });
  }

  ScriptedPrompts prompts;
  kinovar::testing::ModalScript script;
  QStringList workbooks;
  int person = 0;
};

TEST_F(RehabExportsTest, ResultsGoBelowEachOtherInNewWorkbooksAndTheCurvesLeaveTheSessionAlone) {
  storeRehabRep({"Patient, Pia", 80001, "n/a", "n/a"});
  storeRehabRep({"Patient, Pia", 80000, "12.5", "310.4"});
  StoredRehabTest dynamic{.testNo = 5, .person = person, .subType = 13, .date = 80000, .time = 360000, .side = 2,
                          .shiftPoint = 100, .externalLoad = 20, .totalLoad = 20, .bodyWeight = 70,
                          .description = t("Slow")};
  for (int i = 0; i < 300; ++i) {
    dynamic.positions.push_back(0.25 + 0.15 * i / 299.0);
    dynamic.forces.push_back(200.0 + i);
  }
  storeRehabTest(dynamic);
  StoredRehabTest isometric{.testNo = 6, .person = person, .testType = 3, .subType = 0, .date = 80000,
                            .time = 370000, .side = 1, .externalLoad = 20, .totalLoad = 20, .bodyWeight = 70,
                            .forces = {100, 150, 200}};
  storeRehabTest(isometric);

  RehabResultsToExcel();
  ExcelSession& session = ExcelSession::instance();
  RehabRawDataToExcel({5, 6});
  RehabResultsToExcel();
  // Each a workbook of its own: the session's row, the session workbook's, stays where it was.
  EXPECT_EQ(session.row(), 1);
  EXPECT_EQ(session.column(), 1);
  ASSERT_EQ(workbooks.size(), 3);

  const auto num = [](const char* sheet, const char* place, double value) {
    return cell(sheet, place, {{"number", value}});
  };
  const auto txt = [](const char* sheet, const char* place, const char* value) {
    return cell(sheet, place, {{"text", t(value)}});
  };
  // The first workbook: rows in date order, "n/a" as 0.
  QJsonObject results{{t("sheets"), QJsonArray{t("Sheet1")}},
                      {t("active"), t("Sheet1")},
                      {t("cells"), QJsonArray{txt("Sheet1", "A1", "Name"), txt("Sheet1", "I1", "External Load kg"),
                                              txt("Sheet1", "K1", "(Eccentric) Displ.[cm]"),
                                              txt("Sheet1", "M1", "(Eccentric) Peak power"),
                                              txt("Sheet1", "T1", "(Concentric) Avg force"), txt("Sheet1", "B2", "Leg press"),
                                              num("Sheet1", "K2", 12.5), num("Sheet1", "M2", 310.4),
                                              num("Sheet1", "N2", 1.234), num("Sheet1", "K3", 0),
                                              num("Sheet1", "M3", 0), num("Sheet1", "L3", 1.0)}},
                      {t("widths"), QJsonArray{QJsonObject{{t("sheet"), t("Sheet1")}, {t("column"), t("C")},
                                                           {t("width"), 25}}}}};
  EXPECT_EQ(checkedByOpenpyxl(workbooks[0], results, home.root()), QString());
  // The second, a new workbook, starts at its first row too, not where the first one's rows ended.
  QJsonObject second{{t("sheets"), QJsonArray{t("Sheet1")}},
                     {t("active"), t("Sheet1")},
                     {t("cells"), QJsonArray{txt("Sheet1", "A1", "Name"), txt("Sheet1", "A2", "Patient, Pia"),
                                             cell("Sheet1", "A5", {})}}};
  EXPECT_EQ(checkedByOpenpyxl(workbooks[2], second, home.root()), QString());
  // The curves: a sheet per test, every cell a text; 300 samples fill rows 11 to 310.
  QJsonObject curves{{t("sheets"), QJsonArray{t("Sheet1"), t("Sheet2")}},
                     {t("active"), t("Sheet2")},
                     {t("cells"),
                      QJsonArray{txt("Sheet1", "A1", "Name"), txt("Sheet1", "B1", "Patient, Pia"),
                                 txt("Sheet1", "B3", "Ecc-Con"), txt("Sheet1", "B4", "Slow"),
                                 txt("Sheet1", "B7", "Left"), txt("Sheet1", "B8", "70.0"),
                                 txt("Sheet1", "A9", "External Load kg"), txt("Sheet1", "B9", "20.0"),
                                 txt("Sheet1", "A10", "Time"), txt("Sheet1", "B10", "Displacement"),
                                 txt("Sheet1", "C10", "Power"), txt("Sheet1", "A11", "0.00"),
                                 txt("Sheet1", "B11", "0.3"), txt("Sheet1", "C11", "200.0"),
                                 txt("Sheet1", "A310", "2.99"), txt("Sheet1", "B310", "0.4"),
                                 txt("Sheet1", "C310", "499.0"), cell("Sheet1", "A311", {}),
                                 // the isometric test's stored set-up load did not move: its sheet shows 0 as its list row
                                 txt("Sheet2", "B3", "Isometric"), txt("Sheet2", "B9", "0.0"), txt("Sheet2", "A10", "Time"),
                                 txt("Sheet2", "B10", "Force"), cell("Sheet2", "C10", {}),
                                 txt("Sheet2", "B13", "200.0"), cell("Sheet2", "C13", {})}}};
  EXPECT_EQ(checkedByOpenpyxl(workbooks[1], curves, home.root()), QString());
  EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
}

// A results cell holds the figure the report shows, rounded once from the stored value: an RFD
// stored as -9.0375 (shown -9.038) was written -9 and one stored as -61.385 (shown -61.39) as
// -61.40000000000001. The isometric results stand in the "(Concentric)" columns as RESULTDATA 4 to 6 do,
// an "n/a" is 0, an isometric test has no phase times (empty), and the date and time are a date
// and a time.
TEST_F(RehabExportsTest, ACellHoldsTheFigureTheReportShowsAndTheDateAndTimeAsSuch) {
  const StoredRehabTest isometric{.testNo = 6, .person = person, .testType = 3, .subType = 0, .date = 80000,
                                  .time = 360000, .side = 2, .bodyWeight = 72.5f, .maxCon = 700, .maxConAt = 6.29f,
                                  .rfd = -9.0375f, .forces = {100, 150, 200}};
  StoredRehabTest later = isometric;
  later.testNo = 7;
  later.time = 370000;
  later.rfd = -61.385f;
  later.maxConAt = 3.8f;
  StoredRehabTest dynamic{.testNo = 8, .person = person, .subType = 12, .date = 80001, .time = 360000, .side = 2,
                          .externalLoad = 20.05f, .totalLoad = 20.05f, .bodyWeight = 72.5f, .maxCon = 56.785f,
                          .avgCon = 1234.56f, .maxConAt = 0.4555f};
  dynamic.positions.assign(250, 0.3);
  for (const StoredRehabTest& test : {isometric, later, dynamic}) storeRehabTest(test);
  std::vector<RehabListRow> rows;
  // Listed as the window lists them; the labels are those of the row added last, an isometric one.
  const StoredRehabTest* listed[] = {&dynamic, &isometric, &later};
  for (const StoredRehabTest* test : listed)
    rows.push_back({.name = t("Patient, Pia"), .date = test->date, .time = test->time, .sideText = t("Left"),
                    .side = 2, .testNo = test->testNo, .marked = true});
  ASSERT_TRUE(BuildRehabRep(rows, {.testTypeText = t("Isometric"), .parameterText = t("Maximal force")}, {}, QSize(300, 200)).written);

  RehabResultsToExcel();
  ASSERT_EQ(workbooks.size(), 1);
  const auto exactly = [](const char* place, double value) { return cell("Sheet1", place, {{"exactly", value}}); };
  QJsonObject results{
      {t("sheets"), QJsonArray{t("Sheet1")}},
      {t("active"), t("Sheet1")},
      {t("cells"),
       QJsonArray{cell("Sheet1", "R1", {{"text", t("(Concentric) Peak F[N]")}}), cell("Sheet1", "T1", {{"text", t("(Concentric) RFD[N/s]")}}),
                  cell("Sheet1", "E2", {{"day", 80000}, {"format", t("dd.mm.yy")}}),
                  cell("Sheet1", "F2", {{"hundredths", 360000}, {"format", t("hh:mm:ss")}}),
                  exactly("H2", 72.5), exactly("I2", 0), exactly("K2", 0), exactly("M2", 0), exactly("P2", 0),
                  cell("Sheet1", "L2", {}), cell("Sheet1", "Q2", {}),
                  exactly("R2", 700), exactly("S2", 6.29), exactly("T2", -9.038),
                  exactly("S3", 3.8), exactly("T3", -61.39),
                  // the dynamic test: its load shown as 20.05, its power 56.785 as 56.79, its phase time
                  exactly("I4", 20.05), exactly("Q4", 2.5), exactly("R4", 56.79), exactly("S4", 0.456),
                  exactly("T4", 1235)}}};
  EXPECT_EQ(checkedByOpenpyxl(workbooks[0], results, home.root()), QString());
}

// The one text file with a decimal point: its numbers as the report table keeps them.
// The comparison's graph that cannot be written is told with its reason and builds nothing: the
// printout would show an earlier report's graph beside these rows.
TEST_F(RehabExportsTest, AGraphThatCannotBeWrittenBuildsNoComparisonBesideAnEarlierGraph) {
  storeRehabTest({.testNo = 6, .person = person, .testType = 3, .date = 80000, .time = 360000, .side = 2,
                  .maxCon = 700, .forces = {100, 150, 200}});
  const std::vector<RehabListRow> rows{{.name = t("Patient, Pia"), .date = 80000, .time = 360000, .side = 2,
                                        .testNo = 6, .marked = true}};
  const RehabRepChoices choices{.testTypeText = t("Isometric"), .parameterText = t("Maximal force")};
  ASSERT_TRUE(BuildRehabRep(rows, choices, {}, QSize(300, 200)).written);
  const QString picture = ProgramFolder::resolve(charts::pictureFileName(latin1(kRehabGraphPicture)));
  const QByteArray earlier = [&] {
    QFile file(picture);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  ASSERT_FALSE(earlier.isEmpty());
  const size_t before = prompts.shown().size();

  kinovar::testing::FullDiskFor full({QFileInfo(picture).fileName()});
  const RehabRepOutcome outcome = BuildRehabRep(rows, choices, {}, QSize(400, 300));
  EXPECT_TRUE(outcome.pictureNotWritten);
  EXPECT_FALSE(outcome.written);
  ASSERT_EQ(prompts.shown().size(), before + 1) << prompts.texts().join(u'|').toStdString();
  EXPECT_TRUE(prompts.shown().back().text.contains(t("No space left on device"))) << prompts.shown().back().text.toStdString();
  QFile file(picture);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), earlier);
}

TEST_F(RehabExportsTest, TheTextFileHasTheTitleLineAndALinePerRowWithoutHeaderLines) {
  storeRehabRep({"Patient, Pia", 80001, "n/a", "n/a"});
  storeRehabRep({"Patient, Pia", 80000, "12.5", "310.4"});
  nameTheFile("rehab");
  ASSERT_TRUE(RehabTextExport(nullptr));
  QFile file(ProgramFolder::resolve(t("mascii\\rehab.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  const QStringList golden{
      t("Exercise; Date; Time; Name; Side; External load; Total load; % of bw included; Test type; "
        "Force properties; Angle properties; DisplEcc[cm]; DisplCon[cm]; (Eccentric) Peak power; (Eccentric) Avg velocity; "
        "(Eccentric) Avg force; (Concentric) Peak power; (Concentric) Avg velocity; (Concentric) Avg force"),
      t("Leg press;10 Jan 2020;01:00:00;Patient, Pia;Left;20.0;20.0;0;Ecc-Con;Load cell;None;n/a;15.0;n/a;1.234;"
        "1.234;1.234;1.234;1.234"),
      t("Leg press;09 Jan 2020;01:00:00;Patient, Pia;Left;20.0;20.0;0;Ecc-Con;Load cell;None;12.5;15.0;310.4;1.234;"
        "1.234;1.234;1.234;1.234")};
  EXPECT_EQ(lines, golden);

  // A cancelled name writes nothing and reuses no earlier name.
  script.then([](QWidget* dialog) { dialog->close(); });
  QFile::remove(file.fileName());
  EXPECT_FALSE(RehabTextExport(nullptr));
  EXPECT_FALSE(QFile::exists(file.fileName()));
}

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A cancelled export (the progress window's Cancel, core/work_progress.h) leaves no half file and
// no changed file: the curve workbook is not written, the results block is not kept in the
// session, and an earlier text file keeps its lines.
TEST_F(RehabExportsTest, ACancelledExportWritesNoWorkbookAndChangesNoFile) {
  storeRehabRep({"Patient, Pia", 80000, "12.5", "310.4"});
  StoredRehabTest dynamic{.testNo = 5, .person = person, .subType = 13, .date = 80000, .time = 360000, .side = 2,
                          .externalLoad = 20, .totalLoad = 20, .bodyWeight = 70};
  dynamic.positions.assign(300, 0.3);
  dynamic.forces.assign(300, 200.0);
  storeRehabTest(dynamic);
  RehabResultsToExcel();
  ExcelSession& session = ExcelSession::instance();
  const int row = session.row();
  const QStringList files = QDir(home.path(t("export"))).entryList(QDir::Files);
  ASSERT_EQ(workbooks.size(), 1);

  {
    kinovar::testing::CancellingProgress cancel;
    RehabRawDataToExcel({5});
    EXPECT_EQ(cancel.steps(), 1);
  }
  {
    kinovar::testing::CancellingProgress cancel;
    RehabResultsToExcel();
  }
  EXPECT_EQ(workbooks.size(), 1);
  EXPECT_EQ(QDir(home.path(t("export"))).entryList(QDir::Files), files);
  EXPECT_EQ(session.row(), row);

  tables::catalogue::asciiFileName() = t("mascii\\rehab.txt");
  ASSERT_TRUE(writeRehabTextFile());
  const QString text = ProgramFolder::resolve(t("mascii\\rehab.txt"));
  const QByteArray before = bytesOf(text);
  storeRehabRep({"Patient, Pia", 80001, "n/a", "n/a"});
  {
    kinovar::testing::CancellingProgress cancel;
    EXPECT_FALSE(writeRehabTextFile());
  }
  EXPECT_EQ(bytesOf(text), before);
  EXPECT_EQ(QDir(QFileInfo(text).absolutePath()).entryList(QDir::Files), QStringList{t("rehab.txt")});
  EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(RehabExportsTest, TheExchangeFileHoldsEachMarkedTestAndWhatItNamesOnce) {
  const int exercise = storeRecord("MACHINE", {{"MAC:MACHINE", t("Leg press")}});
  StoredRehabTest test{.testNo = 5, .person = person, .exercise = exercise, .subType = 13, .date = 80000,
                       .time = 0, .side = 1, .externalLoad = 20, .totalLoad = 20, .bodyWeight = 70};
  test.positions.assign(10, 0.3);
  storeRehabTest(test);
  test.testNo = 6;
  test.time = 1000;
  storeRehabTest(test);
  nameTheFile("rehab");
  EXPECT_TRUE(ExportRehabExchange({5, 6}, nullptr));
  const QString file = home.path(t("export/rehab.RE5"));
  ASSERT_TRUE(QFile::exists(file));
  QProcess python;
  python.start(t("python3"), {t("-c"), t("import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                          "print(*[c.execute('select count(*) from '+n).fetchone()[0] for n in "
                                          "('Rehab1EXP','AthleteEXP','MachineEXP')])"),
                              file});
  ASSERT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(QString::fromLatin1(python.readAllStandardOutput()).trimmed(), t("2 1 1"))
      << python.readAllStandardError().toStdString();
  // A cancelled name writes nothing.
  script.then([](QWidget* dialog) { dialog->close(); });
  EXPECT_FALSE(ExportRehabExchange({5}, nullptr));
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
