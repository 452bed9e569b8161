// TestReaction end to end without a unit: opened by its procedure name as the menu does, on a fake
// stopwatch and scripted waits, the calibration run, a test of three trials answered with the
// space bar (the list has the focus) and the right mouse button, an early answer, the save
// questions and the stored rows (the mean and deviation against tests/reference/reaction_reference.py),
// the chart as a picture, and a system without the stopwatch's counter.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <bit>

#include "charts/chart_output.h"
#include "core/last_test_numbers.h"
#include "field_windows/reaction_test_window.h"
#include "platform/prompt.h"
#include "support/fake_timing.h"
#include "support/screenshots.h"
#include "support/program_window_harness.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"

namespace kinovar::field_windows {
namespace {

using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;

#include "reaction_reference.inc"

// The day number that the window's "today" returns and that REA1:DATE must hold; SetUp counts it
// in days from 28 December 1800.
constexpr int32_t kReactionDay = 82000;
// The value that the window's "now" returns; the saved header must carry it unchanged as
// REA1:TIME.
constexpr int32_t kReactionTime = 10 * 360000;

// Each test opens the window through openReaction and drives it with tick() instead of a real
// timer. The fake stopwatch, its event log and the scripted waits are members so that tests can
// set times and wait lengths after the window is open.
class ReactionWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    // Runs before any test asks testkit::makeTestWindow for "TestReaction".
    provideReactionWindow();
    // Born 30 years and a day before the save.
    const QDate saved = QDate(1800, 12, 28).addDays(kReactionDay);
    // Example: the save day is 82000 days after 28 December 1800. Going back 30 years and one more
    // day gives the birth day in the same count, so the age at saving is 30 and clear of the
    // birthday boundary, which REA1:AGE then checks.
    const int32_t birth = int32_t(QDate(1800, 12, 28).daysTo(saved.addYears(-30).addDays(-1)));
    person = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Quick, Q")}, {"ATH:BIRTH", birth},
                                     {"ATH:BODYWEIGHT", 61.5}});
    // Cleared so that the first save in every test gets REA1:TESTNO 1, whatever ran before.
    LastTestNumbers::clear();
  }

  // Passing false builds a stopwatch without the counter. Timing is installed before openTest so
  // that the calibration run already uses the fake stopwatch and the scripted waits. The events
  // processed after show() handle whatever opening posted.
  ReactionTestWindow& openReaction(bool counter = true) {
    window.reset(testkit::makeTestWindow(QStringLiteral("TestReaction"), nullptr));
    auto& w = static_cast<ReactionTestWindow&>(*window);
    auto watch = std::make_unique<kinovar::testing::FakeStopwatch>(log, counter);
    // Kept as a raw pointer after the window takes ownership; it is valid only while the window
    // lives.
    stopwatch = watch.get();
    // Fixed day and time keep the stored REA1:DATE and REA1:TIME predictable.
    w.useTiming(std::move(watch), waits.draw(), {.today = [] { return kReactionDay; }, .now = [] { return kReactionTime; }});
    window->openTest();
    window->show();
    QApplication::processEvents();
    return w;
  }
  ReactionTestWindow& reaction() { return static_cast<ReactionTestWindow&>(*window); }
  template <class T>
  T* control(const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  QString info() { return control<QLabel>("INFOSTRING")->text(); }
  QString status() { return control<QLabel>("STATUSLINE")->text(); }
  // One tick of the window, and what it posted to itself.
  void tick() {
    live().tick();
    QApplication::processEvents();
  }
  // Ticks until the light shows; the ticks it took.
  int ticksToLight() {
    for (int ticks = 1; ticks <= 20; ++ticks) {
      tick();
      if (reaction().lightOn()) return ticks;
    }
    return -1;
  }
  // Calibration lights up three times, two ticks each, and the window answers each one itself
  // through a posted event. The final tick ends the run with "Finished!". A failed ASSERT here
  // returns only from this helper.
  void calibrate() {
    for (int i = 0; i < 3; ++i) {
      // No events are processed between these two ticks, so the self-posted answer cannot switch
      // the light off before it is checked.
      live().tick();
      live().tick();
      ASSERT_TRUE(reaction().lightOn()) << i;
      QApplication::processEvents();  // the answer the window posted to itself
      ASSERT_FALSE(reaction().lightOn()) << i;
    }
    tick();
  }

  // Shared with the fake stopwatch, which logs "read" when the window reads it; the ordering test
  // compares entries against that.
  kinovar::testing::EventLog log;
  kinovar::testing::FakeStopwatch* stopwatch = nullptr;
  // Its script gives wait lengths in ticks, and drawn counts how many waits the window has taken.
  kinovar::testing::ScriptedWaits waits;
  int32_t person = 0;
};

TEST_F(ReactionWindowTest, TheCalibrationRunListsNothingAndSavesNothing) {
  openReaction();
  EXPECT_EQ(info(), QStringLiteral("Calibrating.."));
  EXPECT_EQ(status(), QStringLiteral("Calibrating the timer, please wait.."));  // why every control is grey
  EXPECT_FALSE(control<QWidget>("GROUPCONTROLS")->isEnabled());
  calibrate();
  EXPECT_EQ(info(), QStringLiteral("Finished!"));
  EXPECT_EQ(status(), QStringLiteral("Choose a person and press Start new test"));
  EXPECT_EQ(control<QTableWidget>("LIST1")->rowCount(), 0);
  EXPECT_FALSE(control<QPushButton>("BUTTONSAVE")->isEnabled());
  EXPECT_TRUE(control<QPushButton>("BUTTONRESET")->isEnabled());
  EXPECT_TRUE(control<QWidget>("GROUPCONTROLS")->isEnabled());
  // Calibration takes none of the scripted waits.
  EXPECT_EQ(waits.drawn, 0);
}

TEST_F(ReactionWindowTest, AThreeTrialTestIsAnsweredAveragedChartedAndStored) {
  ScriptedPrompts prompts;
  ReactionTestWindow& w = openReaction();
  calibrate();
  control<QPushButton>("BUTTONSTART")->click();
  EXPECT_EQ(info(), QStringLiteral("Select Person"));
  EXPECT_TRUE(w.test().idle());
  ASSERT_TRUE(w.persons().choosePerson(person));
  // Four wait lengths are scripted for three trials and one early answer.
  waits.script = {4, 3, 5, 3};
  control<QPushButton>("BUTTONSTART")->click();
  ASSERT_FALSE(w.test().idle());
  EXPECT_FALSE(control<QWidget>("GROUPCONTROLS")->isEnabled());
  auto* list = control<QTableWidget>("LIST1");
  EXPECT_TRUE(list->hasFocus());

  EXPECT_EQ(status(), QStringLiteral("Wait for the signal"));

  // An early answer: "Nervous?", a failure, and a new wait; the status line says so until the
  // signal comes, though the message line empties at the next tick.
  tick();
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(info(), QStringLiteral("Nervous?"));
  EXPECT_EQ(control<QLabel>("FAILURES")->text(), QStringLiteral("1"));
  EXPECT_EQ(status(), QStringLiteral("Too early! Wait for the signal"));
  tick();
  EXPECT_EQ(info(), QString());
  EXPECT_EQ(status(), QStringLiteral("Too early! Wait for the signal"));

  // These are the three times that the stopwatch gives for the three accepted answers; they come
  // from the reference include, as do the expected mean and deviation bits.
  stopwatch->times = {kReactionTimes[0], kReactionTimes[1], kReactionTimes[2]};
  EXPECT_EQ(ticksToLight(), 3);  // one of the wait's four ticks is gone
  EXPECT_EQ(status(), QStringLiteral("Wait for the signal"));
  QTest::keyClick(list, Qt::Key_Space);  // the focused list does not take it
  EXPECT_EQ(ticksToLight(), 6);
  // A right click on the window's label also answers the light.
  QTest::mouseClick(control<QLabel>("STRING6"), Qt::RightButton);
  EXPECT_EQ(ticksToLight(), 4);
  QTest::keyClick(window.get(), Qt::Key_Space);
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("0.250"));
  EXPECT_FALSE(control<QPushButton>("BUTTONSAVE")->isEnabled());
  tick();
  EXPECT_EQ(info(), QStringLiteral("Finished!"));
  EXPECT_EQ(status(), QStringLiteral("Test finished: save it or reset it"));
  EXPECT_EQ(control<QLabel>("AVERAGESTR")->text(), QStringLiteral("0.250"));
  EXPECT_TRUE(control<QPushButton>("BUTTONSAVE")->isEnabled());
  EXPECT_EQ(w.chart().bars.count(), 3);
  // Written to the screenshot folder so the chart can be looked at; writePicture reports whether
  // the file was written.
  EXPECT_TRUE(charts::writePicture(w.chart(), QSize(640, 400), kinovar::testing::screenshotPath("reaction_chart.png")));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("reaction_test_window.png")));

  // Queues the answer to the next question; No leaves the test unsaved, with the rows kept and
  // Save still enabled.
  prompts.then(ButtonNo);
  control<QPushButton>("BUTTONSAVE")->click();
  EXPECT_EQ(list->rowCount(), 3);
  EXPECT_TRUE(control<QPushButton>("BUTTONSAVE")->isEnabled());
  EXPECT_TRUE(storedRows("React1").empty());

  prompts.then(ButtonYes);
  control<QPushButton>("BUTTONSAVE")->click();
  EXPECT_EQ(prompts.texts(), QStringList({QStringLiteral("Save the test?"), QStringLiteral("Save the test?")}));
  auto headers = storedRows("React1");
  ASSERT_EQ(headers.size(), 1u);
  auto& h = headers[0];
  EXPECT_EQ(h["REA1:TESTNO"].toInt(), 1);
  EXPECT_EQ(h["REA1:ATHLETEID"].toInt(), person);
  EXPECT_EQ(h["REA1:GROUPNO"].toInt(), 0);  // no group chosen: not "All persons"
  EXPECT_EQ(h["REA1:DATE"].toInt(), kReactionDay);
  EXPECT_EQ(h["REA1:TIME"].toInt(), kReactionTime);
  EXPECT_EQ(h["REA1:NOOFRUNS"].toInt(), 3);
  EXPECT_EQ(h["REA1:FAILURES"].toInt(), 1);
  // Nothing in this test touches the side or signal choices, so these are the values the window
  // starts with.
  EXPECT_EQ(h["REA1:SIDE"].toInt(), 3);
  EXPECT_EQ(h["REA1:DOMINANTSIDE"].toInt(), 3);
  EXPECT_EQ(h["REA1:VISUAL"].toInt(), 1);
  EXPECT_EQ(h["REA1:AUDIBLE"].toInt(), 1);
  EXPECT_EQ(h["REA1:AGE"].toInt(), 30);
  EXPECT_FLOAT_EQ(h["REA1:BODYWEIGHT"].toFloat(), 61.5F);
  // Comparing raw float bits demands the exact single-precision result of the reference.
  // EXPECT_FLOAT_EQ would let a few units in the last place through.
  EXPECT_EQ(std::bit_cast<uint32_t>(h["REA1:AVERAGETIME"].toFloat()), kReactionMeanBits);
  EXPECT_EQ(std::bit_cast<uint32_t>(h["REA1:STD"].toFloat()), kReactionSDBits);
  const auto trials = storedRows("React2");
  ASSERT_EQ(trials.size(), 3u);
  for (size_t i = 0; i < trials.size(); ++i) {
    auto t = trials[i];
    EXPECT_EQ(t["REA2:TESTNO"].toInt(), 1);
    EXPECT_EQ(t["REA2:TRIALNO"].toInt(), int(i) + 1);
    EXPECT_FLOAT_EQ(t["REA2:REACTIONTIME"].toFloat(), float(kReactionTimes[i]));
  }
  // After a save the list empties and the controls come back, so nothing unsaved is left and
  // closing asks nothing.
  EXPECT_EQ(list->rowCount(), 0);
  EXPECT_TRUE(control<QWidget>("GROUPCONTROLS")->isEnabled());
  window->close();  // nothing unsaved: no question
  EXPECT_FALSE(window->isVisible());
  // Only the two save questions were shown; closing added none.
  EXPECT_EQ(prompts.shown().size(), 2u);
}

// Checks that the first log entry after the answering key press is the stopwatch read, ahead of
// the test's change notification.
TEST_F(ReactionWindowTest, TheStopwatchIsReadBeforeAnythingElseOfTheAnswer) {
  ReactionTestWindow& w = openReaction();
  calibrate();
  ASSERT_TRUE(w.persons().choosePerson(person));
  control<QPushButton>("BUTTONSTART")->click();
  ASSERT_GT(ticksToLight(), 0);
  size_t before = log.size();
  // Hooked only after the light is on, so the entries past `before` come from the answer alone.
  w.test().changed = [&] { log.push_back("changed"); };
  QTest::keyClick(window.get(), Qt::Key_Space);
  ASSERT_GT(log.size(), before);
  EXPECT_EQ(log[before], "read");
}

TEST_F(ReactionWindowTest, ResettingATestWithTrialsAsksFirstAndClosingAsksForUnsavedTrials) {
  ScriptedPrompts prompts;
  ReactionTestWindow& w = openReaction();
  calibrate();
  ASSERT_TRUE(w.persons().choosePerson(person));
  control<QPushButton>("BUTTONSTART")->click();
  ASSERT_GT(ticksToLight(), 0);
  QTest::keyClick(window.get(), Qt::Key_Space);
  ASSERT_EQ(w.test().rows().size(), 1u);
  prompts.then(ButtonNo);
  // Answering No to the delete question keeps the single trial row.
  control<QPushButton>("BUTTONRESET")->click();
  EXPECT_EQ(w.test().rows().size(), 1u);
  prompts.then(ButtonNo);
  // With a trial unsaved, closing asks first; No keeps the window open.
  window->close();
  EXPECT_TRUE(window->isVisible());
  prompts.then(ButtonYes);
  // Answering Yes to the delete question clears the rows.
  control<QPushButton>("BUTTONRESET")->click();
  EXPECT_TRUE(w.test().rows().empty());
  EXPECT_EQ(prompts.texts(), QStringList({QStringLiteral("The test will be deleted, OK?"),
                                          QStringLiteral("Unsaved data will be lost, OK?"),
                                          QStringLiteral("The test will be deleted, OK?")}));
}

// Without the counter, the window shows the error and closes itself afterwards, so waitFor polls
// until the window is hidden.
TEST_F(ReactionWindowTest, WithoutAHighResolutionCounterTheWindowSaysSoAndCloses) {
  ScriptedPrompts prompts;
  openReaction(false);
  EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }));
  EXPECT_EQ(prompts.texts(), QStringList({QStringLiteral("Error! Precision timer not supported!")}));
}

}  // namespace
}  // namespace kinovar::field_windows
