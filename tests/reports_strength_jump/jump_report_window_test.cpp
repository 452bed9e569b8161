// The jump report window end to end: single, drop and rebound jumps and a series recorded by
// TestJump against the simulated unit, then the report window opened by its menu entry's procedure,
// the kind chosen, rows marked in the list view, the text report written as a PDF and read back with
// pdftotext; the menu entry running the window over the main frame; the person filter; and a
// picture of the window.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <functional>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTest>
#include <QTableView>

#include "jump_windows/jump_window_fixture.h"
#include "platform/prompt.h"
#include "report/report_run.h"
#include "shell/main_frame.h"
#include "charts/result_chart.h"
#include "report_selection/bar_graph_window.h"
#include "reports_strength_jump/jump_report_window.h"
#include "shell/global_data.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"
#include "support/raw_connection.h"
#include "support/stored_jumps.h"
#include "export_expectations.h"
#include "report_test_values.h"
#include "support/screenshots.h"

namespace kinovar::reports_strength_jump {
namespace {

using jump_test::JumpType;
using kinovar::testing::storeJumpSeries;
using kinovar::testing::storeSingleJump;


class JumpReportWindowTest : public jump_windows::JumpWindowTest {
 protected:
  void SetUp() override {
    JumpWindowTest::SetUp();
    provideJumpReportWindow();
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
  }
  void TearDown() override {
    report::ReportRun::writePdfInstead({});
    report_.reset();
    JumpWindowTest::TearDown();
  }

  // Counter-movement jumps of jump_singles.txt for `personId`, saved.
  void recordJumps() {
    unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", 2);
    ScriptedPrompts prompts;
    openChosen(JumpType::CounterMovementJump, personId);
    readAll(sim, scriptEvents("jump_singles.txt"));
    saveAndClose(prompts, JumpType::CounterMovementJump);
  }

  // Saves the test window's list of `type` as the operator confirms it, and closes the window.
  void saveAndClose(ScriptedPrompts& prompts, JumpType type) {
    prompts.then(ButtonYes);
    jumpWindow().save(type);
    window->close();
    window.reset();
  }

  JumpReportWindow& openReport() {
    report_.reset(static_cast<JumpReportWindow*>(testkit::makeTestWindow(t("SetupJumpTestReport"), nullptr)));
    report_->openTest();
    report_->show();
    return *report_;
  }

  void chooseKind(JumpReportKind kind) {
    auto* kinds = report_->findChild<QComboBox*>(t("COMBO1"));
    kinds->setCurrentIndex(kinds->findData(int(kind)));
    EXPECT_EQ(report_->kind(), kind);
  }

  // "&Text report" of the marked rows, written as pdf/<procedure>.pdf, as text laid out as printed
  // (ligatures such as the "ff" of "Stiffness" taken apart again, as a reader reads them).
  QString printedText(const char* procedure) {
    action("MENUTXTJMP")->trigger();
    const QString pdf = home.path(t("pdf/%1.pdf").arg(t(procedure)));
    EXPECT_TRUE(QFile::exists(pdf)) << procedure;
    QProcess pdftotext;
    pdftotext.start(t("pdftotext"), {t("-layout"), pdf, t("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  }
  // The report of `kind` over its one listed test, marked by a click in the list.
  QString printedOnlyTest(JumpReportKind kind, const char* procedure) {
    openReport();
    chooseKind(kind);
    EXPECT_EQ(report_->jumpList().rows.size(), 1u);
    clickRow(0);
    EXPECT_EQ(report_->markedCount(), 1);
    return printedText(procedure);
  }
  static bool printed(const QString& text, const char* pattern) {
    return QRegularExpression(t(pattern)).match(text).hasMatch();
  }

  QTableView* list() { return report_->findChild<QTableView*>(t("LIST1")); }
  QAction* action(const char* name) { return report_->findChild<QAction*>(t(name)); }

  void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    QTableView* view = list();
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
  }

  std::unique_ptr<JumpReportWindow> report_;
};

TEST_F(JumpReportWindowTest, RecordedJumpsAreListedMarkedAndPrinted) {
  recordJumps();
  storeSingleJump({.person = otherId, .type = 3, .date = 80000, .hcg = 30, .dropHeight = 40});  // not kind 1
  JumpReportWindow& w = openReport();
  EXPECT_EQ(w.windowModality(), Qt::WindowModal);
  EXPECT_EQ(w.kind(), JumpReportKind::SingleJumps);
  auto* best = w.findChild<QCheckBox*>(t("DATEFILTER"));
  EXPECT_TRUE(best->isChecked());
  EXPECT_TRUE(best->isVisible());
  ASSERT_EQ(w.jumpList().rows.size(), 4u);
  for (const JumpListRow& row : w.jumpList().rows) EXPECT_EQ(row.personId, personId);
  EXPECT_FALSE(action("MENUTXTJMP")->isEnabled());

  clickRow(0);
  clickRow(3, Qt::ShiftModifier);
  EXPECT_EQ(w.markedCount(), 4);
  EXPECT_TRUE(action("MENUTXTJMP")->isEnabled());
  EXPECT_FALSE(action("MENUGRPJMP")->isEnabled());

  EXPECT_TRUE(w.grab().save(kinovar::testing::screenshotPath("jump_report_window.png")));

  const QString text = printedText("JumpReport1");
  EXPECT_TRUE(text.contains(t("Jump test - summary")));
  EXPECT_TRUE(text.contains(t("Jumper, Jo")));
  // The best of the four flights, 1.1975 s: 9.81 x 1.1975^2 / 8 = 175.8 cm.
  EXPECT_TRUE(text.contains(t("175.8"))) << text.toStdString();

  // A refill drops the marks.
  w.findChild<QCheckBox*>(t("USEDATE"))->setChecked(true);
  EXPECT_EQ(w.markedCount(), 0);
  EXPECT_FALSE(action("MENUTXTJMP")->isEnabled());
}

// The four counter-movement jumps of jump_singles.txt, recorded and marked, go out every way the
// window exports: Excel (and again on the session's request), a text file, an exchange file and
// the export folder's CMJ.txt.
TEST_F(JumpReportWindowTest, RecordedJumpsAreExportedEveryWay) {
  recordJumps();
  const QString folder = home.path(t("auto"));
  QDir().mkpath(folder);
  glo().exportPath = folder;
  QStringList opened;
  spreadsheet::WorkbookFiles::setOpener([&](const QString& path) { opened << path; });
  JumpReportWindow& w = openReport();
  clickRow(0);
  clickRow(3, Qt::ShiftModifier);
  ASSERT_EQ(w.markedCount(), 4);

  ScriptedPrompts prompts;
  // One summary row (the best trial): the title, the row and an empty row; the request repeats it.
  action("EXCELSENDRESULTSTOEXCEL")->trigger();
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 4);
  spreadsheet::ExcelSession::instance().requestNextExport();
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 7);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(checkedSheet(opened[0], {spreadsheet::testing::cell("Sheet1", "A4", {{"text", t("Name")}}),
                                     spreadsheet::testing::cell("Sheet1", "F5", {{"number", 175.8}})},
                         {}, home.root()),
            QString());

  kinovar::testing::ModalScript names;
  nameNextFile(names, t("cmj"));
  action("OPTIONSEXPORTEXPORTTOASCII")->trigger();
  const QStringList lines = fileLines(home.path(t("mascii/cmj.txt")));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].startsWith(t("Jumper, Jo;"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains(t(";175,8;"))) << lines[1].toStdString();
  // A cancelled name writes nothing: the file stays as it was.
  nameNextFile(names, {});
  action("OPTIONSEXPORTEXPORTTOASCII")->trigger();
  EXPECT_TRUE(prompts.texts().contains(t("Give the ASCII file a name")));
  EXPECT_EQ(fileLines(home.path(t("mascii/cmj.txt"))), lines);

  nameNextFile(names, t("jumps"));
  ASSERT_TRUE(action("MENUEXPORTTESTS")->isEnabled());
  action("MENUEXPORTTESTS")->trigger();
  kinovar::testing::RawConnection file(home.path(t("export/jumps.JM5")));
  EXPECT_EQ(file.number("SELECT COUNT(*) FROM JumpTest1EXP"), 4);
  EXPECT_EQ(file.number("SELECT COUNT(*) FROM AthleteEXP"), 1);

  auto* exportButton = w.findChild<QPushButton*>(t("BUTTONEXPORT"));
  ASSERT_TRUE(exportButton->isVisible());
  exportButton->click();
  EXPECT_EQ(fileLines(folder + t("/CMJ.txt")).size(), 5);
  EXPECT_FALSE(QFile::exists(folder + t("/CMJas.txt")));
  // Each export told once what it wrote, as the text file was.
  EXPECT_EQ(prompts.texts(), (QStringList{t("The export was added to the workbook %1.").arg(opened[0]),
                                          t("The file %1 was written.").arg(home.path(t("mascii/cmj.txt"))),
                                          t("Give the ASCII file a name"),
                                          t("The file %1 was written.").arg(home.path(t("export/jumps.JM5"))),
                                          t("The file %1 was written.").arg(folder + t("/CMJ.txt"))}));
  spreadsheet::WorkbookFiles::setOpener({});
  spreadsheet::ExcelSession::instance().end();
  glo().exportPath.clear();
}

// With no test marked every export says so and writes nothing: no workbook (nor a session begun),
// no text file or name asked for one, no file of the EXPORT button.
TEST_F(JumpReportWindowTest, AnExportWithNothingMarkedSaysSoAndWritesNothing) {
  recordJumps();
  const QString folder = home.path(t("auto"));
  QDir().mkpath(folder);
  glo().exportPath = folder;
  QStringList opened;
  spreadsheet::WorkbookFiles::setOpener([&](const QString& path) { opened << path; });
  JumpReportWindow& w = openReport();
  ASSERT_EQ(w.markedCount(), 0);
  const QStringList textFiles = QDir(home.path(t("mascii"))).entryList(QDir::Files);
  const std::pair<const char*, std::function<void()>> exports[] = {
      {"Excel", [&] { action("EXCELSENDRESULTSTOEXCEL")->trigger(); }},
      {"text", [&] { action("OPTIONSEXPORTEXPORTTOASCII")->trigger(); }},
      {"EXPORT", [&] { w.findChild<QPushButton*>(t("BUTTONEXPORT"))->click(); }},
  };
  for (const auto& [name, run] : exports) {
    SCOPED_TRACE(name);
    ScriptedPrompts prompts;
    kinovar::testing::ModalScript script;  // a name dialog would be a window it did not expect
    run();
    EXPECT_EQ(prompts.texts(), QStringList{t("No tests marked")});
  }
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_FALSE(spreadsheet::ExcelSession::instance().isOpen());
  EXPECT_EQ(QDir(home.path(t("mascii"))).entryList(QDir::Files), textFiles);
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
  spreadsheet::WorkbookFiles::setOpener({});
  glo().exportPath.clear();
}

TEST_F(JumpReportWindowTest, RecordedDropJumpsPrintInTheirGroup) {
  unitsim::SimulatedUnit& sim = startModel("drop_jumps.txt", 4);
  ScriptedPrompts prompts;
  openChosen(JumpType::DropJump, personId);
  readAll(sim, scriptEvents("drop_jumps.txt"));
  saveAndClose(prompts, JumpType::DropJump);

  JumpReportWindow& w = openReport();
  chooseKind(JumpReportKind::DropJumps);
  EXPECT_TRUE(w.findChild<QCheckBox*>(t("DATEFILTER"))->isVisible());
  ASSERT_EQ(w.jumpList().rows.size(), 2u);
  w.findChild<QPushButton*>(t("BUTTON6"))->click();
  EXPECT_FALSE(action("MENUGRPJMP")->isEnabled());
  const QString text = printedText("JumpReport2");
  EXPECT_TRUE(text.contains(t("Drop jump - test results")));
  EXPECT_EQ(text.count(t("Jumper, Jo")), 1);  // one person and date: one group
  EXPECT_EQ(text.count(t("--o--")), 1);
}

// rebound_reference.txt with a test duration of 5 s: jumps 0 to 8, each 0.18 s on the mat and
// 0.45 s in the air, every 0.63 s from -0.63 s. The counter-movement jumps recorded before it are the
// reference. Worked out by hand, as printed with two places (the ratings take heights to 0.1):
//   hcg = 9.81 x 0.45^2 / 8 = 24.83 cm; AP = 9.81^2 x 0.45 x 0.63 / (4 x 0.18) = 37.89 W/kg for
//   jumps 1 to 8 (jump 0, the start landing, has none), and so their mean; stiffness = 4 / 0.18^2 =
//   123.5 N/m; reference = the best CMJ, 9.81 x 1.1975^2 / 8 = 175.845 cm -> "175.8"; effort =
//   24.8 x 100 / 175.845 = 14.10 %; every speed-endurance window (15 s and more) is longer than the
//   test: "n/a".
TEST_F(JumpReportWindowTest, ARecordedReboundTestPrintsItsFiguresAgainstTheDaysBestCounterMovementJump) {
  recordJumps();
  unitsim::SimulatedUnit& sim = startModel("rebound_reference.txt", 4);
  ScriptedPrompts prompts;
  jump_windows::JumpTestWindow& rj = openChosen(JumpType::ReboundJump, personId);
  auto* duration = rj.findChild<QDoubleSpinBox*>(t("RJTIME"));
  ASSERT_TRUE(duration);
  duration->setValue(5.0);
  emit duration->editingFinished();
  readAll(sim, scriptEvents("rebound_reference.txt"));
  saveAndClose(prompts, JumpType::ReboundJump);

  // The counter-movement jumps are not listed with this kind.
  const QString text = printedOnlyTest(JumpReportKind::ReboundJumps, "JumpReport3");
  EXPECT_TRUE(text.contains(t("Rebound jumps - results"))) << text.toStdString();
  for (const char* shown : {R"(Name:\s+Jumper, Jo)", R"(Test duration:\s+5\.00\s+s)", R"(Number of jumps:\s+8\b)",
                            R"(Average hcg:\s+24\.83\s+cm)", R"(Average power:\s+37\.89\s+W/kg)",
                            R"(Stiffness:\s+123\.5\s+N/m)", R"(Reference CMJ jump:\s+175\.8\b)",
                            R"(Effort level:\s+14\.10\b)", R"(Speed endurance 0-15s:\s+n/a)",
                            R"(Speed endurance 0-30s:\s+n/a)", R"(Speed endurance 0-45s:\s+n/a)",
                            R"(Speed endurance 0-60s:\s+n/a)",
                            // jumps 0 to 8, the first one 0.63 s before the test's start
                            R"(-0\.63\s+0\s+24\.83\s+180\s+450\s+0\.00)", R"(1\.26\s+3\s+24\.83\s+180\s+450\s+37\.89)",
                            R"(4\.41\s+8\s+24\.83\s+180\s+450\s+37\.89)"})
    EXPECT_TRUE(printed(text, shown)) << shown << "\n" << text.toStdString();
  EXPECT_EQ(text.count(QRegularExpression(t(R"(24\.83\s+180\s+450\s+37\.89)"))), 8);
  EXPECT_EQ(text.count(t("--o--")), 1);

  // "&Graphic report": the jumps after the first as bars, numbered from 1.
  ASSERT_TRUE(action("MENUGRPJMP")->isEnabled());
  std::vector<double> bars;
  QString caption;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* graph = qobject_cast<report_selection::BarGraphWindow*>(QApplication::activeModalWidget());
    if (!graph) return;
    watch.stop();
    caption = graph->windowTitle();
    for (const charts::BarSet& set : graph->chart().model().bars.sets) bars = set.values;
    graph->close();
  });
  watch.start(5);
  action("MENUGRPJMP")->trigger();
  ASSERT_EQ(bars.size(), 8u);
  for (double bar : bars) EXPECT_NEAR(bar, 24.831562, 1e-6);  // the heights as stored
  EXPECT_TRUE(caption.startsWith(t("Jumper, Jo - "))) << caption.toStdString();
}

// jump_series.txt: three jumps, each after 0.2 s on the mat, with flights of 0.225, 0.42 and 0.495 s:
// 6.21, 21.63 and 30.05 cm, averaging 19.30. Timed from the take-off (the window's default), the
// jumps stand at 0, 0.225 and 0.225 + 0.2 + 0.42 = 0.845 s, printed 0.00, 0.23 and 0.85.
TEST_F(JumpReportWindowTest, ARecordedSeriesPrintsItsDescriptionJumpsAndAverage) {
  kinovar::testing::storeRecord("JumpTestDescr", {{"JTD:JUMPTESTDESCRIPTION", t("Hops")}});
  unitsim::SimulatedUnit& sim = startModel("jump_series.txt", 4);
  ScriptedPrompts prompts;
  jump_windows::JumpTestWindow& series = openChosen(JumpType::Series, personId);
  auto* descriptions = series.findChild<QComboBox*>(t("SERTESTDESCRIPTION"));
  ASSERT_TRUE(descriptions);
  emit descriptions->activated(0);
  readAll(sim, scriptEvents("jump_series.txt"));
  series.findChild<QPushButton*>(t("BUTTONCOMPLETESER"))->click();
  saveAndClose(prompts, JumpType::Series);

  const QString text = printedOnlyTest(JumpReportKind::Series, "JumpReport5");
  EXPECT_TRUE(text.contains(t("Series of jumps - results"))) << text.toStdString();
  for (const char* shown : {R"(Name:\s+Jumper, Jo)", R"(Description:\s+Hops)", R"(Number of jumps:\s+3\b)",
                            R"(Average hcg:\s+19\.30\s+cm)", R"(0\.00\s+1\s+6\.21\s+200\s+225)",
                            R"(0\.23\s+2\s+21\.63\s+200\s+420)", R"(0\.85\s+3\s+30\.05\s+200\s+495)"})
    EXPECT_TRUE(printed(text, shown)) << shown << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(t("Reference CMJ jump:")));  // the rebound column only
  EXPECT_FALSE(text.contains(t("AP[W/kg]")));
  EXPECT_EQ(text.count(t("--o--")), 1);
}

TEST_F(JumpReportWindowTest, ReboundTestsHideTheBestTrialBoxAndEnableOnlyTheTextReport) {
  storeJumpSeries({.person = personId, .type = 4, .date = 80000, .time = 100, .duration = 15, .jumps = {{0.5f, 30}, {5, 31}}});
  storeJumpSeries({.person = personId, .type = 4, .date = 80000, .time = 200, .duration = 15, .jumps = {{0.5f, 30}}});
  JumpReportWindow& w = openReport();
  chooseKind(JumpReportKind::ReboundJumps);
  EXPECT_FALSE(w.findChild<QCheckBox*>(t("DATEFILTER"))->isVisible());
  ASSERT_EQ(w.jumpList().rows.size(), 2u);
  w.marks().markAll();
  w.findChild<QPushButton*>(t("BUTTON6"))->click();
  EXPECT_EQ(w.markedCount(), 2);
  EXPECT_TRUE(action("MENUTXTJMP")->isEnabled());
  action("MENUTXTJMP")->trigger();
  EXPECT_TRUE(QFile::exists(home.path(t("pdf/JumpReport3.pdf"))));
}

TEST_F(JumpReportWindowTest, TheMenuEntryRunsTheWindowModalOverTheMainFrame) {
  ScriptedPrompts prompts;
  MainFrame frame;
  frame.show();
  JumpReportWindow* opened = nullptr;
  QTimer watch;
  // Inside the window's own loop: it is the modal one, standing over the frame; closing it ends the loop.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    opened = qobject_cast<JumpReportWindow*>(QApplication::activeModalWidget());
    if (!opened) return;
    watch.stop();
    EXPECT_EQ(opened->parentWidget(), &frame);
    EXPECT_EQ(opened->windowModality(), Qt::WindowModal);
    opened->close();
  });
  watch.start(5);
  frame.findChild<QAction*>(t("REPORTSJUMP"))->trigger();
  EXPECT_NE(opened, nullptr);
  EXPECT_EQ(prompts.texts(), QStringList{});
}

TEST_F(JumpReportWindowTest, LimitedToPersonWithNoneChosenListsNothing) {
  storeSingleJump({.person = personId, .type = 1, .date = 80000, .hcg = 30});
  JumpReportWindow& w = openReport();
  ASSERT_EQ(w.jumpList().rows.size(), 1u);
  w.findChild<QCheckBox*>(t("USEPERSON"))->setChecked(true);
  EXPECT_TRUE(w.jumpList().rows.empty());
}

TEST_F(JumpReportWindowTest, TheExportButtonIsHiddenWithoutAnExportFolder) {
  glo().exportPath.clear();
  JumpReportWindow& w = openReport();
  EXPECT_FALSE(w.findChild<QPushButton*>(t("BUTTONEXPORT"))->isVisible());
}

TEST_F(JumpReportWindowTest, TheMenusHaveCtrlEForExcelAndNoHelp) {
  JumpReportWindow& w = openReport();
  EXPECT_EQ(action("EXCELSENDRESULTSTOEXCEL")->shortcut(), QKeySequence(t("Ctrl+E")));
  EXPECT_EQ(action("MENUEXPORTTESTS")->text(), t("Export to &Kinovr format"));
  EXPECT_EQ(action("HELP"), nullptr);
  EXPECT_EQ(w.findChild<QCheckBox*>(t("USEPERSON"))->text(), t("Limit to person"));
  EXPECT_EQ(w.findChild<QCheckBox*>(t("USEDATE"))->text(), t("Limit to period"));
}

// Ctrl+E in the Excel session window while a command of the report window waits for its file
// name: the repeat would rebuild the work tables the command is about to read, so it waits until
// the command has ended, and runs once however often it was asked.
TEST_F(JumpReportWindowTest, TheSessionsNextExportWaitsForTheRunningCommand) {
  storeSingleJump({.person = personId, .type = 1, .date = 80000, .hcg = 30});
  QStringList opened;
  spreadsheet::WorkbookFiles::setOpener([&](const QString& path) { opened << path; });
  spreadsheet::ExcelSession& session = spreadsheet::ExcelSession::instance();
  JumpReportWindow& w = openReport();
  clickRow(0);
  ASSERT_EQ(w.markedCount(), 1);
  action("EXCELSENDRESULTSTOEXCEL")->trigger();
  const int afterFirst = session.row();
  ASSERT_GT(afterFirst, 1);

  ScriptedPrompts prompts;
  kinovar::testing::ModalScript names;
  int rowWhileAsked = 0;
  names.then([&](QWidget* dialog) {
    session.requestNextExport();
    session.requestNextExport();
    rowWhileAsked = session.row();
    kinovar::testing::type(dialog, "FILENAME", t("waits"));
    kinovar::testing::click(dialog, "BUTTONOK");
  });
  action("OPTIONSEXPORTEXPORTTOASCII")->trigger();
  EXPECT_EQ(rowWhileAsked, afterFirst);
  const int block = afterFirst - 1;
  EXPECT_EQ(session.row(), afterFirst + block);
  EXPECT_EQ(fileLines(home.path(t("mascii/waits.txt"))).size(), 2);
  // With no command running, the request is answered at once.
  session.requestNextExport();
  EXPECT_EQ(session.row(), afterFirst + 2 * block);
  spreadsheet::WorkbookFiles::setOpener({});
  session.end();
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
