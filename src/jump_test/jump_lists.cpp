/*
 * Carries out the per-list buttons of the jump test: each JumpType is switched to its own list,
 * the work is done, and listChanged reports that list. The rebound and series lists are emptied
 * through rearmReboundTest and restartSeries, which also reset their state and report the change
 * themselves.
 */
#include "jump_test/jump_lists.h"

#include "link/unit_commands.h"
#include "trials/list_actions.h"
#include "trials/serial_unit.h"

namespace kinovar::jump_test {
namespace {

constexpr PromptIcon kNoneMarkedIcon = PromptIcon::Exclamation;

// Removes the rows whose mark is set, passing the exclamation icon for the prompt shown when none
// is.
template <class Row>
void deleteMarked(JumpTest& test, JumpType type, trials::TrialList<Row>& list) {
  trials::deleteMarkedRows(list, &Row::mark, kNoneMarkedIcon);
  test.listChanged(type);
}

// Rows that sameGroup puts together compete by hcg, the jump height.
template <class Row, class SameGroup>
void keepBest(JumpTest& test, JumpType type, trials::TrialList<Row>& list, SameGroup sameGroup) {
  list.keepBest(sameGroup, [](const Row& row) { return row.hcg; });
  test.listChanged(type);
}

}  // namespace

void DeleteMarkedJumps(JumpTest& test, JumpType type) {
  JumpLists& l = test.lists;
  switch (type) {
    case JumpType::SquatJump: return deleteMarked(test, type, l.sj);
    case JumpType::CounterMovementJump: return deleteMarked(test, type, l.cmj);
    case JumpType::ArmSwingJump: return deleteMarked(test, type, l.cmjas);
    case JumpType::DropJump: return deleteMarked(test, type, l.dj);
    case JumpType::LoadJump: return deleteMarked(test, type, l.lj);
    // Rebound, series and None are left untouched, and no listChanged is sent.
    default: return;
  }
}

void KeepBestJumps(JumpTest& test, JumpType type) {
  JumpLists& l = test.lists;
  // The groups for KeepBestJumps are SJ, CMJ and CMJas rows by sideCode, DJ rows by drop height
  // and side, and LJ rows by load.
  const auto sameSide = [](const SingleJumpRow& a, const SingleJumpRow& b) { return a.sideCode == b.sideCode; };
  const auto sameDropAndSide = [](const DropJumpRow& a, const DropJumpRow& b) {
    return a.dropHeight == b.dropHeight && a.sideCode == b.sideCode;
  };
  const auto sameLoad = [](const LoadJumpRow& a, const LoadJumpRow& b) { return a.load == b.load; };
  switch (type) {
    case JumpType::SquatJump: return keepBest(test, type, l.sj, sameSide);
    case JumpType::CounterMovementJump: return keepBest(test, type, l.cmj, sameSide);
    case JumpType::ArmSwingJump: return keepBest(test, type, l.cmjas, sameSide);
    case JumpType::DropJump: return keepBest(test, type, l.dj, sameDropAndSide);
    case JumpType::LoadJump: return keepBest(test, type, l.lj, sameLoad);
    default: return;
  }
}

void ResetJumpList(JumpTest& test, JumpType type) {
  JumpLists& l = test.lists;
  switch (type) {
    case JumpType::SquatJump: l.sj.reset(); break;
    case JumpType::CounterMovementJump: l.cmj.reset(); break;
    case JumpType::ArmSwingJump: l.cmjas.reset(); break;
    case JumpType::DropJump: l.dj.reset(); break;
    case JumpType::LoadJump: l.lj.reset(); break;
    // Returns instead of breaking, because the called method sends listChanged and changed itself.
    case JumpType::ReboundJump:
      l.rj.clear();
      return test.rearmReboundTest();
    case JumpType::Series:
      l.series.clear();
      return test.restartSeries();
    case JumpType::None: return;
  }
  test.listChanged(type);
}

// Stops the clock, zeroes the times, the jump count and the averages, and sets ready to 1 before
// reporting the change.
void JumpTest::rearmReboundTest() {
  rebound.clockRunning = false;
  rebound.jumpTime = 0;
  rebound.rowTime = 0;
  timing.release = 0;
  timing.contact = 0;  // the next test begins at its own first landing
  rebound.noOfJumps = 0;
  rebound.avgPower = rebound.avgHcg = rebound.stiffness = 0;
  rebound.ready = 1;
  listChanged(JumpType::ReboundJump);
  changed();
}

// Resets the series state, then sends the Idle text to the serial unit.
void JumpTest::restartSeries() {
  resetSeries();
  trials::sendSerialText(comtext::Idle);
}

void JumpTest::resetSeries() {
  series.finished = 0;
  series.lastJumpNo = 0;
  series.time = 0;
  timing.release = 0;
  timing.contact = 0;  // the next series begins at its own first landing
  listChanged(JumpType::Series);
  changed();
}

// Marks the series finished, and its rows stay listed.
void JumpTest::stopSeries() {
  series.finished = 1;
  changed();
}

}  // namespace kinovar::jump_test
