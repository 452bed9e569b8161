// The advanced curve window's export commands end to end, offscreen: a stored linear-encoder test
// marked in the window, then "Export to Excel" from the menu and again on the session's request,
// the result and curves text files, and "Analyze and send to Excel" on the Merlaine tab.
#include "curve_windows/adv_report_exports.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "curve_windows/advanced_report_window.h"
#include "lists/drop_lists.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "report/report_run.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/openpyxl_check.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_files.h"
#include "support/latin1.h"
#include "support/program_window_harness.h"
#include "support/screenshots.h"
#include "support/stored_advanced_tests.h"
#include "support/stored_rows.h"
#include "tables/catalogue/catalogue.h"

namespace kinovar::curve_windows {
namespace {

using kinovar::testing::storeRecord;
using spreadsheet::ExcelSession;

using kinovar::testing::t;

class AdvancedReportExportsTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    QDir(home.root()).mkpath(t("export"));
    spreadsheet::WorkbookFiles::setOpener([this](const QString& path) { workbooks << path; });
    provideCurveWindows();
    installAdvancedReportExports();
    lifter = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Lifter, Li")}});
    squat = storeRecord("MACHINE", {{"MAC:MACHINE", t("Squat")}, {"MAC:MACHINETYPE", 1}});
    // 1000 samples: a linear encoder moving 2 counts a sample (0.2 m/s) and a rising force.
    kinovar::testing::StoredAdvancedTest test{.testNo = 1, .person = lifter, .date = 80001, .samples = 1000,
                                              .encoder = 1};
    test.ad[0] = true;
    test.adDescription[0] = t("Force");
    std::vector<uint16_t> force, counts;
    for (int k = 0; k < test.samples; ++k) {
      force.push_back(uint16_t(100 + k / 10));
      counts.push_back(uint16_t(2 * (k + 1)));
    }
    test.curves = {{kinovar::testing::kAdBlocks[0], force}, {kinovar::testing::kEncoderBlocks, counts}};
    kinovar::testing::storeAdvancedTest(test);
    tables::TableAccess& header = tables::TableAccess::of(u"Advanced1");
    ASSERT_TRUE(header.open());
    header.record().clear();
    header.record().set(header.field(u"ADV1:TESTNO"), 1);
    ASSERT_TRUE(header.fetch(header.key(u"KeyTestNo")));
    header.record().set(u"ADV1:EXERCISENO", squat);
    header.record().set(u"ADV1:SIDE", 3);
    header.record().setText(header.field(u"ADV1:TESTDESCR"), t("Deep squat"));
    EXPECT_TRUE(header.update(tables::Prompting::Silent));
    header.close();
  }
  void TearDown() override {
    advancedExportSlots() = {};
    ExcelSession::instance().end();
    spreadsheet::WorkbookFiles::setOpener({});
    tables::catalogue::asciiFileName().clear();
    ProgramWindowHarness::TearDown();
  }

  // The window with the first test of `exercise` (0: the squat) marked.
  AdvancedReportWindow& openWithTestMarked(int32_t exercise = 0) {
    window.reset(testkit::makeTestWindow(t("AdvancedReportR2"), nullptr));
    auto& w = static_cast<AdvancedReportWindow&>(*window);
    w.openTest();
    w.show();
    QApplication::processEvents();
    auto* exercises = window->findChild<QComboBox*>(t("GLO:EXERCISE"));
    exercises->setCurrentIndex(exercises->findData(exercise ? exercise : squat));
    QApplication::processEvents();
    auto* list = window->findChild<QTableView*>(t("LISTTESTQUEUE"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QApplication::processEvents();
    EXPECT_TRUE(w.loadedTest());
    return w;
  }

  QStringList textLines() const {
    QFile file(ProgramFolder::resolve(tables::catalogue::asciiFileName()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
  }

  // Moves the stored test `testNo` to `exercise`.
  static void setExercise(int32_t testNo, int32_t exercise) {
    tables::TableAccess& header = tables::TableAccess::of(u"Advanced1");
    ASSERT_TRUE(header.open());
    header.record().clear();
    header.record().set(header.field(u"ADV1:TESTNO"), testNo);
    ASSERT_TRUE(header.fetch(header.key(u"KeyTestNo")));
    header.record().set(u"ADV1:EXERCISENO", exercise);
    EXPECT_TRUE(header.update(tables::Prompting::Silent));
    header.close();
  }

  ScriptedPrompts prompts;
  QStringList workbooks;
  int32_t squat = 0;
  int32_t lifter = 0;
};

TEST_F(AdvancedReportExportsTest, TheWindowsCommandsWriteTheLoadedTest) {
  AdvancedReportWindow& w = openWithTestMarked();
  ASSERT_FALSE(w.results().empty());

  // Export to Excel: the session begins, a sheet per result row, the data on row 2.
  window->findChild<QAction*>(t("OPTIONSEXPORTEXPORTTOEXCEL"))->trigger();
  ExcelSession& session = ExcelSession::instance();
  ASSERT_TRUE(session.isOpen());
  ASSERT_TRUE(session.workbook());
  spreadsheet::Workbook& book = *session.workbook();
  EXPECT_EQ(book.sheetCount(), int(w.results().size()) + 1);
  const spreadsheet::Worksheet& first = book.sheet(1);
  const spreadsheet::Cell* description = first.cell(2, 6);
  ASSERT_TRUE(description);
  EXPECT_EQ(std::get<QString>(description->value), t("Deep squat"));
  EXPECT_EQ(std::get<QString>(first.cell(2, 5)->value), t("Right"));
  EXPECT_EQ(session.row(), 3);
  // Ctrl+E in the session window: the open window exports again, one row lower.
  session.requestNextExport();
  EXPECT_EQ(session.row(), 4);
  EXPECT_TRUE(book.sheet(1).cell(3, 6));

  // The text files, as the menu runs them once a name is given.
  tables::catalogue::asciiFileName() = t("mascii\\result.txt");
  advancedExportSlots().resultToText(w);
  QStringList lines = textLines();
  ASSERT_GE(lines.size(), 13);
  EXPECT_EQ(lines[0], t("Name: Lifter, Li"));
  EXPECT_EQ(lines[7], t("Description: Deep squat"));
  EXPECT_TRUE(lines[12].startsWith(t("Y1 Val;")));
  tables::catalogue::asciiFileName() = t("mascii\\curves.txt");
  advancedExportSlots().curvesToText(w);
  lines = textLines();
  ASSERT_GE(lines.size(), 9 + 1 + 1000);
  EXPECT_EQ(lines[10].section(u';', 0, 0), t("    0,01"));

  // The knee and ankle analysis of the marked test: a workbook of its own with the person's sheet.
  workbooks.clear();
  window->findChild<QPushButton*>(t("BUTTONANALYZE"))->click();
  EXPECT_EQ(workbooks.size(), 1);
  // Only the second results export into the session's workbook, open already, said where it went.
  ASSERT_EQ(prompts.texts().size(), 1) << prompts.texts().join(u'|').toStdString();
  EXPECT_TRUE(prompts.texts()[0].startsWith(t("The export was added to the workbook ")));
}

// Another exercise or group keeps the loaded test, and the print, the result text and the Excel
// row still name its own person and exercise, whatever the lists show now.
TEST_F(AdvancedReportExportsTest, AfterARefillTheOutputsNameTheLoadedTest) {
  const int32_t calf = storeRecord("MACHINE", {{"MAC:MACHINE", t("Calf raise")}, {"MAC:MACHINETYPE", 1}});
  kinovar::testing::storeAdvancedTest({.testNo = 2, .person = lifter, .date = 80002, .samples = 100});
  setExercise(2, calf);
  const int32_t squad = storeRecord("Group", {{"GRO:GROUPDESCR", t("Squad")}});
  storeRecord("Group2", {{"GRO2:GROUPNO", squad}, {"GRO2:ATHID", lifter}});
  AdvancedReportWindow& w = openWithTestMarked();
  auto* exercises = window->findChild<QComboBox*>(t("GLO:EXERCISE"));
  exercises->setCurrentIndex(exercises->findData(calf));
  QApplication::processEvents();
  ASSERT_EQ(w.rows().size(), 1U);
  ASSERT_EQ(w.loadedTest()->testNo, 1);
  QAction* print = window->findChild<QAction*>(t("MPRINTRESULT"));
  ASSERT_TRUE(print->isEnabled());
  const auto printed = [&] {
    const QString folder = home.path(t("pdf"));
    QDir(folder).removeRecursively();
    report::ReportRun::writePdfInstead(folder);
    print->trigger();
    report::ReportRun::writePdfInstead({});
    QProcess pdftotext;
    pdftotext.start(t("pdftotext"), {t("-layout"), QDir(folder).filePath(t("AdvResultReport.pdf")), t("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
  };
  QString text = printed();
  QFile::remove(kinovar::testing::screenshotPath("advanced_report_print_after_refill.pdf"));
  QFile::copy(home.path(t("pdf/AdvResultReport.pdf")), kinovar::testing::screenshotPath("advanced_report_print_after_refill.pdf"));
  EXPECT_TRUE(text.contains(t("Name: Lifter, Li"))) << text.toStdString();
  EXPECT_TRUE(text.contains(t("Exercise: Squat"))) << text.toStdString();
  EXPECT_FALSE(text.contains(t("Calf raise"))) << text.toStdString();
  tables::catalogue::asciiFileName() = t("mascii\\result.txt");
  advancedExportSlots().resultToText(w);
  EXPECT_EQ(textLines().mid(0, 2), (QStringList{t("Name: Lifter, Li"), t("Exercise: Squat")}));

  // A group clears the chosen person.
  auto* groups = window->findChild<QComboBox*>(t("GLO:GROUP"));
  groups->setCurrentIndex(groups->findData(squad));
  QApplication::processEvents();
  ASSERT_EQ(dropLists().person, QString());
  text = printed();
  EXPECT_TRUE(text.contains(t("Name: Lifter, Li"))) << text.toStdString();
  window->findChild<QAction*>(t("OPTIONSEXPORTEXPORTTOEXCEL"))->trigger();
  ASSERT_TRUE(ExcelSession::instance().workbook());
  const spreadsheet::Worksheet& sheet = ExcelSession::instance().workbook()->sheet(1);
  ASSERT_TRUE(sheet.cell(2, 1) && sheet.cell(2, 2));
  EXPECT_EQ(std::get<QString>(sheet.cell(2, 1)->value), t("Lifter, Li"));
  EXPECT_EQ(std::get<QString>(sheet.cell(2, 2)->value), t("Squat"));
}

// Every marked test goes to the exports; the knee and ankle analysis takes the first 500 and says
// so once.
TEST_F(AdvancedReportExportsTest, MarkedTestsAreAllCollectedAndTheAnalysisSaysWhatItLeavesOut) {
  std::vector<CurveTestRow> rows(700);
  for (size_t r = 0; r < rows.size(); ++r) {
    rows[r].testNo = int32_t(r + 1);
    rows[r].mark = r % 7 != 0 ? 1 : 0;  // 600 marked
  }
  const std::vector<int32_t> marked = CollectMarkedTests(rows);
  ASSERT_EQ(marked.size(), 600U);
  EXPECT_EQ(marked.back(), 700);
  const struct {
    size_t marked;
    size_t analysed;
    QStringList told;
  } cases[] = {{3, 3, {}}, {500, 500, {}}, {600, 500, {t("500 of 600 marked tests are exported")}}};
  for (const auto& c : cases) {
    ScriptedPrompts told;
    told.then(ButtonOk);
    const std::vector<int32_t> analysed =
        LimitAnalysedTests(std::vector<int32_t>(marked.begin(), marked.begin() + ptrdiff_t(c.marked)));
    EXPECT_EQ(analysed.size(), c.analysed) << c.marked;
    EXPECT_EQ(analysed.front(), marked.front());
    EXPECT_EQ(told.texts(), c.told) << c.marked;
  }
}

// The knee and ankle analysis reads EMG in the window's scale (10000 raw words per mV for this
// unit type), the one its EMG rows show.
TEST_F(AdvancedReportExportsTest, TheKneeAnalysisTakesEmgInTheWindowsMillivolts) {
  const int32_t flywheel = storeRecord("MACHINE", {{"MAC:MACHINE", t("Flywheel squat")}, {"MAC:MACHINETYPE", 1}});
  // Three bursts of the flywheel up to 10 rev/s (100 counts a revolution), EMG 1 at 10000 words.
  kinovar::testing::StoredAdvancedTest test{.testNo = 2, .person = lifter,
                                            .date = 80001, .encoder = 2, .ticksPerMetre = 100,
                                            .externalLoad = 0.05f};
  std::vector<uint16_t> counts, force, emg;
  uint16_t at = 0;
  const auto sample = [&](int velocity) {
    counts.push_back(at = uint16_t(at + velocity));
    force.push_back(uint16_t(100 + 10 * velocity));
    emg.push_back(10000);
  };
  for (int burst = 0; burst < 3; ++burst) {
    for (int k = 0; k < 5; ++k) sample(0);
    for (int k = 1; k <= 10; ++k) sample(k);
    for (int k = 9; k >= 0; --k) sample(k);
  }
  for (int k = 0; k < 5; ++k) sample(0);
  sample(1);
  test.samples = int32_t(counts.size());
  test.ad[0] = true;
  test.emg[0] = true;
  test.curves = {{kinovar::testing::kEncoderBlocks, counts},
                 {kinovar::testing::kAdBlocks[0], force},
                 {kinovar::testing::kEmgBlocks[0], emg}};
  kinovar::testing::storeAdvancedTest(test);
  setExercise(2, flywheel);
  AdvancedReportWindow& w = openWithTestMarked(flywheel);
  ASSERT_EQ(w.loadedTest()->testNo, 2);
  EXPECT_FLOAT_EQ(w.displayChoices().emgDivisor, 10000.0f);

  workbooks.clear();
  window->findChild<QPushButton*>(t("BUTTONANALYZE"))->click();
  ASSERT_EQ(workbooks.size(), 1);
  // The first EMG value of the standard thigh report, the first repetition of set 1.
  using spreadsheet::testing::cell;
  const QJsonObject expected{{"sheets", QJsonArray{"Sheet1", "Lifter, Li"}},
                             {"active", "Lifter, Li"},
                             {"cells", QJsonArray{cell("Lifter, Li", "B216", {{"number", 1.0}})}}};
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(workbooks[0], expected, home.root()), QString());
}

}  // namespace
}  // namespace kinovar::curve_windows
