// The sprint report window end to end, as the menu opens it: stored sprint tests listed by start
// mode and marked in the list view; the single-test, columns and graph reports written as PDFs
// and read back with pdftotext; the graph drawn and written as a picture; the Excel block read
// back with openpyxl, a second one below it and a third asked for by Ctrl+E in the session window;
// the text file against its lines; the .SP5 file read with python3's sqlite3 and imported into an
// empty program folder; and exports into a folder that cannot be written.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "core/picture.h"
#include "core/thread_context.h"
#include "exchange/exchange_import.h"
#include "file_windows/excel_control.h"
#include "file_windows/file_windows.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "report/report_run.h"
#include "reports_field_rehab/field_report_windows.h"
#include "reports_field_rehab/sprint_graph.h"
#include "reports_field_rehab/sprint_report_window.h"
#include "shell/main_frame.h"
#include "shell/window_entry_points.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/openpyxl_check.h"
#include "spreadsheet/workbook_files.h"
#include "support/latin1.h"
#include "support/field_test_rows.h"
#include "support/program_window_harness.h"
#include "support/records_fixture.h"
#include "support/temp_home.h"
#include "support/without_permission_override.h"
#include "support/screenshots.h"

namespace kinovar::reports_field_rehab {
namespace {

using namespace kinovar::testing;
using spreadsheet::ExcelSession;

using kinovar::testing::t;

constexpr int32_t kDay = 80000;

// An import into an empty program folder asks nothing: no person, exercise or group to pair.
class NothingToPair : public exchange::ImportDialogue {
 public:
  bool samePerson(const tables::Record&, const tables::Record&) override { return false; }
  bool sameExercise(const tables::Record&, const tables::Record&) override { return false; }
  void synchroniseGroups(std::vector<exchange::GroupRow>, std::vector<exchange::GroupRow>) override {}
};

// The rows of `table` without the fields the import numbers afresh.
std::vector<std::map<QString, QVariant>> rowsWithout(const char* table, std::initializer_list<const char*> numbered) {
  std::vector<std::map<QString, QVariant>> rows = storedRows(table);
  for (auto& row : rows)
    for (const char* field : numbered) row.erase(t(field));
  return rows;
}

class SprintReportWindowTest : public ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    reports_field_rehab::provideFieldReportWindows();
    file_windows::provideFileWindows();
    spreadsheet::WorkbookFiles::setOpener([](const QString&) { return true; });
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
    runner = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Runner, Ru")}});
    other = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Sprinter, Si")}});
  }
  void TearDown() override {
    report::ReportRun::writePdfInstead({});
    WindowEntryPoints::closeThreadWindows();
    ExcelSession::instance().end();
    spreadsheet::WorkbookFiles::setOpener({});
    ProgramWindowHarness::TearDown();
  }

  SprintReportWindow& openReport() {
    open(t("SetupSprintTestReport"));
    return static_cast<SprintReportWindow&>(*window);
  }
  SprintReportWindow& report() { return static_cast<SprintReportWindow&>(*window); }
  QAction* action(const char* name) { return window->findChild<QAction*>(t(name)); }
  QTableView* list() { return window->findChild<QTableView*>(t("LIST1")); }
  void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    QTableView* view = list();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(view->model()->index(row, 0)).center());
  }
  void markAll() { window->findChild<QPushButton*>(t("BUTTON6"))->click(); }

  static QString pdfText(const QString& pdf) {
    QProcess pdftotext;
    pdftotext.start(t("pdftotext"), {t("-layout"), pdf, t("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  }
  QString printed(const char* procedure) {
    const QString pdf = home.path(t("pdf/%1.pdf").arg(t(procedure)));
    EXPECT_TRUE(QFile::exists(pdf)) << procedure;
    // Kept beside the window pictures, to be looked at as printed.
    QFile::remove(screenshot(procedure) + t(".pdf"));
    QFile::copy(pdf, screenshot(procedure) + t(".pdf"));
    return pdfText(pdf);
  }
  static QString screenshot(const char* name) {
    return kinovar::testing::screenshotPath(name);
  }
  // The name dialog answered with `name`, or closed without one for an empty name.
  static void answerName(ModalScript& script, const char* name) {
    script.then([name](QWidget* dialog) {
      if (*name == 0) {
        dialog->close();
        return;
      }
      type(dialog, "FILENAME", t(name));
      click(dialog, "BUTTONOK");
    });
  }
  static QStringList workbooks() {
    return QDir(ProgramFolder::resolve(t("export"))).entryList({t("*.xlsx")}, QDir::Files, QDir::Time);
  }

  // Three tests of the runner leaving the mat (two at 10/20/30 m, one at 10/30 m), one of the
  // other person's with a flying start.
  void storeThree() {
    first = storeSprintTest({.person = runner, .date = kDay, .time = 9 * 360000,
                             .splits = {{10, 1.9F}, {20, 3.1F}, {30, 4.2F}}, .velocityMeter = true});
    second = storeSprintTest({.person = runner, .date = kDay + 1, .time = 10 * 360000,
                              .splits = {{10, 2.0F}, {30, 4.6F}}});
    third = storeSprintTest({.person = runner, .date = kDay + 2, .time = 11 * 360000,
                             .splits = {{10, 2.1F}, {20, 3.3F}, {30, 4.4F}}});
    flying = storeSprintTest({.person = other, .date = kDay, .startMode = 3, .splits = {{10, 1.2F}, {20, 2.3F}}});
  }

  int runner = 0, other = 0;
  int first = 0, second = 0, third = 0, flying = 0;
};

TEST_F(SprintReportWindowTest, TheMenuEntryRunsTheWindowModalOverTheMainFrame) {
  ScriptedPrompts prompts;
  MainFrame frame;
  frame.show();
  SprintReportWindow* opened = nullptr;
  QTimer watch;
  // Inside the window's own loop: it is the modal one, standing over the frame; closing it ends the loop.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    opened = qobject_cast<SprintReportWindow*>(QApplication::activeModalWidget());
    if (!opened) return;
    watch.stop();
    EXPECT_EQ(opened->parentWidget(), &frame);
    EXPECT_EQ(opened->windowModality(), Qt::WindowModal);
    EXPECT_EQ(opened->windowTitle(), t("Create report from Sprint results"));
    opened->close();
  });
  watch.start(5);
  frame.findChild<QAction*>(t("REPORTSSPRINT"))->trigger();
  EXPECT_NE(opened, nullptr);
  EXPECT_EQ(prompts.texts(), QStringList{});
}

TEST_F(SprintReportWindowTest, TheWindowListsByStartModeAndPrintsTheSingleTests) {
  storeThree();
  SprintReportWindow& w = openReport();
  EXPECT_EQ(w.windowModality(), Qt::WindowModal);
  EXPECT_EQ(w.sprintFilters().startMode, 2);
  ASSERT_EQ(w.rows().size(), 3u);
  EXPECT_EQ(w.rows()[0].name, t("Runner, Ru"));
  EXPECT_FALSE(action("MENUSINGLETESTS")->isEnabled());
  EXPECT_FALSE(action("MENUGRAPHIC")->isEnabled());

  auto* modes = w.findChild<QGroupBox*>(t("STARTMODE"));
  ASSERT_NE(modes, nullptr);
  const QList<QRadioButton*> buttons = modes->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_TRUE(buttons[1]->isChecked());  // "Leaving mat" at opening
  buttons[2]->click();  // flying start
  ASSERT_EQ(w.rows().size(), 1u);
  EXPECT_EQ(w.rows()[0].testNo, flying);
  buttons[1]->click();
  ASSERT_EQ(w.rows().size(), 3u);

  clickRow(0);
  clickRow(2, Qt::ShiftModifier);
  EXPECT_EQ(w.markedCount(), 3);
  EXPECT_TRUE(action("MENUSINGLETESTS")->isEnabled());
  EXPECT_TRUE(action("MENUCOLUMNS")->isEnabled());
  EXPECT_TRUE(action("MENUEXPORTDATA")->isEnabled());
  EXPECT_TRUE(action("MENUGRAPHIC")->isEnabled());
  EXPECT_TRUE(w.grab().save(screenshot("sprint_report_window.png")));

  action("MENUSINGLETESTS")->trigger();
  const QString text = printed("SprintTestReport");
  EXPECT_TRUE(text.contains(t("Sprint-test results"))) << text.toStdString();
  EXPECT_EQ(text.count(t("Runner, Ru")), 3);
  EXPECT_EQ(text.count(t("--o--")), 3);
  EXPECT_TRUE(text.contains(t("KINOVAR")));
  EXPECT_TRUE(text.contains(t("Leaving mat")));
  EXPECT_TRUE(QRegularExpression(t(R"(20\s*m\s+3\.100\s*s\s+6\.45\s*m/s\s+8\.33\s*m/s)")).match(text).hasMatch())
      << text.toStdString();
  EXPECT_EQ(w.markedCount(), 0);  // the window is reset after the report
  EXPECT_FALSE(action("MENUSINGLETESTS")->isEnabled());
}

TEST_F(SprintReportWindowTest, SixMarkedTestsHaveNoGraphAndTheBestTrialFilterListsTheFaster) {
  for (int i = 0; i < 6; ++i)
    storeSprintTest({.person = runner, .date = kDay, .totalDistance = 30.5F, .totalTime = 4.0F + 0.1F * float(i),
                     .splits = {{10, 1.9F}, {30, 4.2F}}});
  SprintReportWindow& w = openReport();
  markAll();
  EXPECT_EQ(w.markedCount(), 6);
  EXPECT_TRUE(action("MENUCOLUMNS")->isEnabled());
  EXPECT_FALSE(action("MENUGRAPHIC")->isEnabled());
  w.findChild<QCheckBox*>(t("USEBEST"))->setChecked(true);
  ASSERT_EQ(w.rows().size(), 1u);
  EXPECT_FLOAT_EQ(w.rows()[0].totalTime, 4.0F);
  EXPECT_EQ(w.markedCount(), 0);
}

TEST_F(SprintReportWindowTest, TheColumnsReportPrintsAtMostFifteenDistancesAndTheirMeans) {
  std::vector<StoredSplit> splits;
  for (int16_t d = 1; d <= 17; ++d) splits.push_back({int16_t(d * 10), 1.0F * d});
  storeSprintTest({.person = runner, .date = kDay, .splits = splits});
  storeSprintTest({.person = other, .date = kDay, .splits = {{10, 2.0F}, {20, 3.0F}}});
  openReport();
  markAll();
  action("MENUCOLUMNS")->trigger();
  const QString text = printed("SprintTestReport2");
  EXPECT_TRUE(text.contains(t("Sprint tests"))) << text.toStdString();
  EXPECT_TRUE(text.contains(t("Time Intervals[s] at Distance[m]")));
  EXPECT_TRUE(text.contains(t("Start mode:")));
  EXPECT_TRUE(text.contains(t("150")));
  EXPECT_FALSE(text.contains(t("160")));  // the 16th distance is in the exports only
  EXPECT_TRUE(QRegularExpression(t(R"(Average\[s\]:\s+1\.500\s+2\.500\s+3\.000)")).match(text).hasMatch())
      << text.toStdString();
}

TEST_F(SprintReportWindowTest, TheGraphDrawsTwoTestsFromTheOriginAndPrintsItsPicture) {
  storeThree();
  SprintReportWindow& w = openReport();
  clickRow(0);
  clickRow(1, Qt::ControlModifier);
  ASSERT_EQ(w.markedCount(), 2);
  bool seen = false;
  ModalScript script;
  script.then([&](QWidget* modal) {
    auto* graph = qobject_cast<SprintGraphWindow*>(modal);
    ASSERT_NE(graph, nullptr);
    seen = true;
    EXPECT_EQ(graph->windowTitle(), t("Sprint-test"));
    const charts::ChartModel& time = graph->view()->model();
    ASSERT_EQ(time.curves.size(), 2u);
    EXPECT_EQ(time.curves[0].color, 1);
    EXPECT_EQ(time.curves[1].color, 4);
    for (const charts::ChartCurve& curve : time.curves) {
      EXPECT_EQ(curve.x.front(), 0.0);
      EXPECT_EQ(curve.y.front(), 0.0);
    }
    EXPECT_TRUE(time.curves[0].name.startsWith(t("Runner, Ru ") + formatPicture(u"@D7", double(kDay))));
    EXPECT_TRUE(graph->grab().save(screenshot("sprint_graph.png")));
    // The picture is the chart at the view's size; the view follows the window's.
    const QSize before = graph->view()->size();
    graph->resize(graph->width() + 100, graph->height() + 60);
    QApplication::processEvents();
    EXPECT_GT(graph->view()->width(), before.width());

    // The graph read SprRep when it opened: emptied now, a switch of the type still draws both.
    tables::TableAccess& rep = tables::TableAccess::of(t("SprRep"));
    ASSERT_TRUE(rep.open());
    ASSERT_TRUE(rep.removeAll(tables::Prompting::Silent));
    graph->findChild<QGroupBox*>(t("GRAPHTYPE"))->findChildren<QRadioButton*>()[1]->click();
    EXPECT_EQ(graph->graphType(), SprintGraphType::IntervalVelocity);
    const charts::ChartModel& velocity = graph->view()->model();
    ASSERT_EQ(velocity.curves.size(), 2u);
    // The first test's interval from 10 to 20 m is drawn at 15 m: 10 m in 1.2 s.
    EXPECT_EQ(velocity.curves[0].x[2], 15.0);
    EXPECT_NEAR(velocity.curves[0].y[2], 10.0 / 1.2, 1e-4);
    EXPECT_EQ(velocity.y.title, t("Interval velocity[m/s]"));
    EXPECT_TRUE(charts::writePicture(velocity, QSize(640, 400), screenshot("sprint_graph_chart.png")));
    rep.close();
    // Written again with the rows for the printed report.
    ASSERT_TRUE(writeSprRep({{first, t("Runner, Ru"), kDay, 0, t("Leaving mat"), 0, 0, 0, 0},
                             {first, t("Runner, Ru"), kDay, 0, t("Leaving mat"), 10, 1.9F, 5.26F, 5.26F}})
                    .written);
    graph->findChild<QPushButton*>(t("BUTTON1"))->click();
    // The window writes the name in capitals, the report reads it in small letters: one file.
    const QString picture = ProgramFolder::resolve(charts::pictureFileName(t("TMPGRP1.WMF")));
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_EQ(picture, ProgramFolder::resolve(charts::pictureFileName(t("tmpgrp1.wmf"))));
    graph->findChild<QPushButton*>(t("BUTTON3"))->click();
  });
  action("MENUGRAPHIC")->trigger();
  EXPECT_TRUE(seen);
  const QString text = printed("SprintGraphReport");
  EXPECT_TRUE(text.contains(t("Sprint-test results"))) << text.toStdString();
  EXPECT_TRUE(text.contains(t("Kinovar")));
  QProcess images;
  images.start(t("pdfimages"), {t("-list"), home.path(t("pdf/SprintGraphReport.pdf"))});
  ASSERT_TRUE(images.waitForFinished(30000));
  EXPECT_GE(QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3);
  EXPECT_EQ(w.markedCount(), 0);
}

TEST_F(SprintReportWindowTest, TheExcelBlockLeavesItsEmptyColumnAndTheNextBlockTwoRowsBelow) {
  using spreadsheet::testing::cell;
  storeThree();
  SprintReportWindow& w = openReport();
  markAll();
  ScriptedPrompts prompts;  // a later export into the workbook says where it went
  action("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  action("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();  // the second block below the first
  ASSERT_EQ(workbooks().size(), 1);
  EXPECT_TRUE(ExcelSession::instance().isOpen());

  // Ctrl+E in the session window asks the report window for the same export once more.
  file_windows::ExcelControlWindow* session = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* found = dynamic_cast<file_windows::ExcelControlWindow*>(top)) session = found;
  ASSERT_NE(session, nullptr);
  session->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(session));
  QTest::keyClick(session, Qt::Key_E, Qt::ControlModifier);
  // Each block: start mode, group, titles, three tests, averages and an empty row.
  EXPECT_EQ(ExcelSession::instance().row(), 1 + 3 * 8);
  EXPECT_EQ(w.markedCount(), 3);  // an export is no report: the marks stay

  QJsonArray cells;
  const auto add = [&](int row, char column, const char* key, QJsonValue value) {
    cells.append(cell("Sheet1", QStringLiteral("%1%2").arg(QChar(column)).arg(row).toLatin1().constData(), {{key, value}}));
  };
  for (int block = 0; block < 3; ++block) {
    const int r = 1 + 8 * block;
    add(r, 'A', "text", t("Start mode:"));
    add(r, 'B', "text", t("Leaving mat"));
    add(r + 1, 'A', "text", t("Group:"));
    add(r + 1, 'B', "text", t("All persons"));
    add(r + 2, 'A', "text", t("Name"));
    add(r + 2, 'B', "text", t("Date"));
    add(r + 2, 'C', "text", QJsonValue());
    add(r + 2, 'D', "text", t("10m"));
    add(r + 2, 'F', "text", t("30m"));
    add(r + 3, 'A', "text", t("Runner, Ru"));
    add(r + 3, 'B', "day", kDay);
    add(r + 3, 'C', "text", QJsonValue());
    add(r + 3, 'D', "number", 1.9);
    add(r + 3, 'F', "number", 4.2);
    add(r + 4, 'E', "number", 0.0);  // the second test has no 20 m split
    add(r + 6, 'A', "text", t("Averages:"));
    add(r + 6, 'C', "text", QJsonValue());
    add(r + 6, 'E', "number", 3.2);  // (3.1 + 3.3) / 2 over the two tests that have it
    add(r + 6, 'F', "number", 4.4);
    add(r + 7, 'A', "text", QJsonValue());
  }
  QJsonArray widths{QJsonObject{{t("sheet"), t("Sheet1")}, {t("column"), t("A")}, {t("width"), 25}},
                    QJsonObject{{t("sheet"), t("Sheet1")}, {t("column"), t("B")}, {t("width"), 15}}};
  const QJsonObject expected{{t("sheets"), QJsonArray{t("Sheet1")}}, {t("active"), t("Sheet1")},
                             {t("cells"), cells}, {t("widths"), widths}};
  const QDir exports(ProgramFolder::resolve(t("export")));
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(exports.filePath(workbooks()[0]), expected, home.root()), QString());
}

// With no test marked (the one clicked for a preview is no longer marked after it) the Excel
// and text exports say so and write nothing: no sheet of headings, no session begun, no name
// asked for a file that would hold no test.
TEST_F(SprintReportWindowTest, AnExportWithNothingMarkedSaysSoAndWritesNothing) {
  storeThree();
  SprintReportWindow& w = openReport();
  ASSERT_EQ(w.markedCount(), 0);
  const QStringList textFiles = QDir(home.path(t("mascii"))).entryList(QDir::Files);
  for (const char* item : {"OPTIONSEXPORTEXPORTTOEXCEL", "MENUEXPORTASCII"}) {
    SCOPED_TRACE(item);
    ScriptedPrompts prompts;
    ModalScript script;  // a name dialog would be a window it did not expect
    action(item)->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{t("No tests marked")});
  }
  ScriptedPrompts prompts;
  ExcelSession::instance().requestNextExport();  // the session's Ctrl+E, the same export
  EXPECT_EQ(prompts.texts(), QStringList{t("No tests marked")});
  EXPECT_TRUE(workbooks().isEmpty());
  EXPECT_FALSE(ExcelSession::instance().isOpen());
  EXPECT_EQ(QDir(home.path(t("mascii"))).entryList(QDir::Files), textFiles);
}

// The text file and the workbook of one export name the chosen group alike.
TEST_F(SprintReportWindowTest, TheTextFileAndTheWorkbookNameTheGroupAlike) {
  using spreadsheet::testing::cell;
  const int squad = storeRecord("Group", {{"GRO:GROUPDESCR", t("Squad")}});
  storeRecord("Group2", {{"GRO2:GROUPNO", squad}, {"GRO2:ATHID", runner}});
  storeThree();
  openReport();
  auto* groups = window->findChild<QComboBox*>(t("GLO:GROUP"));
  ASSERT_TRUE(groups);
  groups->setCurrentIndex(groups->findText(t("Squad")));
  ASSERT_EQ(groups->currentText(), t("Squad"));
  markAll();
  action("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  {
    ModalScript script;
    answerName(script, "squad");
    ScriptedPrompts prompts;
    action("MENUEXPORTASCII")->trigger();
  }
  QFile file(home.path(t("mascii/squad.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(file.readAll()).split(u'\n').value(1), t("Group:Squad"));
  ASSERT_EQ(workbooks().size(), 1);
  const QJsonObject expected{{t("sheets"), QJsonArray{t("Sheet1")}}, {t("active"), t("Sheet1")},
                             {t("cells"), QJsonArray{cell("Sheet1", "B2", {{"text", t("Squad")}})}}};
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(QDir(ProgramFolder::resolve(t("export"))).filePath(workbooks()[0]),
                                                    expected, home.root()),
            QString());
}

TEST_F(SprintReportWindowTest, TheExcelHeadingsNameEveryDistanceBeyondTheThirtieth) {
  using spreadsheet::testing::cell;
  std::vector<StoredSplit> splits;
  for (int16_t d = 1; d <= 35; ++d) splits.push_back({int16_t(d * 2), 0.25F * d});
  storeSprintTest({.person = runner, .date = kDay, .splits = splits});
  openReport();
  markAll();
  action("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  ASSERT_EQ(workbooks().size(), 1);
  QJsonArray cells;
  for (int k = 0; k < 35; ++k) {
    // Distance k + 1 in column D + k.
    const int column = 4 + k;
    QString name;
    for (int c = column; c > 0; c = (c - 1) / 26) name.prepend(QChar(char16_t(u'A' + (c - 1) % 26)));
    cells.append(cell("Sheet1", (name + t("3")).toLatin1().constData(), {{"text", QStringLiteral("%1m").arg(2 * (k + 1))}}));
    cells.append(cell("Sheet1", (name + t("4")).toLatin1().constData(), {{"number", 0.25 * (k + 1)}}));
  }
  const QJsonObject expected{{t("sheets"), QJsonArray{t("Sheet1")}}, {t("active"), t("Sheet1")}, {t("cells"), cells}};
  const QDir exports(ProgramFolder::resolve(t("export")));
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(exports.filePath(workbooks()[0]), expected, home.root()), QString());
}

TEST_F(SprintReportWindowTest, TheTextFileHasItsLinesAndACancelledNameWritesNothing) {
  storeThree();
  openReport();
  markAll();
  const QString path = home.path(t("mascii/sprints.txt"));
  {
    ScriptedPrompts prompts;
    ModalScript script;
    answerName(script, "sprints");
    action("MENUEXPORTASCII")->trigger();
    // The user is told which file was written.
    EXPECT_EQ(prompts.texts(), QStringList{t("The file %1 was written.").arg(ProgramFolder::resolve(t("mascii\\sprints.txt")))});
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  file.close();
  const auto number = [](int test) { return QString::number(test).rightJustified(6); };
  const QString date0 = formatPicture(u"@D8", double(kDay)), date1 = formatPicture(u"@D8", double(kDay + 1)),
                date2 = formatPicture(u"@D8", double(kDay + 2));
  const QStringList golden{t("StartMode:Leaving mat                   "),
                           t("Group:All persons"),  // the group chosen, as the workbook names it
                           t("Test no;Name;Date; 10; 20; 30"),
                           number(first) + t(";Runner, Ru;") + date0 + t(";   1,900;   3,100;   4,200"),
                           number(second) + t(";Runner, Ru;") + date1 + t(";   2,000;   0,000;   4,600"),
                           number(third) + t(";Runner, Ru;") + date2 + t(";   2,100;   3,300;   4,400")};
  EXPECT_EQ(QString::fromLatin1(written), golden.join(QLatin1Char('\n')) + QLatin1Char('\n'));

  // The dialog closed without a name: the file of the last export stays as it was.
  {
    ModalScript script;
    answerName(script, "");
    clickRow(0);
    action("MENUEXPORTASCII")->trigger();
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), written);
}

TEST_F(SprintReportWindowTest, TheExchangeFileCarriesTheTestsWithTheirPersonAndImportsIntoAnEmptyFolder) {
  const int squad = storeRecord("Group", {{"GRO:GROUPDESCR", t("Squad")}});
  storeRecord("Group2", {{"GRO2:GROUPNO", squad}, {"GRO2:ATHID", runner}});
  first = storeSprintTest({.person = runner, .group = squad, .date = kDay, .splits = {{10, 1.9F}, {20, 3.1F}},
                           .velocityMeter = true});
  second = storeSprintTest({.person = runner, .group = squad, .date = kDay + 1, .splits = {{10, 2.0F}}});
  openReport();
  markAll();
  {
    ModalScript script;
    answerName(script, "");  // cancelled: no file at all, no ".SP5"
    action("MENUEXPORTDATA")->trigger();
  }
  EXPECT_TRUE(QDir(ProgramFolder::resolve(t("export"))).entryList(QDir::Files).isEmpty());
  {
    ModalScript script;
    answerName(script, "sprints");
    ScriptedPrompts prompts;
    action("MENUEXPORTDATA")->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{t("The file %1 was written.").arg(QDir(ProgramFolder::resolve(t("export"))).filePath(t("sprints.SP5")))});
  }
  const QStringList files = QDir(ProgramFolder::resolve(t("export"))).entryList({t("*.SP5"), t("*.sp5")}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  const QString exchange = QDir(ProgramFolder::resolve(t("export"))).filePath(files[0]);
  QProcess python;
  python.start(t("python3"), {t("-c"), t(R"(import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
for table in ("AthleteEXP", "GroupEXP", "Group2EXP", "SprintTest1EXP", "SprintTest2EXP", "SprintTest3EXP"):
    print(table, c.execute("select count(*) from " + table).fetchone()[0])
print("names", ",".join(r[0] for r in c.execute("select athname from AthleteEXP")))
)"), exchange});
  ASSERT_TRUE(python.waitForFinished(30000));
  const QString counts = QString::fromUtf8(python.readAllStandardOutput());
  EXPECT_EQ(counts, t("AthleteEXP 1\nGroupEXP 1\nGroup2EXP 1\nSprintTest1EXP 2\nSprintTest2EXP 3\nSprintTest3EXP 1\n"
                      "names Runner, Ru\n"))
      << counts.toStdString() << python.readAllStandardError().toStdString();

  // Imported into an empty program folder, the tests come back as they were stored.
  const auto splits = rowsWithout("SprintTest2", {});
  const auto curves = rowsWithout("SprintTest3", {});
  const auto headers = rowsWithout("SprintTest1", {"SPRT1:GROUPNO"});
  window.reset();
  ThreadContext::current().releaseSlots();
  tables::Databases::closeAll();
  {
    TempHome empty;
    QDir(empty.root()).mkpath(t("data"));
    NothingToPair dialogue;
    const exchange::ImportOutcome outcome = exchange::ExchangeImport(dialogue).run(exchange);
    EXPECT_EQ(outcome.ended, exchange::ImportOutcome::Ended::Copied) << outcome.message.toStdString();
    EXPECT_EQ(outcome.imported, 2);
    EXPECT_EQ(rowsWithout("SprintTest1", {"SPRT1:GROUPNO"}), headers);
    EXPECT_EQ(rowsWithout("SprintTest2", {}), splits);
    EXPECT_EQ(rowsWithout("SprintTest3", {}), curves);
    ASSERT_EQ(storedRows("ATHLETE").size(), 1u);
    EXPECT_EQ(storedRows("ATHLETE")[0][t("ATH:ATHNAME")].toString(), t("Runner, Ru"));
    ThreadContext::current().releaseSlots();
    tables::Databases::closeAll();
  }
}

TEST_F(SprintReportWindowTest, ExportsIntoAFolderThatCannotBeWrittenSaySoAndClaimNothing) {
  storeThree();
  openReport();
  markAll();
  const QString exports = ProgramFolder::resolve(t("export"));
  QDir().mkpath(exports);
  QFile::setPermissions(exports, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  ScriptedPrompts prompts;
  {
    WithoutPermissionOverride asUser;
    action("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  }
  QFile::setPermissions(exports, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ASSERT_EQ(prompts.texts().size(), 1);
  EXPECT_TRUE(workbooks().isEmpty());
  EXPECT_EQ(storedRows("SprintTest1").size(), 4u);  // the stored tests are as they were
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
