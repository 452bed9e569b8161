// The advanced curve window end to end, offscreen: stored advanced tests of two persons and two
// exercises, the window opened by its menu entry's procedure; the filters and the list order,
// marking a test loads it into the graph regions, clicks and typed times move the cursors, the
// menus redraw or retile the regions, and closing keeps the settings for the next opening.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QShortcut>
#include <QTest>
#include <cmath>

#include "charts/chart_view.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_parameters.h"
#include "curve_windows/advanced_report_window.h"
#include "curve_windows/graph_region_set.h"
#include "curve_windows/graph_regions.h"
#include "lists/drop_lists.h"
#include "platform/settings_store.h"
#include "report/report_run.h"
#include "spreadsheet/excel_session.h"
#include "tables/catalogue/catalogue.h"
#include "support/latin1.h"
#include "support/program_window_harness.h"
#include "support/records_fixture.h"
#include "support/stored_advanced_tests.h"
#include "support/stored_rows.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"
#include "widgets/chart_region.h"
#include "support/screenshots.h"

namespace kinovar::curve_windows {
namespace {

using curve_analysis::curveCursors;
using curve_analysis::graphParameters;
using kinovar::testing::ModalScript;
using kinovar::testing::StoredAdvancedTest;
using kinovar::testing::storeRecord;

using kinovar::testing::t;

constexpr int kRate = 100;
constexpr int kSamples = 1000;  // 10 s

// Force 100 + k / 10 N on A/D 1 (gain 1, offset 0: the raw word is the force), a linear encoder
// moving 2 counts a sample at 1000 counts per metre (0.2 m/s).
StoredAdvancedTest liftTest(int32_t testNo) {
  StoredAdvancedTest test;
  test.testNo = testNo;
  test.rate = kRate;
  test.samples = kSamples;
  test.encoder = 1;
  test.ticksPerMetre = 1000;
  test.ad[0] = true;
  test.adDescription[0] = t("Force");
  std::vector<uint16_t> force, counts;
  for (int k = 0; k < kSamples; ++k) {
    force.push_back(uint16_t(100 + k / 10));
    counts.push_back(uint16_t(2 * (k + 1)));
  }
  test.curves[kinovar::testing::kAdBlocks[0]] = force;
  test.curves[kinovar::testing::kEncoderBlocks] = counts;
  return test;
}

// The list fields storeAdvancedTest leaves blank.
void setHeader(int32_t testNo, int32_t person, int32_t exercise, int32_t date, int32_t time, int16_t side) {
  tables::TableAccess& header = tables::TableAccess::of(u"Advanced1");
  ASSERT_TRUE(header.open());
  header.record().clear();
  header.record().set(header.field(u"ADV1:TESTNO"), testNo);
  ASSERT_TRUE(header.fetch(header.key(u"KeyTestNo")));
  tables::Record& r = header.record();
  r.set(u"ADV1:SUBJECTIDCODE", person);
  r.set(u"ADV1:EXERCISENO", exercise);
  r.set(u"ADV1:DATE", date);
  r.set(u"ADV1:TIME", time);
  r.set(u"ADV1:SIDE", side);
  r.setText(header.field(u"ADV1:TESTDESCR"), QStringLiteral("Test %1").arg(testNo));
  EXPECT_TRUE(header.update(tables::Prompting::Silent));
  header.close();
}

class AdvancedReportWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideCurveWindows();
    lifter = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Lifter, Li")}});
    other = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Adams, Al")}});
    group = storeRecord("Group", {{"GRO:GROUPDESCR", t("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", group}, {"GRO2:ATHID", lifter}});
    squat = storeRecord("MACHINE", {{"MAC:MACHINE", t("Squat")}, {"MAC:MACHINETYPE", 1}});
    calf = storeRecord("MACHINE", {{"MAC:MACHINE", t("Calf raise")}, {"MAC:MACHINETYPE", 1}});
    // Lifter's two squats on days 80000 and 80001, Adams' one squat, Lifter's calf raise.
    const std::array<std::tuple<int32_t, int32_t, int32_t, int32_t>, 4> tests{
        {{1, lifter, squat, 80001}, {2, lifter, squat, 80000}, {3, other, squat, 80002}, {4, lifter, calf, 80003}}};
    for (const auto& [no, person, exercise, day] : tests) {
      kinovar::testing::storeAdvancedTest(liftTest(no));
      setHeader(no, person, exercise, day, 360000, 1);
    }
  }
  void TearDown() override {
    advancedExportSlots() = {};
    ProgramWindowHarness::TearDown();
  }

  AdvancedReportWindow& openWindow() {
    window.reset(testkit::makeTestWindow(t("AdvancedReportR2"), nullptr));
    auto& w = static_cast<AdvancedReportWindow&>(*window);
    w.openTest();
    w.show();
    QApplication::processEvents();
    return w;
  }
  AdvancedReportWindow& w() { return static_cast<AdvancedReportWindow&>(*window); }
  template <class T>
  T* find(const char* name) {
    T* found = window->findChild<T*>(t(name));
    EXPECT_TRUE(found) << name;
    return found;
  }
  // Button `n` (from 1) of the radio group `box`.
  QRadioButton* radio(const char* box, int n) {
    const QList<QRadioButton*> buttons = find<QWidget>(box)->findChildren<QRadioButton*>();
    EXPECT_GE(buttons.size(), n) << box;
    return buttons.size() >= n ? buttons[n - 1] : nullptr;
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
    for (int r = 1; r <= w().regions().count(); ++r) {
      EXPECT_TRUE(w().regions().region(r)->isVisible());
      kinds.push_back(w().regions().kindOf(r));
    }
    return kinds;
  }
  // A press in region `region` at the pixel of time `time`, left for t1, right for t2.
  void clickTime(int region, double time, Qt::MouseButton button) {
    charts::ChartView* view = w().regions().view(region);
    ASSERT_TRUE(view);
    const QPointF at = view->positionOf({time, 0.0});
    QTest::mousePress(view, button, {}, QPoint(int(std::lround(at.x())), view->height() / 2));
    QApplication::processEvents();
    QApplication::processEvents();
  }

  int32_t lifter = 0, other = 0, group = 0, squat = 0, calf = 0;
};

TEST_F(AdvancedReportWindowTest, ListsNothingUntilAnExerciseIsChosenThenFiltersAndSorts) {
  openWindow();
  EXPECT_TRUE(listed().empty());
  chooseExercise(squat);
  // Sorted by name, then date: Adams, then Lifter's day 80000 before 80001.
  EXPECT_EQ(listed(), (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(AdvancedReportWindowTest, GroupAndPersonFiltersNarrowTheList) {
  openWindow();
  chooseExercise(squat);
  auto* persons = find<QComboBox>("GLO:PERSON");
  EXPECT_FALSE(persons->isVisible());
  auto* groups = find<QComboBox>("GLO:GROUP");
  groups->setCurrentIndex(groups->findData(group));
  QApplication::processEvents();
  EXPECT_EQ(listed(), (std::vector<int32_t>{2, 1}));  // Adams is no member of the squad
  find<QCheckBox>("USEPERSON")->setChecked(true);
  EXPECT_TRUE(persons->isVisible());
  EXPECT_TRUE(listed().empty());  // no person chosen yet
  persons->setCurrentIndex(persons->findData(lifter));
  QApplication::processEvents();
  EXPECT_EQ(listed(), (std::vector<int32_t>{2, 1}));
}

// The linear encoder with one force channel: force, velocity, power and position, in kind order.
TEST_F(AdvancedReportWindowTest, MarkingATestShowsTheRegionsOfTheKindsWithCurves) {
  AdvancedReportWindow& window = openWindow();
  chooseExercise(squat);
  clickRow(2);  // test 1
  ASSERT_TRUE(window.loadedTest());
  EXPECT_EQ(window.loadedTest()->testNo, 1);
  using namespace curve_analysis;
  EXPECT_EQ(shownKinds(), (std::vector<int>{kForceGraph, kVelocityGraph, kPowerGraph, kPositionGraph}));
  // The force curve's points are the samples' own values: 100 + k / 10 N.
  const charts::ChartModel& force = window.regions().view(1)->model();
  ASSERT_EQ(force.curves.size(), 1U);
  EXPECT_DOUBLE_EQ(*std::min_element(force.curves[0].y.begin(), force.curves[0].y.end()), 100.0);
  EXPECT_DOUBLE_EQ(*std::max_element(force.curves[0].y.begin(), force.curves[0].y.end()), 199.0);
  EXPECT_FALSE(window.results().empty());
  EXPECT_EQ(find<QLabel>("EXTERNALLOAD")->text(), t("0.0 kg"));
  QApplication::processEvents();
  EXPECT_TRUE(window.grab().save(kinovar::testing::screenshotPath(t("advanced_report_window.png"))));
  for (int r = 1; r <= window.regions().count(); ++r)
    EXPECT_TRUE(window.regions().region(r)->grab().save(kinovar::testing::screenshotPath(QStringLiteral("advanced_report_region%1.png").arg(r))));
}

TEST_F(AdvancedReportWindowTest, ClicksAndTypedTimesMoveTheCursors) {
  AdvancedReportWindow& window = openWindow();
  chooseExercise(squat);
  clickRow(2);
  ASSERT_EQ(window.regions().count(), 4);
  clickTime(1, 2.0, Qt::LeftButton);
  clickTime(2, 6.0, Qt::RightButton);
  const curve_analysis::Cursors& c = curveCursors().cursors;
  // One pixel is about 10 s / 1000 pixels: the clicked times are within a few hundredths.
  EXPECT_NEAR(c.t1, 2.0, 0.05);
  EXPECT_NEAR(c.t2, 6.0, 0.05);
  EXPECT_EQ(window.currentRegion(), 2);
  auto* t1 = find<QDoubleSpinBox>("GPR:X1TIME");
  EXPECT_NEAR(t1->value(), c.t1, 0.005);
  // The dashed cursor lines of every time graph follow.
  for (int r = 1; r <= window.regions().count(); ++r) {
    const charts::ChartModel& model = window.regions().view(r)->model();
    ASSERT_EQ(model.lines.size(), 2U);
    EXPECT_NEAR(model.lines[0].from.x(), curveCursors().timeAt1, 1e-6);
  }
  t1->setValue(3.0);
  QMetaObject::invokeMethod(t1, "editingFinished");
  QApplication::processEvents();
  EXPECT_NEAR(curveCursors().cursors.t1, 3.0, 1e-9);
  EXPECT_EQ(curveCursors().cursors.index1, 300);
  // A step of the arrows moves the cursor at once, without Enter.
  t1->stepBy(10);
  QApplication::processEvents();
  EXPECT_EQ(curveCursors().cursors.index1, 310);
  EXPECT_NEAR(window.regions().view(1)->model().lines[0].from.x(), 3.1, 1e-6);
  // Zoom target shows the time between the cursors.
  find<QAction>("ZOOMTARGET")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(graphParameters().zoomFull == false);
  EXPECT_LE(graphParameters().timeStart, 3.0);
  EXPECT_GE(graphParameters().timeEnd, 6.0);
  EXPECT_LT(graphParameters().timeEnd - graphParameters().timeStart, 4.0);
  find<QAction>("ZOOMFULL")->trigger();
  QApplication::processEvents();
  EXPECT_NEAR(graphParameters().timeEnd, 10.0, 0.011);
  // A left click right of t2 takes the interval from t2 to the click: the entries and dt show it,
  // and the result list keeps its rows.
  const int resultRows = find<QTableView>("LIST2")->model()->rowCount();
  clickTime(1, 8.0, Qt::LeftButton);
  EXPECT_NEAR(c.t1, 6.0, 0.05);
  EXPECT_NEAR(c.t2, 8.0, 0.05);
  EXPECT_NEAR(t1->value(), c.t1, 0.005);
  EXPECT_NEAR(find<QDoubleSpinBox>("GPR:X2TIME")->value(), c.t2, 0.005);
  EXPECT_NEAR(find<QLabel>("TIMEINTERVAL")->text().toDouble(), 2.0, 0.06);
  EXPECT_GT(resultRows, 0);
  EXPECT_EQ(find<QTableView>("LIST2")->model()->rowCount(), resultRows);
}

TEST_F(AdvancedReportWindowTest, AClickWhileTheXAxisShowsDistanceMovesNoCursor) {
  openWindow();
  chooseExercise(squat);
  clickRow(2);
  radio("GPR:XAXISMODE", 2)->click();
  QApplication::processEvents();
  ASSERT_EQ(graphParameters().xAxisMode, curve_analysis::XAxisMode::Distance);
  const curve_analysis::Cursors before = curveCursors().cursors;
  clickTime(1, 0.5, Qt::LeftButton);
  EXPECT_EQ(curveCursors().cursors.t1, before.t1);
  EXPECT_EQ(curveCursors().cursors.index1, before.index1);
}

TEST_F(AdvancedReportWindowTest, MenusRedrawAndRetileTheRegions) {
  AdvancedReportWindow& window = openWindow();
  chooseExercise(squat);
  clickRow(2);
  const int width = find<QWidget>("GRAPHAREA")->width();
  EXPECT_EQ(window.regions().region(1)->width(), width / 3);
  find<QAction>("COLUMNS1")->trigger();
  EXPECT_EQ(window.regions().region(1)->width(), width);
  find<QAction>("GRAPHLEGENDS")->trigger();
  EXPECT_FALSE(window.regions().view(1)->model().legend);
  find<QAction>("LINETHICKNESS")->trigger();
  EXPECT_EQ(window.regions().view(1)->model().curves[0].width, 2);
  find<QAction>("GRAPHVELOCITY")->trigger();
  using namespace curve_analysis;
  EXPECT_EQ(shownKinds(), (std::vector<int>{kForceGraph, kPowerGraph, kPositionGraph}));
  // Every kind off: no region at all.
  for (const char* item : {"GRAPHFORCE", "GRAPHPOWER", "GRAPHPOSITION"}) find<QAction>(item)->trigger();
  EXPECT_EQ(window.regions().count(), 0);
  for (int r = 1; r <= kGraphRegions; ++r) EXPECT_FALSE(window.regions().region(r)->isVisible());
}

TEST_F(AdvancedReportWindowTest, PositionUnitAndEmgModeRedrawOnlyTheirRegion) {
  AdvancedReportWindow& window = openWindow();
  chooseExercise(squat);
  clickRow(2);
  using namespace curve_analysis;
  const int position = window.regions().regionOf(kPositionGraph);
  const double cm = window.regions().view(position)->model().curves[0].y.back();
  const charts::ChartModel forceBefore = window.regions().view(1)->model();
  radio("POSITIONUNIT", 1)->click();  // m
  QApplication::processEvents();
  EXPECT_NEAR(window.regions().view(position)->model().curves[0].y.back(), cm / 100, 1e-6);
  EXPECT_EQ(window.regions().view(1)->model().curves[0].y, forceBefore.curves[0].y);
}

TEST_F(AdvancedReportWindowTest, TwoMarksDisableTheTestItemsAndKeepTheGraphsUnmarkingOneLoadsTheOther) {
  AdvancedReportWindow& window = openWindow();
  chooseExercise(squat);
  clickRow(2);
  ASSERT_EQ(window.loadedTest()->testNo, 1);
  clickRow(1, Qt::ControlModifier);
  EXPECT_FALSE(find<QAction>("MEXPORTRESULTASCII")->isEnabled());
  EXPECT_FALSE(find<QMenu>("REPORTS")->isEnabled());
  EXPECT_FALSE(find<QMenu>("ENABLEGRAPHS")->isEnabled());
  EXPECT_EQ(window.loadedTest()->testNo, 1);
  EXPECT_EQ(window.regions().count(), 4);
  clickRow(2, Qt::ControlModifier);  // unmark test 1
  ASSERT_TRUE(window.loadedTest());
  EXPECT_EQ(window.loadedTest()->testNo, 2);
  EXPECT_TRUE(find<QMenu>("REPORTS")->isEnabled());
}

TEST_F(AdvancedReportWindowTest, ATestThatCannotBeLoadedLeavesTheWindowOpenWithItsMessage) {
  // A sample rate of 0 is a damaged header.
  tables::TableAccess& header = tables::TableAccess::of(u"Advanced1");
  ASSERT_TRUE(header.open());
  header.record().clear();
  header.record().set(header.field(u"ADV1:TESTNO"), 1);
  ASSERT_TRUE(header.fetch(header.key(u"KeyTestNo")));
  header.record().set(u"ADV1:SAMPLERATE", 0);
  ASSERT_TRUE(header.update(tables::Prompting::Silent));
  header.close();
  ScriptedPrompts prompts;
  prompts.then(ButtonOk);
  AdvancedReportWindow& window = openWindow();
  chooseExercise(squat);
  clickRow(2);
  EXPECT_FALSE(window.loadedTest());
  EXPECT_EQ(window.regions().count(), 0);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(prompts.shown().size(), 1U);
  // The commands work on nothing: an empty print, no exchange file.
  EXPECT_TRUE(window.results().empty());
}

TEST_F(AdvancedReportWindowTest, AngleEntriesFollowEachOtherAndCalfSetsTheAnkle) {
  AdvancedReportWindow& window = openWindow();
  EXPECT_EQ(find<QTabWidget>("SHEET1")->indexOf(find<QWidget>("TABMERLANE")), -1);
  QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_GE(find<QTabWidget>("SHEET1")->indexOf(find<QWidget>("TABMERLANE")), 0);
  auto* start = find<QSpinBox>("YOYOANGSTART");
  auto* end = find<QSpinBox>("YOYOANGEND");
  start->setValue(8);
  EXPECT_EQ(end->value(), 10);
  end->setValue(5);
  EXPECT_EQ(start->value(), 5);
  start->setValue(7);
  EXPECT_EQ(end->value(), 7);
  EXPECT_FALSE(find<QWidget>("GROUPYOYOANGLESELECT")->isEnabled());
  radio("YOYOREPORTTYPE", 2)->click();
  EXPECT_TRUE(find<QWidget>("GROUPYOYOANGLESELECT")->isEnabled());

  std::vector<int32_t> handed;
  advancedExportSlots().kneeAnkleToExcel = [&](AdvancedReportWindow& w) { handed = w.markedTests(); };
  chooseExercise(calf);
  clickRow(0);
  find<QPushButton>("BUTTONANALYZE")->click();
  EXPECT_EQ(window.merlaine().targetJoint, 2);
  EXPECT_EQ(window.merlaine().muscleSet, 2);
  EXPECT_EQ(handed, (std::vector<int32_t>{4}));
  chooseExercise(squat);
  clickRow(0);
  find<QPushButton>("BUTTONANALYZE")->click();
  EXPECT_EQ(window.merlaine().targetJoint, 1);
}

TEST_F(AdvancedReportWindowTest, PositionUnitZeroOpensInCentimetresAndClosingKeepsTheSettings) {
  SettingsStore::writeText(t("Advanced"), t("PositionUnit"), t("0"));
  openWindow();
  EXPECT_TRUE(radio("POSITIONUNIT", 2)->isChecked());
  radio("POSITIONUNIT", 1)->click();
  chooseExercise(squat);
  clickRow(2);
  const GraphRect first = graphWindowRects()[0];
  window->close();
  window.reset();
  EXPECT_EQ(SettingsStore::readInt(t("Advanced"), t("PositionUnit"), 0), 1);
  EXPECT_EQ(SettingsStore::readInt(t("Advanced"), t("WPosW1"), 0), first.width);
  graphWindowRects() = {};
  openWindow();
  EXPECT_TRUE(radio("POSITIONUNIT", 1)->isChecked());
  EXPECT_EQ(graphWindowRects()[0].width, first.width);
}

QString runProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// What `print` prints, as a PDF in `folder` read back by pdftotext; empty unless one PDF came.
QString printedText(QAction* print, const QString& folder) {
  report::ReportRun::writePdfInstead(folder);
  print->trigger();
  report::ReportRun::writePdfInstead({});
  const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")});
  if (pdfs.size() != 1) return {};
  return runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QDir(folder).filePath(pdfs[0]), QStringLiteral("-")});
}

// The commands once each, their files read back by other programs. The window is made modeless
// here so that the dialogs the commands open are the modal ones the script answers.
TEST_F(AdvancedReportWindowTest, EveryCommandOnceReadBackOutsideTheProgram) {
  window.reset(testkit::makeTestWindow(t("AdvancedReportR2"), nullptr));
  EXPECT_EQ(window->windowModality(), Qt::WindowModal);
  window->setWindowModality(Qt::NonModal);
  window->openTest();
  window->show();
  chooseExercise(squat);
  clickRow(2);
  ASSERT_TRUE(w().loadedTest());

  // The printed result, as a PDF.
  const QString printed = printedText(find<QAction>("MPRINTRESULT"), home.path(t("pdf")));
  EXPECT_TRUE(printed.contains(t("Force"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(t("Test 1"))) << printed.toStdString();

  // The exchange file, read with python's sqlite3.
  {
    ModalScript script;
    script.then([](QWidget* dialog) {
      kinovar::testing::type(dialog, "FILENAME", t("squat"));
      kinovar::testing::click(dialog, "BUTTONOK");
    });
    ScriptedPrompts prompts;
    find<QAction>("MEXPORT")->trigger();
    EXPECT_EQ(prompts.texts(),
              QStringList{t("The file %1 was written.").arg(QDir(home.root()).filePath(t("export/squat.AD5")))});
  }
  const QString exchange = QDir(home.root()).filePath(t("export/squat.AD5"));
  ASSERT_TRUE(QFile::exists(exchange)) << QDir(home.root()).entryList().join(u' ').toStdString();
  const QString tests = runProgram(
      t("python3"), {t("-c"), t("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                                "names=[r[0] for r in c.execute(\"select name from sqlite_master where type='table'\")]\n"
                                "t=[n for n in names if n.lower().startswith('advanced1') or 'adv1' in n.lower()][0]\n"
                                "print(c.execute('select count(*) from \"%s\"' % t).fetchone()[0])"),
                     exchange});
  EXPECT_EQ(tests.trimmed(), t("1"));

  // A text export whose name dialog is closed writes nothing and says why.
  {
    ScriptedPrompts prompts;
    prompts.then(ButtonOk);
    ModalScript script;
    script.then([](QWidget* dialog) { dialog->close(); });
    advancedExportSlots().resultToText = [](AdvancedReportWindow&) { ADD_FAILURE() << "exported without a name"; };
    find<QAction>("MEXPORTRESULTASCII")->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{t("Give the ASCII file a name")});
  }

  // Excel: the session begins before the export slot runs.
  bool exported = false;
  advancedExportSlots().resultToExcel = [&](AdvancedReportWindow& shown) {
    exported = spreadsheet::ExcelSession::instance().isOpen() && !shown.results().empty();
  };
  find<QAction>("OPTIONSEXPORTEXPORTTOEXCEL")->trigger();
  EXPECT_TRUE(exported);
  // Ctrl+E in the session window asks the window for its export again, the person named.
  exported = false;
  dropLists().person.clear();
  spreadsheet::ExcelSession::instance().requestNextExport();
  QApplication::processEvents();
  EXPECT_TRUE(exported);
  EXPECT_EQ(dropLists().person, t("Lifter, Li"));
  spreadsheet::ExcelSession::instance().end();

  // Ctrl+C copies the chosen region's chart.
  QApplication::clipboard()->clear();
  ChartRegionEvent chosen(kRegionChosenEvent, 2, {});
  QApplication::sendEvent(window.get(), &chosen);
  for (QShortcut* key : window->findChildren<QShortcut*>())
    if (key->key() == QKeySequence(t("Ctrl+C"))) emit key->activated();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

// A one-sample spike among 600,000 EMG samples still shows in the drawn graph.
TEST_F(AdvancedReportWindowTest, AOneSampleSpikeInALongEmgCurveShowsInItsGraph) {
  StoredAdvancedTest test;
  test.testNo = 9;
  test.rate = 1000;
  test.samples = 600000;
  test.emg[0] = true;
  test.emgDescription[0] = t("Vastus");
  test.emgReference[0] = 30000;
  std::vector<uint16_t> words(size_t(test.samples), 100);
  words[300000] = 30000;
  test.curves[kinovar::testing::kEmgBlocks[0]] = words;
  kinovar::testing::storeAdvancedTest(test);
  setHeader(9, lifter, calf, 80010, 0, 1);
  AdvancedReportWindow& window = openWindow();
  chooseExercise(calf);
  clickRow(1);  // day 80010 after test 4
  ASSERT_TRUE(window.loadedTest());
  ASSERT_EQ(window.loadedTest()->testNo, 9);
  const int region = window.regions().regionOf(curve_analysis::kEmgGraph);
  ASSERT_GT(region, 0);
  charts::ChartView* view = window.regions().view(region);
  const QImage drawn = view->grab().toImage();
  // The spike is 3 mV (30000 words at 10000 a mV) over a level of 0.01 mV: the curve reaches up
  // to the top of the plot in the spike's pixel column.
  const QPointF top = view->positionOf({300.001, 3.0});
  const QPointF base = view->positionOf({300.001, 0.01});
  const QColor background = drawn.pixelColor(QPoint(int(top.x()) + 20, int((top.y() + base.y()) / 2)));
  int marked = 0;
  for (int x = int(top.x()) - 1; x <= int(top.x()) + 1; ++x)
    for (int y = int(top.y()) + 2; y < int(base.y()) - 2; ++y) marked += drawn.pixelColor(x, y) != background;
  EXPECT_GT(marked, int(base.y() - top.y()) / 2);
  EXPECT_TRUE(drawn.save(kinovar::testing::screenshotPath(t("advanced_report_emg_spike.png"))));

  // In percent of the channel's reference (30000 words) the spike reads 100 %.
  radio("EMGMODE", 2)->click();
  QApplication::processEvents();
  const std::vector<double>& y = window.regions().view(region)->model().curves[0].y;
  EXPECT_NEAR(*std::max_element(y.begin(), y.end()), 100.0, 1e-3);
}

// Two force channels on a linear encoder: the radios choose whose force makes the power.
TEST_F(AdvancedReportWindowTest, ThePowerSourceRadiosReloadThePower) {
  StoredAdvancedTest test = liftTest(10);
  test.ad[1] = true;
  test.adDescription[1] = t("Plate B");
  test.curves[kinovar::testing::kAdBlocks[1]] = std::vector<uint16_t>(size_t(kSamples), 50);
  kinovar::testing::storeAdvancedTest(test);
  setHeader(10, lifter, calf, 80011, 0, 1);
  AdvancedReportWindow& window = openWindow();
  chooseExercise(calf);
  clickRow(1);
  ASSERT_EQ(window.loadedTest()->testNo, 10);
  const auto radioTexts = [this] {
    QStringList texts;
    for (int n = 2; n <= 5; ++n) texts << radio("CALCPOWER", n)->text();
    return texts;
  };
  // The radios name the channels of the test loaded.
  EXPECT_EQ(radioTexts(), (QStringList{t("Force"), t("Plate B"), t("n/a"), t("n/a")}));
  EXPECT_FALSE(find<QWidget>("CALCPOWER")->isHidden());  // on the Power tab, not the one shown
  EXPECT_TRUE(find<QWidget>("ALLOWCALCFORCE")->isHidden());
  EXPECT_TRUE(radio("CALCPOWER", 2)->isChecked());  // channel 1
  const int power = window.regions().regionOf(curve_analysis::kPowerGraph);
  ASSERT_GT(power, 0);
  // 50 N at 0.2 m/s.
  radio("CALCPOWER", 3)->click();
  QApplication::processEvents();
  const charts::ChartModel& model = window.regions().view(window.regions().regionOf(curve_analysis::kPowerGraph))->model();
  ASSERT_EQ(model.curves.size(), 1U);
  EXPECT_NEAR(model.curves[0].y.back(), 10.0, 1e-3);
  EXPECT_EQ(window.displayChoices().calcPower, 2);
  // The next test has one channel: its names, not the previous test's.
  clickRow(0);
  ASSERT_EQ(window.loadedTest()->testNo, 4);
  EXPECT_EQ(radioTexts(), (QStringList{t("Force"), t("n/a"), t("n/a"), t("n/a")}));
}

// The Fatigue tab's entries name the power curve; a name typed there renames its result row.
TEST_F(AdvancedReportWindowTest, TheFatigueTabNamesThePowerCurve) {
  AdvancedReportWindow& window = openWindow();
  chooseExercise(squat);
  clickRow(2);
  auto* name = find<QLineEdit>("GPR:LEGENDS_5_1");
  EXPECT_EQ(name->text(), graphParameters().legend(curve_analysis::kPowerGraph, 1));
  EXPECT_FALSE(name->text().isEmpty());
  EXPECT_EQ(find<QLineEdit>("GPR:LEGENDS_5_2")->text(), QString());
  name->setText(t("Squat power"));
  QMetaObject::invokeMethod(name, "editingFinished");
  QApplication::processEvents();
  QStringList items;
  for (const curve_analysis::ResultRow& row : window.results()) items << row.item;
  EXPECT_TRUE(items.contains(t("Squat power[W]"))) << items.join(u'|').toStdString();
  const int power = window.regions().regionOf(curve_analysis::kPowerGraph);
  ASSERT_GT(power, 0);
  EXPECT_EQ(window.regions().view(power)->model().curves[0].name, t("Squat power"));
}

// Marking the loaded test again loads it again in time mode; refilling the list changes nothing
// of what is shown.
TEST_F(AdvancedReportWindowTest, MarkingTheLoadedTestAgainRedrawsItAgainstTimeARefillKeepsTheView) {
  AdvancedReportWindow& window = openWindow();
  chooseExercise(squat);
  clickRow(2);
  radio("GPR:XAXISMODE", 2)->click();
  QApplication::processEvents();
  clickRow(1, Qt::ControlModifier);
  clickRow(1, Qt::ControlModifier);  // test 1 alone again
  ASSERT_EQ(window.loadedTest()->testNo, 1);
  EXPECT_EQ(graphParameters().xAxisMode, curve_analysis::XAxisMode::Time);
  EXPECT_TRUE(radio("GPR:XAXISMODE", 1)->isChecked());
  const charts::ChartModel& force = window.regions().view(1)->model();
  ASSERT_FALSE(force.curves.empty());
  ASSERT_FALSE(force.curves[0].x.empty());
  EXPECT_NEAR(force.curves[0].x.back(), 10.0, 0.011);
  EXPECT_NEAR(force.x.high, 10.0, 0.011);

  radio("GPR:XAXISMODE", 2)->click();
  QApplication::processEvents();
  const curve_analysis::ResultQueue results = window.results();
  auto* groups = find<QComboBox>("GLO:GROUP");
  groups->setCurrentIndex(groups->findData(group));
  QApplication::processEvents();
  EXPECT_EQ(listed(), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(graphParameters().xAxisMode, curve_analysis::XAxisMode::Distance);
  EXPECT_TRUE(radio("GPR:XAXISMODE", 2)->isChecked());
  EXPECT_EQ(window.results().size(), results.size());
  EXPECT_TRUE(find<QAction>("MEXPORTRESULTASCII")->isEnabled());
  EXPECT_EQ(window.regions().count(), 4);
}

// A second mark puts the X axis back to time and builds the loaded test's curves for it, so a
// later redraw draws them against the time axis it shows.
TEST_F(AdvancedReportWindowTest, ASecondMarkRebuildsTheCurvesForTheTimeAxis) {
  AdvancedReportWindow& window = openWindow();
  chooseExercise(squat);
  clickRow(2);
  radio("GPR:XAXISMODE", 2)->click();
  QApplication::processEvents();
  ASSERT_GT(window.regions().view(1)->model().x.high, 100);  // the force against 0 .. 199.8 cm
  clickRow(1, Qt::ControlModifier);
  EXPECT_EQ(graphParameters().xAxisMode, curve_analysis::XAxisMode::Time);
  EXPECT_TRUE(radio("GPR:XAXISMODE", 1)->isChecked());
  ASSERT_EQ(window.loadedTest()->testNo, 1);
  auto* t1 = find<QDoubleSpinBox>("GPR:X1TIME");
  t1->setValue(1.0);
  QMetaObject::invokeMethod(t1, "editingFinished");
  QApplication::processEvents();
  const charts::ChartModel& force = window.regions().view(1)->model();
  ASSERT_FALSE(force.curves.empty());
  ASSERT_FALSE(force.curves[0].x.empty());
  EXPECT_NEAR(force.curves[0].x.back(), 10.0, 0.011);
  EXPECT_NEAR(force.x.high, 10.0, 0.011);
  EXPECT_TRUE(window.grab().save(kinovar::testing::screenshotPath(t("advanced_report_two_marks.png"))));
}

// A description of 40 characters prints from the stored test, not from the list's 20.
TEST_F(AdvancedReportWindowTest, ThePrintedDescriptionIsTheStoredOne) {
  const QString description = t("Back squat to parallel, belt, slow tempo");
  ASSERT_EQ(description.size(), 40);
  tables::TableAccess& header = tables::TableAccess::of(u"Advanced1");
  ASSERT_TRUE(header.open());
  header.record().clear();
  header.record().set(header.field(u"ADV1:TESTNO"), 1);
  ASSERT_TRUE(header.fetch(header.key(u"KeyTestNo")));
  header.record().setText(header.field(u"ADV1:TESTDESCR"), description);
  ASSERT_TRUE(header.update(tables::Prompting::Silent));
  header.close();
  openWindow().setWindowModality(Qt::NonModal);
  chooseExercise(squat);
  clickRow(2);
  ASSERT_EQ(w().loadedTest()->testNo, 1);
  EXPECT_EQ(w().rows()[2].description, description.left(20));
  const QString printed = printedText(find<QAction>("MPRINTRESULT"), home.path(t("pdf")));
  // The line of label and value is cut to 50 characters: the last two go.
  EXPECT_TRUE(printed.contains(t("Description:") + description.left(38))) << printed.toStdString();
  EXPECT_FALSE(printed.contains(description.left(39))) << printed.toStdString();
}

// Ctrl+C copies the region drawn last before any region was clicked.
TEST_F(AdvancedReportWindowTest, CtrlCCopiesTheLastRegionBeforeAnyClick) {
  AdvancedReportWindow& window = openWindow();
  chooseExercise(squat);
  clickRow(2);
  EXPECT_EQ(window.currentRegion(), window.regions().count());
  QApplication::clipboard()->clear();
  for (QShortcut* key : window.findChildren<QShortcut*>())
    if (key->key() == QKeySequence(t("Ctrl+C"))) emit key->activated();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

}  // namespace
}  // namespace kinovar::curve_windows
