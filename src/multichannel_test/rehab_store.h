// Storing a finished rehab trial: the dynamic trial smoothed into power (rehab_smoothing.h), the
// curve analysed (numeric/rep_curve.h), and trial, header and curve kept as one record of the
// module table Rehab1D, where it waits in the window's trial list until it is saved
// (rehab_save.h). The records stay from one window and one run to the next.
//
// Widget-free; runs on the window's logical thread, through its table objects.
#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "multichannel_test/rehab_choices.h"
#include "trials/test_clock.h"

namespace kinovar::tables {
class Record;
}

namespace kinovar::multichannel_test {

// The trial buffers the acquisition fills (rehab_test.h) and the store works on in place.
struct RehabTrial {
  std::array<float, kRehabSamples> values{};     // per sample: power (W), velocity (m/s) or force (N)
  std::array<float, kRehabSamples> positions{};  // per sample: displacement (m); 0 in the isometric test
  int32_t length = 0;
  float lowest = 0;  // the lowest displacement (variant 13): the store shifts it to 0
  float angleStart = 0;  // dynamic: at the start; isometric: the smallest angle
  float angleShift = 0;  // variant 13: at the turn from lowering to rising
  float angleEnd = 0;    // dynamic: at the end; isometric: the largest angle
};

// The window's trial list, one row a Rehab1D record, which the window fills. The store and the
// save only tell it what changed.
class RehabTrialList {
 public:
  virtual ~RehabTrialList() = default;
  virtual int rowCount() const = 0;
  // REH1D:TESTNO of a row (0-based, in list order).
  virtual int32_t trialNumber(int row) const = 0;
  // AddRehabTrialRow: a trial was stored; `trial` is its Rehab1D record.
  virtual void AddRehabTrialRow(const tables::Record& trial) = 0;
  // A row's trial was saved and has left Rehab1D.
  virtual void removeRow(int row) = 0;
  // RefreshRehabResults: the result chart and figures follow the list.
  virtual void RefreshRehabResults() = 0;
};

inline constexpr int kRehabListRows = 20;

enum class RehabStored {
  Stored,
  NotReady,  // the window's choices were not complete and checked: dropped, the window says why
  ListFull,  // the list holds 20 rows: "Maximum number of tests reached"
  TooShort,  // fewer than 10 samples: dropped silently
  Failed,    // Rehab1D refused the record (the table layer told why)
};

// StoreRehabTrial: smooths and analyses `trial` (its buffers change in place), adds it to Rehab1D
// under the highest stored number + 1, then AddRehabTrialRow and RefreshRehabResults.
RehabStored StoreRehabTrial(RehabTrial& trial, const RehabChoices& choices, const RehabHeader& header,
                            const trials::TestClock& clock, RehabTrialList& list);

// Opens Rehab1D for the window (one use; the window closes it). Only when the open fails is the
// table made anew, empty, and opened again; false when even that fails (told by the table layer).
bool openRehabTrials();

}  // namespace kinovar::multichannel_test
