// The rehab window's trial list (?LISTRESULT): one row per trial waiting in Rehab1D for the chosen
// person, exercise and test type, the best trial of each side marked, and the list buttons that
// delete rows together with their Rehab1D records. The rows are a trials::TrialList, shown by a
// MarkedList; the store and the save of multichannel_test reach them through RehabTrialList.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

#include "multichannel_test/rehab_store.h"
#include "trials/trial_list.h"

namespace kinovar::multichannel_windows {

struct RehabRow {
  QString best;      // "*" on the best trial of its side
  QString sideText;  // SideNames
  QString result1, result2, result3;  // load, TP Ecc, TP Con; or RFD, Max, Max@
  int32_t testNo = 0;  // REH1D:TESTNO
  double load = 0;     // external load in the display unit (dynamic), 0 (isometric)
  int16_t side = 1;    // 1 both, 2 left, 3 right
  float resultValue = 0;  // what ranks the trials: AVGCON (dynamic) or MAXCON (isometric)
  int32_t shiftPoint = 0;
  int32_t testType = 0;
  int32_t variant = 0;
  int32_t bestFlag = 0;
  uint8_t mark = 0;
};

// The row of a Rehab1D record (AddRehabTrialRow's figures).
RehabRow rehabRowOf(const tables::Record& trial);

// Colour indices (ColorOfIndex) of a row's mark column: normal rows 0 on 15, the best row of side
// 1, 2, 3 black on 9, 10, 12.
struct RehabRowColours {
  int foreground = 0;
  int background = 15;
  int selectedForeground = 15;
  int selectedBackground = 1;
};
RehabRowColours rehabRowColours(const RehabRow& row);
// The curve colour of a charted row: side 1, 2, 3 -> 9, 10, 12 when best, else 1, 2, 4.
int rehabCurveColour(const RehabRow& row);

// Every row plain, then the row of each side with the greatest result value marked best: the first
// of equal rows wins, and a value of 0 or less is never best.
void MarkBestRehabTrials(trials::TrialList<RehabRow>& rows);

class RehabTrialRows final : public multichannel_test::RehabTrialList {
 public:
  trials::TrialList<RehabRow> rows;
  // What the window does after the best marks are set (list, chart, figures).
  std::function<void()> refreshed;

  int rowCount() const override { return int(rows.size()); }
  int32_t trialNumber(int row) const override { return rows[size_t(row)].testNo; }
  void AddRehabTrialRow(const tables::Record& trial) override { rows.add(rehabRowOf(trial)); }
  void removeRow(int row) override { rows.removeAt(size_t(row)); }
  void RefreshRehabResults() override;
};

// Refills the list from Rehab1D in record order with the trials of `type` made by `person` on
// `exercise`, then RefreshRehabResults.
void ReloadRehabTrials(RehabTrialRows& list, int32_t type, int32_t person, int32_t exercise);

// The list buttons. Each deletes the rows' Rehab1D records in one transaction first; a failure is
// told and leaves list and table as they were. None asks first.
// "Delete Marked test": "No tests marked" when no row is marked. True when rows went.
bool DeleteMarkedRehabTrials(RehabTrialRows& list);
// "Delete all except best trials": of rows with exactly equal load, the same side and variant,
// only those of the greatest result value stay.
void KeepBestRehabTrials(RehabTrialRows& list);
// "Reset": every row goes.
void ResetRehabTrials(RehabTrialRows& list);

}  // namespace kinovar::multichannel_windows
