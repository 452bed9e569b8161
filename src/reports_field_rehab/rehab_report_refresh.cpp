#include "reports_field_rehab/rehab_report_refresh.h"

#include <optional>

#include "reports_field_rehab/rehab_report_comparison.h"

namespace kinovar::reports_field_rehab {

RehabRefresh RefreshRehabComparison(std::vector<RehabListRow>& rows, RehabParameter parameter, RehabColourMode mode,
                                    RehabCurves& curves) {
  RehabRefresh refresh;
  for (RehabListRow& row : rows) {
    setParameterValue(row, parameter);
    refresh.marked += row.marked;
  }
  if (refresh.marked > kRehabCurves) return refresh;
  std::vector<std::optional<RehabTest>> tests;
  for (RehabListRow& row : rows) {
    row.id.clear();
    row.idColour = 0;
    if (!row.marked) continue;
    tests.push_back(readRehabTest(row.testNo, true));
    row.id = QStringLiteral("#%1").arg(tests.size());
    row.idColour = rehabCurveColour(mode, int(tests.size()), row.side);
  }
  curves = alignRehabCurves(tests, mode);
  writeComparisonTexts(rows, rehabReferences(rows, parameter));
  refresh.curvesRedone = true;
  return refresh;
}

}  // namespace kinovar::reports_field_rehab
