/*
 * Carries out the list buttons of the load test. liftList picks the concentric or
 * eccentric-concentric list, and each change to a lift list then calls the chart hook, when one is
 * set.
 */
#include "load_test/load_lists.h"

#include "trials/list_actions.h"

namespace kinovar::load_test {
namespace {

void chartChanged(LoadTest& test) {
  if (test.hooks.chartChanged) test.hooks.chartChanged();
}

}  // namespace

trials::TrialList<LiftRow>* liftList(LoadTest& test, LoadTestType type) {
  if (type == LoadTestType::Concentric) return &test.concentric;
  if (type == LoadTestType::EccentricConcentric) return &test.eccCon;
  return nullptr;
}

void DeleteMarkedLifts(LoadTest& test, LoadTestType type) {
  trials::TrialList<LiftRow>* list = liftList(test, type);
  if (!list) return;
  // The best power is worked out again because the deleted rows may have held it.
  trials::deleteMarkedRows(*list, &LiftRow::mark, PromptIcon::Information);
  test.UpdateBestPower();
  chartChanged(test);
}

void ResetLiftList(LoadTest& test, LoadTestType type) {
  trials::TrialList<LiftRow>* list = liftList(test, type);
  // No question is asked when the type has no list; a No answer leaves both the list and the chart
  // untouched.
  if (!list || !trials::confirmDeleteAll()) return;
  list->reset();
  chartChanged(test);
}

void KeepBestLifts(LoadTest& test, LoadTestType type) {
  trials::TrialList<LiftRow>* list = liftList(test, type);
  if (!list) return;
  // Rows fall in one group when both load and side code match; avgPower ranks them.
  list->keepBest([](const LiftRow& a, const LiftRow& b) { return a.load == b.load && a.sideCode == b.sideCode; },
                 [](const LiftRow& row) { return row.avgPower; });
  chartChanged(test);
}

void ResetEnduranceList(LoadTest& test) {
  if (!trials::confirmDeleteTest()) return;
  test.resetEnduranceList();
}

}  // namespace kinovar::load_test
