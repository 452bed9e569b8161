// The force plate curve window end to end, offscreen: stored force-platform tests of two persons,
// the window opened by its menu entry's procedure; the filters with the eyes condition, marking a
// test loads it into every region and the sample list, two marks empty the result list, the
// enable items, the rectangles kept for the next opening, a test the loader refuses, the checks
// of "Calculate", and every export read back by another program.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "charts/chart_view.h"
#include "core/decimal_rounding.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_parameters.h"
#include "curve_analysis/platform_graphs.h"
#include "curve_windows/adv_result_excel.h"
#include "curve_windows/graph_region_set.h"
#include "curve_windows/graph_regions.h"
#include "curve_windows/platform_report_window.h"
#include "exchange/exchange_import.h"
#include "lists/drop_lists.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "report/report_run.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/openpyxl_check.h"
#include "spreadsheet/workbook.h"
#include "support/latin1.h"
#include "support/program_window_harness.h"
#include "support/records_fixture.h"
#include "support/stored_platform_tests.h"
#include "support/stored_rows.h"
#include "tables/catalogue/catalogue.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "widgets/chart_region.h"
#include "support/screenshots.h"

namespace kinovar::curve_windows {
namespace {

using curve_analysis::curveCursors;
using curve_analysis::graphParameters;
using kinovar::testing::ModalScript;
using kinovar::testing::StoredPlatformTest;
using kinovar::testing::storeRecord;

using kinovar::testing::t;

QString runProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError());
}

constexpr int kSamples = 1500;  // 15 s at 100 a second

// A person of 700 N swaying: the cells share the load with a slow shift from left to right and
// back to front (gain 1, offset 0: the raw word is the force); angle 1 ("Knee") a ramp; EMG
// channels 2 and 5 with references 400 and 800.
StoredPlatformTest swayTest(int32_t testNo) {
  StoredPlatformTest test;
  test.testNo = testNo;
  test.samples = kSamples;
  test.angle[0] = true;
  test.angleDescription[0] = t("Knee");
  test.emg[1] = test.emg[4] = true;
  test.emgReference[1] = 400;
  test.emgReference[4] = 800;
  test.emgDescription[1] = t("Soleus");
  test.emgDescription[4] = t("Tibialis");
  std::vector<uint16_t> angle, emg2, emg5;
  for (int k = 0; k < kSamples; ++k) {
    const double s = std::sin(2 * M_PI * k / 500.0);
    const auto share = [&](double part) { return uint16_t(std::lround(175 * (1 + part))); };
    // A left back, B left front, C right front, D right back.
    test.cells.push_back({share(-0.2 * s), share(0.1 * s), share(0.2 * s), share(-0.1 * s)});
    angle.push_back(uint16_t(1000 + k));
    emg2.push_back(200);
    emg5.push_back(uint16_t(100 + k % 50));
  }
  test.channels = {{kinovar::testing::kPlatformAngleBlocks[0], angle},
                   {kinovar::testing::kPlatformEmgBlocks[1], emg2},
                   {kinovar::testing::kPlatformEmgBlocks[4], emg5}};
  return test;
}

void setHeader(int32_t testNo, int32_t person, int32_t exercise, int32_t date, int16_t swayType) {
  tables::TableAccess& header = tables::TableAccess::of(u"ForcePlatformTest1");
  ASSERT_TRUE(header.open());
  header.record().clear();
  header.record().set(header.field(u"FPLT1:TESTNO"), testNo);
  ASSERT_TRUE(header.fetch(header.key(u"KeyTestNo")));
  tables::Record& r = header.record();
  r.set(u"FPLT1:SUBJECTIDCODE", person);
  r.set(u"FPLT1:EXERCISENO", exercise);
  r.set(u"FPLT1:DATE", date);
  r.set(u"FPLT1:TIME", 360000);
  r.set(u"FPLT1:SIDE", int16_t(1));
  r.set(u"FPLT1:SWAYTESTTYPE", swayType);
  r.setText(header.field(u"FPLT1:TESTDESCR"), QStringLiteral("Stance %1").arg(testNo));
  EXPECT_TRUE(header.update(tables::Prompting::Silent));
  header.close();
}

class PlatformReportWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    providePlatformReportWindow();
    stander = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Stander, Sy")}});
    other = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Adams, Al")}});
    group = storeRecord("Group", {{"GRO:GROUPDESCR", t("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", group}, {"GRO2:ATHID", stander}});
    balance = storeRecord("MACHINE", {{"MAC:MACHINE", t("Balance")}, {"MAC:MACHINETYPE", 6}});
    hop = storeRecord("MACHINE", {{"MAC:MACHINE", t("Hop")}, {"MAC:MACHINETYPE", 6}});
    // Stander's two stances (eyes open on day 80001, closed on 80000), Adams' feedback stance,
    // Stander's hop.
    const std::array<std::tuple<int32_t, int32_t, int32_t, int32_t, int16_t>, 4> tests{
        {{1, stander, balance, 80001, 1}, {2, stander, balance, 80000, 2}, {3, other, balance, 80002, 3},
         {4, stander, hop, 80003, 1}}};
    for (const auto& [no, person, exercise, day, eyes] : tests) {
      kinovar::testing::storePlatformTest(swayTest(no));
      setHeader(no, person, exercise, day, eyes);
    }
  }
  void TearDown() override {
    tables::catalogue::asciiFileName().clear();
    ProgramWindowHarness::TearDown();
  }

  PlatformReportWindow& openWindow(bool modeless = false) {
    window.reset(testkit::makeTestWindow(t("ForcePlatformReportR2"), nullptr));
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
    // Modeless for the commands, so that the dialogs they open are the modal ones a script answers.
    if (modeless) window->setWindowModality(Qt::NonModal);
    auto& w = static_cast<PlatformReportWindow&>(*window);
    w.openTest();
    w.show();
    QApplication::processEvents();
    return w;
  }
  PlatformReportWindow& w() { return static_cast<PlatformReportWindow&>(*window); }
  template <class T>
  T* find(const char* name) {
    T* found = window->findChild<T*>(t(name));
    EXPECT_TRUE(found) << name;
    return found;
  }
  void chooseExercise(int32_t id) {
    auto* list = find<QComboBox>("GLO:EXERCISE");
    list->setCurrentIndex(list->findData(id));
    QApplication::processEvents();
  }
  void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    auto* view = find<QTableView>("LISTTESTQUEUE");
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
    QApplication::processEvents();
  }
  std::vector<int32_t> listed() {
    std::vector<int32_t> numbers;
    for (const CurveTestRow& row : w().rows()) numbers.push_back(row.testNo);
    return numbers;
  }
  std::vector<int> shownKinds() {
    std::vector<int> kinds;
    for (int r = 1; r <= w().regions().count(); ++r) kinds.push_back(w().regions().kindOf(r));
    return kinds;
  }
  void typeTime(const char* entry, double value) {
    auto* spin = find<QDoubleSpinBox>(entry);
    spin->setValue(value);
    QMetaObject::invokeMethod(spin, "editingFinished");
    QApplication::processEvents();
  }
  // The text file the last export wrote, line by line.
  static QStringList fileLines() {
    QFile file(ProgramFolder::resolve(tables::catalogue::asciiFileName()));
    if (!file.open(QIODevice::ReadOnly)) return {t("<no file>")};
    QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : all)
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!all.isEmpty() && all.last().isEmpty()) all.removeLast();
    return all;
  }
  // Runs an export item with the text file name typed into its dialog.
  void exportText(const char* item, const char* name) {
    ScriptedPrompts prompts;
    ModalScript script;
    script.then([name](QWidget* dialog) {
      kinovar::testing::type(dialog, "FILENAME", t(name));
      kinovar::testing::click(dialog, "BUTTONOK");
    });
    find<QAction>(item)->trigger();
    // The user is told which file was written.
    EXPECT_TRUE(prompts.texts().value(0).endsWith(t(name) + t(".txt was written."))) << prompts.texts().join(t(" | ")).toStdString();
  }

  // "&Print result" as a PDF read back by pdftotext; empty unless one PDF came.
  QString printedResult() {
    const QString pdf = home.path(t("pdf"));
    QDir(pdf).removeRecursively();
    report::ReportRun::writePdfInstead(pdf);
    find<QAction>("OPTIONSEXPORTPRINTRESULT")->trigger();
    report::ReportRun::writePdfInstead({});
    const QStringList pdfs = QDir(pdf).entryList({t("*.pdf")});
    if (pdfs.size() != 1) return {};
    return runProgram(t("pdftotext"), {t("-layout"), QDir(pdf).filePath(pdfs[0]), t("-")});
  }

  int32_t stander = 0, other = 0, group = 0, balance = 0, hop = 0;
};

TEST_F(PlatformReportWindowTest, ListsTheExercisesTestsWithTheirConditionFilteredAndSorted) {
  const int32_t reach = storeRecord("MACHINE", {{"MAC:MACHINE", t("Reach")}, {"MAC:MACHINETYPE", 6}});
  openWindow();
  EXPECT_TRUE(listed().empty());
  // An exercise without tests: an empty list leaves the result commands as they were.
  chooseExercise(reach);
  EXPECT_TRUE(listed().empty());
  EXPECT_TRUE(find<QAction>("OPTIONSEXPORTEXPORTRESULTTOASCII")->isEnabled());
  EXPECT_TRUE(find<QMenu>("OPTIONSREPORTS")->isEnabled());
  chooseExercise(balance);
  // Adams first, then Stander's day 80000 before 80001.
  EXPECT_EQ(listed(), (std::vector<int32_t>{3, 2, 1}));
  QStringList eyes;
  for (const CurveTestRow& row : w().rows()) eyes << row.eyes;
  EXPECT_EQ(eyes, (QStringList{t("Feedback"), t("Closed"), t("Open")}));
  EXPECT_EQ(find<QTableView>("LISTTESTQUEUE")->model()->index(1, 4).data().toString().trimmed(), t("Closed"));
  auto* groups = find<QComboBox>("GLO:GROUP");
  groups->setCurrentIndex(groups->findData(group));
  QApplication::processEvents();
  EXPECT_EQ(listed(), (std::vector<int32_t>{2, 1}));
  find<QCheckBox>("USEPERSON")->setChecked(true);
  EXPECT_TRUE(listed().empty());
  chooseExercise(hop);
  auto* persons = find<QComboBox>("GLO:PERSON");
  persons->setCurrentIndex(persons->findData(stander));
  QApplication::processEvents();
  EXPECT_EQ(listed(), (std::vector<int32_t>{4}));
}

TEST_F(PlatformReportWindowTest, MarkingATestShowsEveryRegionAndItsSamples) {
  PlatformReportWindow& window = openWindow();
  // Only time is offered until a test with angles is loaded; the load displacement never.
  EXPECT_FALSE(find<QWidget>("GPR:XAXISMODE")->findChildren<QRadioButton*>()[1]->isEnabled());
  chooseExercise(balance);
  clickRow(2);  // test 1
  ASSERT_TRUE(window.loadedTest());
  EXPECT_EQ(window.loadedTest()->testNo, 1);
  EXPECT_EQ(shownKinds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(dropLists().person, t("Stander, Sy"));
  const QList<QRadioButton*> modes = find<QWidget>("GPR:XAXISMODE")->findChildren<QRadioButton*>();
  EXPECT_FALSE(modes[1]->isEnabled());
  EXPECT_TRUE(modes[2]->isEnabled());
  EXPECT_FALSE(modes[3]->isEnabled());
  EXPECT_FLOAT_EQ(float(find<QDoubleSpinBox>("FPLT1:WEIGHT")->value()), 700.0f);

  // ?LIST3: a row per sample, the sway positions and path at @n10.6, each 4-byte real as its
  // decimal (258.9071 shows 258.907100, not the float's binary 258.907104).
  QAbstractItemModel& samples = window.sampleModel();
  ASSERT_EQ(samples.rowCount(), kSamples);
  ASSERT_EQ(samples.columnCount(), 3);
  EXPECT_EQ(samples.headerData(2, Qt::Horizontal).toString(), t("Sway Path DQ"));
  const curve_analysis::PlatformSampleQueue& q = window.loadedTest()->curves;
  for (int row : {0, 700, kSamples - 1})
    for (int column = 0; column < 3; ++column) {
      const std::array<const std::vector<float>*, 3> values{&q.swayX, &q.swayZ, &q.swayPath};
      EXPECT_NEAR(samples.index(row, column).data().toString().toDouble(),
                  storedDecimal((*values[size_t(column)])[size_t(row)]), 5e-7)
          << row << ' ' << column;
    }
  EXPECT_EQ(samples.index(5, 0).data().toString().size(), 10);

  // The sway plot with its two cursor marks.
  typeTime("GPR:X1TIME", 2.0);
  typeTime("GPR:X2TIME", 12.0);
  const int sway = window.regions().regionOf(curve_analysis::kSwayPathGraph);
  ASSERT_GT(sway, 0);
  EXPECT_EQ(window.regions().view(sway)->model().markers.size(), 2U);
  QApplication::processEvents();
  EXPECT_TRUE(window.grab().save(kinovar::testing::screenshotPath(t("platform_report_window.png"))));
  for (int r = 1; r <= window.regions().count(); ++r)
    EXPECT_TRUE(window.regions().region(r)->grab().save(kinovar::testing::screenshotPath(QStringLiteral("platform_report_region%1.png").arg(r))));
  find<QTabWidget>("SHEET1")->setCurrentWidget(find<QWidget>("TABRESULT"));
  QApplication::processEvents();
  EXPECT_TRUE(window.grab().save(kinovar::testing::screenshotPath(t("platform_report_result_tab.png"))));
}

// On a test with EMG channels the sway reference is still the interval mean of X and Z, and the
// sway plot's cursor marks stand at X and Z.
TEST_F(PlatformReportWindowTest, TheSwayReferenceAndTheSwayMarksAreXAndZ) {
  PlatformReportWindow& window = openWindow();
  chooseExercise(balance);
  clickRow(2);
  // Less than a period of the sway: X and Z have means away from 0.
  typeTime("GPR:X1TIME", 2.0);
  typeTime("GPR:X2TIME", 4.0);
  ASSERT_EQ(window.results().size(), 11U);
  const curve_analysis::PlatformSampleQueue& q = window.loadedTest()->curves;
  const int sway = window.regions().regionOf(curve_analysis::kSwayPathGraph);
  ASSERT_GT(sway, 0);
  const std::vector<charts::ChartMarker>& marks = window.regions().view(sway)->model().markers;
  ASSERT_EQ(marks.size(), 2U);
  for (const auto& [mark, row] : {std::pair{marks[0], 199}, std::pair{marks[1], 399}}) {
    EXPECT_FLOAT_EQ(float(mark.at.x()), q.swayX[size_t(row)]) << row;
    EXPECT_FLOAT_EQ(float(mark.at.y()), q.swayZ[size_t(row)]) << row;
  }
  double meanX = 0, meanZ = 0;
  for (size_t i = 199; i <= 399; ++i) {
    meanX += q.swayX[i] / 201.0;
    meanZ += q.swayZ[i] / 201.0;
  }
  ASSERT_GT(std::fabs(meanX), 0.1);

  find<QCheckBox>("SWAYREFTOAVG")->setChecked(true);
  QApplication::processEvents();
  EXPECT_NEAR(window.swayReference().x, meanX, 1e-3);
  EXPECT_NEAR(window.swayReference().z, meanZ, 1e-3);
  // The X and Z rows less their own means: averages of 0.
  QAbstractItemModel* list = find<QTableView>("LIST2")->model();
  EXPECT_EQ(list->index(5, 0).data().toString(), window.results()[5].item);
  EXPECT_NEAR(list->index(5, 7).data().toString().toDouble(), 0.0, 1e-3);
  EXPECT_NEAR(list->index(6, 7).data().toString().toDouble(), 0.0, 1e-3);
}

// A joint-angle X axis draws every curve against the angle, not against time.
TEST_F(PlatformReportWindowTest, AJointAngleXAxisDrawsTheCurvesAgainstTheAngle) {
  PlatformReportWindow& window = openWindow();
  chooseExercise(balance);
  clickRow(2);
  find<QWidget>("GPR:XAXISMODE")->findChildren<QRadioButton*>()[2]->click();
  QApplication::processEvents();
  const std::vector<float>& angle = window.loadedTest()->curves.angle[0];
  for (int kind : {curve_analysis::kPlatformForceGraph, curve_analysis::kSwayGraph}) {
    const int region = window.regions().regionOf(kind);
    ASSERT_GT(region, 0) << kind;
    const charts::ChartModel& model = window.regions().view(region)->model();
    ASSERT_FALSE(model.curves.empty()) << kind;
    EXPECT_TRUE(model.curves[0].x.empty()) << kind;
    ASSERT_EQ(model.sharedX.size(), model.curves[0].y.size()) << kind;
    EXPECT_NEAR(model.sharedX.front(), angle.front(), 1e-3) << kind;
    EXPECT_NEAR(model.sharedX.back(), angle.back(), 1e-3) << kind;
    EXPECT_FALSE(model.x.automatic);
    EXPECT_LE(model.x.low, model.sharedX.front());
    EXPECT_GE(model.x.high, model.sharedX.back());
  }
  const int force = window.regions().regionOf(curve_analysis::kPlatformForceGraph);
  EXPECT_TRUE(window.regions().region(force)->grab().save(
      kinovar::testing::screenshotPath(t("platform_report_angle_axis.png"))));
}

// Changing the filters refills only the list: the loaded test, its sway reference and results
// stay.
TEST_F(PlatformReportWindowTest, ARefillKeepsTheLoadedTestAndItsSwayReference) {
  PlatformReportWindow& window = openWindow();
  chooseExercise(balance);
  clickRow(2);
  find<QCheckBox>("SWAYREFTOAVG")->setChecked(true);
  QApplication::processEvents();
  const curve_analysis::SwayReference reference = window.swayReference();
  const size_t rows = window.results().size();
  auto* groups = find<QComboBox>("GLO:GROUP");
  groups->setCurrentIndex(groups->findData(group));
  QApplication::processEvents();
  EXPECT_EQ(listed(), (std::vector<int32_t>{2, 1}));
  EXPECT_TRUE(find<QCheckBox>("SWAYREFTOAVG")->isChecked());
  EXPECT_EQ(window.swayReference().x, reference.x);
  EXPECT_EQ(window.results().size(), rows);
  EXPECT_TRUE(find<QMenu>("OPTIONSREPORTS")->isEnabled());
}

TEST_F(PlatformReportWindowTest, TwoMarksEmptyTheResultsAndKeepTheGraphsEnableItemsOffShowNothing) {
  PlatformReportWindow& window = openWindow();
  chooseExercise(balance);
  clickRow(2);
  ASSERT_FALSE(window.results().empty());
  clickRow(1, Qt::ControlModifier);
  EXPECT_TRUE(window.results().empty());
  EXPECT_EQ(find<QTableView>("LIST2")->model()->rowCount(), 0);
  EXPECT_FALSE(find<QAction>("OPTIONSEXPORTEXPORTRESULTTOASCII")->isEnabled());
  EXPECT_FALSE(find<QMenu>("OPTIONSREPORTS")->isEnabled());
  EXPECT_FALSE(find<QMenu>("GRAPHS")->isEnabled());
  EXPECT_EQ(window.loadedTest()->testNo, 1);
  EXPECT_EQ(window.regions().count(), 10);
  clickRow(2, Qt::ControlModifier);  // test 2 alone
  ASSERT_EQ(window.loadedTest()->testNo, 2);
  EXPECT_FALSE(window.results().empty());
  // The menu's items in their order map to kinds 1, 3, 2, 4, 9, 5, 10, 6, 8, 7.
  QStringList names;
  for (QAction* item : find<QMenu>("GRAPHS")->actions()) names << item->objectName();
  EXPECT_EQ(names.join(u' '), t("GRAPHSENABLE_1 GRAPHSENABLE_3 GRAPHSENABLE_2 GRAPHSENABLE_4 GRAPHSENABLE_9 "
                                "GRAPHSENABLE_5 GRAPHSENABLE_10 GRAPHSENABLE_6 GRAPHSENABLE_8 GRAPHSENABLE_7"));
  find<QAction>("GRAPHSENABLE_3")->trigger();
  EXPECT_EQ(shownKinds(), (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10}));
  for (QAction* item : find<QMenu>("GRAPHS")->actions())
    if (item->isChecked()) item->trigger();
  EXPECT_EQ(window.regions().count(), 0);
  for (int r = 1; r <= kGraphRegions; ++r) EXPECT_FALSE(window.regions().region(r)->isVisible());
  find<QAction>("THICKLINES")->trigger();  // a redraw with nothing shown draws nothing
  find<QAction>("GRAPHCONTROL1COLOUMN")->trigger();
  EXPECT_EQ(window.regions().count(), 0);
}

TEST_F(PlatformReportWindowTest, ClosingKeepsTheRectanglesForTheNextOpening) {
  openWindow();
  chooseExercise(balance);
  clickRow(2);
  const GraphRect first = graphWindowRects()[0];
  const GraphRect second = graphWindowRects()[1];
  const GraphRect last = graphWindowRects()[9];
  window->close();
  window.reset();
  EXPECT_EQ(SettingsStore::readInt(t("ForcePlateGraph"), t("WPosW1"), 0), first.width);
  EXPECT_EQ(SettingsStore::readInt(t("ForcePlateGraph"), t("WPosH10"), 0), last.height);
  graphWindowRects() = {};
  openWindow();
  EXPECT_EQ(graphWindowRects()[0].width, first.width);
  EXPECT_EQ(graphWindowRects()[1].x, second.x);
  EXPECT_EQ(graphWindowRects()[9].height, last.height);
  EXPECT_EQ(graphWindowRects()[9].x, 40) << "the tiled 0 of a row's first region reads as its default";
}

TEST_F(PlatformReportWindowTest, ATestTheLoaderRefusesLeavesTheWindowOpenWithoutCurves) {
  tables::TableAccess& header = tables::TableAccess::of(u"ForcePlatformTest1");
  ASSERT_TRUE(header.open());
  header.record().clear();
  header.record().set(header.field(u"FPLT1:TESTNO"), 1);
  ASSERT_TRUE(header.fetch(header.key(u"KeyTestNo")));
  header.record().set(u"FPLT1:SAMPLERATE", int16_t(0));
  ASSERT_TRUE(header.update(tables::Prompting::Silent));
  header.close();
  ScriptedPrompts prompts;
  prompts.then(ButtonOk);
  PlatformReportWindow& window = openWindow();
  chooseExercise(balance);
  clickRow(2);
  EXPECT_FALSE(window.loadedTest());
  EXPECT_EQ(window.regions().count(), 0);
  EXPECT_EQ(window.sampleModel().rowCount(), 0);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(prompts.shown().size(), 1U);
  EXPECT_TRUE(window.results().empty());
}

// Calculate's first check answers and the queue stays; the body weight typed changes the loaded
// copy only.
TEST_F(PlatformReportWindowTest, CalculateChecksLeaveTheQueueAndTheStoredWeight) {
  PlatformReportWindow& window = openWindow();
  chooseExercise(balance);
  clickRow(2);
  const std::vector<float> velocity = window.loadedTest()->curves.velocity;
  {
    ScriptedPrompts prompts;
    prompts.then(ButtonOk);
    find<QPushButton>("BUTTONCALC")->click();
    EXPECT_EQ(prompts.texts(), QStringList{t("Set calculation start position")});
  }
  EXPECT_EQ(window.loadedTest()->curves.velocity, velocity);
  find<QDoubleSpinBox>("FPLT1:WEIGHT")->setValue(650);
  typeTime("GPR:X1TIME", 1.0);
  find<QPushButton>("BUTTONCALCT1")->click();
  typeTime("GPR:X2TIME", 14.0);
  find<QPushButton>("BUTTON2")->click();
  {
    ScriptedPrompts prompts;
    prompts.then(ButtonOk);
    find<QPushButton>("BUTTONCALC")->click();
    EXPECT_EQ(prompts.texts(), QStringList{t("Force at startposition must be close to 650.0 [N]")});
  }
  EXPECT_FLOAT_EQ(window.loadedTest()->weight, 650);
  EXPECT_FLOAT_EQ(kinovar::testing::storedRows("ForcePlatformTest1")[0].at(t("FPLT1:WEIGHT")).toFloat(), 700);
}

// Until Calculate has run, the window says what it needs; a Calculate that passes its checks
// takes the words away.
TEST_F(PlatformReportWindowTest, TheWindowSaysWhatCalculateNeedsUntilItHasRun) {
  openWindow();
  chooseExercise(balance);
  clickRow(2);
  auto* hint = find<QLabel>("CALCULATIONHINT");
  EXPECT_FALSE(hint->isHidden());  // on the result tab
  EXPECT_TRUE(hint->text().contains(t("Calculate")));
  ScriptedPrompts prompts;
  find<QDoubleSpinBox>("FPLT1:WEIGHT")->setValue(700);
  typeTime("GPR:X1TIME", 1.0);
  find<QPushButton>("BUTTONCALCT1")->click();
  typeTime("GPR:X2TIME", 14.0);
  find<QPushButton>("BUTTON2")->click();
  find<QPushButton>("BUTTONCALC")->click();
  EXPECT_EQ(prompts.texts(), QStringList());
  EXPECT_TRUE(hint->isHidden());
}

// The marked tests' exchange file, read with python's sqlite3 and imported again.
TEST_F(PlatformReportWindowTest, TheExchangeFileOfTwoTestsOfOnePerson) {
  openWindow(true);
  chooseExercise(balance);
  clickRow(1);
  clickRow(2, Qt::ControlModifier);
  {
    ModalScript script;
    script.then([](QWidget* dialog) {
      kinovar::testing::type(dialog, "FILENAME", t("stance"));
      kinovar::testing::click(dialog, "BUTTONOK");
    });
    ScriptedPrompts prompts;
    find<QAction>("OPTIONSEXPORTEXPORTTOKINOVRFORMAT")->trigger();
    EXPECT_EQ(prompts.texts(),
              QStringList{t("The file %1 was written.").arg(QDir(home.root()).filePath(t("export/stance.PL5")))});
  }
  const QString exchange = QDir(home.root()).filePath(t("export/stance.PL5"));
  ASSERT_TRUE(QFile::exists(exchange));
  const QString counts = runProgram(
      t("python3"), {t("-c"), t("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                                "for t in ('AthleteEXP','ForcePlatformTest1EXP','ForcePlatformTest2EXP',"
                                "'ForcePlatformTest3EXP'):\n"
                                "  print(c.execute('select count(*) from \"%s\"' % t).fetchone()[0])"),
                     exchange});
  // One person; two headers; three cell blocks (1500 samples at 640 a block) and three channels
  // of three blocks each per test.
  EXPECT_EQ(counts.split(u'\n', Qt::SkipEmptyParts), (QStringList{t("1"), t("2"), t("6"), t("18")}))
      << counts.toStdString();

  // The program's own import brings both tests back with all their blocks once they are gone.
  for (const char16_t* table : {u"ForcePlatformTest1", u"ForcePlatformTest2", u"ForcePlatformTest3"}) {
    tables::TableAccess& access = tables::TableAccess::of(table);
    ASSERT_TRUE(access.open());
    ASSERT_TRUE(access.removeAll(tables::Prompting::Silent));
    access.close();
  }
  struct SamePeople : exchange::ImportDialogue {
    bool samePerson(const tables::Record&, const tables::Record&) override { return true; }
    bool sameExercise(const tables::Record&, const tables::Record&) override { return true; }
    void synchroniseGroups(std::vector<exchange::GroupRow>, std::vector<exchange::GroupRow>) override {}
  } dialogue;
  const exchange::ImportOutcome imported = exchange::ExchangeImport(dialogue).run(exchange);
  EXPECT_EQ(imported.ended, exchange::ImportOutcome::Ended::Copied) << imported.message.toStdString();
  EXPECT_EQ(imported.imported, 2);
  EXPECT_EQ(kinovar::testing::storedRows("ForcePlatformTest1").size(), 2U);
  EXPECT_EQ(kinovar::testing::storedRows("ForcePlatformTest2").size(), 6U);
  EXPECT_EQ(kinovar::testing::storedRows("ForcePlatformTest3").size(), 18U);
}

TEST_F(PlatformReportWindowTest, TheResultTextHasNineRowsOfThirteenCells) {
  openWindow(true);
  chooseExercise(balance);
  clickRow(2);
  typeTime("GPR:X1TIME", 2.0);
  typeTime("GPR:X2TIME", 12.0);
  exportText("OPTIONSEXPORTEXPORTRESULTTOASCII", "result");
  const QStringList lines = fileLines();
  // Seven header lines, t1, t2, Interval, the titles, and the rows: force, acceleration,
  // velocity, position, power, X, Z, the angle and its velocity, the two EMG channels.
  ASSERT_GE(lines.size(), 11) << lines.join(u'\n').toStdString();
  EXPECT_EQ(lines[0], t("Name: Stander, Sy"));
  EXPECT_EQ(lines[5], t("Description: Stance 1"));
  EXPECT_EQ(lines[6], QString());
  EXPECT_EQ(lines[7], t("t1=;    2,00"));
  EXPECT_EQ(lines[10], t("Y1 Val;Y2 Val;Min;Min@;Max;Max@;Avg;Std Dev;RMS;Slope;Integral;Span;Path"));
  const QStringList rows = lines.mid(11);
  EXPECT_EQ(rows.size(), 11);
  for (const QString& row : rows) {
    const QStringList cells = row.split(u';');
    EXPECT_EQ(cells.size(), 13) << row.toStdString();
    for (const QString& cell : cells) EXPECT_EQ(cell.size(), 8) << row.toStdString();
  }
}

// Both text files name the person as the list does, in 20 characters.
TEST_F(PlatformReportWindowTest, TheTextFilesNameThePersonAsTheListDoes) {
  const int32_t longName = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Zander-Longname, Sylvester")}});
  kinovar::testing::storePlatformTest(swayTest(5));
  setHeader(5, longName, balance, 80004, 1);
  openWindow(true);
  chooseExercise(balance);
  clickRow(3);
  ASSERT_EQ(w().loadedTest()->testNo, 5);
  exportText("OPTIONSEXPORTEXPORTRESULTTOASCII", "named");
  EXPECT_EQ(fileLines().value(0), t("Name: Zander-Longname, Syl"));
  exportText("OPTIONSEXPORTEXPORTALLTOASCII", "curves");
  EXPECT_EQ(fileLines().value(0), t("Name: Zander-Longname, Syl"));
}

// EMG channels 2 and 5 in percent of their own references, a line per sample, the acceleration
// last under "Accel.".
TEST_F(PlatformReportWindowTest, TheCurvesTextWritesEverySampleWithTheAccelerationLast) {
  openWindow(true);
  chooseExercise(balance);
  clickRow(2);
  find<QWidget>("EMGMODE")->findChildren<QRadioButton*>()[1]->click();
  exportText("OPTIONSEXPORTEXPORTALLTOASCII", "curves");
  const QStringList lines = fileLines();
  ASSERT_EQ(lines.size(), 7 + 1 + kSamples + 1);
  EXPECT_EQ(lines[7], t("Time[s];Force;R(+) L(-);F(+) B(-);Knee;Soleus;Tibialis;Knee;Accel."));
  const QStringList first = lines[8].split(u';');
  ASSERT_EQ(first.size(), 9);
  EXPECT_EQ(first[0], t("    0,01"));
  EXPECT_EQ(first[1], t("  700,00"));
  EXPECT_EQ(first[5], t("   50,00"));  // 200 of 400
  EXPECT_EQ(first[6], t("   12,50"));  // 100 of 800
  EXPECT_EQ(first[8], t("    0,00"));  // nothing calculated yet
  EXPECT_EQ(lines.last(), QString());
}

TEST_F(PlatformReportWindowTest, TheCurvesOfSeveralMarksAreABlockEachAndNoMarkWritesNothing) {
  openWindow(true);
  chooseExercise(balance);
  {
    ModalScript script;  // no dialog may open
    find<QAction>("OPTIONSEXPORTEXPORTALLTOASCII")->trigger();
  }
  EXPECT_TRUE(tables::catalogue::asciiFileName().isEmpty());
  clickRow(1);
  clickRow(2, Qt::ControlModifier);
  exportText("OPTIONSEXPORTEXPORTALLTOASCII", "both");
  const QStringList lines = fileLines();
  ASSERT_EQ(lines.size(), 2 * (7 + 1 + kSamples + 1));
  EXPECT_EQ(lines[5], t("Description: Stance 2"));
  EXPECT_EQ(lines[7 + 1 + kSamples + 1 + 5], t("Description: Stance 1"));
}

// Excel through the session, read back by openpyxl; Ctrl+E in the session window asks again.
TEST_F(PlatformReportWindowTest, TheResultsGoToTheExcelSession) {
  ScriptedPrompts prompts;  // the second export into the open workbook says where it went
  openWindow(true);
  chooseExercise(balance);
  clickRow(2);
  typeTime("GPR:X1TIME", 2.0);
  typeTime("GPR:X2TIME", 12.0);
  find<QAction>("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  spreadsheet::ExcelSession& session = spreadsheet::ExcelSession::instance();
  ASSERT_TRUE(session.isOpen());
  dropLists().person.clear();
  session.requestNextExport();
  QApplication::processEvents();
  EXPECT_EQ(dropLists().person, t("Stander, Sy"));
  EXPECT_TRUE(prompts.texts().value(0).startsWith(t("The export was added to the workbook ")))
      << prompts.texts().join(t(" | ")).toStdString();
  const QString file = session.workbook()->file;
  const double force = w().results()[0].y1.toDouble();
  using spreadsheet::testing::cell;
  const QJsonArray cells{cell("Force", "A2", {{"text", "Stander, Sy"}}), cell("Force", "G2", {{"number", 2.0}}),
                         cell("Force", "H2", {{"number", 12.0}}), cell("Force", "J2", {{"number", force}}),
                         cell("Force", "G3", {{"number", 2.0}})};
  QJsonArray sheets{"Sheet1"};
  for (const QString& name : resultSheetNames(w().results())) sheets.append(name);
  const QJsonObject expected{{"sheets", sheets}, {"active", sheets.last()}, {"cells", cells}};
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(file, expected, home.root()), QString());
  session.end();
}

TEST_F(PlatformReportWindowTest, ThePrintNamesTheCondition) {
  openWindow(true);
  chooseExercise(balance);
  clickRow(1);  // test 2, eyes closed
  ASSERT_EQ(w().loadedTest()->testNo, 2);
  const QString printed = printedResult();
  EXPECT_TRUE(printed.contains(t("Condition: Eyes closed"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(t("Description: Stance 2"))) << printed.toStdString();
}

// Another exercise or group keeps the loaded test, and what its commands write still names its own
// person and exercise, whatever the lists show now.
TEST_F(PlatformReportWindowTest, AfterARefillTheOutputsNameTheLoadedTest) {
  openWindow(true);
  chooseExercise(balance);
  clickRow(1);  // test 2: Stander's balance, eyes closed
  chooseExercise(hop);
  EXPECT_EQ(listed(), std::vector<int32_t>{4});
  ASSERT_EQ(w().loadedTest()->testNo, 2);
  ASSERT_TRUE(find<QAction>("OPTIONSEXPORTPRINTRESULT")->isEnabled());
  QString printed = printedResult().simplified();
  EXPECT_TRUE(printed.contains(t("Name: Stander, Sy"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(t("Exercise: Balance"))) << printed.toStdString();
  EXPECT_FALSE(printed.contains(t("Hop"))) << printed.toStdString();
  exportText("OPTIONSEXPORTEXPORTRESULTTOASCII", "refill");
  EXPECT_EQ(fileLines().mid(0, 2), (QStringList{t("Name: Stander, Sy"), t("Exercise: Balance")}));

  // A group clears the chosen person.
  auto* groups = find<QComboBox>("GLO:GROUP");
  groups->setCurrentIndex(groups->findData(group));
  QApplication::processEvents();
  ASSERT_EQ(dropLists().person, QString());
  printed = printedResult().simplified();
  EXPECT_TRUE(printed.contains(t("Name: Stander, Sy"))) << printed.toStdString();
  find<QAction>("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  spreadsheet::ExcelSession& session = spreadsheet::ExcelSession::instance();
  ASSERT_TRUE(session.isOpen());
  using spreadsheet::testing::cell;
  const QJsonArray cells{cell("Force", "A2", {{"text", "Stander, Sy"}}), cell("Force", "B2", {{"text", "Balance"}})};
  QJsonArray sheets{"Sheet1"};
  for (const QString& name : resultSheetNames(w().results())) sheets.append(name);
  const QJsonObject expected{{"sheets", sheets}, {"active", sheets.last()}, {"cells", cells}};
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(session.workbook()->file, expected, home.root()), QString());
  session.end();
}

}  // namespace
}  // namespace kinovar::curve_windows
