// The rehab report window end to end: stored rehab tests of several persons, sides and sub types,
// the window made by its procedure name, the test type, exercise, filters and marks chosen as a
// user does, the comparison and curves in the list and the graph, the graph's pictures, and
// "&Print result" written as a PDF and read back with pdftotext. No unit takes part.
#include "reports_field_rehab/rehab_report_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "charts/chart_output.h"
#include "core/day_time.h"
#include "file_windows/export_names.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "report/report_run.h"
#include "reports_field_rehab/field_report_windows.h"
#include "reports_field_rehab/rehab_report_model.h"
#include "shell/main_frame.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/openpyxl_check.h"
#include "spreadsheet/workbook_files.h"
#include "support/latin1.h"
#include "support/field_test_rows.h"
#include "support/folder_snapshot.h"
#include "support/program_window_harness.h"
#include "support/raw_connection.h"
#include "support/records_fixture.h"
#include "tables/catalogue/catalogue.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"
#include "support/screenshots.h"
#include "support/shipped_language.h"

namespace kinovar::reports_field_rehab {
namespace {

using kinovar::testing::StoredRehabTest;
using kinovar::testing::storeRecord;
using kinovar::testing::storeRehabTest;

using kinovar::testing::t;
using spreadsheet::testing::cell;
using spreadsheet::testing::checkedByOpenpyxl;

class RehabReportWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideFieldReportWindows();
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
    anna = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Berg, Anna")}});
    carl = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Alm, Carl")}});
    squad = storeRecord("Group", {{"GRO:GROUPDESCR", t("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", squad}, {"GRO2:ATHID", carl}});
    legPress = storeRecord("MACHINE", {{"MAC:MACHINE", t("Leg press")}, {"MAC:MACHINETYPE", 1}});
    kneeHold = storeRecord("MACHINE", {{"MAC:MACHINE", t("Knee hold")}, {"MAC:MACHINETYPE", 5}});
  }
  void TearDown() override {
    report::ReportRun::writePdfInstead({});
    spreadsheet::WorkbookFiles::setOpener({});  // a test's, also when an assertion ended it early
    w_.reset();
    ProgramWindowHarness::TearDown();
  }

  // A dynamic test of `person` on the leg press.
  int dynamic(int testNo, int32_t person, int16_t side, float peak, int32_t subType = 12, int32_t day = 80000) {
    return storeRehabTest({.testNo = testNo,
                           .person = person,
                           .exercise = legPress,
                           .subType = subType,
                           .date = day,
                           .time = 360000 + testNo,
                           .side = side,
                           .samples = 300,
                           .shiftPoint = subType == 13 ? 100 : 0,
                           .externalLoad = 20,
                           .totalLoad = 60,
                           .maxCon = peak,
                           .avgCon = peak / 2,
                           .maxConAt = 0.5f,
                           // Power rising and falling over the test; the load lowered to the shift point, then lifted.
                           .value = [peak](int i) { return 1.0f + peak * float(std::sin(3.14159 * (i + 1) / 301.0)); },
                           .position =
                               [shift = subType == 13 ? 100 : 0](int i) {
                                 return i < shift ? 0.3f - 0.003f * float(i)
                                                  : 0.3f - 0.003f * float(shift) + 0.002f * float(i - shift);
                               }});
  }

  RehabReportWindow& open() {
    w_.reset(static_cast<RehabReportWindow*>(testkit::makeTestWindow(t("RehabReport"), nullptr)));
    EXPECT_TRUE(w_);
    w_->openTest();
    w_->show();
    return *w_;
  }
  template <class T>
  T* child(const char* name) {
    T* found = w_->findChild<T*>(t(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QAction* action(const char* name) { return child<QAction>(name); }
  // The next file name dialog answered with `name`.
  static void nameTheFile(kinovar::testing::ModalScript& script, const char* name) {
    script.then([name](QWidget* dialog) {
      kinovar::testing::type(dialog, "FILENAME", t(name));
      kinovar::testing::click(dialog, "BUTTONOK");
    });
  }

  void chooseType(int row) { child<QListWidget>("LISTTESTTYPE")->setCurrentRow(row); }
  void chooseExercise(int32_t id) {
    auto* list = child<QComboBox>("GLO:EXERCISE");
    list->setCurrentIndex(list->findData(id));
  }
  void openOnLegPress() {
    open();
    chooseType(0);
    chooseExercise(legPress);
  }
  void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    auto* view = child<QTableView>("LISTTESTS");
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
  }
  std::vector<QString> column(int c) {
    auto* view = child<QTableView>("LISTTESTS");
    std::vector<QString> texts;
    for (int r = 0; r < view->model()->rowCount(); ++r) texts.push_back(view->model()->index(r, c).data().toString());
    return texts;
  }
  void savePicture(const char* name) {
    EXPECT_TRUE(charts::writePicture(w_->graph(), QSize(640, 400), kinovar::testing::screenshotPath(t(name))));
  }
  QString printedText() {
    action("REPORTSPRINTRESULT")->trigger();
    const QString pdf = home.path(t("pdf/RehabCompareReport.pdf"));
    EXPECT_TRUE(QFile::exists(pdf));
    QProcess pdftotext;
    pdftotext.start(t("pdftotext"), {t("-layout"), pdf, t("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  }

  int32_t anna = 0, carl = 0, squad = 0, legPress = 0, kneeHold = 0;
  std::unique_ptr<RehabReportWindow> w_;
};

TEST_F(RehabReportWindowTest, ListsComparesAndDrawsTheMarkedTests) {
  dynamic(1, anna, 2, 1000, 13);
  dynamic(2, anna, 2, 1100);
  dynamic(3, anna, 3, 900);
  dynamic(4, carl, 1, 700);
  storeRehabTest({.testNo = 5, .person = anna, .exercise = kneeHold, .testType = 3, .samples = 100, .maxCon = 300});
  RehabReportWindow& w = open();
  EXPECT_EQ(w.windowModality(), Qt::WindowModal);
  EXPECT_TRUE(w.rows().empty());
  EXPECT_FALSE(action("REPORTSPRINTRESULT")->isEnabled());
  EXPECT_TRUE(action("MENUXAXISPOS")->isChecked());
  EXPECT_TRUE(action("COLSIDE")->isChecked());
  chooseType(0);
  EXPECT_TRUE(w.rows().empty()) << "no exercise chosen yet";
  EXPECT_TRUE(action("TRANSFERTOMAXPOWER")->isEnabled());
  EXPECT_EQ(w.parameter(), RehabParameter::TrueConcentricPower);
  child<QListWidget>("LISTCOMPARE")->setCurrentRow(1);
  chooseExercise(legPress);
  // By name, then date and time: Alm before Berg.
  ASSERT_EQ(w.rows().size(), 4u);
  EXPECT_EQ(column(kRehabNameColumn),
            (std::vector<QString>{t("Alm, Carl"), t("Berg, Anna"), t("Berg, Anna"), t("Berg, Anna")}));
  EXPECT_EQ(column(kRehabTestTypeColumn), (std::vector<QString>{t("Con"), t("Ecc-Con"), t("Con"), t("Con")}));
  EXPECT_EQ(column(kRehabParameterColumn)[1], t("1000"));
  EXPECT_EQ(child<QTableView>("LISTTESTS")->model()->headerData(kRehabLoadColumn, Qt::Horizontal).toString(),
            t("Load kg"));

  clickRow(1);
  clickRow(3, Qt::ShiftModifier);
  EXPECT_EQ(w.markedTestNumbers(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(action("REPORTSPRINTRESULT")->isEnabled());
  EXPECT_EQ(column(kRehabIdColumn), (std::vector<QString>{t(""), t("#1"), t("#2"), t("#3")}));
  // The unmarked row is compared with nothing: blank, not a "0" that reads as 0 % difference.
  EXPECT_EQ(column(kRehabBothColumn), (std::vector<QString>{t(""), t("n/a"), t("n/a"), t("n/a")}));
  EXPECT_EQ(column(kRehabLeftColumn), (std::vector<QString>{t(""), t("0.000"), t("10.00"), t("-18.18")}));
  EXPECT_EQ(column(kRehabRightColumn), (std::vector<QString>{t(""), t("11.11"), t("22.22"), t("0.000")}));
  // Two Left tests share a colour; the Id cells show it.
  const RehabCurves& c = w.curves();
  ASSERT_EQ(c.curves.size(), 3u);
  EXPECT_EQ(c.shift, 100);
  EXPECT_EQ(c.curves[0].colour, 2);
  EXPECT_EQ(c.curves[1].colour, 2);
  EXPECT_EQ(c.curves[2].colour, 4);
  ASSERT_EQ(w.graph().curves.size(), 3u);
  // The two Left tests stay apart on the graph: the second one dashed.
  EXPECT_EQ(w.graph().curves[0].line, charts::LineStyle::Solid);
  EXPECT_EQ(w.graph().curves[1].line, charts::LineStyle::Dash);
  EXPECT_EQ(w.graph().curves[2].line, charts::LineStyle::Solid);
  EXPECT_EQ(w.graph().x.title, t("Position[m]"));
  savePicture("rehab_report_position_side.png");
  action("COLIND")->trigger();
  EXPECT_TRUE(action("COLIND")->isChecked());
  EXPECT_FALSE(action("COLSIDE")->isChecked());
  EXPECT_EQ(w.curves().curves[0].colour, 0);
  EXPECT_EQ(w.graph().curves[0].color, 0);
  savePicture("rehab_report_position_test.png");
  action("MENUXAXISTIME")->trigger();
  EXPECT_EQ(w.graph().x.title, t("Time[s]"));
  EXPECT_DOUBLE_EQ(w.graph().sharedX.front(), -0.99);
  savePicture("rehab_report_time_test.png");
  action("COLSIDE")->trigger();
  savePicture("rehab_report_time_side.png");

  // "Clear Marks" and "Mark all" take effect at once: Ids, curves and menus follow them.
  child<QPushButton>("BUTTONUNMARK")->click();
  EXPECT_TRUE(w.markedTestNumbers().empty());
  EXPECT_FALSE(action("REPORTSPRINTRESULT")->isEnabled());
  EXPECT_TRUE(w.curves().curves.empty());
  clickRow(0);
  EXPECT_EQ(w.markedTestNumbers(), std::vector<int32_t>{4});
  child<QPushButton>("BUTTONMARKALL")->click();
  EXPECT_EQ(w.markedTestNumbers().size(), 4u);
  EXPECT_EQ(w.curves().curves.size(), 4u);
  EXPECT_EQ(column(kRehabIdColumn), (std::vector<QString>{t("#1"), t("#2"), t("#3"), t("#4")}));
  EXPECT_TRUE(action("REPORTSPRINTRESULT")->isEnabled());

  EXPECT_TRUE(w.grab().save(kinovar::testing::screenshotPath("rehab_report_window.png")));
}

TEST_F(RehabReportWindowTest, BeyondEightMarksTheFirstEightAreDrawnAndEveryMarkIsPrinted) {
  for (int n = 1; n <= 9; ++n) dynamic(n, n % 2 ? anna : carl, int16_t(1 + n % 3), 500.0f + 10 * n, n % 2 ? 13 : 12);
  RehabReportWindow& w = open();
  chooseType(0);
  chooseExercise(legPress);
  ASSERT_EQ(w.rows().size(), 9u);
  auto* status = child<QLabel>("STATUSLINE");
  const std::vector<QString> firstEight{t("#1"), t("#2"), t("#3"), t("#4"), t("#5"),
                                        t("#6"), t("#7"), t("#8"), t("")};
  // One test chosen first: a later "Mark all" must not leave its curve standing as "#1".
  clickRow(4);
  ASSERT_EQ(w.curves().curves.size(), 1u);
  child<QPushButton>("BUTTONMARKALL")->click();
  EXPECT_EQ(w.markedTestNumbers().size(), 9u);
  EXPECT_EQ(column(kRehabIdColumn), firstEight);
  EXPECT_EQ(w.curves().curves.size(), 8u);
  EXPECT_EQ(w.graph().curves.size(), 8u);
  // Every marked test is compared, the ninth too.
  for (const QString& left : column(kRehabLeftColumn)) EXPECT_FALSE(left.isEmpty());
  EXPECT_TRUE(status->text().contains(t("9 tests marked"))) << status->text().toStdString();
  EXPECT_TRUE(action("REPORTSPRINTRESULT")->isEnabled());
  EXPECT_TRUE(action("OPTIONSEXPORTEXCEL")->isEnabled());
  // Back to eight marks: the note goes.
  clickRow(8, Qt::ControlModifier);
  EXPECT_EQ(w.markedTestNumbers().size(), 8u);
  EXPECT_EQ(w.curves().curves.size(), 8u);
  EXPECT_TRUE(status->text().isEmpty());
  clickRow(8, Qt::ControlModifier);
  EXPECT_EQ(column(kRehabIdColumn), firstEight);
  EXPECT_TRUE(w.grab().save(kinovar::testing::screenshotPath("rehab_report_nine_marked.png")));

  ScriptedPrompts prompts;
  const QString text = printedText();
  EXPECT_TRUE(text.contains(t("Rehab - comparison")));
  EXPECT_TRUE(text.contains(t("Leg press")));
  EXPECT_EQ(text.count(t("This side:")), 9) << text.toStdString();
  EXPECT_EQ(text.count(t("Load displacement concentric:")), 9);
  EXPECT_TRUE(text.contains(t("#8")));
  EXPECT_FALSE(text.contains(t("#9")));
  EXPECT_TRUE(QFile::exists(home.path(charts::pictureFileName(t("data/tmpgrp1.wmf")))) ||
              QFile::exists(home.path(charts::pictureFileName(t("tmpgrp1.wmf")))));
  EXPECT_EQ(prompts.texts(), QStringList{});
}

TEST_F(RehabReportWindowTest, IsometricTestsDrawAgainstTimeWithoutTransfer) {
  storeRehabTest(
      {.testNo = 1, .person = anna, .exercise = kneeHold, .testType = 3, .side = 1, .samples = 200, .maxCon = 950});
  dynamic(2, anna, 2, 1000);
  RehabReportWindow& w = open();
  chooseType(1);
  EXPECT_FALSE(action("TRANSFERTOMAXPOWER")->isEnabled());
  auto* exercises = child<QComboBox>("GLO:EXERCISE");
  ASSERT_EQ(exercises->count(), 1);
  EXPECT_EQ(exercises->itemData(0).toInt(), kneeHold);
  auto* parameters = child<QListWidget>("LISTCOMPARE");
  ASSERT_EQ(parameters->count(), 3);
  EXPECT_EQ(parameters->item(0)->text(), t("Maximal force"));
  EXPECT_EQ(parameters->item(1)->text(), t("Rate of force developmemt (RFD)"));
  EXPECT_EQ(parameters->item(2)->text(), t("Time to peak force"));
  chooseExercise(kneeHold);
  ASSERT_EQ(w.rows().size(), 1u);
  EXPECT_EQ(column(kRehabTestTypeColumn)[0], t("Isometric"));
  EXPECT_EQ(column(kRehabLoadColumn)[0].trimmed(), t("0.0"));
  auto* view = child<QTableView>("LISTTESTS");
  EXPECT_EQ(view->model()->headerData(kRehabLoadColumn, Qt::Horizontal).toString(), t("Load"));
  chooseType(0);  // a dynamic test's load moved: its unit joins the title
  EXPECT_EQ(view->model()->headerData(kRehabLoadColumn, Qt::Horizontal).toString(), t("Load kg"));
  chooseType(1);
  chooseExercise(kneeHold);
  clickRow(0);
  ASSERT_TRUE(action("MENUXAXISPOS")->isChecked());
  EXPECT_EQ(w.graph().x.title, t("Time[s]"));
  EXPECT_EQ(w.graph().y.title, t("Force[N]"));
  savePicture("rehab_report_isometric.png");
}

TEST_F(RehabReportWindowTest, FiltersByGroupPersonAndSide) {
  dynamic(1, anna, 2, 1000);
  dynamic(2, anna, 3, 1000);
  dynamic(3, carl, 1, 1000);
  dynamic(4, 999, 2, 1000);  // a person no longer in ATHLETE
  RehabReportWindow& w = open();
  chooseType(0);
  chooseExercise(legPress);
  ASSERT_EQ(w.rows().size(), 4u);
  EXPECT_EQ(w.rows().front().name, QString()) << "the missing person sorts first with no name";
  auto* groups = child<QComboBox>("GLO:GROUP");
  groups->setCurrentIndex(groups->findData(squad));
  ASSERT_EQ(w.rows().size(), 1u);
  EXPECT_EQ(w.rows()[0].testNo, 3);
  groups->setCurrentIndex(groups->findData(report_selection::kAllPersons));
  child<QCheckBox>("USEPERSON")->setChecked(true);
  EXPECT_TRUE(w.rows().empty()) << "limited to a person with none chosen";
  auto* persons = child<QComboBox>("GLO:PERSON");
  persons->setCurrentIndex(persons->findData(anna));
  EXPECT_EQ(w.rows().size(), 2u);
  child<QCheckBox>("USESIDE")->setChecked(true);
  EXPECT_TRUE(child<QWidget>("GROUPSIDE")->isVisible());
  child<QCheckBox>("SIDELEFT")->setChecked(false);
  ASSERT_EQ(w.rows().size(), 1u);
  EXPECT_EQ(w.rows()[0].side, 3);
}

TEST_F(RehabReportWindowTest, ATestDeletedMeanwhileIsLeftOut) {
  dynamic(1, anna, 2, 1000);
  dynamic(2, anna, 2, 1100);
  RehabReportWindow& w = open();
  chooseType(0);
  chooseExercise(legPress);
  clickRow(0);
  clickRow(1, Qt::ShiftModifier);
  tables::TableAccess& tests = tables::TableAccess::of(u"Rehab1");
  ASSERT_TRUE(tests.open());
  tests.record().set(u"REH1:TESTNO", 2);
  ASSERT_TRUE(tests.fetch(tests.key(u"REH1:KeyTestNo")));
  ASSERT_TRUE(tests.remove(tables::Prompting::Silent));
  tests.close();
  ScriptedPrompts prompts;
  prompts.then(ButtonOk);
  const QString text = printedText();
  EXPECT_EQ(text.count(t("This side:")), 1);
  ASSERT_EQ(prompts.texts().size(), 1);
  EXPECT_TRUE(prompts.texts()[0].contains(t("2")));
  // The refresh after a click draws only what is still stored.
  clickRow(0);
  clickRow(1, Qt::ShiftModifier);
  ASSERT_EQ(w.curves().curves.size(), 2u);
  EXPECT_EQ(std::count(w.curves().curves[1].hidden.begin(), w.curves().curves[1].hidden.end(), false), 0);
}

TEST_F(RehabReportWindowTest, TheTransferAndExportsTakeTheMarkedTests) {
  dynamic(1, anna, 2, 1000, 13);
  dynamic(2, carl, 3, 900, 13);
  dynamic(3, carl, 2, 800, 13);
  openOnLegPress();
  RehabReportWindow& w = *w_;
  ASSERT_EQ(w.rows().size(), 3u);
  clickRow(0);
  clickRow(1, Qt::ShiftModifier);
  ASSERT_EQ(w.markedTestNumbers().size(), 2u);
  QDir(home.root()).mkpath(t("export"));
  QStringList workbooks;
  spreadsheet::WorkbookFiles::setOpener([&workbooks](const QString& path) { workbooks << path; });
  ScriptedPrompts prompts;

  action("TRANSFERTOMAXPOWER")->trigger();
  EXPECT_EQ(kinovar::testing::storedRows("TESTDATA").size(), 2u);

  spreadsheet::ExcelSession& session = spreadsheet::ExcelSession::instance();
  action("OPTIONSEXPORTEXCEL")->trigger();
  session.requestNextExport();  // Ctrl+E in the session window repeats it
  action("OPTIONSEXPORTEXPORTRAWDATATOEXCEL")->trigger();
  // Each in a workbook of its own from its first row; the session's row is the session
  // workbook's, which none of them wrote.
  EXPECT_EQ(session.row(), 1);
  ASSERT_EQ(workbooks.size(), 3);
  const QJsonObject results{{t("sheets"), QJsonArray{t("Sheet1")}},
                            {t("active"), t("Sheet1")},
                            {t("cells"), QJsonArray{cell("Sheet1", "A1", {{"text", t("Name")}}),
                                                    cell("Sheet1", "A4", {})}}};
  EXPECT_EQ(checkedByOpenpyxl(workbooks[1], results, home.root()), QString());

  kinovar::testing::ModalScript script;
  nameTheFile(script, "rehab");
  action("OPTIONSEXPORTEXPORTTOASCII")->trigger();
  QFile text(ProgramFolder::resolve(t("mascii\\rehab.txt")));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(text.readAll()).split(u'\n', Qt::SkipEmptyParts).size(), 3);  // title and two tests
  nameTheFile(script, "rehab");
  action("OPTIONSEXPORTEXPORTTOKINOVARFORMAT")->trigger();
  EXPECT_TRUE(QFile::exists(home.path(t("export/rehab.RE5"))));

  session.end();
  spreadsheet::WorkbookFiles::setOpener({});
  tables::catalogue::asciiFileName().clear();
  file_windows::exchangeName().clear();
}

// With none marked every export says so and writes nothing: no workbook, no text file, no
// exchange file, and no name asked for a file that would hold no test.
TEST_F(RehabReportWindowTest, WithNothingMarkedEveryExportSaysSoAndWritesNothing) {
  dynamic(1, anna, 2, 1000, 13);
  dynamic(2, carl, 3, 900, 13);
  openOnLegPress();
  ASSERT_EQ(w_->rows().size(), 2u);
  ASSERT_TRUE(w_->markedTestNumbers().empty());
  QDir(home.root()).mkpath(t("export"));
  QStringList workbooks;
  spreadsheet::WorkbookFiles::setOpener([&workbooks](const QString& path) { workbooks << path; });
  const kinovar::testing::FolderSnapshot before = kinovar::testing::snapshotOfTree(home.root() + t("/mascii"));
  for (const char* item : {"OPTIONSEXPORTEXPORTTOASCII", "OPTIONSEXPORTEXPORTRAWDATATOEXCEL",
                           "OPTIONSEXPORTEXPORTTOKINOVARFORMAT"}) {
    SCOPED_TRACE(item);
    ScriptedPrompts prompts;
    kinovar::testing::ModalScript script;  // a name dialog would be a window it did not expect
    action(item)->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{t("No tests marked")});
  }
  {
    ScriptedPrompts prompts;
    spreadsheet::ExcelSession::instance().requestNextExport();  // the results export, asked by the session
    EXPECT_EQ(prompts.texts(), QStringList{t("No tests marked")});
  }
  EXPECT_TRUE(workbooks.isEmpty());
  EXPECT_FALSE(spreadsheet::ExcelSession::instance().isOpen());
  EXPECT_TRUE(QDir(home.path(t("export"))).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(kinovar::testing::snapshotOfTree(home.root() + t("/mascii")), before);
  spreadsheet::WorkbookFiles::setOpener({});
}

// The session's Ctrl+E while a command waits for its file name would rebuild RehabRep under it:
// the repeat waits for the command and follows it once.
TEST_F(RehabReportWindowTest, TheSessionsNextExportWaitsForTheRunningCommand) {
  dynamic(1, anna, 2, 1000, 13);
  dynamic(2, carl, 3, 900, 13);
  openOnLegPress();
  clickRow(0);
  clickRow(1, Qt::ShiftModifier);
  QStringList workbooks;
  spreadsheet::WorkbookFiles::setOpener([&workbooks](const QString& path) { workbooks << path; });
  spreadsheet::ExcelSession& session = spreadsheet::ExcelSession::instance();
  ScriptedPrompts prompts;
  kinovar::testing::ModalScript script;
  qsizetype workbooksWhileAsked = -1;
  script.then([&](QWidget* dialog) {
    session.requestNextExport();
    workbooksWhileAsked = workbooks.size();
    kinovar::testing::type(dialog, "FILENAME", t("waits"));
    kinovar::testing::click(dialog, "BUTTONOK");
  });
  action("OPTIONSEXPORTEXPORTTOASCII")->trigger();
  EXPECT_EQ(workbooksWhileAsked, 0);
  EXPECT_TRUE(QFile::exists(ProgramFolder::resolve(t("mascii\\waits.txt"))));
  EXPECT_EQ(workbooks.size(), 1);  // then the results once
  session.end();
  spreadsheet::WorkbookFiles::setOpener({});
  tables::catalogue::asciiFileName().clear();
}

// The session's Ctrl+E repeats the results export with whatever is marked: marks set by "Mark all";
// with none it says so.
TEST_F(RehabReportWindowTest, TheSessionsNextExportTakesWhateverIsMarked) {
  dynamic(1, anna, 2, 1000, 13);
  dynamic(2, carl, 3, 900, 13);
  openOnLegPress();
  QStringList workbooks;
  spreadsheet::WorkbookFiles::setOpener([&workbooks](const QString& path) { workbooks << path; });
  spreadsheet::ExcelSession& session = spreadsheet::ExcelSession::instance();
  ScriptedPrompts prompts;

  child<QPushButton>("BUTTONMARKALL")->click();
  ASSERT_EQ(w_->markedTestNumbers().size(), 2u);
  ASSERT_TRUE(action("OPTIONSEXPORTEXCEL")->isEnabled());
  session.requestNextExport();
  ASSERT_EQ(workbooks.size(), 1);
  const QJsonObject marked{{t("sheets"), QJsonArray{t("Sheet1")}},
                           {t("active"), t("Sheet1")},
                           {t("cells"), QJsonArray{cell("Sheet1", "A1", {{"text", t("Name")}}),
                                                   cell("Sheet1", "A2", {{"text", t("Berg, Anna")}}),
                                                   cell("Sheet1", "A3", {{"text", t("Alm, Carl")}}),
                                                   cell("Sheet1", "A4", {})}}};
  EXPECT_EQ(checkedByOpenpyxl(workbooks[0], marked, home.root()), QString());

  EXPECT_EQ(prompts.texts(), QStringList{});

  child<QPushButton>("BUTTONUNMARK")->click();
  session.requestNextExport();
  EXPECT_EQ(workbooks.size(), 1);  // none marked: said, and nothing written
  EXPECT_EQ(prompts.texts(), QStringList{t("No tests marked")});
  session.end();
  spreadsheet::WorkbookFiles::setOpener({});
}

// In another language the text file writes the language's month, as the status line does, and the
// text file's titles are in the language of the values under them ("Uhrzeit" for the time of day).
// The text file and the workbook name each phase as the printout heads its block ("Exzentrisch",
// not "(Exz)" in one and "(Ecc)" in the other). The list shows its dates as every list does,
// day/month/year, whatever the desktop's short date, and its test types whole.
TEST_F(RehabReportWindowTest, InGermanTheListAndTheTextFileReadInGerman) {
  // The language and the locale are the process's: put back however the test ends.
  struct Restore {
    QLocale before;
    ~Restore() {
      TPStr::instance().TPStrKill();
      QLocale::setDefault(before);
      tables::catalogue::asciiFileName().clear();
    }
  } restore;
  QLocale::setDefault(QLocale::c());  // a short date with the month's name: "d MMM yyyy"
  TPStr& tp = TPStr::instance();
  tp.TPStrInit(0);
  for (const auto& [english, german] : {std::pair{"December", "Dezember"}, {"Exercise", "\u00dcbung"},
                                        {"Date", "Datum"}, {"time of day|Time", "Uhrzeit"}, {"Side", "Seite"},
                                        {"Test type", "Testart"}, {"Eccentric", "Exzentrisch"}, {"Concentric", "Konzentrisch"},
                                        {"Test Type", "Testart"}, {"Isometric", "Isometrisch"}})
    tp.AddTranslation(QString::fromUtf8(english), QString::fromUtf8(german));
  dynamic(1, anna, 2, 1000, 13, daytime::dayNumber(QDate(2026, 12, 15)));
  openOnLegPress();
  EXPECT_EQ(column(kRehabDateColumn), std::vector<QString>{t("15/12/2026")});
  // The test type column holds its longest text whole under a short title ("Isometr..." was cut).
  auto* view = child<QTableView>("LISTTESTS");
  EXPECT_GE(view->columnWidth(kRehabTestTypeColumn), view->fontMetrics().horizontalAdvance(t("Isometrisch")) + 12);
  clickRow(0);
  ScriptedPrompts prompts;
  kinovar::testing::ModalScript script;
  nameTheFile(script, "german");
  action("OPTIONSEXPORTEXPORTTOASCII")->trigger();
  QFile text(ProgramFolder::resolve(t("mascii\\german.txt")));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(text.readAll()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("\u00dcbung; Datum; Uhrzeit; Name; Seite;"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains(t("; (Exzentrisch) ")) && lines[0].contains(t("; (Konzentrisch) ")))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(t("Leg press;15 Dez 2026;"))) << lines[1].toStdString();

  QStringList workbooks;
  spreadsheet::WorkbookFiles::setOpener([&workbooks](const QString& path) { workbooks << path; });
  action("OPTIONSEXPORTEXCEL")->trigger();
  spreadsheet::ExcelSession::instance().end();
  spreadsheet::WorkbookFiles::setOpener({});
  ASSERT_EQ(workbooks.size(), 1);
  const QJsonObject phases{{t("sheets"), QJsonArray{t("Sheet1")}},
                           {t("active"), t("Sheet1")},
                           {t("cells"), QJsonArray{cell("Sheet1", "K1", {{"text", t("(Exzentrisch) Displ.[cm]")}}),
                                                   cell("Sheet1", "P1", {{"text", t("(Konzentrisch) Displ.[cm]")}})}}};
  EXPECT_EQ(checkedByOpenpyxl(workbooks[0], phases, home.root()), QString());
}

// In Italian the printed comparison's headings stand whole ("Migliore Sinistro", two words over a
// narrow column, was cut to "Migliore ...") and no label runs into its value ("Carico totale2.000").
TEST_F(RehabReportWindowTest, InItalianThePrintedHeadingsStandWhole) {
  kinovar::testing::ShippedLanguage italian(home.root());
  ASSERT_TRUE(italian.installed());
  italian.load(2);
  dynamic(1, anna, 2, 1000, 13);
  dynamic(2, anna, 3, 1100);
  openOnLegPress();
  child<QPushButton>("BUTTONMARKALL")->click();
  ScriptedPrompts prompts;
  const QString text = printedText();
  for (const char* word : {"Primo", "Migliore", "Sinistro", "Destro", "Entrambi"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(word))) << word << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(t("...")) || text.contains(QChar(0x2026))) << text.toStdString();
  EXPECT_FALSE(text.contains(QRegularExpression(t("totale\\S")))) << text.toStdString();
  QProcess picture;
  picture.start(t("pdftoppm"), {t("-png"), t("-r"), t("80"), t("-singlefile"), home.path(t("pdf/RehabCompareReport.pdf")),
                                kinovar::testing::screenshotPath(t("rehab_compare_report_ita"))});
  EXPECT_TRUE(picture.waitForFinished(30000));
}

TEST_F(RehabReportWindowTest, TheMenuEntryRunsTheWindowModalOverTheMainFrame) {
  ScriptedPrompts prompts;
  MainFrame frame;
  frame.show();
  RehabReportWindow* opened = nullptr;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    opened = qobject_cast<RehabReportWindow*>(QApplication::activeModalWidget());
    if (!opened) return;
    watch.stop();
    EXPECT_EQ(opened->parentWidget(), &frame);
    EXPECT_EQ(opened->windowModality(), Qt::WindowModal);
    opened->close();
  });
  watch.start(5);
  frame.findChild<QAction*>(t("REPORTSREPORTREHABTEST"))->trigger();
  EXPECT_NE(opened, nullptr);
  EXPECT_EQ(prompts.texts(), QStringList{});
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
