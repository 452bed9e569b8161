// The power and endurance report window end to end: lifts at two loads and an endurance set
// recorded by TestLoadBasic against the simulated unit, then the window opened by its menu
// entry's procedure; marks chosen in the list view fill the work tables with the stored lifts and
// repetitions; a target chosen in the bio-feedback window and "Create program" print the program
// as a PDF, read back with pdftotext; and a picture of the window.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "platform/help_viewer.h"
#include "report/report_run.h"
#include "reports_strength_jump/bio_feedback_window.h"
#include "reports_strength_jump/power_report_exports.h"
#include "reports_strength_jump/power_report_window.h"
#include "shell/global_data.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"
#include "support/raw_connection.h"
#include "shell/main_frame.h"
#include "shell/window_entry_points.h"
#include "reports_strength_jump/report_test_values.h"
#include "support/stored_power_tests.h"
#include "testkit/person_choice.h"
#include "export_expectations.h"
#include "power_report_fixture.h"
#include "support/screenshots.h"

namespace kinovar::reports_strength_jump {
namespace {

using load_windows::testing::kTimedEndurance;
using load_windows::testing::kTwoLoads;
using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;

TEST_F(PowerReportWindowTest, RecordedLiftsAndSetsAreListedBuiltAndTheProgramPrinted) {
  recordLifts();
  recordEnduranceSet();
  // Beside the recorded lifts (one velocity at both loads: no force-velocity set), three lifts
  // of another person that make one: the numpy reference's three-load set.
  const int anna = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Anna")}});
  for (const auto& [v, f, m, ext] : std::vector<std::array<double, 4>>{
           {1.2000000476837158, 512.4000244140625, 40, 40}, {0.8999999761581421, 708.5999755859375, 60, 60},
           {0.6000000238418579, 864.7999877929688, 80, 80}})
    kinovar::testing::storeLift({.person = anna, .exercise = exerciseId, .date = 90000, .load = float(m),
                                 .bodyWeight = 70, .velocity = float(v), .force = float(f)});

  PowerReportWindow& w = openReport();
  EXPECT_EQ(w.windowModality(), Qt::WindowModal);
  EXPECT_TRUE(w.rows().empty());  // no exercise chosen yet
  ASSERT_TRUE(w.exercises().chooseExercise(exerciseId));
  const size_t lifts = kTwoLoads.rows.size();
  ASSERT_EQ(w.rows().size(), lifts + 3);
  EXPECT_EQ(w.rows()[0].name, t("Anna"));
  EXPECT_FALSE(action("MMPSUM")->isEnabled());
  EXPECT_FALSE(w.findChild<QPushButton*>(t("BUTTONEXPORT"))->isVisibleTo(&w));  // no export files

  clickRow(3);
  clickRow(int(lifts) + 2, Qt::ShiftModifier);
  EXPECT_EQ(w.markedCount(), int(lifts));
  EXPECT_TRUE(action("MFVTEXT")->isEnabled());
  EXPECT_FALSE(action("MTRADETAIL")->isEnabled());
  ScriptedPrompts prompts;  // the reports themselves say they are not available yet
  action("MMPSUM")->trigger();
  const auto report = storedRows("TESTReport");
  ASSERT_EQ(report.size(), lifts);
  for (size_t i = 0; i < lifts; ++i) {
    EXPECT_EQ(report[i].at(t("TESREP:NAME")).toString(), t("Lifter, Lee"));
    EXPECT_NEAR(report[i].at(t("TESREP:AVGV")).toDouble(), kTwoLoads.rows[i][2], 1e-5);
  }

  EXPECT_TRUE(w.grab().save(kinovar::testing::screenshotPath("power_report_window.png")));

  // The endurance set: the type boxes go, the one set is listed and its repetitions built.
  w.chooseKind(PowerTestKind::Endurance);
  EXPECT_FALSE(w.findChild<QCheckBox*>(t("CON"))->isVisibleTo(&w));
  ASSERT_EQ(w.rows().size(), 1u);
  EXPECT_EQ(w.rows()[0].testType, t("Endurance"));
  clickRow(0);
  EXPECT_TRUE(action("MTRAGRAPH")->isEnabled());
  action("MTRASUM")->trigger();
  EXPECT_EQ(storedRows("TRAIN2Rep").size(), kTimedEndurance.rows.size());
  const auto sums = storedRows("TRAIN3Rep");
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums[0].at(t("TR3REP:NOOFREPS")).toInt(), int(kTimedEndurance.rows.size()));
  double work = 0;
  for (const auto& rep : kTimedEndurance.rows) work += 40 * 9.81 * rep[0] / 100;
  EXPECT_NEAR(sums[0].at(t("TR3REP:TOTALWORK")).toDouble(), work, 1e-2);

  // Every max power test marked; the bio-feedback window over them.
  w.chooseKind(PowerTestKind::MaxPower);
  w.findChild<QPushButton*>(t("BUTTON6"))->click();
  bool ran = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* program = qobject_cast<BioFeedbackProgramWindow*>(QApplication::activeModalWidget());
    if (!program) return;
    watch.stop();
    auto* create = program->findChild<QPushButton*>(t("BUTTONCREATEPROGRAM"));
    EXPECT_FALSE(create->isEnabled());
    program->findChildren<QRadioButton*>().front()->click();  // "Maximal strength"
    EXPECT_TRUE(create->isEnabled());
    EXPECT_TRUE(program->grab().save(kinovar::testing::screenshotPath("bio_feedback_program.png")));
    create->click();
    ran = true;
    program->close();
  });
  watch.start(5);
  action("TEXTREPORTSBIOFEEDBACKTRAININGPROGRAM")->trigger();
  ASSERT_TRUE(ran);
  EXPECT_EQ(storedRows("MaxPowRep1a").size(), 1u);
  const QString text = pdfText("BiofeedbackReport");
  QFile::remove(kinovar::testing::screenshotPath("biofeedback_report.pdf"));
  QFile::copy(home.path(t("pdf/BiofeedbackReport.pdf")), kinovar::testing::screenshotPath("biofeedback_report.pdf"));
  EXPECT_TRUE(text.contains(t("Biofeedback training program"))) << text.toStdString();
  // The reference's "Maximal strength" rows of the three-load set: 14, from 111.5 kg (99.8 %)
  // at 0.21 m/s to 100.6 kg (90.1 %) at 0.34 m/s.
  for (const char* shown : {R"(Name:\s+Anna)", R"(Target:\s+Maximal strength)", R"(1RM:\s+111\.7)",
                            R"(99\.8\s+111\.5\s+kg\s+111\.5\s+kg\s+206\.84\s+W\s+229\.82\s+W)",
                            R"(90\.1\s+100\.6\s+kg\s+100\.6\s+kg\s+312\.05\s+W\s+346\.72\s+W)"})
    EXPECT_TRUE(QRegularExpression(t(shown)).match(text).hasMatch()) << shown << "\n" << text.toStdString();
  EXPECT_EQ(text.count(QRegularExpression(t(R"(\d\s+W\s+\d+\.\d\d\s+W)"))), 14);
  // The max power and endurance summaries printed over what their commands built.
  EXPECT_TRUE(pdfText("MaxPowReportText").contains(t("Max power test, summary")));
  EXPECT_TRUE(pdfText("TRReportSumText").contains(t("Muscle endurance - summary")));
  EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
}

// Recorded lifts and a stored force-velocity set of another person go to Excel (and again on the
// session's request) and to an exchange file; the EXPORT button writes the exercise's files
// FV1 (the force-velocity summary) and GR1 (the graph's picture, PNG) into the export folder,
// and nothing for a name that would leave it or without an export folder.
TEST_F(PowerReportWindowTest, RecordedLiftsAreExportedEveryWay) {
  recordLifts();
  const int anna = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Anna")}});
  for (const auto& [v, f, m] : std::vector<std::array<double, 3>>{{1.2, 512.4, 40}, {0.9, 708.6, 60}, {0.6, 864.8, 80}})
    kinovar::testing::storeLift({.person = anna, .exercise = exerciseId, .date = 90000, .load = float(m),
                                 .bodyWeight = 70, .velocity = float(v), .force = float(f)});
  storeRecord("ExcersiseExportFile", {{"EXPFILE:ID", exerciseId}, {"EXPFILE:FILENAME1", t("FV1")},
                                      {"EXPFILE:FILENAME2", t("")}, {"EXPFILE:FILENAME3", t("GR1")}});
  const QString folder = home.path(t("auto"));
  QDir().mkpath(folder);
  glo().exportPath = folder;
  QStringList opened;
  spreadsheet::WorkbookFiles::setOpener([&](const QString& path) { opened << path; });

  PowerReportWindow& w = openReport();
  ASSERT_TRUE(w.exercises().chooseExercise(exerciseId));
  clickRow(0);
  clickRow(2, Qt::ShiftModifier);  // Anna's three lifts
  ASSERT_EQ(w.markedCount(), 3);

  ScriptedPrompts prompts;
  action("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 6);
  spreadsheet::ExcelSession::instance().requestNextExport();
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 11);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(checkedSheet(opened[0], {spreadsheet::testing::cell("Sheet1", "C2", {{"text", t("Anna")}}),
                                     spreadsheet::testing::cell("Sheet1", "C7", {{"text", t("Anna")}})},
                         {}, home.root()),
            QString());

  kinovar::testing::ModalScript names;
  nameNextFile(names, t("lifts"));
  action("MEXPORT")->trigger();
  kinovar::testing::RawConnection file(home.path(t("export/lifts.MP5")));
  EXPECT_EQ(file.number("SELECT COUNT(*) FROM TestEXP"), 3);
  EXPECT_EQ(file.number("SELECT COUNT(*) FROM AthleteEXP"), 1);

  auto* exportButton = w.findChild<QPushButton*>(t("BUTTONEXPORT"));
  ASSERT_TRUE(exportButton->isVisibleTo(&w));
  exportButton->click();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{t("FV1.txt"), t("GR1.png")}));
  EXPECT_EQ(fileLines(folder + t("/FV1.txt")).size(), 2);  // the title and Anna's set
  EXPECT_FALSE(QImage(folder + t("/GR1.png")).isNull());
  // Each export told once that it wrote its files.
  EXPECT_EQ(prompts.texts(), (QStringList{t("The export was added to the workbook %1.").arg(opened[0]),
                                          t("The file %1 was written.").arg(home.path(t("export/lifts.MP5"))),
                                          t("The file %1 was written.\nThe file %2 was written.")
                                              .arg(folder + t("/FV1.txt"), folder + t("/GR1.png"))}));

  // A name that leaves the folder, and no folder at all: told, nothing written.
  QFile::remove(folder + t("/FV1.txt"));
  QFile::remove(folder + t("/GR1.png"));
  tables::TableAccess& files = tables::TableAccess::of(u"ExcersiseExportFile");
  ASSERT_TRUE(files.open());
  files.record().clear();
  files.record().set(u"EXPFILE:ID", exerciseId);
  ASSERT_TRUE(files.fetch(files.key(u"EXPFILE:KeyId")));
  files.record().setText(files.field(u"EXPFILE:FILENAME1"), t("../x"));
  files.record().setText(files.field(u"EXPFILE:FILENAME3"), t(""));
  ASSERT_TRUE(files.update(tables::Prompting::Silent));
  files.close();
  exportButton->click();
  EXPECT_EQ(prompts.shown().size(), 4u);
  glo().exportPath.clear();
  exportButton->click();
  EXPECT_EQ(prompts.shown().size(), 5u);
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
  EXPECT_FALSE(QFile::exists(home.path(t("x.txt"))));

  spreadsheet::WorkbookFiles::setOpener({});
  spreadsheet::ExcelSession::instance().end();
}

// "Export to Excel", enabled with nothing marked, says so and writes no workbook.
TEST_F(PowerReportWindowTest, TheExcelExportWithNothingMarkedSaysSoAndWritesNothing) {
  recordLifts();
  QStringList opened;
  spreadsheet::WorkbookFiles::setOpener([&](const QString& path) { opened << path; });
  PowerReportWindow& w = openReport();
  ASSERT_TRUE(w.exercises().chooseExercise(exerciseId));
  ASSERT_EQ(w.markedCount(), 0);
  ScriptedPrompts prompts;
  action("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  EXPECT_EQ(prompts.texts(), QStringList{t("No tests marked")});
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_FALSE(spreadsheet::ExcelSession::instance().isOpen());
  spreadsheet::WorkbookFiles::setOpener({});
}

TEST_F(PowerReportWindowTest, TheMenuEntryRunsTheWindowModalOverTheMainFrame) {
  ScriptedPrompts prompts;
  MainFrame frame;
  frame.show();
  PowerReportWindow* opened = nullptr;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    opened = qobject_cast<PowerReportWindow*>(QApplication::activeModalWidget());
    if (!opened) return;
    watch.stop();
    EXPECT_EQ(opened->parentWidget(), &frame);
    opened->close();
  });
  watch.start(5);
  frame.findChild<QAction*>(t("REPORTSITEM47"))->trigger();
  EXPECT_NE(opened, nullptr);
  EXPECT_EQ(prompts.texts(), QStringList{});
}

TEST_F(PowerReportWindowTest, TheExportButtonShowsForAnExerciseWithExportFiles) {
  storeRecord("ExcersiseExportFile", {{"EXPFILE:ID", exerciseId}, {"EXPFILE:FILENAME2", t("squat_details")}});
  PowerReportWindow& w = openReport();
  ASSERT_TRUE(w.exercises().chooseExercise(exerciseId));
  EXPECT_TRUE(w.findChild<QPushButton*>(t("BUTTONEXPORT"))->isVisibleTo(&w));
  EXPECT_FALSE(w.findChild<QPushButton*>(t("BUTTONEXPORT"))->isEnabled());
}

TEST_F(PowerReportWindowTest, TheFiltersStandOnTheirTabAndHelpShowsTheIndex) {
  QDir().mkpath(home.path(t("help")));
  QFile index(home.path(t("help/index.htm")));
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  index.close();
  ScriptedPrompts prompts;
  QStringList shown;
  HelpViewer::setOpener([&](const QString& path) {
    shown << QFileInfo(path).fileName();
    return true;
  });
  PowerReportWindow& w = openReport();
  auto* sheet = w.findChild<QTabWidget*>(t("SHEET1"));
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->count(), 1);
  EXPECT_EQ(sheet->tabText(0), t("Select tests"));
  EXPECT_TRUE(sheet->widget(0)->isAncestorOf(w.findChild<QCheckBox*>(t("USEATHLETE"))));
  EXPECT_TRUE(sheet->widget(0)->isAncestorOf(w.findChild<QComboBox*>(t("TESTTYPE"))));
  EXPECT_EQ(w.findChild<QCheckBox*>(t("USEATHLETE"))->text(), t("Limit to person"));
  EXPECT_EQ(w.findChild<QCheckBox*>(t("USEDATE"))->text(), t("Limit to Period"));
  EXPECT_EQ(action("MEXPORT")->text(), t("Export to &Kinovr format"));
  EXPECT_EQ(action("OPTIONSEXPORTEXPORTTOEXCEL")->shortcut(), QKeySequence(t("Ctrl+E")));
  // "&Help" closes the menu bar, behind the window's own menus, and shows the index.
  const QList<QAction*> bar = w.menus()->actions();
  ASSERT_FALSE(bar.isEmpty());
  EXPECT_EQ(bar.back()->objectName(), t("HELP"));
  EXPECT_EQ(bar.back()->text(), t("&Help"));
  bar.back()->trigger();
  EXPECT_EQ(shown, QStringList{t("index.htm")});
  EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
  HelpViewer::setOpener({});
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
