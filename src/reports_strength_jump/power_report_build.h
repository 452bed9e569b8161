// The report work tables of the power and endurance window, built from the marked list rows in
// list order, each build in one transaction: TESTReport (a row per marked max power test) and
// TRAIN1Rep, TRAIN2Rep and TRAIN3Rep (per marked endurance test its header, its repetitions and
// their summary). A marked test that is no longer stored is left out and named in `gone`.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "reports_strength_jump/power_list.h"
#include "reports_strength_jump/work_table_write.h"

namespace kinovar::reports_strength_jump {

struct PowerBuildResult : WorkTableOutcome {
  std::vector<int32_t> gone;
};

// `exercise`: the chosen exercise's name, written into every row.
PowerBuildResult BuildTESTReport(const std::vector<PowerListRow>& rows, const QString& exercise);
PowerBuildResult BuildTrainReports(const std::vector<PowerListRow>& rows, const QString& exercise);

}  // namespace kinovar::reports_strength_jump
