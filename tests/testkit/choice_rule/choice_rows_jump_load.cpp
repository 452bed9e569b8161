// The jump and load families of the choice-rule table.
#include <QComboBox>
#include <QPushButton>

#include "choice_rows.h"
#include "jump_windows/jump_test_window.h"
#include "load_windows/load_test_window.h"
#include "testkit/person_choice.h"

namespace kinovar::choice_rule {
namespace {

using jump_test::JumpSensor;
using jump_test::JumpType;
using jump_windows::JumpTestWindow;
using load_windows::LoadTestWindow;

JumpTestWindow& jumpOf(ChoicePlay& p) { return p.as<JumpTestWindow>(); }

// The rows of the jump type shown.
size_t jumpsListed(ChoicePlay& p) {
  jump_test::JumpTest& test = jumpOf(p).test();
  return test.lists.rowsOf(test.choices.jumpType);
}

void saveJumps(ChoicePlay& p) {
  JumpTestWindow& w = jumpOf(p);
  const JumpType type = w.test().choices.jumpType;
  if (type == JumpType::Series) w.test().stopSeries();  // "Complete series" first
  w.save(type);
}

// Whether the type list took the type (false while it is closed).
bool chooseJumpType(ChoicePlay& p, JumpType type) {
  if (!p.window->findChild<QComboBox*>(QStringLiteral("COMBO1"))->isEnabled()) return false;
  jumpOf(p).chooseJumpType(type);
  return jumpOf(p).test().choices.jumpType == type;
}

// The operator's Reset of the list of the type shown (its question answered as it comes).
void resetJumpList(ChoicePlay& p) {
  const JumpType type = jumpOf(p).test().choices.jumpType;
  const QString name = type == JumpType::ReboundJump ? QStringLiteral("CLEARLISTRJ")
                       : type == JumpType::Series    ? QStringLiteral("BUTTONRESETSER")
                       : type == JumpType::SquatJump ? QStringLiteral("BUTTONCLEARLISTSJ")
                       : type == JumpType::DropJump  ? QStringLiteral("BUTTONCLEARLISTDJ")
                                                     : QStringLiteral("BUTTONCLEARLISTCMJ");
  p.window->findChild<QPushButton*>(name)->click();
}

// A mat row: the jump type on the light mat of a USB unit (or of the serial unit, model 1).
ChoiceRow matRow(const char* name, const char* family, const char* script, JumpType type, JumpType other, double duration,
                 std::function<void(JumpTestWindow&)> also = {}, int model = 2) {
  return {.name = name,
          .family = family,
          .procedure = "TestJump",
          .model = model,
          .script = script,
          .prepare = [type, also](ChoicePlay& p) {
            jumpOf(p).chooseJumpType(type);
            if (also) also(jumpOf(p));
          },
          .listed = jumpsListed,
          .save = saveJumps,
          .table = "JumpTest1",
          .personField = "JUMP1:ATHID",
          .madeTime = "JUMP1:TIME",
          .otherType = [other](ChoicePlay& p) { return chooseJumpType(p, other); },
          .ownType = [type](ChoicePlay& p) { chooseJumpType(p, type); },
          .reset = resetJumpList,
          .duration = duration};
}

size_t liftsListed(ChoicePlay& p) {
  load_test::LoadTest& test = p.as<LoadTestWindow>().test();
  switch (test.controls().testType) {
    case load_test::LoadTestType::Concentric: return test.concentric.size();
    case load_test::LoadTestType::EccentricConcentric: return test.eccCon.size();
    case load_test::LoadTestType::Endurance: return test.endurance.size();
    case load_test::LoadTestType::None: break;
  }
  return 0;
}

ChoiceRow liftRow(const char* name, int model) {
  return {.name = name,
          .family = "TestLoadBasic",
          .procedure = "TestLoadBasic",
          .model = model,
          .script = "choice_slow_lift.txt",
          .prepare = [](ChoicePlay& p) {
            EXPECT_TRUE(p.as<LoadTestWindow>().exercises().chooseExercise(p.exercises.at("Squat")));
            p.as<LoadTestWindow>().chooseTestType(1);
          },
          .listed = liftsListed,
          .save = [](ChoicePlay& p) {
            LoadTestWindow& w = p.as<LoadTestWindow>();
            w.saveList(w.test().controls().testType);
          },
          .table = "TESTDATA",
          .personField = "TES:ATHLETEID",
          .madeTime = "TES:TIME",
          .otherType = [](ChoicePlay& p) {
            p.as<LoadTestWindow>().chooseTestType(2);
            return p.as<LoadTestWindow>().test().controls().testType == load_test::LoadTestType::EccentricConcentric;
          },
          .ownType = [](ChoicePlay& p) { p.as<LoadTestWindow>().chooseTestType(1); },
          .otherExercise = "Bench",
          .exerciseField = "TES:MACHINEID",
          .duration = 5.0};
}


}  // namespace

std::vector<ChoiceRow> jumpLoadRows() {
  std::vector<ChoiceRow> rows;
  // A counter movement jump in the air from 1.0 to 1.5 s, then four more with pauses under 2 s.
  rows.push_back(matRow("MatSingleJumps", "TestJump/single", "jump_singles.txt", JumpType::CounterMovementJump,
                        JumpType::SquatJump, 10.0));
  // The same on the serial unit, whose mat events come by a rule of their own.
  rows.push_back(matRow("MatSingleJumpsSerial", "TestJump/single", "jump_singles.txt", JumpType::CounterMovementJump,
                        JumpType::SquatJump, 10.0, {}, 1));
  // Landing from the box at 1.0 s, off at 1.25 s, down at 1.7 s; a second drop jump follows.
  rows.push_back(matRow("MatDropJumps", "TestJump/drop", "drop_jumps.txt", JumpType::DropJump,
                        JumpType::CounterMovementJump, 5.0));
  // A rebound test of 1 s from the landing at 1.45 s (jump 0 listed at 2.10 s), ended by the
  // take-off at 3.6 s; only an ended test is saved.
  rows.push_back(matRow("MatReboundTest", "TestJump/rebound", "rebound.txt", JumpType::ReboundJump,
                        JumpType::CounterMovementJump, 5.5,
                        [](JumpTestWindow& w) { w.test().setReboundDuration(1.0); }));
  rows.back().ended = [](ChoicePlay& p) { return jumpOf(p).test().reboundStage() == jump_test::ReboundStage::Ended; };
  // A series begun on the mat at 1.0 s, jumping until 2.74 s.
  rows.push_back(matRow("MatSeries", "TestJump/series", "jump_series.txt", JumpType::Series,
                        JumpType::CounterMovementJump, 4.0));
  // A counter movement jump on the force platform: START waits for the person to stand still.
  rows.push_back({.name = "PlatformJump",
                  .family = "TestJump/platform",
                  .procedure = "TestJump",
                  .model = 4,
                  .script = "platform_cmj.txt",
                  .prepare = [](ChoicePlay& p) {
                    jumpOf(p).ApplySensor(JumpSensor::ForcePlatform);
                    jumpOf(p).chooseJumpType(JumpType::CounterMovementJump);
                  },
                  .startWaits = [](ChoicePlay& p) { jumpOf(p).platform().StartStopPlatformJump(); },
                  .start = [](ChoicePlay& p) { jumpOf(p).platform().StartStopPlatformJump(); },
                  .listed = jumpsListed,
                  .save = saveJumps,
                  .table = "JumpTest1",
                  .personField = "JUMP1:ATHID",
                  .madeTime = "JUMP1:TIME",
                  .statusLine = "FPINFO",
                  .otherType = [](ChoicePlay& p) { return chooseJumpType(p, JumpType::SquatJump); },
                  .ownType = [](ChoicePlay& p) { chooseJumpType(p, JumpType::CounterMovementJump); },
                  .duration = 11.5,
                  .events = false});
  // One slow concentric lift of 40 cm from 0.5 to 2.0 s, on a USB unit and on the serial unit.
  rows.push_back(liftRow("LoadLift", 2));
  rows.push_back(liftRow("LoadLiftSerial", 1));
  return rows;
}

}  // namespace kinovar::choice_rule
