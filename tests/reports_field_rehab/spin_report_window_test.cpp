// The flywheel report window "VuVe Multi Gym": its settings with their substitutes, its Normal
// and History charts (written as pictures to build/screenshots), the text file against golden
// lines, the .YM5 file read back with python3's sqlite3, the printed graph as a PDF read with
// pdftotext, the log's delete question, and its road from the simulated unit: two sets recorded
// by TestVuVeSpin, then shown, stepped through, logged, exported and printed here.
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "charts/chart_model.h"
#include "charts/chart_output.h"
#include "core/day_time.h"
#include "core/picture.h"
#include "field_windows/spin_test_window.h"
#include "file_windows/export_names.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "report/report_run.h"
#include "shell/main_frame.h"
#include "reports_field_rehab/field_report_windows.h"
#include "reports_field_rehab/spin_report_output.h"
#include "reports_field_rehab/spin_report_window.h"
#include "support/latin1.h"
#include "support/field_test_rows.h"
#include "support/program_window_harness.h"
#include "support/records_fixture.h"
#include "testkit/person_choice.h"
#include "support/screenshots.h"

namespace kinovar::reports_field_rehab {
namespace {

using field_windows::SpinGraph;
using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;
using kinovar::testing::storeSpinTest;

// One repetition of the reference sets from flywheel_reference.inc: kFlywheelSet1 and
// kFlywheelSet2 are arrays of it.
struct SpinRow {
  int repNo;
  double work, time, power;
};
#include "flywheel_reference.inc"
#include "numeric/sensor_type.h"

using kinovar::testing::t;

// Today's day number. Tests store dates relative to it, so they fall inside the window's report
// range, or outside it at thirty days back.
int32_t today() { return daytime::dayNumber(QDate::currentDate()); }

// Each power is narrowed to float and widened back. This matches the float precision of stored
// values, so EXPECT_EQ on the chart's doubles compares exactly.
std::vector<double> powersOf(const SpinRow* rows, size_t count) {
  std::vector<double> values;
  for (size_t i = 0; i < count; ++i) values.push_back(float(rows[i].power));
  return values;
}

class SpinReportWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  // The harness is set up first, then the report windows are registered and printing is redirected
  // to PDF. Last, one person in group Squad and one type-3 exercise with encoder 1 and
  // kFlywheelInertia are stored.
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideFieldReportWindows();
    // Prints are written as PDFs under home's pdf folder; printedGraph reads PrintVuVeSpin1.pdf
    // from there.
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Wheeler, Wi")}});
    groupId = storeRecord("Group", {{"GRO:GROUPDESCR", t("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", personId}});
    exerciseId = storeRecord("MACHINE", {{"MAC:MACHINE", t("Flywheel squat")},
                                         {"MAC:MACHINETYPE", 3},
                                         {"MAC:ENCODERNO", 1},
                                         {"MAC:INERTIAOFWHEEL", double(kFlywheelInertia)}});
  }
  // The PDF redirection is undone with an empty path before the harness tears down.
  void TearDown() override {
    report::ReportRun::writePdfInstead({});
    ProgramWindowHarness::TearDown();
  }

  // The window's settings live in section VuVeSpinSetup. Tests write them before open and read
  // them back after close.
  static void setting(const char* name, const char* value) {
    SettingsStore::writeText(t("VuVeSpinSetup"), t(name), t(value));
  }
  static QString stored(const char* name) { return SettingsStore::readText(t("VuVeSpinSetup"), t(name)); }

  // The cast holds only once open has shown the VuVeSpinGraph window.
  SpinReportWindow& report() { return static_cast<SpinReportWindow&>(*window); }

  // What python3's sqlite3 prints running `script` with `c` connected to `file`; its errors fail the test.
  static QString readBySqlite(const QString& file, const char* script) {
    QProcess python;
    // The script gets a connection c to the file, passed as sys.argv[1]. Anything on stderr, such
    // as a Python traceback, fails the test.
    python.start(t("python3"), {t("-c"), t("import sqlite3, sys\nc = sqlite3.connect(sys.argv[1])\n") + t(script), file});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardError()), QString());
    return QString::fromUtf8(python.readAllStandardOutput());
  }

  // Opens the window by its procedure name and chooses group, person and exercise.
  SpinReportWindow& openChosen() {
    open(t("VuVeSpinGraph"));
    SpinReportWindow& w = report();
    // EXPECT, not ASSERT, so a failed choice still returns the window and later checks report
    // their own failures.
    EXPECT_TRUE(w.persons().chooseGroup(groupId));
    EXPECT_TRUE(w.persons().choosePerson(personId));
    EXPECT_TRUE(w.exercises().chooseExercise(exerciseId));
    return w;
  }

  // Side defaults to 1, which the text export labels "Both"; the tests use 2 for left and 3 for
  // right.
  int storeSet(int date, std::initializer_list<kinovar::testing::StoredSpinRep> reps, int side = 1) {
    return storeSpinTest({.person = personId, .exercise = exerciseId, .side = side, .date = date}, reps);
  }
  // Day d stores power 100+d and work 10+d. So a two-day log reads 100 and 101 in power, or 10 and
  // 11 in work.
  void storeLogDays(int count, int from) {
    for (int d = 0; d < count; ++d)
      storeRecord("VuVeSpin3", {{"YOSP3:PERSONID", personId}, {"YOSP3:EXERCISEID", exerciseId}, {"YOSP3:SIDE", 1},
                                {"YOSP3:DATE", from + d}, {"YOSP3:POWER", 100.0 + d}, {"YOSP3:WORK", 10.0 + d}});
  }

  // The text export under `name`, its lines as written.
  QStringList exportedText(const char* name) {
    // The script must be armed before exportText opens its modal dialog; it types the name and
    // presses OK.
    kinovar::testing::ModalScript script;
    script.then([&](QWidget* dialog) {
      kinovar::testing::type(dialog, "FILENAME", t(name));
      kinovar::testing::click(dialog, "BUTTONOK");
    });
    report().exportText();
    QFile file(ProgramFolder::resolve(t("mascii\\%1.txt").arg(t(name))));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    // One trailing newline is chopped so the split does not end with an empty line.
    QString text = QString::fromLatin1(file.readAll());
    if (text.endsWith(u'\n')) text.chop(1);
    return text.split(u'\n');
  }

  // What the user is told once the export under `name` is written.
  static QString written(const char* name) {
    // The text of the prompt shown after a successful export, with the file's full resolved path.
    return t("The file %1 was written.").arg(ProgramFolder::resolve(t("mascii\\%1.txt").arg(t(name))));
  }

  // "&Print graph" as the PDF the report wrote, read back as text.
  QString printedGraph() {
    report().printGraph();
    const QString pdf = home.path(t("pdf/PrintVuVeSpin1.pdf"));
    EXPECT_TRUE(QFile::exists(pdf));
    // Any earlier copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(kinovar::testing::screenshotPath("spin_report_print.pdf"));
    QFile::copy(pdf, kinovar::testing::screenshotPath("spin_report_print.pdf"));  // to look at
    QProcess pdftotext;
    // -layout keeps the line layout, and "-" sends the text to stdout.
    pdftotext.start(t("pdftotext"), {t("-layout"), pdf, t("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  }

  int personId = 0, groupId = 0, exerciseId = 0;
};

// Zeros and an out-of-range filter are replaced on open. After close, the substitutes are stored:
// SetPause 60, BarCol 1, BackgroundCol 7, SpinFilter 3. AutoSave and FirstAsRef stay 0.
TEST_F(SpinReportWindowTest, SubstitutesAreWrittenBackAndGroupPosZeroOpensOnTheFirstGroup) {
  for (const char* name : {"AutoSave", "SetPause", "BackgroundCol", "BarCol", "FirstAsRef", "GroupPos"}) setting(name, "0");
  setting("SpinFilter", "0.5");
  setting("Sensor", "Wheel encoder");
  open(t("VuVeSpinGraph"));
  auto* groups = window->findChild<QComboBox*>(t("GLO:GROUP"));
  // A GroupPos of 0 opens on index 0, and the close stores 1: the stored position counts from 1.
  EXPECT_EQ(groups->currentIndex(), 0);
  EXPECT_EQ(window->findChild<QSpinBox*>(t("COL1"))->value(), 1);
  // The colour spin boxes show the substituted values, not the stored zeros.
  EXPECT_EQ(window->findChild<QSpinBox*>(t("BG1"))->value(), 7);
  window->close();
  const std::pair<const char*, const char*> written[] = {{"AutoSave", "0"}, {"SetPause", "60"},     {"Sensor", "Wheel encoder"},
                                                         {"BarCol", "1"},   {"BackgroundCol", "7"}, {"FirstAsRef", "0"},
                                                         {"SpinFilter", "3"}, {"GroupPos", "1"}};
  for (const auto& [name, value] : written) EXPECT_EQ(stored(name), t(value)) << name;
}

// A GroupPos of 40 lies past the last group. The window clamps to the last index and stores count,
// the 1-based position of that last group.
TEST_F(SpinReportWindowTest, AGroupPosPastTheEndTakesTheLastGroupAndIsStoredSo) {
  setting("GroupPos", "40");
  open(t("VuVeSpinGraph"));
  auto* groups = window->findChild<QComboBox*>(t("GLO:GROUP"));
  EXPECT_EQ(groups->currentIndex(), groups->count() - 1);
  EXPECT_EQ(report().persons().group(), groupId);
  window->close();
  EXPECT_EQ(stored("GroupPos"), QString::number(groups->count()));
}

TEST_F(SpinReportWindowTest, NormalShowsTheLastSetAndHistoryTheLogWithItsReferenceLines) {
  // Two sets on one day: 100, 120, 110 and then 200, 220 in power.
  storeSet(today() - 3, {{10, 100}, {12, 120}, {11, 110}});
  storeSet(today() - 3, {{20, 200}, {22, 220}});
  storeRecord("RefLevel", {{"REF:PERSONID", personId}, {"REF:EXERCISEID", exerciseId}, {"REF:REFLEVEL", 150.0}});
  storeLogDays(3, today() - 10);
  setting("FirstAsRef", "1");
  ScriptedPrompts prompts;
  SpinReportWindow& w = openChosen();
  // History at opening: a bar per log day, the first labelled with its date, then the days since it.
  EXPECT_EQ(w.chart().title, t("History - best rep each day"));
  ASSERT_EQ(w.chart().bars.count(), 3);
  // Only the first bar shows a date; the next two show 1 and 2, the days since it.
  EXPECT_EQ(w.chart().bars.categories,
            (std::vector<QString>{formatPicture(localeDatePicture(), double(today() - 10)), t("1"), t("2")}));
  ASSERT_EQ(w.chart().lines.size(), 2u);
  EXPECT_DOUBLE_EQ(w.chart().lines[0].from.y(), 150);
  EXPECT_DOUBLE_EQ(w.chart().lines[1].from.y(), 120);
  EXPECT_EQ(w.chart().lines[1].color, 12);
  EXPECT_EQ(w.chart().lines[1].style, charts::LineStyle::Dash);
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("spin_report_history.png")));
  // Normal: the last set loaded, while the pointer stands at the first.
  w.chooseGraph(SpinGraph::Normal);
  EXPECT_EQ(w.setPointer(), 1);
  EXPECT_EQ(w.chart().bars.sets[0].values, (std::vector<double>{200, 220}));
  // The title names set 2, the last loaded, with its date in @D17.
  EXPECT_EQ(w.chart().title, t("Set no:2,  ") + formatPicture(u"@D17", double(today() - 3)));
  w.chooseMeasure(field_test::SpinMeasure::Work);
  // Work shows each repetition's first stored figure: {20, 200} gives 20.
  EXPECT_EQ(w.chart().bars.sets[0].values, (std::vector<double>{20, 22}));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("spin_report_normal.png")));
  w.copyGraph();
  // The clipboard picture must have the chart widget's size.
  EXPECT_EQ(QApplication::clipboard()->image().size(), report().findChild<QWidget*>(t("SPINGRAPH1"))->size());
  window->findChild<QTabWidget*>(t("SHEET1"))->setCurrentIndex(2);
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("spin_report_log_tab.png")));
  // Without a person the History chart is cleared.
  w.chooseGraph(SpinGraph::History);
  EXPECT_TRUE(w.persons().chooseGroup(kAllPersonsGroup));
  // The graph is chosen again after the group change so the History chart is redrawn with no
  // person.
  w.chooseGraph(SpinGraph::History);
  EXPECT_TRUE(w.chart().bars.empty());
  EXPECT_TRUE(prompts.texts().isEmpty());
}

// The Report tab's two print buttons, which the flywheel test window shows too (one builder),
// print nothing: they are disabled and say why.
TEST_F(SpinReportWindowTest, ThePrintButtonsAreDisabledAndSayWhy) {
  openChosen();
  // Index 3 is the Report tab; its buttons must be visible for isVisible to hold.
  window->findChild<QTabWidget*>(t("SHEET1"))->setCurrentIndex(3);
  for (const char* name : {"BUTTON7", "BUTTON8"}) {
    const auto* print = window->findChild<QPushButton*>(t(name));
    ASSERT_NE(print, nullptr) << name;
    EXPECT_TRUE(print->isVisible()) << name;
    EXPECT_FALSE(print->isEnabled()) << name;
    EXPECT_EQ(print->toolTip(), t("Not available: there is no printout of the log or the training sessions")) << name;
  }
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("spin_report_print_tab.png")));
}

// 501 log days are drawn as only 500 bars. Redrawing and a side change must not repeat the
// message: it is shown exactly once, in this exact wording.
TEST_F(SpinReportWindowTest, An501DayLogDraws500BarsAndSaysSoOnce) {
  storeLogDays(501, today() - 600);
  ScriptedPrompts prompts;
  SpinReportWindow& w = openChosen();
  EXPECT_EQ(w.chart().bars.count(), 500);
  w.DrawSpinGraph();
  w.chooseSide(1);
  EXPECT_EQ(prompts.texts(), QStringList{t("To many records in log file")});
  EXPECT_TRUE(charts::writePicture(w.chart(), QSize(800, 400), kinovar::testing::screenshotPath("spin_report_500_days.png")));
}

TEST_F(SpinReportWindowTest, DeletingTheLogAsksWithTheQuestionIcon) {
  storeLogDays(2, today() - 5);
  ScriptedPrompts prompts;
  SpinReportWindow& w = openChosen();
  EXPECT_EQ(w.chart().bars.count(), 2);
  // Answering No keeps both log rows; the next call answers Yes.
  prompts.then(ButtonNo);
  w.DeleteSpinLog();
  EXPECT_EQ(storedRows("VuVeSpin3").size(), 2u);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.shown()[0].text, t("Are sure you want to delete the history log?"));
  EXPECT_EQ(prompts.shown()[0].title, t("Question"));
  EXPECT_EQ(prompts.shown()[0].icon, PromptIcon::Question);
  // The question's default button is No, so a plain Enter keeps the log.
  EXPECT_EQ(prompts.shown()[0].defaultButton, ButtonNo);
  prompts.then(ButtonYes);
  w.DeleteSpinLog();
  EXPECT_TRUE(storedRows("VuVeSpin3").empty());
  // After a Yes, the rows are gone and the History chart is emptied too.
  EXPECT_TRUE(w.chart().bars.empty());
}

TEST_F(SpinReportWindowTest, TheTextFileHoldsADateBlockPerDayAndASetBlockPerSetNumberChange) {
  storeSet(today() - 2, {{12.5, 100}, {1.005, 90}});  // 1.005 kept as 1.00499999: written 1,01
  storeSet(today() - 1, {{1234.5, 300}});
  storeLogDays(2, today() - 9);
  ScriptedPrompts prompts;
  SpinReportWindow& w = openChosen();
  w.chooseGraph(SpinGraph::Normal);
  const QString day1 = formatPicture(u"@D17", double(today() - 2)), day2 = formatPicture(u"@D17", double(today() - 1));
  // Header of four lines, the column title, then "Date:" per day. "Set no:1" appears once: the
  // second day's set is also set 1, so the set number never changes. Figures use a decimal comma,
  // two places, right-aligned to width 8.
  EXPECT_EQ(exportedText("sets"), (QStringList{t("Name: Wheeler, Wi"), t("Exercise: Flywheel squat"), t("Side: Both"), t(""),
                                               t("Rep no;Work[J]"), t(""), t("Date: ") + day1, t(""), t("Set no:1"),
                                               t("     1;   12,50"), t("     2;    1,01"), t(""), t("Date: ") + day2,
                                               t("     1; 1234,50")}));
  // The history: the bars' values under the title of what they are, power or work.
  w.chooseGraph(SpinGraph::History);
  // History exports one line per log day under Date;Power[W]; switching to Work changes both the
  // title and the figures.
  EXPECT_EQ(exportedText("days"), (QStringList{t("Name: Wheeler, Wi"), t("Exercise: Flywheel squat"), t("Side: Both"), t(""),
                                               t("Date;Power[W]"), formatPicture(u"@D17", double(today() - 9)) + t(";  100,00"),
                                               formatPicture(u"@D17", double(today() - 8)) + t(";  101,00")}));
  w.chooseMeasure(field_test::SpinMeasure::Work);
  EXPECT_EQ(exportedText("work"), (QStringList{t("Name: Wheeler, Wi"), t("Exercise: Flywheel squat"), t("Side: Both"), t(""),
                                               t("Date;Work[J]"), formatPicture(u"@D17", double(today() - 9)) + t(";   10,00"),
                                               formatPicture(u"@D17", double(today() - 8)) + t(";   11,00")}));
  // No name: told, nothing written.
  kinovar::testing::ModalScript cancel;
  // Closing the dialog without a name writes nothing and adds a fourth prompt, titled Error.
  cancel.then([](QWidget* dialog) { dialog->close(); });
  w.exportText();
  EXPECT_EQ(prompts.texts(), (QStringList{written("sets"), written("days"), written("work"), t("Give the ASCII file a name")}));
  EXPECT_EQ(prompts.shown()[3].title, t("Error"));
}

TEST_F(SpinReportWindowTest, TheExchangeFileHoldsTheShownTestsWithEveryGroupOfThePersonOnce) {
  const int squad2 = storeRecord("Group", {{"GRO:GROUPDESCR", t("Juniors")}});
  const int squad3 = storeRecord("Group", {{"GRO:GROUPDESCR", t("Rehab")}});
  storeRecord("Group2", {{"GRO2:GROUPNO", squad2}, {"GRO2:ATHID", personId}});
  storeRecord("Group2", {{"GRO2:GROUPNO", squad3}, {"GRO2:ATHID", personId}});
  storeRecord("RefLevel", {{"REF:PERSONID", personId}, {"REF:EXERCISEID", exerciseId}, {"REF:REFLEVEL", 150.0}});
  // Only the first test carries groupId as its group. The person still belongs to three groups,
  // each of which must reach GroupEXP once.
  const int first = storeSpinTest({.person = personId, .exercise = exerciseId, .date = today() - 2, .group = groupId},
                                  {{10, 100}, {11, 110}});
  const int second = storeSet(today() - 1, {{12, 120}});
  // The right-side set and the set from thirty days back are both expected to stay out of
  // VuVeSpin1EXP.
  storeSet(today() - 1, {{13, 130}}, 3);    // the right side
  storeSet(today() - 30, {{14, 140}});      // before "Report From Date:"
  ScriptedPrompts prompts;
  SpinReportWindow& w = openChosen();
  kinovar::testing::ModalScript script;
  script.then([](QWidget* dialog) {
    kinovar::testing::type(dialog, "FILENAME", t("wheel"));
    kinovar::testing::click(dialog, "BUTTONOK");
  });
  w.exportExchange();
  EXPECT_EQ(w.info(), QString());
  const QString file = home.path(t("export/wheel.YM5"));
  ASSERT_TRUE(QFile::exists(file)) << prompts.texts().join(u'|').toStdString();
  // Expected counts: 2 tests, and 3 repetitions (2 from the first test plus 1 from the second),
  // with both test numbers listed sorted.
  EXPECT_EQ(readBySqlite(file, "for table in ['AthleteEXP', 'MachineEXP', 'GroupEXP', 'Group2EXP', 'RefLevelEXP', "
                               "'VuVeSpin1EXP', 'VuVeSpin2EXP']:\n"
                               "    print(table, c.execute('select count(*) from ' + table).fetchone()[0])\n"
                               "print('tests', sorted(r[0] for r in c.execute('select TESTNO from VuVeSpin1EXP')))\n"),
            t("AthleteEXP 1\nMachineEXP 1\nGroupEXP 3\nGroup2EXP 3\nRefLevelEXP 1\nVuVeSpin1EXP 2\nVuVeSpin2EXP 3\n"
              "tests [%1, %2]\n").arg(first).arg(second));
}

// No test lies in range, yet the person's reference level for the exercise is still written, with
// zero tests.
TEST_F(SpinReportWindowTest, TheExchangeFileHasThePersonsReferenceLevelWithoutATestToExport) {
  storeRecord("RefLevel", {{"REF:PERSONID", personId}, {"REF:EXERCISEID", exerciseId}, {"REF:REFLEVEL", 150.0}});
  storeSet(today() - 30, {{14, 140}});  // before "Report From Date:": nothing qualifies
  ScriptedPrompts prompts;
  SpinReportWindow& w = openChosen();
  kinovar::testing::ModalScript script;
  script.then([](QWidget* dialog) {
    kinovar::testing::type(dialog, "FILENAME", t("levels"));
    kinovar::testing::click(dialog, "BUTTONOK");
  });
  w.exportExchange();
  const QString file = home.path(t("export/levels.YM5"));
  ASSERT_TRUE(QFile::exists(file)) << prompts.texts().join(u'|').toStdString();
  EXPECT_EQ(readBySqlite(file, "print(c.execute('select PERSONID, EXERCISEID, REFLEVEL from RefLevelEXP').fetchall())\n"
                               "print(c.execute('select count(*) from VuVeSpin1EXP').fetchone()[0])\n"),
            t("[(%1, %2, 150.0)]\n0\n").arg(personId).arg(exerciseId));
}

TEST_F(SpinReportWindowTest, PrintGraphPrintsThePersonExerciseAndTitleWithThePicture) {
  storeLogDays(4, today() - 20);
  ScriptedPrompts prompts;
  openChosen();
  const QString text = printedGraph();
  EXPECT_TRUE(text.contains(t("Wheeler, Wi"))) << text.toStdString();
  EXPECT_TRUE(text.contains(t("Flywheel squat"))) << text.toStdString();
  EXPECT_TRUE(text.contains(t("History - best rep each day"))) << text.toStdString();
  // Printing also leaves the chart picture tmpgrp1.wmf in the program folder.
  EXPECT_TRUE(QFile::exists(ProgramFolder::resolve(charts::pictureFileName(t("tmpgrp1.wmf")))));
  EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(SpinReportWindowTest, TheMenuEntryRunsTheWindowModalOverTheMainFrame) {
  ScriptedPrompts prompts;
  MainFrame frame;
  frame.show();
  SpinReportWindow* opened = nullptr;
  QTimer watch;
  // The menu action blocks in the modal window's loop. A 5 ms timer, started before trigger, finds
  // the modal widget and closes it, and only that lets trigger return.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    opened = qobject_cast<SpinReportWindow*>(QApplication::activeModalWidget());
    if (!opened) return;
    watch.stop();
    EXPECT_EQ(opened->parentWidget(), &frame);
    EXPECT_EQ(opened->windowTitle(), t("VuVe Multi Gym"));
    opened->close();
  });
  watch.start(5);
  frame.findChild<QAction*>(t("REPORTSREPORTOMYOYOMULTIGYM"))->trigger();
  EXPECT_NE(opened, nullptr);
  EXPECT_EQ(prompts.texts(), QStringList{});
}

// The road: TestVuVeSpin records two sets from the simulated unit, then this window shows them.
class SpinReportRoad : public SpinReportWindowTest {
 protected:
  // A second person joins the group so F11 has someone to move to. The Sensor record carries the
  // name the setting points at. AutoSave 1 is set so the test window stores what it records.
  void SetUp() override {
    SpinReportWindowTest::SetUp();
    field_windows::provideSpinWindows();
    otherPerson = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Zimmer, Zoe")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", otherPerson}});
    storeRecord("Sensor", {{"SEN:SENSORDESCR", t("Wheel encoder")},
                           {"SEN:SENSORTYPE", int32_t(kSensorRotaryEncoder)},
                           {"SEN:ENCODERTICKSREV", kFlywheelTicksPerRev}});
    setting("Sensor", "Wheel encoder");
    setting("SetPause", QString::number(kFlywheelSetPause).toLatin1().constData());
    setting("AutoSave", "1");
  }

  // The two sets of flywheel_sets.txt, read and stored by TestVuVeSpin on a USB unit.
  void recordSets() {
    unitsim::SimulatedUnit& sim = startScripted("flywheel_sets.txt", false);
    unitLink().kvType = 4;
    open(t("TestVuVeSpin"));
    auto& test = static_cast<field_windows::SpinTestWindow&>(*window);
    ASSERT_TRUE(test.persons().chooseGroup(groupId));
    ASSERT_TRUE(test.persons().choosePerson(personId));
    ASSERT_TRUE(test.exercises().chooseExercise(exerciseId));
    ASSERT_TRUE(scriptPlayed(sim));
    // Waits until the reader has taken every scripted frame plus the rest frames the unit sent.
    ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == uint64_t(kFlywheelFrames) + sim.restFramesSent(); }));
    window->close();
    window.reset();
    ASSERT_EQ(storedRows("VuVeSpin1").size(), 2u);
    // A condition that never holds turns this into a plain 300 ms wait.
    waitFor([&] { return false; }, std::chrono::milliseconds(300));  // the test window's reset goes out
    // The unit's received bytes are cleared so the final reset check sees only what the report
    // window sends.
    sim.clearReceived();
  }

  void press(Qt::Key key) {
    // Events are processed so the shortcut's handler has run before the next check.
    QTest::keyClick(window.get(), key);
    QApplication::processEvents();
  }

  int otherPerson = 0;
};

TEST_F(SpinReportRoad, RecordedSetsAreShownSteppedLoggedExportedAndPrinted) {
  ScriptedPrompts prompts;
  recordSets();
  SpinReportWindow& w = openChosen();
  // The keys are the window's shortcuts: they reach it while it is the active window.
  window->activateWindow();
  ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }, std::chrono::seconds(30)));
  ASSERT_EQ(w.loaded().sets.size(), 2u);
  w.chooseGraph(SpinGraph::Normal);
  const std::vector<double> set1 = powersOf(kFlywheelSet1, std::size(kFlywheelSet1));
  const std::vector<double> set2 = powersOf(kFlywheelSet2, std::size(kFlywheelSet2));
  // Normal opens on the last set, set 2, with the pointer at 2 after PageUp; PageUp past the end
  // stays at 2.
  EXPECT_EQ(w.chart().bars.sets[0].values, set2);
  // PgUp and PgDn stop at both ends.
  press(Qt::Key_PageUp);
  EXPECT_EQ(w.setPointer(), 2);
  press(Qt::Key_PageUp);
  EXPECT_EQ(w.setPointer(), 2);
  EXPECT_EQ(w.chart().bars.sets[0].values, set2);
  press(Qt::Key_PageDown);
  press(Qt::Key_PageDown);
  // Two PageDowns from 2 stop at 1 and show set 1.
  EXPECT_EQ(w.setPointer(), 1);
  EXPECT_EQ(w.chart().bars.sets[0].values, set1);
  // A side change reloads: nothing on the left, both sets again for both sides.
  w.chooseSide(2);
  // Side 2, the left, has no recorded sets, so both the sets and the chart are empty.
  EXPECT_TRUE(w.loaded().sets.empty());
  EXPECT_TRUE(w.chart().bars.empty());
  w.chooseSide(1);
  EXPECT_EQ(w.loaded().sets.size(), 2u);
  // F11 goes to the group's next person and round again; F12 round the one exercise.
  press(Qt::Key_F11);
  EXPECT_EQ(w.persons().person(), otherPerson);
  EXPECT_TRUE(w.loaded().sets.empty());
  press(Qt::Key_F11);
  EXPECT_EQ(w.persons().person(), personId);
  EXPECT_EQ(w.loaded().sets.size(), 2u);
  press(Qt::Key_F12);
  EXPECT_EQ(w.exercises().exercise(), exerciseId);

  // The test window logged the day's best repetition; the log is deleted and built again from
  // the best repetition of each set (one taken as the average).
  prompts.then(ButtonYes);
  w.DeleteSpinLog();
  // AVGNOSET 1 takes one best repetition as the set's value. The single day is then expected to
  // hold set 2's last power.
  window->findChild<QSpinBox*>(t("AVGNOSET"))->setValue(1);
  w.CreateSpinLog();
  auto days = storedRows("VuVeSpin3");
  ASSERT_EQ(days.size(), 1u);
  EXPECT_FLOAT_EQ(days[0]["YOSP3:POWER"].toFloat(), float(std::end(kFlywheelSet2)[-1].power));
  w.chooseGraph(SpinGraph::History);
  EXPECT_EQ(w.chart().bars.count(), 1);
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("spin_report_road.png")));

  const QStringList lines = exportedText("road");
  // Six lines: four header lines, the column title, and the one log day.
  EXPECT_EQ(lines.size(), 6);
  EXPECT_TRUE(printedGraph().contains(t("Wheeler, Wi")));
  // The close resets the unit the link is open on.
  window->close();
  // Closing the window is expected to send the unit the AI command; the wait checks the unit's
  // received bytes end with it.
  const std::vector<uint8_t> reset = kinovar::testing::commandBytes({{'A', 'I'}});
  EXPECT_TRUE(waitFor([&] { return kinovar::testing::endsWith(unit->received(), reset); }, std::chrono::seconds(30)));
  // The only prompts are the delete question and the report of the written file.
  EXPECT_EQ(prompts.texts(), (QStringList{t("Are sure you want to delete the history log?"), written("road")}));
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
