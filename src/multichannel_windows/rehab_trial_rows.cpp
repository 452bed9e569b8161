/*
 * Turns Rehab1D records into list rows, ranks the rows of each side, and deletes rows together
 * with their records. The three list buttons all go through deleteRows, which gathers the test
 * numbers of the picked rows, removes those records in one transaction through deleteTrials, and
 * only then drops the matching rows. RefreshRehabResults follows every change, so the best marks
 * and the window's refreshed callback always see the final list. ReloadRehabTrials rebuilds the
 * rows by scanning the whole table and filtering on test type, person and exercise.
 */
#include "multichannel_windows/rehab_trial_rows.h"

#include <algorithm>
#include <set>

#include "core/picture.h"
#include "numeric/number_text.h"
#include "numeric/person_maths.h"
#include "platform/prompt.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "trials/list_actions.h"

namespace kinovar::multichannel_windows {
namespace {

using multichannel_test::RehabType;
using tables::TableAccess;

TableAccess& rehabTrials() { return TableAccess::of(u"Rehab1D"); }

// Deletes the Rehab1D records of `numbers` in one transaction; told and undone on a failure.
bool deleteTrials(const std::set<int32_t>& numbers) {
  // Nothing to delete counts as success without opening the table.
  if (numbers.empty()) return true;
  TableAccess& table = rehabTrials();
  if (!table.open()) return false;
  const tables::KeyDef* byNumber = table.key(u"REH1D:KEYTESTNO");
  // The result of beginning the transaction seeds `deleted`, so a failed begin skips the loop and
  // goes straight to the rollback and the message.
  bool deleted = table.beginTransaction(tables::Prompting::Silent);
  for (auto n = numbers.begin(); deleted && n != numbers.end(); ++n) {
    // Cleared first so the key lookup uses only the test number set next.
    table.record().clear();
    table.record().set(u"REH1D:TESTNO", *n);
    // A record already gone is no failure: the row only goes with it.
    if (table.fetch(byNumber)) deleted = table.remove(tables::Prompting::Silent);
  }
  // A commit is tried only when every remove succeeded; a failed commit also falls into the
  // rollback below.
  deleted = deleted && table.commit();
  if (!deleted) {
    table.rollback();
    PromptService::tell(table.errorText(), QStringLiteral("Error"), PromptIcon::Exclamation);
  }
  // Closed on both the success and the failure path.
  table.close();
  return deleted;
}

// Deletes the rows `gone` picks, records first.
template <class Gone>
bool deleteRows(RehabTrialRows& list, Gone gone) {
  // A set drops duplicate test numbers and lets the row pass below look each one up.
  std::set<int32_t> numbers;
  for (const RehabRow& row : list.rows.rows())
    if (gone(row)) numbers.insert(row.testNo);
  // With no row picked, or the records not deleted, the list stays as it was and false comes back.
  if (numbers.empty() || !deleteTrials(numbers)) return false;
  std::vector<RehabRow>& rows = list.rows.rowsForMarking();
  // Every mark is rewritten, picked rows to 1 and all others to 0, so marks the operator left on
  // rows that stay cannot make deleteMarked take those rows too.
  for (RehabRow& row : rows) row.mark = numbers.count(row.testNo) ? 1 : 0;
  list.rows.deleteMarked(&RehabRow::mark);
  return true;
}

}  // namespace

RehabRow rehabRowOf(const tables::Record& r) {
  RehabRow row;
  // The test type decides both which three figures the row shows and which value ranks it.
  const bool isometric = r.get<int32_t>(u"REH1D:TESTTYPE") == int32_t(RehabType::Isometric);
  if (isometric) {
    row.result1 = shownNotation(FormatByMagnitude(r.get<float>(u"REH1D:RFD")));
    row.result2 = shownNotation(FormatByMagnitude(r.get<float>(u"REH1D:MAXCON")));
    row.result3 = shownNotation(FormatByMagnitude(r.get<float>(u"REH1D:MAXCONAT")));
    row.resultValue = r.get<float>(u"REH1D:MAXCON");
  } else {
    // The load is converted from kilograms to the global load unit; this converted value is what
    // KeepBestRehabTrials groups by.
    row.load = ConvertLoad(kLoadFromKilograms, r.get<float>(u"REH1D:EXTERNALLOAD"), glo().loadUnit);
    row.result1 = shownNotation(FormatByMagnitude(row.load));
    row.result2 = shownNotation(FormatByMagnitude(r.get<float>(u"REH1D:AVGECC")));
    row.result3 = shownNotation(FormatByMagnitude(r.get<float>(u"REH1D:AVGCON")));
    row.resultValue = r.get<float>(u"REH1D:AVGCON");
  }
  row.side = r.get<int16_t>(u"REH1D:SIDE");
  row.sideText = SideNames(row.side);
  row.testNo = r.get<int32_t>(u"REH1D:TESTNO");
  row.testType = r.get<int32_t>(u"REH1D:TESTTYPE");
  row.variant = r.get<int32_t>(u"REH1D:SUBTYPE");
  row.shiftPoint = r.get<int32_t>(u"REH1D:SHIFTPOINT");
  return row;
}

RehabRowColours rehabRowColours(const RehabRow& row) {
  // A row that is not best keeps the struct defaults, 0 on 15.
  if (row.bestFlag == 0) return {};
  // Side 2 shades 10, side 3 shades 12, and any other side value, 1 included, shades 9.
  const int shade = row.side == 2 ? 10 : row.side == 3 ? 12 : 9;
  return {.foreground = 0, .background = shade, .selectedForeground = 0, .selectedBackground = shade};
}

int rehabCurveColour(const RehabRow& row) {
  const bool best = row.bestFlag != 0;
  switch (row.side) {
    // The same shades as the mark column for best rows, darker ones (2, 4, 1) otherwise.
    case 2: return best ? 10 : 2;
    case 3: return best ? 12 : 4;
    default: return best ? 9 : 1;
  }
}

void MarkBestRehabTrials(trials::TrialList<RehabRow>& list) {
  std::vector<RehabRow>& rows = list.rowsForMarking();
  // Every row is cleared first so a row that was best before a delete or reload does not stay
  // marked.
  for (RehabRow& row : rows) {
    row.best.clear();
    row.bestFlag = 0;
  }
  for (int16_t side = 1; side <= 3; ++side) {
    RehabRow* best = nullptr;
    // Starting at 0 with a strict greater-than means a value of 0 or less is never best and the
    // first of equal values wins: left rows of 40, 55, 55 mark the second.
    float greatest = 0;
    for (RehabRow& row : rows) {
      if (row.side != side || row.resultValue <= greatest) continue;
      greatest = row.resultValue;
      best = &row;
    }
    if (!best) continue;
    best->best = QStringLiteral("*");
    best->bestFlag = 1;
  }
}

void RehabTrialRows::RefreshRehabResults() {
  MarkBestRehabTrials(rows);
  // The window's callback runs only when one has been set.
  if (refreshed) refreshed();
}

void ReloadRehabTrials(RehabTrialRows& list, int32_t type, int32_t person, int32_t exercise) {
  // Cleared first: if the table does not open the list stays empty, and the refresh below still
  // runs.
  list.rows.clear();
  TableAccess& table = rehabTrials();
  if (table.open()) {
    table.scan([&](tables::Record& r) {
      if (r.get<int32_t>(u"REH1D:TESTTYPE") == type && r.get<int32_t>(u"REH1D:SUBJECTIDCODE") == person &&
          r.get<int32_t>(u"REH1D:EXERCISENO") == exercise)
        list.rows.add(rehabRowOf(r));
      return true;
    });
    table.close();
  }
  list.RefreshRehabResults();
}

bool DeleteMarkedRehabTrials(RehabTrialRows& list) {
  // Checked before any table work so an unmarked list only gets the "No tests marked" message.
  const bool anyMarked =
      std::any_of(list.rows.rows().begin(), list.rows.rows().end(), [](const RehabRow& r) { return r.mark != 0; });
  if (!anyMarked) {
    trials::tellNoneMarked(PromptIcon::Information);
    return false;
  }
  // The refresh runs whether or not the delete went through.
  const bool deleted = deleteRows(list, [](const RehabRow& r) { return r.mark != 0; });
  list.RefreshRehabResults();
  return deleted;
}

void KeepBestRehabTrials(RehabTrialRows& list) {
  // Exactly equal loads only: 50.0 and 50.0001 are two groups.
  trials::TrialList<RehabRow> kept = list.rows;
  kept.keepBest([](const RehabRow& a, const RehabRow& b) { return a.load == b.load && a.side == b.side && a.variant == b.variant; },
                [](const RehabRow& r) { return r.resultValue; });
  std::set<int32_t> stay;
  for (const RehabRow& row : kept.rows()) stay.insert(row.testNo);
  // Every row not among the survivors goes; a failed delete leaves the list and the table as they
  // were.
  deleteRows(list, [&](const RehabRow& row) { return !stay.count(row.testNo); });
  list.RefreshRehabResults();
}

void ResetRehabTrials(RehabTrialRows& list) {
  // Every row is picked; an empty list makes deleteRows return false without touching the table.
  deleteRows(list, [](const RehabRow&) { return true; });
  list.RefreshRehabResults();
}

}  // namespace kinovar::multichannel_windows
