// TestShuttle end to end without a unit: opened by its procedure name as the menu does, over the
// shipped level table, three runners listed and warned by clicks at scripted times on a fake
// pacing clock ticked every 50 ms, the list after the test, the save and the stored rows compared
// with tests/reference/shuttle_run_reference.py. And what warns nobody, the questions, and an
// empty save.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <bit>

#include "core/last_test_numbers.h"
#include "field_windows/shuttle_test_window.h"
#include "platform/prompt.h"
#include "platform/sound_cues.h"
#include "support/fake_timing.h"
#include "support/screenshots.h"
#include "support/program_window_harness.h"
#include "support/stored_rows.h"
#include "tables/reference_files.h"
#include "tables/sqlite_database.h"
#include "testkit/person_choice.h"

namespace kinovar::field_windows {
namespace {

using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;

// One scripted warning: `runner` indexes `persons`, `at` is hundredths after the start and is
// handed to `tickTo`, and `times` is how many clicks land on that runner's row at that moment.
struct ShuttleWarning {
  int runner;
  int64_t at;
  int times;
};
// The expected figures for one list row after the test, in list order: `runner` indexes `persons`
// (the row's No is `runner + 1`), and `vo2Bits` holds the stored VO2's float bits, so `bit_cast`
// compares it exactly rather than within a tolerance.
struct ShuttleResult {
  int runner;
  int32_t level, shuttle;
  uint32_t vo2Bits;
};
#include "shuttle_run_reference.inc"

// The window's `today` clock returns this day; every person is born 9000 days before it, and 9000
// / 365.25 is about 24.6, which is why each stored row expects age 24.
constexpr int32_t kShuttleDay = 82000;
// The window's `now` clock returns this value, and every stored row must carry it unchanged in
// SHUT:TIME.
constexpr int32_t kShuttleTime = 15 * 360000;

class ShuttleWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  // The reference tables are installed here because they supply the level table the pacing reads.
  // The test numbers and the record of played cues are cleared so that `LastTestNumbers::get` and
  // `SoundCues::played` count from nothing in each test.
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideShuttleWindow();
    QString error;
    ASSERT_TRUE(tables::installReferenceTables(&error)) << error.toStdString();
    for (const char* name : {"Alpha, Al", "Bravo, Bo", "Charlie, Cy"})
      persons.push_back(storeRecord("ATHLETE", {{"ATH:ATHNAME", QString::fromLatin1(name)},
                                                {"ATH:BIRTH", kShuttleDay - 9000},
                                                {"ATH:BODYWEIGHT", 70.0}}));
    LastTestNumbers::clear();
    SoundCues::forgetPlayed();
  }

  // The clocks are handed over before `openTest`, so the pacing, date and time come from the fake
  // clock and the fixed day and time. Choosing each of the three persons gives a list of three
  // rows.
  ShuttleTestWindow& openShuttle() {
    window.reset(testkit::makeTestWindow(QStringLiteral("TestShuttle"), nullptr));
    auto& w = static_cast<ShuttleTestWindow&>(*window);
    w.useClocks(clock.reader(), {.today = [] { return kShuttleDay; }, .now = [] { return kShuttleTime; }});
    window->openTest();
    window->show();
    EXPECT_TRUE(live().polling());
    for (int32_t person : persons) EXPECT_TRUE(w.persons().choosePerson(person));
    return w;
  }
  ShuttleTestWindow& shuttleWindow() { return static_cast<ShuttleTestWindow&>(*window); }
  template <class T>
  T* control(const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  QTableWidget* list() { return control<QTableWidget>("LIST1"); }
  void press(const char* button) { control<QPushButton>(button)->click(); }

  // The start is taken from the fake clock, so every `tickTo` target counts from the press of
  // Start.
  void start() {
    start_ = clock.now;
    press("BUTTONSTART");
  }
  // Each pass adds 5 hundredths (50 ms) and ticks once, so `tickTo(500)` from a fresh start makes
  // 100 ticks. A target already passed ticks nothing.
  void tickTo(int64_t hundredths) {
    while (clock.now < start_ + hundredths) {
      clock.now += 5;
      live().tick();
    }
  }
  // A runner is found by person, because row order can change by the end of the test. The result
  // is -1 when the person is not listed.
  int rowOf(int32_t person) {
    const auto& runners = shuttleWindow().test().runners();
    for (size_t i = 0; i < runners.size(); ++i)
      if (runners[i].person == person) return int(i);
    return -1;
  }
  // The click lands in the centre of column 1 of the row, as an operator's mouse would.
  void click(int row) {
    const QRect cell = list()->visualItemRect(list()->item(row, 1));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // As a window system gives a double click: press, release, the second press as a double
  // click, release.
  void doubleClick(int row) {
    const QPoint at = list()->visualItemRect(list()->item(row, 1)).center();
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, at);
  }

  std::vector<int32_t> persons;
  kinovar::testing::FakeClock clock;
  int64_t start_ = 0;
};

TEST_F(ShuttleWindowTest, ThreeRunnersArePacedWarnedListedByVO2AndStored) {
  ScriptedPrompts prompts;
  ShuttleTestWindow& w = openShuttle();
  ASSERT_EQ(list()->rowCount(), 3);
  control<QLineEdit>("DESCRIPTION")->setText(QStringLiteral("Indoor hall"));
  EXPECT_FALSE(control<QPushButton>("BUTTONSAVE")->isEnabled());
  start();
  ASSERT_TRUE(w.test().running());
  // While the test runs, these controls are disabled, so the list and its order cannot change
  // under the pacing.
  for (const char* closed : {"BUTTONSTART", "BUTTONDELETE", "BUTTONMOVEUP", "BUTTONMOVEDOWN", "GROUPCONTROLS"})
    EXPECT_FALSE(control<QWidget>(closed)->isEnabled()) << closed;
  EXPECT_EQ(list()->item(0, 5)->text(), QStringLiteral("Active"));

  // A row the arrow keys or the program select warns nobody.
  list()->setFocus();
  list()->selectRow(1);
  QTest::keyClick(list(), Qt::Key_Down);
  EXPECT_EQ(w.test().runners()[2].warnings, 0);

  // The row is looked up again for each warning, because an earlier warning may have changed which
  // row a runner is in.
  for (const ShuttleWarning& warning : kShuttleWarnings) {
    tickTo(warning.at);
    const int row = rowOf(persons[size_t(warning.runner)]);
    for (int i = 0; i < warning.times; ++i) click(row);
  }
  const int outRow = rowOf(persons[0]);
  EXPECT_EQ(list()->item(outRow, 5)->text(), QStringLiteral("Finished!"));
  EXPECT_EQ(list()->item(outRow, 0)->background().color(), QColor(255, 255, 0));  // black on yellow: readable
  EXPECT_EQ(list()->item(outRow, 0)->foreground().color(), QColor(Qt::black));
  // One tick (5 hundredths) before the reference's completion time the test is still running, and
  // the next tick completes it. Together these pin the end to the tick.
  tickTo(kShuttleCompletedAt - 5);
  EXPECT_TRUE(w.test().running());
  tickTo(kShuttleCompletedAt);
  ASSERT_TRUE(w.test().completed());
  EXPECT_EQ(control<QLabel>("INFOSTR")->text(), QStringLiteral("Test completed"));
  EXPECT_TRUE(control<QPushButton>("BUTTONSAVE")->isEnabled());
  EXPECT_FALSE(control<QPushButton>("BUTTONSTART")->isEnabled());
  // After completion, row `i` matches `kShuttleResults[i]`. Column 0 still shows each runner's
  // original No.
  for (size_t i = 0; i < std::size(kShuttleResults); ++i) {
    const ShuttleResult& expected = kShuttleResults[i];
    const int row = int(i);
    EXPECT_EQ(list()->item(row, 0)->text().toInt(), expected.runner + 1) << row;  // each row keeps its No
    EXPECT_EQ(list()->item(row, 2)->text().toInt(), expected.level) << row;
    EXPECT_EQ(list()->item(row, 3)->text().toInt(), expected.shuttle) << row;
  }
  const QStringList cues = SoundCues::played();
  ASSERT_FALSE(cues.isEmpty());
  EXPECT_EQ(cues.front(), QStringLiteral("snd\\nlv1.wav"));
  EXPECT_EQ(cues.count(QStringLiteral("snd\\warn.wav")), 4);  // one a shuttle with a warning
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("shuttle_test_window.png")));

  prompts.then(ButtonYes);
  press("BUTTONSAVE");
  EXPECT_EQ(prompts.texts(), QStringList({QStringLiteral("Save the test?")}));
  const auto rows = storedRows("ShuttleRun");
  ASSERT_EQ(rows.size(), std::size(kShuttleResults));
  for (size_t i = 0; i < rows.size(); ++i) {
    auto row = rows[i];
    const ShuttleResult& expected = kShuttleResults[i];
    // Test numbers are handed out 1, 2, 3 in stored order, starting from the count cleared in
    // `SetUp`.
    EXPECT_EQ(row["SHUT:TESTNO"].toInt(), int(i) + 1);
    EXPECT_EQ(row["SHUT:ATHLETEID"].toInt(), persons[size_t(expected.runner)]);
    EXPECT_EQ(row["SHUT:LEVEL"].toInt(), expected.level) << i;
    EXPECT_EQ(row["SHUT:SHUTTLE"].toInt(), expected.shuttle) << i;
    EXPECT_EQ(std::bit_cast<uint32_t>(row["SHUT:VO2"].toFloat()), expected.vo2Bits) << i;
    EXPECT_EQ(row["SHUT:DATE"].toInt(), kShuttleDay);
    EXPECT_EQ(row["SHUT:TIME"].toInt(), kShuttleTime);
    EXPECT_EQ(row["SHUT:GROUPNO"].toInt(), 0);  // no group chosen: not "All persons"
    EXPECT_EQ(row["SHUT:AGE"].toInt(), 24);
    EXPECT_FLOAT_EQ(row["SHUT:BODYWEIGHT"].toFloat(), 70.0F);
    EXPECT_EQ(row["SHUT:DESCRIPTION"].toString(), QStringLiteral("Indoor hall"));
  }
  // A save empties the list and enables Start again for the next test.
  EXPECT_EQ(list()->rowCount(), 0);
  EXPECT_TRUE(control<QPushButton>("BUTTONSTART")->isEnabled());
  window->close();
  EXPECT_FALSE(window->isVisible());
}

// The double click at 496 comes before Start, so it must leave every count at 0. After that,
// Return, a single click and a double click each add exactly one warning.
TEST_F(ShuttleWindowTest, EnterAndEachClickOrDoubleClickOnARowIsOneWarning) {
  ShuttleTestWindow& w = openShuttle();
  doubleClick(1);  // looking at a runner before the test warns nobody and must cost no later warning
  start();
  tickTo(500);
  list()->setCurrentCell(2, 1);
  QTest::keyClick(list(), Qt::Key_Return);
  EXPECT_EQ(w.test().runners()[2].warnings, 1);
  click(1);
  EXPECT_EQ(w.test().runners()[1].warnings, 1);
  doubleClick(0);
  EXPECT_EQ(w.test().runners()[0].warnings, 1);
  // The operator's next click, most of a minute later and for another runner, still counts (the
  // clean shuttles since have taken every runner back to no warnings).
  tickTo(6000);
  ASSERT_EQ(w.test().runners()[2].warnings, 0);
  click(2);
  EXPECT_EQ(w.test().runners()[2].warnings, 1);
}

// With no runners the save stores no row, takes no test number and asks nothing. The close check
// that follows uses a single re-added runner with its test running.
TEST_F(ShuttleWindowTest, ASaveOfAnEmptyListStoresNothingAndClosingARunningTestAsks) {
  ScriptedPrompts prompts;
  ShuttleTestWindow& w = openShuttle();
  w.test().clearRunners();
  start();
  tickTo(6000);
  w.saveTest();
  EXPECT_TRUE(storedRows("ShuttleRun").empty());
  EXPECT_EQ(LastTestNumbers::get(TestFamily::ShuttleRun), 0);
  EXPECT_TRUE(prompts.shown().empty());

  ASSERT_TRUE(w.test().addRunner(persons[0], QStringLiteral("Alpha, Al")));
  start();
  // A No to the question keeps the running test and the window open; the Yes after it lets the
  // window close.
  prompts.then(ButtonNo);
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(prompts.texts(), QStringList({QStringLiteral("Unsaved data will be lost, OK?")}));
  prompts.then(ButtonYes);
  window->close();
  EXPECT_FALSE(window->isVisible());
}

// Runner 2 is warned three times at 70 s and the other two at 80 s, so all three are out before 90
// s.
TEST_F(ShuttleWindowTest, DeletingARunnerWithAResultAsksFirst) {
  ScriptedPrompts prompts;
  ShuttleTestWindow& w = openShuttle();
  start();
  tickTo(7000);
  for (int i = 0; i < 3; ++i) click(rowOf(persons[1]));
  tickTo(8000);
  list()->selectRow(rowOf(persons[1]));
  prompts.then(ButtonNo);
  // The Delete button is disabled while the test runs, so the queued No is never asked for.
  press("BUTTONDELETE");  // closed while the test runs
  EXPECT_TRUE(prompts.shown().empty());
  for (int i = 0; i < 3; ++i) {
    click(rowOf(persons[0]));
    click(rowOf(persons[2]));
  }
  tickTo(9000);
  ASSERT_TRUE(w.test().completed());
  list()->selectRow(rowOf(persons[1]));
  press("BUTTONDELETE");
  // After completion, Delete asks first. A No keeps all three runners, and a Yes removes the
  // selected one and renumbers the rest 1 and 2.
  EXPECT_EQ(prompts.texts(), QStringList({QStringLiteral("The selected test will be deleted, OK?")}));
  EXPECT_EQ(w.test().runners().size(), 3u);
  prompts.then(ButtonYes);
  press("BUTTONDELETE");
  ASSERT_EQ(w.test().runners().size(), 2u);
  EXPECT_EQ(w.test().runners()[0].no, 1);
  EXPECT_EQ(w.test().runners()[1].no, 2);
}

TEST_F(ShuttleWindowTest, AnUnreadableLevelTableIsToldAndTheTestCompletesAtOnce) {
  // The databases are closed first, so the level file written next is the one read when the window
  // opens.
  tables::Databases::closeAll();
  QFile levels(QDir(home.root()).filePath(QStringLiteral("lang/shutdat.dat")));
  ASSERT_TRUE(levels.open(QIODevice::WriteOnly | QIODevice::Truncate));
  levels.write(QByteArray(4096, 'x'));
  levels.close();
  ScriptedPrompts prompts;
  // The unreadable table is reported on opening and leaves no levels. With no levels, Start
  // completes the test at once, leaving each runner at level 0.
  ShuttleTestWindow& w = openShuttle();
  EXPECT_FALSE(prompts.shown().empty());
  EXPECT_TRUE(w.test().levels().empty());
  start();
  EXPECT_TRUE(w.test().completed());
  EXPECT_EQ(control<QLabel>("INFOSTR")->text(), QStringLiteral("Test completed"));
  EXPECT_EQ(w.test().runners()[0].level, 0);
}

}  // namespace
}  // namespace kinovar::field_windows
