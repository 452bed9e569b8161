// The load test's endurance set at the unit's own pace (encoder_endurance.txt: four strong lifts
// begun at 0.5, 1.5, 2.5 and 3.5 s, then four slow ones begun at 6.5, 8.0, 9.5 and 11.0 s) while
// the operator parks it, answers its questions and chooses the test type.
#include <QPushButton>
#include <gtest/gtest.h>

#include "load_windows/load_test_window.h"
#include "park_rows.h"
#include "support/screenshots.h"
#include "support/stored_rows.h"

namespace kinovar::choice_rule {
namespace {

using load_windows::LoadTestWindow;

class LoadSetRoad : public ChoicePlay {
 protected:
  LoadTestWindow& w() { return as<LoadTestWindow>(); }
  std::vector<double> times() { return enduranceTimes(*this); }

  std::vector<double> cleanTimes() {
    const ChoiceRow road = enduranceRoad(3);
    openRow(road);
    playTo(road.duration);
    return times();
  }
  void click(const char* button) { window->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
};

void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.011) << "repetition " << i + 1;
}

// Ann's set parked after four repetitions, Bo shown for a second, Ann chosen again: her set goes
// on recording every lift, timed on its own clock, which stood while it was parked.
TEST_F(LoadSetRoad, ASetBroughtBackGoesOnRecordingOnItsOwnClock) {
  const std::vector<double> clean = cleanTimes();
  ASSERT_EQ(clean.size(), 8u);
  const ChoiceRow road = enduranceRoad(3);
  openRow(road);
  playTo(5.0);
  ASSERT_TRUE(choosePerson(bo));
  playTo(6.0);
  EXPECT_TRUE(times().empty());
  ASSERT_TRUE(choosePerson(ann));
  EXPECT_TRUE(status().endsWith(QStringLiteral("4 unsaved trials of Aas, Ann came back"))) << status().toStdString();
  playTo(13.5);
  EXPECT_TRUE(window->grab().save(testing::screenshotPath("load_set/set_brought_back.png")));
  std::vector<double> expected = clean;
  for (size_t i = 4; i < expected.size(); ++i) expected[i] -= 1.0;
  expectTimes(times(), expected);
  EXPECT_TRUE(status().startsWith(QStringLiteral("Ready: the lifts are measured"))) << status().toStdString();
  road.save(*this);
  EXPECT_EQ(storedUnder(ann), 1u);
  EXPECT_EQ(testing::storedRows("TRAIN2").size(), 8u);
}

// A Save click on a set that still runs stores nothing and asks nothing; the status line says why,
// and the set goes on. Once "Test completed" ended it, Save stores it.
TEST_F(LoadSetRoad, ASaveClickOnARunningSetSaysWhyNothingWasSaved) {
  openRow(enduranceRoad(3));
  const size_t storedBefore = testing::storedRows("TRAIN2").size();
  playTo(5.0);
  ASSERT_EQ(times().size(), 4u);
  asked.clear();
  click("BUTTONSAVEENDURANCE");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(testing::storedRows("TRAIN2").size(), storedBefore);
  EXPECT_TRUE(status().startsWith(QStringLiteral("Not saved: the set is still running; Test completed ends it")))
      << status().toStdString();
  EXPECT_TRUE(window->grab().save(testing::screenshotPath("load_set/save_while_running.png")));
  playTo(13.5);
  EXPECT_EQ(times().size(), 8u);
  click("BUTTONENDURANCECOMPLETED");
  saveListed();  // its question answered Yes
  EXPECT_EQ(testing::storedRows("TRAIN2").size() - storedBefore, 8u);
}

// The same click once the unit went away: the line says both, so Save does not seem to do nothing.
TEST_F(LoadSetRoad, ASaveClickOnARunningSetSaysWhyAlsoOnceTheUnitWent) {
  openRow(enduranceRoad(3));
  playTo(5.0);
  ASSERT_EQ(times().size(), 4u);
  unitGoesAway();
  for (int ticks = 0; ticks < 5 && live().polling(); ++ticks) tick();
  ASSERT_FALSE(live().polling());
  click("BUTTONSAVEENDURANCE");
  EXPECT_TRUE(status().contains(QStringLiteral("Kinovar is not connected"))) << status().toStdString();
  EXPECT_TRUE(status().contains(QStringLiteral("Not saved: the set is still running; Test completed ends it")))
      << status().toStdString();
}

// A question about the set held the ticks while the unit went on: what was made until the answer
// goes to the set on screen (an ended set takes none of it; a running one, deleted, takes it
// along), the lift under way at the answer is dropped and said, and the new set takes no lift
// until the encoder has stood still for a second (here: none, the lifts go on to the end).
TEST_F(LoadSetRoad, ARepetitionMadeWhileAQuestionIsOpenStaysWithTheSetOnScreen) {
  struct Case {
    const char* question;
    bool completeFirst;
    const char* button;
    size_t stored;
  } cases[] = {{"Save the test?", true, "BUTTONSAVEENDURANCE", 4}, {"The test will be deleted, OK?", false,
                                                                    "BUTTONCLEARENDURANCE", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    openRow(enduranceRoad(3));
    const size_t storedBefore = testing::storedRows("TRAIN2").size();
    playTo(5.0);
    if (c.completeFirst) click("BUTTONENDURANCECOMPLETED");
    playTo(6.8);  // the first slow lift under way
    bool asked = false;
    PromptService::setAnswerer([&](const PromptRequest& request) {
      if (request.text != QLatin1String(c.question)) return request.defaultButton;
      asked = true;
      playTo(8.5);  // the first slow lift made, the second under way, while the question is open
      return ButtonYes;
    });
    click(c.button);
    PromptService::setAnswerer([](const PromptRequest& request) { return request.defaultButton; });
    EXPECT_TRUE(asked);
    EXPECT_EQ(testing::storedRows("TRAIN2").size() - storedBefore, c.stored);
    EXPECT_TRUE(status().startsWith(QLatin1String(load_test::kLiftBeforeNewSet))) << status().toStdString();
    if (c.completeFirst) {
      EXPECT_TRUE(window->grab().save(testing::screenshotPath("load_set/new_set_during_a_lift.png")));
    }
    EXPECT_TRUE(status().contains(QLatin1String(testkit::kEncoderStill))) << status().toStdString();
    playTo(13.5);
    expectTimes(times(), {});
  }
}

// The set ended by "Test completed" (5.0 s), the line loses frames in the first slow lift after it
// (6.8 s), and the set is saved or reset (7.0 s) before the encoder stood still: the lift the gap
// cost was under way for the set before, and the new set says so as it begins, as for any lift
// under way then. Nothing of the gap is said once the new set is armed (the encoder still from
// 12.2 s), and it takes nothing of the lifts before. (In a set that runs, frames lost without an
// exact count end the set at once, and say so.)
TEST_F(LoadSetRoad, ALiftTheLineLostIsTheSetBeforesWhenANewSetBeginsDuringIt) {
  struct Case {
    const char* what;
    const char* button;
    const char* question;
  } cases[] = {{"saved", "BUTTONSAVEENDURANCE", "Save the test?"},
               {"reset", "BUTTONCLEARENDURANCE", "The test will be deleted, OK?"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lineFaults = {{.time = 6.8, .kind = unitsim::LineFault::Lose, .amount = 400}};
    openRow(enduranceRoad(3));
    playTo(5.0);
    click("BUTTONENDURANCECOMPLETED");
    playTo(7.0);
    bool asked = false;
    PromptService::setAnswerer([&](const PromptRequest& request) {
      if (request.text != QLatin1String(c.question)) return request.defaultButton;
      asked = true;
      return ButtonYes;
    });
    click(c.button);
    PromptService::setAnswerer([](const PromptRequest& request) { return request.defaultButton; });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(status().startsWith(QLatin1String(load_test::kLiftBeforeNewSet))) << status().toStdString();
    bool armed = false;
    while (now() + 1e-9 < 14.0) {
      tick();
      armed = armed || !live().disarmedUntil();
      if (armed && saysFramesLost(status())) {
        ADD_FAILURE() << "the new set armed, and at " << now() << " s the line says: " << status().toStdString();
        break;
      }
    }
    EXPECT_TRUE(armed);
    expectTimes(times(), {});
  }
}

// The test type chosen during a lift, the first time or instead of another: no part of that lift,
// nor of the lifts that follow it without a pause, is a repetition; the set begins with the first
// lift after the encoder stood still for a second (at 6.5 s).
TEST_F(LoadSetRoad, ATestTypeChosenDuringALiftMakesNoPartOfItARepetition) {
  const std::vector<double> clean = cleanTimes();
  for (const int before : {0, 1}) {
    SCOPED_TRACE(before == 0 ? "the first type chosen" : "the concentric test before");
    openRow(enduranceRoad(before));
    playTo(0.6);
    ASSERT_EQ(w().underWay(), before != 0);
    w().chooseTestType(3);
    if (before != 0) {
      EXPECT_TRUE(status().startsWith(QStringLiteral("Test type changed: test dropped"))) << status().toStdString();
    }
    playTo(13.5);
    std::vector<double> expected(clean.begin() + 4, clean.end());
    for (double& t : expected) t -= clean[4];
    expectTimes(times(), expected);
    for (const load_test::EnduranceRow& row : w().test().endurance.rows()) EXPECT_GT(row.displacement, 50.0f);
  }
}

}  // namespace
}  // namespace kinovar::choice_rule
