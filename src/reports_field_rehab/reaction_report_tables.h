// The reaction time report without its window: the list of stored reaction tests (React1 with
// its trials in React2) that pass the filters, the statistics of a test's trials, and the two
// work tables the reports and exports read (ReactRep1, a row per marked test; ReactRep2, a row
// per trial).
#pragma once
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "report_selection/selection_filters.h"
#include "report_selection/work_table_write.h"

namespace kinovar::reports_field_rehab {

// "Stimuli": with "All stimuli combinations" every test passes; otherwise a test whose stored
// visual and audible flags equal the two boxes.
struct StimuliFilter {
  bool all = true;
  bool visual = true;
  bool audible = true;

  bool passes(int32_t storedVisual, int32_t storedAudible) const {
    return all || (int32_t(visual) == storedVisual && int32_t(audible) == storedAudible);
  }
};

struct ReactionListRow {
  uint8_t mark = 0;
  QString name;  // empty when ATHLETE does not hold the person
  int32_t date = 0;
  int32_t time = 0;
  QString side;
  QString dominantSide;
  // s; the mean as the report stores it (a 4-byte real), so the list shows the figure the report prints
  float averageTime = 0;
  int32_t testNo = 0;
};

// The tests in person order (REA1:KeyAthleteId), a person's tests in the order they were stored.
std::vector<ReactionListRow> FillReactionTestList(const report_selection::SelectionFilters& filters,
                                                  const StimuliFilter& stimuli);

// Every trial of a test counts. The sample deviation and the CV need two trials and are 0 below
// that; the mean is 0 without trials.
struct ReactionStatistics {
  int32_t count = 0;
  double mean = 0;  // s
  double sd = 0;    // s
  double cv = 0;    // %: sd x 100 / mean, 0 for a mean of 0
};
ReactionStatistics trialStatistics(std::span<const double> times);
// The statistics of the stored trials of `testNo`.
ReactionStatistics ReactionTrialStatistics(int32_t testNo);

struct ReactionMenuStates {
  bool reports = false;  // "&Reports"
  bool exports = false;  // "&Export" of "&Options"
};
ReactionMenuStates UpdateReactionMenus(int marked);

// Empties ReactRep1 and ReactRep2 and fills them from the marked rows in list order, in one
// transaction.
report_selection::MarkedRowsBuild BuildReactionReports(const std::vector<ReactionListRow>& rows);

}  // namespace kinovar::reports_field_rehab
