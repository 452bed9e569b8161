// The mat held after a change of choice ended a jump in the air, at the unit's own pace
// (choice_mat_stand.txt: a jump from 1.0 to 1.5 s, then the person stands on the mat, sending
// nothing, until the next jump from 4.0 to 4.5 s). The mat is armed again once it has been still for
// 2 s, whichever road asks for it (the change itself, the operator's Reset of a list, the save of a
// rebound test or series); the status line says what the mat waits for until then, whatever the
// window's resets say meanwhile.
#include <QPushButton>
#include <gtest/gtest.h>

#include "choice_rows.h"
#include "jump_windows/jump_test_window.h"
#include "lists/drop_lists.h"
#include "support/screenshots.h"
#include "testkit/person_choice.h"

namespace kinovar::choice_rule {
namespace {

using jump_test::JumpType;
using jump_windows::JumpTestWindow;

const QString kHeld = QStringLiteral("Waiting for the mat to be still for 2 s");
const QString kDropped = QStringLiteral("Person changed: test dropped");

class MatHoldRoad : public ChoicePlay {
 protected:
  JumpTestWindow& w() { return as<JumpTestWindow>(); }
  size_t listed() { return w().test().lists.cmj.size(); }

  // Ann's jump in the air at 1.2 s, Bo chosen.
  void changeInTheAir() {
    openRow(road_);
    playTo(1.2);
    ASSERT_TRUE(live().underWay());
    ASSERT_TRUE(choosePerson(bo));
    EXPECT_EQ(status(), kDropped + QStringLiteral("   ") + kHeld);
  }

  const ChoiceRow road_{.name = "MatHold",
                        .family = "TestJump/single",
                        .procedure = "TestJump",
                        .model = 2,
                        .script = "choice_mat_stand.txt",
                        .prepare = [](ChoicePlay& p) { p.as<JumpTestWindow>().chooseJumpType(JumpType::CounterMovementJump); },
                        .duration = 5.0};
};

// Bo stands on the mat after Ann's landing: two seconds later the mat takes jumps again, without
// a take-off to tell it was still, and his jump is his. Choosing him again keeps what the change
// dropped said until then.
TEST_F(MatHoldRoad, APersonStandingOnTheMatEndsTheHoldTwoSecondsAfterTheLanding) {
  changeInTheAir();
  EXPECT_TRUE(window->grab().save(testing::screenshotPath("choice_rule/mat_held.png")));
  // Bo chosen again: the window's resets run again, and the line still says what the mat waits for.
  ASSERT_TRUE(live().findChild<testkit::PersonChoice*>()->chooseGroup(kAllPersonsGroup));
  ASSERT_TRUE(choosePerson(bo));
  EXPECT_EQ(status(), kDropped + QStringLiteral("   ") + kHeld);
  ASSERT_TRUE(playUntil([&] { return !w().test().matHeld(); }, 5.0));
  EXPECT_GT(now(), 3.5 - 1e-6);  // the landing read at 1.5 s, two seconds still
  EXPECT_LT(now(), 3.6);
  // Armed again for Bo: the line says what it says for any test.
  EXPECT_EQ(status(), QStringLiteral("Ready: the jumps are measured"));
  playTo(5.0);
  ASSERT_EQ(listed(), 1u);
  EXPECT_EQ(w().test().lists.cmj[0].tf, 500);
}

// The operator's Reset of the list shown, pressed half a second after Ann landed, arms the mat only
// once it has been still for 2 s: the Reset is the operator's word, the stillness the mat's.
TEST_F(MatHoldRoad, TheOperatorsResetArmsTheMatOnceItIsStill) {
  changeInTheAir();
  playTo(2.0);
  EXPECT_TRUE(w().test().matHeld());
  window->findChild<QPushButton*>(QStringLiteral("BUTTONCLEARLISTCMJ"))->click();
  EXPECT_TRUE(w().test().matHeld());
  EXPECT_EQ(status(), kHeld);
  ASSERT_TRUE(playUntil([&] { return !w().test().matHeld(); }, 5.0));
  EXPECT_GT(now(), 3.5 - 1e-6);
  EXPECT_EQ(status(), QStringLiteral("Ready: the jumps are measured"));
}

// A stopped series waits for its save and takes none of the jumps made meanwhile (jump_series.txt:
// landings at 1.425, 2.045 and 2.74 s). The save's question left open over the second and third
// jump changes nothing of that: after Yes no new series holds them, as when no question stands open.
TEST_F(MatHoldRoad, JumpsMadeWhileAStoppedSeriesWaitsForItsSaveMakeNoSeries) {
  const ChoiceRow series{.name = "MatSeriesSaved",
                         .family = "TestJump/series",
                         .procedure = "TestJump",
                         .model = 2,
                         .script = "jump_series.txt",
                         .prepare = [](ChoicePlay& p) { p.as<JumpTestWindow>().chooseJumpType(JumpType::Series); },
                         .table = "JumpTest1",
                         .personField = "JUMP1:ATHID",
                         .duration = 4.0};
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "the question open over the jumps" : "the jumps before the save");
    openRow(series);
    const size_t stored = storedUnder(ann);
    playTo(1.5);
    ASSERT_EQ(w().test().lists.series.size(), 1u);
    w().test().stopSeries();
    if (asked) {
      whileAsked = [&](const PromptRequest&) { holdTo(3.0); };
    } else {
      playTo(3.0);
    }
    w().save(JumpType::Series);
    whileAsked = {};
    EXPECT_EQ(storedUnder(ann), stored + 1);
    playTo(4.0);
    EXPECT_EQ(w().test().lists.series.size(), 0u) << "jumps made before the save became a new series";
  }
}

// A rebound test that ended by its duration, or a series stopped, while the person bounces on
// (choice_mat_bouncing.txt: rebound jumps until the landing at 5.34 s, then the mat still until the
// take-off at 8.0 s); the operator saves at 3.7 s, answering Yes or No. Stored or not, the save
// armed the test again, and like its Reset it arms the mat only once it has been still for 2 s: the
// bounces after the save begin no test (the list keeps what the save left), the line says what the
// mat waits for until then, and the next test begins at the landing at 8.45 s, the first after the
// quiet, with the jump that lands at 9.10 s as its first.
TEST_F(MatHoldRoad, ASaveWhileThePersonBouncesArmsTheNextTestOnceTheMatIsStill) {
  struct Save {
    JumpType type;
    Answer answer;
  };
  // A declined test's rows go at the next test's first landing or jump: two series never become one.
  for (const Save save : {Save{JumpType::ReboundJump, Answer::Yes}, Save{JumpType::ReboundJump, Answer::No},
                          Save{JumpType::Series, Answer::Yes}, Save{JumpType::Series, Answer::No}}) {
    const bool rebound = save.type == JumpType::ReboundJump, yes = save.answer == Answer::Yes;
    SCOPED_TRACE(std::string(rebound ? "rebound test" : "series") + (yes ? ", saved" : ", save declined"));
    const ChoiceRow bouncing{.name = "MatBouncing",
                             .family = rebound ? "TestJump/rebound" : "TestJump/series",
                             .procedure = "TestJump",
                             .model = 2,
                             .script = "choice_mat_bouncing.txt",
                             .prepare = [type = save.type](ChoicePlay& p) {
                               p.as<JumpTestWindow>().chooseJumpType(type);
                               p.as<JumpTestWindow>().test().setReboundDuration(1.0);
                             },
                             .table = "JumpTest1",
                             .personField = "JUMP1:ATHID",
                             .duration = 10.5};
    openRow(bouncing);
    jump_test::JumpTest& test = w().test();
    // Each row listed as its contact and flight time, in the unit's milliseconds.
    using Listed = std::vector<std::pair<uint16_t, uint16_t>>;
    const auto listedNow = [&] {
      Listed rows;
      if (rebound)
        for (const auto& row : test.lists.rj.rows()) rows.emplace_back(row.tc, row.tf);
      else
        for (const auto& row : test.lists.series.rows()) rows.emplace_back(row.tc, row.tf);
      return rows;
    };
    playTo(3.7);
    if (!rebound) window->findChild<QPushButton*>(QStringLiteral("BUTTONCOMPLETESER"))->click();
    ASSERT_TRUE(rebound ? test.reboundStage() == jump_test::ReboundStage::Ended : test.series.finished != 0);
    const Listed saved = listedNow();
    ASSERT_EQ(saved.size(), 3u);
    const size_t stored = storedUnder(ann);
    saveAnswer = save.answer;
    window->findChild<QPushButton*>(rebound ? QStringLiteral("BUTTONSAVERJ") : QStringLiteral("BUTTONSAVESER"))->click();
    EXPECT_EQ(storedUnder(ann), stored + (yes ? 1 : 0));
    const Listed left = yes ? Listed{} : saved;
    EXPECT_EQ(listedNow(), left);
    EXPECT_TRUE(status().startsWith(kHeld)) << status().toStdString();
    ASSERT_TRUE(playUntil([&] { return !test.matHeld(); }, 8.0)) << "the mat still for 2 s did not arm it";
    EXPECT_GT(now(), 5.34 + 2.0 - 1e-6);  // two seconds after the last bounce's landing
    EXPECT_EQ(listedNow(), left) << "the bounces after the save began a test";
    EXPECT_TRUE(status().startsWith(QStringLiteral("Ready: the jumps are measured"))) << status().toStdString();
    playTo(10.5);
    // The next test: on the mat from 8.45 to 8.65 s, in the air until 9.10 s; on the mat until
    // 9.30 s, in the air until 9.76 s.
    EXPECT_EQ(listedNow(), (Listed{{200, 450}, {200, 460}}));
    if (rebound) {
      EXPECT_EQ(test.lists.rj[0].jumpNo, 0);
      EXPECT_NEAR(test.lists.rj[0].time, -0.65, 1e-9);
    } else {
      EXPECT_EQ(test.lists.series[0].jumpNo, 1);  // the first jump of its series
      EXPECT_EQ(test.lists.series[0].time, 0.0);
    }
  }
}

}  // namespace
}  // namespace kinovar::choice_rule
