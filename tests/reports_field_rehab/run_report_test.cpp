// The running analysis report: the statistics and running-economy figures of the marked tests in
// RunRep1/RunRep2 (against the committed numpy evaluation of the model), the order of the printed
// report and the Excel block, the .RU5 file read back and imported, and the window's road: made
// by its procedure name, every command run, the report printed to PDF and read with pdftotext.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>

#include "exchange/scripted_dialogue.h"
#include "support/shipped_language.h"
#include "numeric/run_economy.h"
#include "report/report_run.h"
#include "core/decimal_rounding.h"
#include "reports_field_rehab/field_report_windows.h"
#include "reports_field_rehab/run_report_build.h"
#include "reports_field_rehab/run_report_output.h"
#include "reports_field_rehab/run_report_window.h"
#include "shell/main_frame.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_files.h"
#include "support/latin1.h"
#include "support/field_test_rows.h"
#include "support/program_window_harness.h"
#include "support/records_fixture.h"
#include "file_windows/export_names.h"
#include "support/screenshots.h"

namespace kinovar::reports_field_rehab {
namespace {

#include "reference/run_economy_reference.inc"

using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;
using kinovar::testing::storeRunAnalysis;
using spreadsheet::ExcelSession;

using kinovar::testing::t;

class RunReportTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    QDir(home.root()).mkpath(t("export"));
    spreadsheet::WorkbookFiles::setOpener([this](const QString& path) { workbooks << path; });
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
    provideFieldReportWindows();
  }
  void TearDown() override {
    report::ReportRun::writePdfInstead({});
    ExcelSession::instance().end();
    spreadsheet::WorkbookFiles::setOpener({});
    file_windows::exchangeName().clear();
    ProgramWindowHarness::TearDown();
  }

  int person(const char* name, int id) {
    return storeRecord("ATHLETE", {{"ATH:ATHID", id}, {"ATH:ATHNAME", t(name)}});
  }
  // The reference run of the model's committed evaluation: 20 m in 4 s, leg 94.5 cm, 70 kg, sex 1;
  // contacts 0.20/0.22/0.18 s (mean 0.2) and three flights of 0.15 s.
  int referenceRun(int personId, int32_t date = 80000) {
    return storeRunAnalysis({.person = personId, .date = date, .time = 360000, .contacts = {0.20f, 0.22f, 0.18f},
                             .flights = {0.15f, 0.15f, 0.15f}});
  }
  std::vector<RunListRow> allMarked() {
    std::vector<RunListRow> rows = FillRunList({});
    for (RunListRow& row : rows) row.mark = 1;
    return rows;
  }
  QString pdfText(const char* procedure) {
    QProcess pdftotext;
    pdftotext.start(t("pdftotext"), {t("-layout"), home.path(t("pdf/%1.pdf").arg(t(procedure))), t("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  }
  static QString textAt(const spreadsheet::Worksheet& sheet, int row, int column) {
    const spreadsheet::Cell* cell = sheet.cell(row, column);
    return cell && std::holds_alternative<QString>(cell->value) ? std::get<QString>(cell->value) : QString();
  }

  ScriptedPrompts prompts;
  QStringList workbooks;
};

TEST_F(RunReportTest, TheStatisticsAndTheModelOfEachMarkedTestGoIntoTheWorkTables) {
  referenceRun(person("Runner, Rita", 5));
  const int silent = storeRunAnalysis({.person = 5, .date = 80001});  // no contact or flight times
  std::vector<RunListRow> rows = allMarked();
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_TRUE(BuildRunReportTables(rows).written);

  const auto rep2 = storedRows("RunRep2");
  ASSERT_EQ(rep2.size(), 2u);
  const auto& r = rep2[0];
  EXPECT_NEAR(r.at(t("RUNR2:TC")).toDouble(), 0.2, 1e-6);
  EXPECT_NEAR(r.at(t("RUNR2:CVTC")).toDouble(), 8.165, 1e-3);  // population SD 0.01633
  EXPECT_NEAR(r.at(t("RUNR2:TF")).toDouble(), 0.15, 1e-6);
  EXPECT_NEAR(r.at(t("RUNR2:CVTF")).toDouble(), 0.0, 1e-4);
  // Every figure the table keeps, as the independent evaluation of the model has it.
  const char* fields[] = {"VH", "VV", "DV", "DVT", "DVDVT", "TCT", "TCTCT", "TFT", "TFTFT", "SL", "SLT", "SLSLT",
                          "SF", "SFT", "SFSFT", "LC", "WORKMETER", "WORKMETERT", "WMWMT", "VO2E", "VO2T",
                          "VO2EVO2T", "AP", "PI", "FV"};
  const char* order[] = {"VH", "VV", "DV", "DVT", "DVDVT", "TC", "TF", "TCT", "TCTCT", "TFT", "TFTFT", "SL",
                         "SLT", "SLSLT", "SF", "SFT", "SFSFT", "LC", "EKST", "EPST", "WORKSTEP", "WORKSTEPT",
                         "WORKMETER", "WORKMETERT", "WMWMT", "WORKTIME", "VO2E", "VO2T", "VO2EVO2T", "AP", "PI",
                         "FV"};
  for (const char* field : fields) {
    const int index = int(std::find_if(std::begin(order), std::end(order),
                                       [&](const char* name) { return std::strcmp(name, field) == 0; }) -
                          std::begin(order));
    const double expected = kRunEconomySex1[index];
    EXPECT_NEAR(r.at(t("RUNR2:%1").arg(t(field))).toDouble(), expected, 2e-4 * std::max(1.0, std::abs(expected)))
        << field;
  }
  // The test without times: its statistics start afresh at 0, not at the previous test's.
  const auto& none = rep2[1];
  EXPECT_EQ(none.at(t("RUNR2:TESTNO")).toInt(), silent);
  for (const char* field : {"TC", "TF", "CVTC", "CVTF"}) EXPECT_EQ(none.at(t("RUNR2:%1").arg(t(field))).toDouble(), 0) << field;
  EXPECT_EQ(storedRows("RunRep1")[0].at(t("RUNR1:ATHLETE")).toString(), t("Runner, Rita"));
}

// Stored distances and times whose velocity is a half at two places: the model is worked out on
// their decimals, and a later figure on the stored velocity and mean times read as theirs.
TEST_F(RunReportTest, TheModelIsWorkedOutOnTheStoredDecimals) {
  struct Row {
    float metres, seconds, contact, flight;
    const char* field;
    double shown;  // worked out by hand, rounded once to two places
  };
  const Row rows[] = {{2.6f, 1.6f, 0.2f, 0.15f, "RUNR2:VH", 1.63},     // 1.625
                      {9.0f, 4.8f, 0.2f, 0.15f, "RUNR2:VH", 1.88},     // 1.875
                      {3.3f, 4.8f, 0.25f, 0.15f, "RUNR2:SL", 0.28}};   // 0.4 x 0.6875 = 0.275
  const int runner = person("Halves, Hal", 9);
  for (const Row& row : rows)
    storeRunAnalysis({.person = runner, .date = 80000, .distance = row.metres, .totalTime = row.seconds,
                      .contacts = {row.contact}, .flights = {row.flight}});
  ASSERT_TRUE(BuildRunReportTables(allMarked()).written);
  const auto rep2 = storedRows("RunRep2");
  ASSERT_EQ(rep2.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(roundedToPlaces(storedDecimal(rep2[i].at(t(rows[i].field)).toFloat()), 2), rows[i].shown)
        << rows[i].metres << " m in " << rows[i].seconds << " s";
}

TEST_F(RunReportTest, ReportAndExcelFollowThePersonsIdsAndKeepOutWhatThePartLeavesOut) {
  referenceRun(person("Seven, Sam", 7));
  referenceRun(person("Three, Tia", 3), 80002);
  std::vector<RunListRow> rows = allMarked();
  ASSERT_EQ(rows[0].athleteId, 7);  // list order is test-number order
  ASSERT_TRUE(BuildRunReportTables(rows).written);

  RunAnalyseReport(nullptr);
  const QString text = pdfText("RunAnalyseReport");
  EXPECT_LT(text.indexOf(t("Three, Tia")), text.indexOf(t("Seven, Sam"))) << text.toStdString();
  EXPECT_TRUE(text.contains(t("Running analysis")));
  EXPECT_TRUE(text.contains(t("[W/kg]")));
  // FV (1030.05) and the theoretical figures (TCT 0.189, SLT 1.796) are not printed.
  for (const char* absent : {"1030", "0.189", "1.796"}) EXPECT_FALSE(text.contains(t(absent))) << absent;
  EXPECT_TRUE(text.contains(t("0.200")));

  RunAnalyseToExcel();
  ExcelSession& session = ExcelSession::instance();
  ASSERT_TRUE(session.workbook());
  const spreadsheet::Worksheet& sheet = session.workbook()->sheet(0);
  EXPECT_EQ(textAt(sheet, 1, 1), t("Name"));
  EXPECT_EQ(textAt(sheet, 1, 12), t("Vertical oscillatiopn Diff[%]"));
  EXPECT_EQ(textAt(sheet, 1, 18), t("Work/m[Diff]"));
  EXPECT_EQ(textAt(sheet, 1, 21), t("Average power[W]"));
  EXPECT_EQ(textAt(sheet, 1, 22), t("Instant power[W]"));
  EXPECT_FALSE(sheet.cell(1, 23));
  EXPECT_EQ(textAt(sheet, 2, 1), t("Three, Tia"));
  EXPECT_EQ(textAt(sheet, 3, 1), t("Seven, Sam"));
  EXPECT_DOUBLE_EQ(std::get<double>(sheet.cell(2, 5)->value), 0.2);
  EXPECT_DOUBLE_EQ(std::get<double>(sheet.cell(2, 4)->value), 5.0);
  EXPECT_EQ(session.row(), 5);  // header, two rows, one empty row
}

// In French the workbook heads the time of day as the printout does ("Heure", not the duration's
// "Temps") and the work per metre in French.
TEST_F(RunReportTest, TheWorkbookHeadingsAreInTheLanguage) {
  kinovar::testing::ShippedLanguage french(home.root());
  ASSERT_TRUE(french.installed());
  french.load(3);
  referenceRun(person("Seven, Sam", 7));
  ASSERT_TRUE(BuildRunReportTables(allMarked()).written);
  RunAnalyseToExcel();
  ASSERT_TRUE(ExcelSession::instance().workbook());
  const spreadsheet::Worksheet& sheet = ExcelSession::instance().workbook()->sheet(0);
  EXPECT_EQ(textAt(sheet, 1, 3), t("Heure"));
  EXPECT_EQ(textAt(sheet, 1, 17), t("Travail/m[J]"));
  EXPECT_EQ(textAt(sheet, 1, 18), t("Travail/m[Diff]"));
}

// The writer over empty work tables (the window asks it for none: with nothing marked it says so).
// The printed headings stand apart: a heading filling its box ran into the next one
// ("OscillationDiff[%]", "PuissanceInstantanée" in French).
TEST_F(RunReportTest, ThePrintedHeadingsLeaveRoomBetweenThem) {
  const report::ReportLayout layout = runAnalyseLayout();
  ASSERT_FALSE(layout.groups.empty());
  std::map<double, std::vector<QRectF>> lines;  // by their top
  for (const report::ReportItem& item : layout.groups.front().header.items)
    if (item.kind == report::ItemKind::Text) lines[item.rect.top()].push_back(item.rect);
  for (auto& [top, boxes] : lines) {
    std::sort(boxes.begin(), boxes.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    for (size_t i = 1; i < boxes.size(); ++i)
      EXPECT_GE(boxes[i].left() - boxes[i - 1].right(), 0.5) << "line at " << top << " mm, heading " << i;
  }
}

TEST_F(RunReportTest, NothingMarkedWritesTheHeaderAndTheEmptyRow) {
  referenceRun(person("Runner, Rita", 5));
  ASSERT_TRUE(BuildRunReportTables(FillRunList({})).written);
  RunAnalyseToExcel();
  ExcelSession& session = ExcelSession::instance();
  const spreadsheet::Worksheet& sheet = session.workbook()->sheet(0);
  EXPECT_EQ(textAt(sheet, 1, 1), t("Name"));
  EXPECT_FALSE(sheet.cell(2, 1));
  EXPECT_EQ(session.row(), 3);
}

TEST_F(RunReportTest, TheWindowListsFiltersAndRunsEveryCommand) {
  const int rita = person("Runner, Rita", 5);
  const int first = referenceRun(rita, 80000);
  storeRunAnalysis({.person = person("Other, Otto", 6), .date = 80010, .contacts = {0.25f}, .flights = {0.1f}});

  window.reset(testkit::makeTestWindow(t("SetupRunAnalyseReport"), nullptr));
  ASSERT_TRUE(window);
  auto& w = static_cast<RunReportWindow&>(*window);
  w.openTest();
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.windowModality(), Qt::WindowModal);
  ASSERT_EQ(w.rows().size(), 2u);
  EXPECT_EQ(w.rows()[0].testNo, first);
  EXPECT_EQ(w.rows()[0].athlete, t("Runner, Rita"));
  const auto action = [&](const char* name) { return w.findChild<QAction*>(t(name)); };
  EXPECT_FALSE(action("REPORTSRUNANALYSERPORT")->isEnabled());
  EXPECT_FALSE(action("MENUEXPORTDATA")->isEnabled());
  EXPECT_TRUE(action("OPTIONSEXPORTEXPORTTOEXCEL")->isEnabled());
  EXPECT_EQ(action("OPTIONSEXPORTEXPORTTOEXCEL")->shortcut(), QKeySequence(t("Ctrl+E")));
  // Enabled with nothing marked, it says so and writes no workbook of headings.
  const qsizetype told = prompts.texts().size();
  action("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  EXPECT_EQ(prompts.texts().mid(told), QStringList{t("No tests marked")});
  EXPECT_FALSE(ExcelSession::instance().isOpen());

  QTableView* list = w.findChild<QTableView*>(t("LIST1"));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
  EXPECT_EQ(w.markedCount(), 1);
  EXPECT_TRUE(action("REPORTSRUNANALYSERPORT")->isEnabled());
  EXPECT_TRUE(action("MENUEXPORTDATA")->isEnabled());

  EXPECT_TRUE(w.grab().save(kinovar::testing::screenshotPath("run_report_window.png")));

  action("REPORTSRUNANALYSERPORT")->trigger();
  EXPECT_TRUE(pdfText("RunAnalyseReport").contains(t("Runner, Rita")));
  QFile::remove(kinovar::testing::screenshotPath("run_analyse_report.pdf"));
  QFile::copy(home.path(t("pdf/RunAnalyseReport.pdf")), kinovar::testing::screenshotPath("run_analyse_report.pdf"));
  action("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  ExcelSession& session = ExcelSession::instance();
  EXPECT_EQ(session.row(), 4);
  session.requestNextExport();  // Ctrl+E in the session window repeats the export below
  EXPECT_EQ(session.row(), 7);
  EXPECT_EQ(textAt(session.workbook()->sheet(0), 4, 1), t("Name"));

  // The exchange file: named in the dialog, read back, and imported once the tests are gone.
  kinovar::testing::ModalScript script;
  script.then([](QWidget* dialog) {
    kinovar::testing::type(dialog, "FILENAME", t("runs"));
    kinovar::testing::click(dialog, "BUTTONOK");
  });
  action("MENUEXPORTDATA")->trigger();
  const QString file = home.path(t("export/runs.RU5"));
  ASSERT_TRUE(QFile::exists(file));
  {
    tables::TableAccess& runs = tables::TableAccess::of(u"RunAnalyse1");
    ASSERT_TRUE(runs.open());
    EXPECT_TRUE(runs.removeAll(tables::Prompting::Silent));
    runs.close();
    tables::TableAccess& times = tables::TableAccess::of(u"RunAnalyse2");
    ASSERT_TRUE(times.open());
    EXPECT_TRUE(times.removeAll(tables::Prompting::Silent));
    times.close();
  }
  exchange::testing::ScriptedDialogue dialogue;
  dialogue.personAnswers = {true};
  const exchange::ImportOutcome imported = exchange::ExchangeImport(dialogue).run(file);
  EXPECT_EQ(imported.imported, 1) << imported.message.toStdString() << imported.listed.join(u'|').toStdString();
  const auto back = storedRows("RunAnalyse1");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].at(t("RUN1:DATE")).toInt(), 80000);
  EXPECT_EQ(storedRows("RunAnalyse2").size(), 6u);

  w.findChild<QPushButton*>(t("BUTTON6"))->click();  // "Mark all"
  EXPECT_EQ(w.markedCount(), int(w.rows().size()));
  w.close();
  // The repeat into the workbook written before said where it went.
  ASSERT_EQ(prompts.texts().size(), 3) << prompts.texts().join(u'|').toStdString();
  EXPECT_EQ(prompts.texts()[0], t("No tests marked"));
  EXPECT_TRUE(prompts.texts()[1].startsWith(t("The export was added to the workbook ")));
  EXPECT_EQ(prompts.texts()[2], t("The file %1 was written.").arg(file));
}

TEST_F(RunReportTest, TheMenuEntryRunsTheWindowModalOverTheMainFrame) {
  MainFrame frame;
  frame.show();
  RunReportWindow* opened = nullptr;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    opened = qobject_cast<RunReportWindow*>(QApplication::activeModalWidget());
    if (!opened) return;
    watch.stop();
    EXPECT_EQ(opened->parentWidget(), &frame);
    EXPECT_EQ(opened->windowTitle(), t("Create report from Running tests"));
    opened->close();
  });
  watch.start(5);
  frame.findChild<QAction*>(t("REPORTSRUNNING"))->trigger();
  EXPECT_NE(opened, nullptr);
  EXPECT_TRUE(prompts.texts().isEmpty());
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
