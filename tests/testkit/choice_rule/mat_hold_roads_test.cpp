// The mat held after a change of choice ended a jump in the air, at the unit's own pace
// (choice_mat_stand.txt: a jump from 1.0 to 1.5 s, then the person stands on the mat, sending
// nothing, until the next jump from 4.0 to 4.5 s). The mat is armed again once it has been still for
// 2 s, whichever road asks for it (the change itself, the operator's Reset of a list); the status line
// says what the mat waits for until then, whatever the window's resets say meanwhile.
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

}  // namespace
}  // namespace kinovar::choice_rule
