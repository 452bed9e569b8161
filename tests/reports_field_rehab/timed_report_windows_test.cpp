// The reaction time, shuttle run and stair report windows end to end: stored tests as their test
// windows store them, each window made by its procedure name, rows marked in the list view, every
// command run (reports written as PDF and read back with pdftotext, Excel exports as files), the
// filters, the menu entries over the main frame, and a picture of each window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "report/report_run.h"
#include "reports_field_rehab/field_report_windows.h"
#include "reports_field_rehab/reaction_report_window.h"
#include "reports_field_rehab/shuttle_report_window.h"
#include "reports_field_rehab/stair_report_window.h"
#include "shell/main_frame.h"
#include "shell/window_entry_points.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"
#include "support/latin1.h"
#include "support/field_test_rows.h"
#include "support/program_window_harness.h"
#include "support/screenshots.h"

namespace kinovar::reports_field_rehab {
namespace {

using namespace kinovar::testing;

using kinovar::testing::t;

// Drives the field report windows as a user would, by object name, over the program window
// harness: one report window at a time lives in report_, and the helpers below find its list,
// actions, checks and buttons and read back what its commands write.
class TimedReportWindowTest : public ProgramWindowHarness {
 protected:
  // The base SetUp runs first; the field report windows are then provided so makeTestWindow can
  // build them by procedure name. Reports go to PDF files under home's pdf folder, where printed()
  // looks for them, and written workbooks are never opened. personId is stored before otherId, and
  // the reaction test counts on the runner coming first by person id.
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideFieldReportWindows();
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
    spreadsheet::WorkbookFiles::setOpener([](const QString&) {});
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Runner, Ru")}});
    otherId = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Other, Ot")}});
  }
  // The window is destroyed first, while the PDF redirect, the Excel session and the harness are
  // still in place. The session is then ended so the next test's export row counts start afresh.
  void TearDown() override {
    report_.reset();
    report::ReportRun::writePdfInstead({});
    spreadsheet::ExcelSession::instance().end();
    ProgramWindowHarness::TearDown();
  }

  // Builds the window registered under the procedure name, with no parent.
  template <class Window>
  Window& openReport(const char* procedure) {
    report_.reset(testkit::makeTestWindow(t(procedure), nullptr));
    // A wrong window type shows up as a failure naming the procedure; the test still goes on to
    // the cast.
    EXPECT_NE(dynamic_cast<Window*>(report_.get()), nullptr) << procedure;
    // openTest comes before show, so the list is filled when the window first appears.
    report_->openTest();
    report_->show();
    return static_cast<Window&>(*report_);
  }

  // Each selection window's list view carries the object name LIST1.
  QTableView* list() { return report_->findChild<QTableView*>(t("LIST1")); }
  QAction* action(const char* name) { return report_->findChild<QAction*>(t(name)); }
  QCheckBox* check(const char* name) { return report_->findChild<QCheckBox*>(t(name)); }
  void click(const char* button) { report_->findChild<QPushButton*>(t(button))->click(); }

  // Clicks the middle of the row's first cell in viewport coordinates, so the list's own selection
  // handling decides the marks: Shift extends the range and Control adds a row, as the tests use
  // them.
  void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    QTableView* view = list();
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
  }

  // The report `procedure` written by the command `item`, as pdftotext lays it out (ligatures
  // such as the "fl" of "floor" taken apart again, as a reader reads them).
  QString printed(const char* item, const char* procedure) {
    // The report lands as <procedure>.pdf in the redirected folder.
    const QString pdf = home.path(t("pdf/%1.pdf").arg(t(procedure)));
    // Removing any earlier file first means the exists check below proves that this trigger wrote
    // the report.
    QFile::remove(pdf);
    action(item)->trigger();
    EXPECT_TRUE(QFile::exists(pdf)) << procedure;
    QProcess pdftotext;
    // -layout keeps columns on their lines, and "-" sends the text to standard output.
    pdftotext.start(t("pdftotext"), {t("-layout"), pdf, t("-")});
    // Waits up to 30 seconds for pdftotext.
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    // NFKC normalization splits ligature characters back into their letters, so plain substring
    // checks match.
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  }

  void picture(const char* name) {
    EXPECT_TRUE(report_->grab().save(kinovar::testing::screenshotPath(t(name) + QStringLiteral(".png"))));
  }

  // Counts the .xlsx files in the export folder; several exports into one open workbook still
  // count as one.
  static int workbookFiles() {
    return int(QDir(ProgramFolder::resolve(t("export"))).entryList({t("*.xlsx")}, QDir::Files).size());
  }

  int personId = 0;
  int otherId = 0;
  std::unique_ptr<testkit::KitWindow> report_;
};

TEST_F(TimedReportWindowTest, ReactionWindowFiltersMarksPrintsAndExports) {
  // The other person's test has both stimuli, one failure and three times; the runner's two tests
  // are visual-only with two times and audible-only with none.
  storeReactionTest({.person = otherId, .visual = 1, .audible = 1, .failures = 1, .times = {0.200, 0.250, 0.300}});
  storeReactionTest({.person = personId, .date = 80100, .visual = 1, .audible = 0, .times = {0.31, 0.33}});
  storeReactionTest({.person = personId, .date = 80200, .visual = 0, .audible = 1, .times = {}});
  ScriptedPrompts prompts;
  auto& w = openReport<ReactionReportWindow>("SetupReactionTimeReport");
  EXPECT_EQ(w.windowModality(), Qt::WindowModal);
  // With "all stimuli" checked, the visual and audible filters are disabled.
  EXPECT_TRUE(check("ALLSTIMULI")->isChecked());
  EXPECT_FALSE(check("VISUAL")->isEnabled());
  EXPECT_FALSE(check("AUDIBLE")->isEnabled());
  ASSERT_EQ(w.rows().size(), 3u);
  EXPECT_EQ(w.rows()[0].name, t("Runner, Ru"));  // the lower person id first
  // Both commands stay disabled until a row is marked.
  EXPECT_FALSE(action("MENUTEXTREP")->isEnabled());
  EXPECT_FALSE(action("OPTIONSEXPORTTOEXCEL")->isEnabled());

  // Visual on, audible off: the visual-only test, not the one with both.
  check("ALLSTIMULI")->setChecked(false);
  // Unchecking "all stimuli" enables the separate stimulus checks.
  EXPECT_TRUE(check("VISUAL")->isEnabled());
  check("AUDIBLE")->setChecked(false);
  ASSERT_EQ(w.rows().size(), 1u);
  EXPECT_EQ(w.rows()[0].date, 80100);
  check("ALLSTIMULI")->setChecked(true);
  ASSERT_EQ(w.rows().size(), 3u);

  // A click on the first row then a Shift-click on the third marks all three rows.
  clickRow(0);
  clickRow(2, Qt::ShiftModifier);
  EXPECT_EQ(w.markedCount(), 3);
  EXPECT_TRUE(action("MENUTEXTREP")->isEnabled());
  EXPECT_EQ(action("OPTIONSEXPORTTOEXCEL")->shortcut(), QKeySequence(t("Ctrl+E")));
  picture("reaction_report_window");

  const QString detail = printed("MENUTEXTREP", "ReactReport");
  EXPECT_TRUE(detail.contains(t("Reaction time test")));
  EXPECT_TRUE(detail.contains(t("0.310"))) << detail.toStdString();
  EXPECT_EQ(detail.count(t("--o--")), 3);
  // The compact report prints in test-number order rather than list order.
  const QString compact = printed("REPORTSITEM6", "ReactReport2");
  // Test-number order: the other person's test (number 1) first, whatever the list's order.
  EXPECT_LT(compact.indexOf(t("Other, Ot")), compact.indexOf(t("Runner, Ru")));
  EXPECT_TRUE(compact.contains(t("20.0")));

  action("OPTIONSEXPORTITEM7")->trigger();
  // The detailed export writes one first row, then ten rows for each test plus one per trial time,
  // in list order: 1 + 12 + 10 + 13 = 36.
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 1 + (10 + 2) + (10 + 0) + (10 + 3));
  action("OPTIONSEXPORTTOEXCEL")->trigger();
  // The compact export goes into the same session, five rows on: 36 + 5 = 41.
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 36 + 5);
  // The session window's Ctrl+E: the compact export once more, into the same workbook.
  emit spreadsheet::ExcelSession::instance().nextExportRequested();
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 41 + 5);
  // All three exports share one workbook file.
  EXPECT_EQ(workbookFiles(), 1);
  // The two exports after the first into its workbook, which the user has open already, say so.
  ASSERT_EQ(prompts.texts().size(), 2);
  for (const QString& told : prompts.texts()) EXPECT_TRUE(told.startsWith(t("The export was added to the workbook ")));

  // A refill drops the marks; then the session's request exports nothing.
  check("USEDATE")->setChecked(true);
  // Turning on the date filter refills the list, and a refill clears every mark.
  EXPECT_EQ(w.markedCount(), 0);
  EXPECT_FALSE(action("REPORTSITEM6")->isEnabled());
  emit spreadsheet::ExcelSession::instance().nextExportRequested();
  // With nothing marked, the session's request leaves the row at 46.
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 46);
}

TEST_F(TimedReportWindowTest, ReactionTestWithoutTrialsAndAMissingPersonPrintWithoutFailing) {
  // Person 999 is never stored, so the list shows an empty name; the test also has no trial times.
  storeReactionTest({.person = 999, .times = {}});
  ScriptedPrompts prompts;
  auto& w = openReport<ReactionReportWindow>("SetupReactionTimeReport");
  ASSERT_EQ(w.rows().size(), 1u);
  EXPECT_EQ(w.rows()[0].name, QString());
  // BUTTON6 marks every row in the list.
  click("BUTTON6");
  EXPECT_EQ(w.markedCount(), 1);
  const QString detail = printed("MENUTEXTREP", "ReactReport");
  EXPECT_TRUE(detail.contains(t("--o--")));
  printed("REPORTSITEM6", "ReactReport2");
  // Neither report raises a prompt.
  EXPECT_EQ(prompts.texts(), QStringList{});
}

// A mean on a half thousandth: the list shows the figure the report prints (the mean kept as a
// 4-byte real, 0.1125 read as 0.113), not the double below it.
TEST_F(TimedReportWindowTest, ReactionListShowsTheMeanTheReportPrints) {
  storeReactionTest({.person = personId, .times = {0.1125}});
  ScriptedPrompts prompts;
  auto& w = openReport<ReactionReportWindow>("SetupReactionTimeReport");
  ASSERT_EQ(w.rows().size(), 1u);
  // Column 5 is the list's mean column; the single time 0.1125 shows as 0.113.
  EXPECT_EQ(list()->model()->data(list()->model()->index(0, 5)).toString().trimmed(), t("0.113"));
  click("BUTTON6");
  EXPECT_TRUE(printed("REPORTSITEM6", "ReactReport2").contains(t("0.113")));
  EXPECT_EQ(prompts.texts(), QStringList{});
}

TEST_F(TimedReportWindowTest, ShuttleWindowMarksPrintsAndExports) {
  const QString longDescription = t("Indoor hall, wooden floor, morning session");
  storeShuttleRun({.person = otherId, .description = t("Outdoor"), .level = 5, .shuttle = 2, .vo2 = 33.3});
  storeShuttleRun({.person = personId, .description = longDescription, .level = 9, .shuttle = 7, .vo2 = 45.06});
  storeShuttleRun({.person = personId, .description = t("Second run"), .level = 10, .shuttle = 1, .vo2 = 46.8});
  ScriptedPrompts prompts;
  auto& w = openReport<ShuttleReportWindow>("SetupShuttleTestReport");
  EXPECT_EQ(w.windowModality(), Qt::WindowModal);
  ASSERT_EQ(w.rows().size(), 3u);
  // The list cuts the description to its first 30 characters.
  EXPECT_EQ(w.rows()[0].description, longDescription.left(30));
  EXPECT_EQ(w.rows()[1].description, t("Second run"));
  EXPECT_FALSE(action("MENUTEXTREP")->isEnabled());
  click("BUTTON6");
  EXPECT_EQ(w.markedCount(), 3);
  EXPECT_TRUE(action("OPTIONSEXPORTTOEXCEL")->isEnabled());
  picture("shuttle_report_window");

  const QString text = printed("MENUTEXTREP", "ShuttleTestReport");
  EXPECT_TRUE(text.contains(t("Shuttle run test")));
  EXPECT_TRUE(text.contains(longDescription.left(30))) << text.toStdString();
  // The printed report holds the same 30-character cut and never the full text.
  EXPECT_FALSE(text.contains(longDescription));
  EXPECT_TRUE(text.contains(t("45.1")));
  // The list's order: both of the runner's tests before the other person's.
  EXPECT_LT(text.indexOf(t("Second run")), text.indexOf(t("Outdoor")));

  action("OPTIONSEXPORTTOEXCEL")->trigger();
  // Six rows after the first export, and eleven after the session's request for another.
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 1 + 1 + 3 + 1);
  emit spreadsheet::ExcelSession::instance().nextExportRequested();
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 11);
  EXPECT_EQ(workbookFiles(), 1);

  // Clearing the marks also disables the export command.
  click("BUTTONCLEARMARKS");
  EXPECT_EQ(w.markedCount(), 0);
  EXPECT_FALSE(action("OPTIONSEXPORTTOEXCEL")->isEnabled());
  // The second export into the open workbook says where it went.
  ASSERT_EQ(prompts.texts().size(), 1);
  EXPECT_TRUE(prompts.texts()[0].startsWith(t("The export was added to the workbook ")));
}

TEST_F(TimedReportWindowTest, StairWindowMarksInItsListsOwnSelectionAndPrints) {
  const int five = storeRecord("Group", {{"GRO:GROUPDESCR", t("Five")}});
  storeStairTest({.person = personId, .group = five, .comments = t("Morning"), .stepHeight = 170,
                  .steps = {{1, 2, 0.5}, {2, 2, 0.4}, {3, 3, 0.5}}});
  // Group 0 and test type 3 print as "Crutches"; the third test has a step height of 0.
  storeStairTest({.person = otherId, .group = 0, .testType = 3, .steps = {{1, 1, 0.5}}});
  storeStairTest({.person = otherId, .stepHeight = 0, .steps = {{1, 1, 0.5}}});  // no height
  ScriptedPrompts prompts;
  auto& w = openReport<StairReportWindow>("SetupStairTestReport");
  EXPECT_EQ(w.windowModality(), Qt::WindowModal);
  ASSERT_EQ(w.rows().size(), 3u);
  EXPECT_EQ(list()->model()->rowCount(), 3);
  EXPECT_EQ(list()->model()->index(0, 2).data().toString().trimmed(), t("Normal"));
  EXPECT_FALSE(action("MENUTEXTREP")->isEnabled());
  // The stair window has no Excel export action at all.
  EXPECT_EQ(action("OPTIONSEXPORTTOEXCEL"), nullptr);

  clickRow(0);
  EXPECT_EQ(w.markedCount(), 1);
  EXPECT_TRUE(action("MENUTEXTREP")->isEnabled());
  // A Control-click adds the third row to the marked first row.
  clickRow(2, Qt::ControlModifier);
  EXPECT_EQ(w.markedCount(), 2);
  click("BUTTON6");
  EXPECT_EQ(w.markedCount(), 3);
  picture("stair_report_window");

  const QString text = printed("MENUTEXTREP", "StairTestReport");
  EXPECT_EQ(text.count(t("Stair-test results")), 3);
  EXPECT_TRUE(text.contains(t("3.75"))) << text.toStdString();  // Left: (3.3354 + 4.16925) / 2 = 3.752325
  EXPECT_TRUE(text.contains(t("Crutches")));
  EXPECT_TRUE(text.contains(t("KINOVAR")));

  click("BUTTONCLEARMARKS");
  EXPECT_EQ(w.markedCount(), 0);
  EXPECT_FALSE(action("MENUTEXTREP")->isEnabled());
  // Marks every row again, so the refill below has marks to drop.
  click("BUTTON6");
  // A refill after "Mark all" lists every row unmarked.
  check("USEDATE")->setChecked(true);
  EXPECT_EQ(w.markedCount(), 0);
  EXPECT_FALSE(action("MENUTEXTREP")->isEnabled());
  // The refill leaves the list view's own selection empty as well as the marks.
  EXPECT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
  EXPECT_EQ(prompts.texts(), QStringList{});
}

// Each selection window's filter captions, tab and menu bar as it has always had them.
TEST_F(TimedReportWindowTest, EachSelectionWindowHasItsOwnFilterCaptions) {
  // One row of expected captions per window; a null entry means the widget or label is absent.
  struct Captions {
    const char* procedure;
    const char* personCheck;
    const char* person;
    const char* period;
    const char* tab;  // none: the filters stand on the window itself
    const char* personLabel;
  };
  const Captions windows[] = {
      {"SetupSprintTestReport", "USEATHLETE", "Limit to Person", "Limit to period", nullptr, nullptr},
      {"SetupReactionTimeReport", "USEPERSON", "Limit to Person", "Limit to Period", nullptr, "Person:"},
      {"SetupShuttleTestReport", "USEPERSON", "Limit to Person", "Limit to Period", nullptr, nullptr},
      {"SetupRunAnalyseReport", "USEATHLETE", "Limit to Person", "Limit to period", "Running analysis", nullptr},
      {"SetupStairTestReport", "USEPERSON", "Limit to Person", "Limit to Period", nullptr, nullptr},
  };
  for (const Captions& c : windows) {
    SCOPED_TRACE(c.procedure);
    // Opened as the base window type, since the five windows differ in type.
    openReport<testkit::KitWindow>(c.procedure);
    ASSERT_NE(check(c.personCheck), nullptr);
    EXPECT_EQ(check(c.personCheck)->text(), t(c.person));
    EXPECT_EQ(check("USEDATE")->text(), t(c.period));
    auto* sheet = report_->findChild<QTabWidget*>(t("SHEET1"));
    // A window without a SHEET1 tab widget compares as an empty caption.
    EXPECT_EQ(sheet ? sheet->tabText(0) : QString(), c.tab ? t(c.tab) : QString());
    QStringList labels;
    // Only labels inside the GROUPPERSON widget count, and most windows have none.
    for (QLabel* label : report_->findChild<QWidget*>(t("GROUPPERSON"))->findChildren<QLabel*>()) labels << label->text();
    EXPECT_EQ(labels, c.personLabel ? QStringList{t(c.personLabel)} : QStringList{});
    // None of these windows carries a HELP action.
    EXPECT_EQ(action("HELP"), nullptr);
  }
}

TEST_F(TimedReportWindowTest, MenuEntriesRunTheWindowsModalOverTheMainFrame) {
  ScriptedPrompts prompts;
  MainFrame frame;
  frame.show();
  for (const char* item : {"REPORTSREPORTREACTIONTIMETEST", "REPORTSREPORTSHUTTLERUNTEST"}) {
    report_selection::SelectionWindow* opened = nullptr;
    QTimer watch;
    // A 5 ms timer looks for the active modal widget, checks its parent and modality and closes
    // it, so the test does not depend on whether trigger returns before or after the window
    // closes.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      opened = qobject_cast<report_selection::SelectionWindow*>(QApplication::activeModalWidget());
      if (!opened) return;
      watch.stop();
      EXPECT_EQ(opened->parentWidget(), &frame);
      EXPECT_EQ(opened->windowModality(), Qt::WindowModal);
      opened->close();
    });
    watch.start(5);
    frame.findChild<QAction*>(t(item))->trigger();
    // If no selection window ever became the active modal widget, opened stays null and the item
    // fails.
    EXPECT_NE(opened, nullptr) << item;
  }
  // The stair report's item stays hidden; its entry point is there.
  EXPECT_FALSE(frame.findChild<QAction*>(t("REPORTSREPORTONSTAIRTESTS"))->isVisible());
  EXPECT_TRUE(WindowEntryPoints::provided(t("SetupStairTestReport")));
  EXPECT_EQ(prompts.texts(), QStringList{});
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
