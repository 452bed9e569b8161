// RefreshRehabComparison without its window: after a new selection in the list or the parameter
// list, or a colour mode command. Every row gets the parameter's value; with more than eight
// marks that is all (the Id labels, the comparison and the curves stay as they were). Otherwise
// the k-th marked row gets "#k" in its curve's colour, the marked tests are read from Rehab1 and
// aligned, and every row gets its comparison texts.
#pragma once
#include <vector>

#include "reports_field_rehab/rehab_report_curves.h"
#include "reports_field_rehab/rehab_report_rows.h"

namespace kinovar::reports_field_rehab {

struct RehabRefresh {
  int marked = 0;
  bool curvesRedone = false;  // false with more than eight marks
};

RehabRefresh RefreshRehabComparison(std::vector<RehabListRow>& rows, RehabParameter parameter, RehabColourMode mode,
                                    RehabCurves& curves);

}  // namespace kinovar::reports_field_rehab
