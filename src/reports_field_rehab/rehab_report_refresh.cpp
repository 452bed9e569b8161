/*
 * Recomputes, in one pass over the rows, each row's parameter value and Id label, the aligned
 * curves of the drawn tests and the comparison texts, counting all marks separately from the drawn
 * ones.
 */
#include "reports_field_rehab/rehab_report_refresh.h"

#include <optional>

#include "reports_field_rehab/rehab_report_comparison.h"

namespace kinovar::reports_field_rehab {

RehabRefresh RefreshRehabComparison(std::vector<RehabListRow>& rows, RehabParameter parameter, RehabColourMode mode,
                                    RehabCurves& curves) {
  RehabRefresh refresh;
  std::vector<std::optional<RehabTest>> tests;
  for (RehabListRow& row : rows) {
    setParameterValue(row, parameter);
    row.id.clear();
    row.idColour = 0;
    if (!row.marked) continue;
    ++refresh.marked;
    // A mark past the eighth drawn test is still counted, but no test is read, so drawn stays at
    // most kRehabCurves.
    if (tests.size() == size_t(kRehabCurves)) continue;
    // A test that is no longer stored still takes a slot and its "#k", as nullopt.
    tests.push_back(readRehabTest(row.testNo, true));
    row.id = QStringLiteral("#%1").arg(tests.size());
    row.idColour = rehabCurveColour(mode, int(tests.size()), row.side);
  }
  refresh.drawn = int(tests.size());
  curves = alignRehabCurves(tests, mode);
  writeComparisonTexts(rows, rehabReferences(rows, parameter));
  return refresh;
}

}  // namespace kinovar::reports_field_rehab
