// Every test, report and curve window the kit provides, and every window of the program's list,
// checked by value in both notations. Every table holds the sweep (person k + 1 holds the k-th
// value in every real field), so a report window lists stored tests of every kind; the live
// windows whose lists fill from the unit are fed through their own logic (kFeeds). Each item view
// of a window (a marked list, a QTableWidget or a QTreeWidget alike) is read cell by cell: a figure
// within half its last place of the value its row was made of (the person's swept value, or what
// was fed) must be that value rounded once from its decimal, and a figure a fed list works out
// from what was fed (the sprint's velocities, the stair steps' powers, on inputs that make them
// halves of their last place) must be that figure worked out here by hand, rounded once; it is
// never compared with what the list was handed. A list that stays empty, a list of figures none of which can be placed, and a
// label that shows a figure fail by name unless kUnread names them with the reason; the lists it
// names are the ones this check does not read. Labels are read where a test below fills them (the
// load window's loads, on inputs that are halves of their decimals) or where figure_worked_test
// plays their inputs (the running model's velocity, the tapping mean); a live window's lists that
// stay empty here and its labels are read after its whole run, against the rows it saved
// (tests/testkit/choice_rule/figures_after_run_test.cpp); figures of no places (not told from
// counts and codes) and printed pages (the reports' own tests) are not read here.
//
// A window of the program's list that this check cannot place fails: a new window needs a row.
#include <QLabel>
#include <QTreeWidget>

#include "figure_values.h"
#include "field_test/run_analysis.h"
#include "field_test/sprint_run.h"
#include "field_windows/run_analysis_window.h"
#include "field_windows/sprint_test_window.h"
#include "field_windows/stair_test_window.h"
#include "jump_test/jump_test.h"
#include "jump_windows/jump_window_lists.h"
#include "load_windows/load_test_window.h"
#include "load_windows/load_window_lists.h"
#include "reports_strength_jump/power_report_window.h"
#include "stored_tests/earlier_tests.h"
#include "testkit/test_window.h"

namespace kinovar::figure_values {
namespace {

class FigureWindows : public FigureValues {};

// ---- The program's list of windows, and where each is checked ---------------------------------

// Windows of the program's list that show no stored or measured figure, each with the reason.
const std::map<QString, const char*> kNoFigures = {
    {QStringLiteral("SelectComPort"), "chooses the unit's port"},
    {QStringLiteral("SelectCom2"), "chooses the external display's port"},
    {QStringLiteral("TestComm"), "shows the unit's bytes as they come"},
    {QStringLiteral("TestCommV5"), "shows the unit's bytes as they come"},
    {QStringLiteral("TestCommCheckStation"), "shows the unit's bytes as they come"},
    {QStringLiteral("KinovarDownload_V4"), "sends a firmware file to the unit"},
    {QStringLiteral("KV5_Download"), "sends a firmware file to the unit"},
    {QStringLiteral("RuzevaCaptureOCX"), "says the function does not exist in this version"},
    {QStringLiteral("CheckFilesConsistency"), "checks and converts the data files"},
    {QStringLiteral("AskCopyDataFolder"), "copies an earlier data folder"},
    {QStringLiteral("PrintSetup"), "the printer's set-up"},
    {QStringLiteral("AboutWindow"), "the program's version and maker"},
    {QStringLiteral("DataFileImport"), "chooses a file to import"},
    {QStringLiteral("DefaultSetting"), "the program's choices: the load unit, the language, the folders"},
    // The reports and files themselves: the figures every window is compared with.
    {QStringLiteral("EnduranceTextExport"), "writes the endurance sets' text file"},
    {QStringLiteral("MaxPowerTextExport"), "writes the power tests' text file"},
    {QStringLiteral("ExportMaxPowerExchange"), "writes the power tests' exchange file"},
    {QStringLiteral("ExportTrainingExchange"), "writes the endurance sets' exchange file"},
    {QStringLiteral("StartPowerExcelExport"), "writes the power tests' workbook"},
    {QStringLiteral("FVSummaryToExcel"), "writes the force-velocity summary's workbook"},
    {QStringLiteral("ExcelControl"), "runs a workbook export"},
    {QStringLiteral("FVReportText"), "prints the force-velocity report"},
    {QStringLiteral("MaxPowReportText"), "prints the power report"},
    {QStringLiteral("TRReportText"), "prints the endurance report"},
    {QStringLiteral("TRReportSumText"), "prints the endurance summary"},
    {QStringLiteral("PrintGraph"), "prints a graph"},
};

// Every browse and form procedure, and every window the kit makes.
std::set<QString> placed() {
  std::set<QString> names;
  for (const auto& make : recordLayouts().browses) names.insert(make().procedure);
  for (const auto& make : recordLayouts().forms) names.insert(make().procedure);
  for (const auto& [procedure, kind] : testkit::providedTestWindows()) names.insert(procedure);
  for (const auto& [procedure, why] : kNoFigures) names.insert(procedure);
  names.insert(QStringLiteral("AllEarlierTests"));  // TheEarlierTestsListShowsTheReportsFigure
  return names;
}

TEST(FigureValuesPlaces, EveryWindowOfTheProgramsListIsChecked) {
  provideWindows();
  QStringList program = WindowEntryPoints::procedures();
  for (const MenuItem& item : mainMenu())
    if (item.procedure) program << QString::fromLatin1(item.procedure);
  program.removeDuplicates();
  const std::set<QString> known = placed();
  QStringList unplaced;
  for (const QString& procedure : program)
    if (!known.count(procedure)) unplaced << procedure;
  EXPECT_TRUE(unplaced.isEmpty()) << "windows the figure check cannot place: " << unplaced.join(u", ").toStdString();
}

// ---- The kit's windows -------------------------------------------------------------------------

// Contacts and flights of a running analysis on half thousandths of the USB unit's clock (1620
// ticks are 0.1125 s, kept as 0.112499997), fed to the window's own run as the unit's events; row
// i lists the i-th time.
constexpr uint32_t kRunTicks[] = {1620U, 2124U, 1764U, 1692U, 1836U, 3492U, 1980U, 2052U, 36U + 72U * 40U};
// What a feed put into a window's lists, by the list's name: the value each row was made of, and
// the figures worked out by hand from the values fed.
struct Fed {
  RowValue row;
  WorkedValue worked;
};
using FedLists = std::map<QString, Fed>;

FedLists feedRunAnalysis(testkit::KitWindow& window) {
  auto& runWindow = dynamic_cast<field_windows::RunAnalysisWindow&>(window);
  field_test::RunAnalysis& run = runWindow.run();
  run.clear();
  run.arm();
  uint32_t at = 14400;
  run.onEvent({field_test::SprintEventKind::Contact, at}, EventClock::Usb);
  bool contact = true;
  for (const uint32_t ticks : kRunTicks) {
    at += ticks;
    run.onEvent({contact ? field_test::SprintEventKind::Release : field_test::SprintEventKind::Contact, at}, EventClock::Usb);
    contact = !contact;
  }
  runWindow.refreshMarks();
  return {{QStringLiteral("LISTRESULT"), {[](int row) -> std::optional<std::string> {
             if (size_t(row) >= std::size(kRunTicks)) return std::nullopt;
             return doubleDigits(kRunTicks[row] / 14400.0);  // 14400 ticks a second: every time has at most 4 places
           }, {}}}};
}

// A sprint started at the mat's release over cells 15 m apart. Its splits lie on half thousandths
// of the USB unit's clock (154260 ticks are 10.7125 s), or give velocities on a half of their
// second place (15 m in 4.8 s is 3.125 m/s), each more than the interval filter after the last.
// Row i lists the i-th split: its distance, its time, and the average and interval velocities,
// worked out here on the distances and times fed.
constexpr int32_t kSprintCellMetres = 15;
constexpr uint32_t kSprintTicks[] = {69120U, 138240U, 154260U, 170460U, 345600U, 414720U};
FedLists feedSprint(testkit::KitWindow& window) {
  auto& sprint = dynamic_cast<field_windows::SprintTestWindow&>(window);
  sprint.setup().startMode = int32_t(field_test::StartMode::Release);
  sprint.setup().cells = int32_t(std::size(kSprintTicks));
  for (size_t k = 1; k <= std::size(kSprintTicks); ++k) sprint.setup().distance[k] = int32_t(k) * kSprintCellMetres;
  field_test::SprintRun& run = sprint.run();
  run.setUnit(EventClock::Usb);
  run.ResetRun();
  constexpr uint32_t start = 14400;
  run.onEvent({field_test::SprintEventKind::Release, start});
  for (const uint32_t ticks : kSprintTicks) run.onEvent({field_test::SprintEventKind::Photocell, start + ticks});
  const RowValue time = [](int row) -> std::optional<std::string> {
    if (size_t(row) >= std::size(kSprintTicks)) return std::nullopt;
    return doubleDigits(kSprintTicks[row] / 14400.0);
  };
  // Metres over seconds as ticks: metres x 14400 / ticks, exact.
  const WorkedValue velocities = [](int row, int column) -> std::optional<std::string> {
    if (size_t(row) >= std::size(kSprintTicks)) return std::nullopt;
    const int64_t metres = int64_t(row + 1) * kSprintCellMetres, ticks = kSprintTicks[row];
    const int64_t before = row == 0 ? 0 : kSprintTicks[row - 1];
    switch (column) {
      case 0: return std::to_string(metres);
      case 2: return quotientDigits(metres * 14400, ticks);
      case 3: return quotientDigits(int64_t(kSprintCellMetres) * 14400, ticks - before);
      default: return std::nullopt;
    }
  };
  return {{QStringLiteral("LIST1"), {time, velocities}}};
}

// A stair climb of 170 mm steps fed to the window's own detector, one contact and gap a swing,
// each contact long enough that the step's power is a half of its second place (0.34 s: 4.905
// W/kg; 1.02 s: 1.635; 0.18 s: 9.265). The events list shows each start's and stop's time, the
// step list each step's time and power, worked out here from the frames fed.
constexpr int kStairHeightMm = 170;
constexpr int kStairGapFrames = 13;
constexpr int kStairContactFrames[] = {34, 34, 102, 18, 34};
FedLists feedStair(testkit::KitWindow& window) {
  auto& stair = dynamic_cast<field_windows::StairTestWindow&>(window);
  field_test::StairDetector& detector = stair.detector();
  constexpr int swings = int(std::size(kStairContactFrames));
  detector.clear({int16_t(field_test::StairType::Normal), int16_t(swings), int16_t(kStairHeightMm), 10});
  detector.arm();
  for (int i = 0; i < 5; ++i) detector.onFrame(false, false);
  std::vector<int> eventFrames;  // each event's frame from the first start
  int at = 0;
  for (int swing = 0; swing < swings; ++swing) {
    const bool left = swing % 2 == 0;
    eventFrames.push_back(at);
    for (int f = 0; f < kStairContactFrames[swing]; ++f) detector.onFrame(left, !left);
    at += kStairContactFrames[swing];
    eventFrames.push_back(at);
    for (int f = 0; f < kStairGapFrames; ++f) detector.onFrame(false, false);
    at += kStairGapFrames;
  }
  stair.showLists();
  const RowValue eventTime = [eventFrames](int row) -> std::optional<std::string> {
    if (size_t(row) >= eventFrames.size()) return std::nullopt;
    return quotientDigits(eventFrames[size_t(row)], 100);
  };
  // The first swing lifts no body weight: step k is swing k + 1. Power: height / 1000 x 9.81 /
  // (frames / 100) = height x 981 / (frames x 1000).
  const WorkedValue steps = [](int row, int column) -> std::optional<std::string> {
    if (row + 1 >= int(std::size(kStairContactFrames))) return std::nullopt;
    const int frames = kStairContactFrames[row + 1];
    switch (column) {
      case 2: return quotientDigits(frames, 100);
      case 3: return quotientDigits(int64_t(kStairHeightMm) * 981, int64_t(frames) * 1000);
      default: return std::nullopt;
    }
  };
  return {{QStringLiteral("LIST1"), {eventTime, {}}}, {QStringLiteral("LIST2"), {{}, steps}}};
}

// Windows whose lists fill only from the unit: the check feeds them values through the window's
// own logic, and each row is compared with what was fed and what was worked out from it.
const std::map<QString, FedLists (*)(testkit::KitWindow&)> kFeeds = {
    {QStringLiteral("TestRunAnalysis"), feedRunAnalysis},
    {QStringLiteral("TestSprint"), feedSprint},
    {QStringLiteral("TestStair"), feedStair},
};

// Windows whose lists a test of their own below fills: through the function that builds them, or
// through the window's own choice.
const std::set<QString> kListsCheckedThroughTheirBuilders = {QStringLiteral("TestLoadBasic"), QStringLiteral("TestJump"),
                                                             QStringLiteral("SetupBasicLoadReport")};

// Lists and labels of figures the check does not read, by window and name, each with the reason.
// Any other list that stays empty, a list of figures none of which it can place, and a label that
// shows a figure fail by name: a new window needs its feed or a line here. A live window's lists
// that fill only from its run, and its labels, are read after its whole run by the check of every
// live family (tests/testkit/choice_rule/figures_after_run_test.cpp), against the rows it stored.
const std::map<QString, const char*> kUnread = {
    {QStringLiteral("AdvancedReportR2:LIST2"), "fills with the test chosen in LIST1; not chosen"},
    {QStringLiteral("AdvancedReportR2:LISTTESTQUEUE"), "the tests queued for the report; none queued"},
    {QStringLiteral("ForcePlatformReportR2:LIST2"), "fills with the test chosen in LIST1; not chosen"},
    {QStringLiteral("ForcePlatformReportR2:LIST3"), "fills with the test chosen in LIST1; not chosen"},
    {QStringLiteral("ForcePlatformReportR2:LISTTESTQUEUE"), "the tests queued for the report; none queued"},
    {QStringLiteral("RehabReport:LISTTESTS"), "fills with the test type chosen; not chosen"},
    {QStringLiteral("SetupFittsReport:LIST1"), "lists the tests of the test set-up chosen; not chosen"},
};

TEST_P(FigureWindows, TheLoadWindowsListsShowTheReportsFigure) {
  trials::TrialList<load_test::LiftRow> lifts;
  trials::TrialList<load_test::EnduranceRow> set;
  for (const Swept& s : sweep()) {
    const float v = s.value;
    lifts.add({.load = v, .avgPower = v, .avgForce = v, .avgVelocity = v, .displacement = v, .peakVelocity = v,
               .timeToPeak = v, .timeCon = v, .displEcc = -v, .timeEcc = v});
    set.add({.time = v, .avgPower = v, .avgForce = v, .avgVelocity = std::strtod(storedDigits(v).c_str(), nullptr), .displacement = v, .peakVelocity = v,
             .timeToPeak = v, .timeCon = v, .displEcc = -v, .timeEcc = v});
  }
  QTableView liftView, setView;
  const std::unique_ptr<MarkedList> liftMarks = load_windows::liftListView(&liftView, lifts);
  const std::unique_ptr<MarkedList> setMarks = load_windows::enduranceListView(&setView, set);
  EXPECT_GT(checkList(liftView, QStringLiteral("TestLoadBasic lifts"), inOrder), 0);
  EXPECT_GT(checkList(setView, QStringLiteral("TestLoadBasic endurance set"), inOrder), 0);
}

// The jump window's seven lists, of measured doubles at swept decimals.
TEST_P(FigureWindows, TheJumpWindowsListsShowTheReportsFigure) {
  jump_test::JumpTest test;
  jump_test::JumpLists& lists = test.lists;
  for (const Swept& s : sweep()) {
    const double d = std::strtod(storedDigits(s.value).c_str(), nullptr);
    lists.sj.add({.hcg = d});
    lists.cmj.add({.hcg = d});
    lists.cmjas.add({.hcg = d});
    lists.dj.add({.dropHeight = d, .hcg = d, .power = d});
    lists.lj.add({.load = d, .hcg = d});
    lists.rj.add({.time = d, .hcg = d, .power = d});
    lists.series.add({.time = d, .hcg = d});
  }
  using jump_test::JumpType;
  for (const JumpType type : {JumpType::SquatJump, JumpType::CounterMovementJump, JumpType::DropJump, JumpType::LoadJump,
                              JumpType::ReboundJump, JumpType::ArmSwingJump, JumpType::Series}) {
    QTableView view;
    const std::unique_ptr<MarkedList> marks = jump_windows::jumpListView(&view, test, type);
    EXPECT_GT(checkList(view, QStringLiteral("TestJump list %1").arg(int(type)), inOrder), 0);
  }
}

// The power report lists the tests of the exercise chosen: each exercise of the sweep in turn.
TEST_P(FigureWindows, ThePowerReportsListShowsTheReportsFigure) {
  provideWindows();
  std::vector<QString> every;
  for (const auto& table : tables::Dictionary::instance().tables()) every.push_back(table->label);
  fillSwept(every, false);
  std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(QStringLiteral("SetupBasicLoadReport"), nullptr));
  ASSERT_TRUE(window);
  window->openTest();
  window->show();
  QApplication::processEvents();
  auto& power = dynamic_cast<reports_strength_jump::PowerReportWindow&>(*window);
  auto* view = window->findChild<QAbstractItemView*>(QStringLiteral("LIST1"));
  ASSERT_TRUE(view);
  int checked = 0;
  for (int exercise = 1; exercise <= int(sweep().size()); ++exercise) {
    if (!power.exercises().chooseExercise(exercise)) continue;
    checked += std::max(0, checkList(*view, QStringLiteral("SetupBasicLoadReport exercise %1").arg(exercise), byPerson(*view)));
  }
  EXPECT_GT(checked, 0) << "the power report listed no test";
}

TEST_P(FigureWindows, EveryTestReportAndCurveWindowShowsTheReportsFigure) {
  provideWindows();
  // Every table holds the sweep, so a report window lists stored tests of every kind.
  std::vector<QString> every;
  for (const auto& table : tables::Dictionary::instance().tables()) every.push_back(table->label);
  fillSwept(every, false);
  QStringList unfilled;
  for (const auto& [procedure, kind] : testkit::providedTestWindows()) {
    SCOPED_TRACE(procedure.toStdString());
    std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(procedure, nullptr));
    ASSERT_TRUE(window);
    // A report window runs the opening steps the menu runs (its drop lists, then its list filled);
    // a live window is only shown, so it waits for no unit.
    auto* selection = dynamic_cast<report_selection::SelectionWindow*>(window.get());
    if (selection) window->openTest();
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    FedLists fed;
    if (const auto feed = kFeeds.find(procedure); feed != kFeeds.end()) fed = feed->second(*window);
    QApplication::processEvents();  // the window's opening steps
    if (selection) selection->refill();
    const bool ownTest = kListsCheckedThroughTheirBuilders.count(procedure) > 0;
    const bool readAfterItsRun = qobject_cast<testkit::LiveTestWindow*>(window.get()) != nullptr;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
      // A drop list's popup is a list of choices in a window of its own.
      if (qobject_cast<QHeaderView*>(view) || !view->model() || view->window() != window.get() || ownTest) continue;
      const QString where = procedure + u':' + view->objectName();
      if (kUnread.count(where)) continue;
      if (view->model()->rowCount() == 0) {
        if (!readAfterItsRun) unfilled << where + QStringLiteral(" (empty)");
      }
      else if (const auto list = fed.find(view->objectName()); list != fed.end()) {
        const RowValue none = [](int) { return std::optional<std::string>(); };
        if (checkList(*view, where, list->second.row ? list->second.row : none, list->second.worked) == 0) unfilled << where;
      } else if (checkList(*view, where, byPerson(*view)) == 0) unfilled << where;
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
      const std::optional<std::string> shown = shownFigure(label->text());
      const QString where = procedure + u':' + label->objectName();
      if (shown && shown->find('.') != std::string::npos && !kUnread.count(where) && !readAfterItsRun) unfilled << where + QStringLiteral(" (a label)");
    }
    for (NumberBox* box : window->findChildren<NumberBox*>()) {
      if (box->isReadOnly()) continue;
      for (QWidget* at = box; at && !at->isWindow(); at = at->parentWidget()) at->setEnabled(true);
      checkNumberBox(*box, procedure);
    }
  }
  EXPECT_TRUE(unfilled.isEmpty()) << "lists and labels of figures the check cannot read: " << unfilled.join(u", ").toStdString();
}

// The loads the load window works out from the person's stored weight and the exercise's share of
// it, on inputs that are halves of their decimals (40.6 kg, 75 %): each figure worked out by hand
// on the decimals and rounded once.
TEST_P(FigureWindows, TheLoadWindowsLoadsAreWorkedOutOnTheStoredDecimals) {
  provideWindows();
  fillSwept({QStringLiteral("ATHLETE")}, true, {{40.6F, 1}});
  fillSwept({QStringLiteral("MACHINE")}, true, {{75.0F, 0}}, {{QStringLiteral("MAC:BODYWEIGHTPERCENT"), 75.0}});
  std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(QStringLiteral("TestLoadBasic"), nullptr));
  ASSERT_TRUE(window);
  window->openTest();
  window->show();
  QApplication::processEvents();
  auto& load = dynamic_cast<load_windows::LoadTestWindow&>(*window);
  ASSERT_TRUE(load.persons().choosePerson(1));
  ASSERT_TRUE(load.exercises().chooseExercise(1));
  struct Row {
    double external;
    const char *share, *total, *percent;  // 75 % of 40.6 is 30.45; the external load in % of 40.6
  };
  for (const Row& row : {Row{0.5, "30.5", "31.0", "1.2"}, Row{20.0, "30.5", "50.5", "49.3"}}) {
    load.setExternalLoad(row.external);
    QApplication::processEvents();
    for (const auto& [name, expected] : {std::pair{"BWPERCENTLOAD", row.share}, {"TOTALLOAD", row.total}, {"BWPERCENT", row.percent}}) {
      auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
      ASSERT_TRUE(label) << name;
      EXPECT_EQ(readBack(label->text(), sign()), expected) << name << " with " << row.external << " kg external";
    }
  }
}

// A person's earlier tests: the external load of each power test, set and advanced test, at one
// place in the load unit (kilograms here), for every person of the sweep (person k + 1 holds the
// k-th value in every table).
TEST_P(FigureWindows, TheEarlierTestsListShowsTheReportsFigure) {
  std::vector<QString> every;
  for (const auto& table : tables::Dictionary::instance().tables()) every.push_back(table->label);
  fillSwept(every, false);
  const QStringList withLoads{translated("Max power"), translated("Training"), translated("Advanced")};
  int checked = 0;
  for (size_t k = 0; k < sweep().size(); ++k) {
    const std::string expected = roundedDigits(storedDigits(sweep()[k].value), 1);
    testing::ModalScript script;
    script.then([&](QWidget* window) {
      auto* list = window->findChild<QTreeWidget*>(QStringLiteral("EarlierTestsList"));
      ASSERT_TRUE(list);
      for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        if (!withLoads.contains(item->text(0))) continue;
        ++checked;
        EXPECT_EQ(readBack(item->text(5), sign()), expected)
            << item->text(0).toStdString() << ": shown '" << item->text(5).toStdString() << "' for the stored "
            << storedDigits(sweep()[k].value);
      }
      window->close();
    });
    stored_tests::AllEarlierTests(QStringLiteral("R"), int32_t(k + 1));
    EXPECT_EQ(script.pending(), 0);
  }
  EXPECT_GT(checked, int(sweep().size())) << "the earlier tests listed no load";
}

INSTANTIATE_TEST_SUITE_P(Notations, FigureWindows, ::testing::Values(DecimalSign::Point, DecimalSign::Comma), notationName);

}  // namespace
}  // namespace kinovar::figure_values
