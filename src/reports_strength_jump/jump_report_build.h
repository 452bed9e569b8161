// BuildJumpReports: the marked rows of the jump report list become the report work tables of the
// chosen kind, in one transaction: JumpRep1 (kind 1, a summary row per person, date and side),
// JumpRep2 (kinds 2 and 4, one row per trial or per best trial), JumpRep3a and JumpRep3b (kinds 3
// and 5, each test with its jumps). The reports, exports and graphs read them afterwards.
#pragma once
#include <QString>
#include <array>
#include <vector>

#include "reports_strength_jump/jump_list.h"

namespace kinovar::reports_strength_jump {

// The numbers of JumpRep1 rows with a non-zero SJ, CMJ, CMJas, LJ bw, LJ bw/2 and FT value.
struct JumpSummaryCounts {
  int sj = 0, cmj = 0, cmjAs = 0, ljBw = 0, ljBw2 = 0, ft = 0;
};

struct JumpBuildResult {
  bool written = false;  // the tables hold the build; otherwise `error` says why
  QString error;
  JumpSummaryCounts counts;   // kind 1
  std::vector<int32_t> gone;  // marked tests of kinds 3 and 5 no longer stored, left out
};

struct JumpBuildInput {
  const std::vector<JumpListRow>& rows;       // TestListQueue, in list order
  const std::vector<PersonFactsRow>& facts;  // PersonFactsQueue
  JumpReportKind kind = JumpReportKind::None;
  bool bestTrialOnly = true;  // DATEFILTER: kinds 1 and 2 keep one row per best trial
};

JumpBuildResult BuildJumpReports(const JumpBuildInput& input);

}  // namespace kinovar::reports_strength_jump
