// RefreshRehabComparison without its window: after a new selection in the list or the parameter
// list, or a colour mode command. Every row gets the parameter's value; the first eight marked rows
// in list order get "#k" in their curve's colour and their tests are read from Rehab1 and aligned;
// a mark beyond the eighth gets no label and no curve, so the graph and its labels always belong
// to the marks of this refresh (a printout shows them beside every marked test). Every marked row
// is compared, drawn or not.
#pragma once
#include <vector>

#include "reports_field_rehab/rehab_report_curves.h"
#include "reports_field_rehab/rehab_report_rows.h"

namespace kinovar::reports_field_rehab {

struct RehabRefresh {
  int marked = 0;
  int drawn = 0;  // the marked rows with a curve: at most kRehabCurves
};

RehabRefresh RefreshRehabComparison(std::vector<RehabListRow>& rows, RehabParameter parameter, RehabColourMode mode,
                                    RehabCurves& curves);

}  // namespace kinovar::reports_field_rehab
