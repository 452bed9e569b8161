// The comparison of the rehab report's list: for the chosen result parameter, each marked test
// against the first marked test of its own side and against the best marked test of each other
// side, in percent. The references are taken from the marked rows in list order.
#pragma once
#include <QString>
#include <array>
#include <vector>

#include "reports_field_rehab/rehab_report_rows.h"

namespace kinovar::reports_field_rehab {

struct SideReference {
  bool present = false;  // a marked row of the side exists
  double first = 0;      // the value of its first marked row
  double best = 0;       // the highest value, or the lowest for the times
};

// Both, Left, Right (side codes 1 to 3).
using SideReferences = std::array<SideReference, 3>;

SideReferences rehabReferences(const std::vector<RehabListRow>& rows, RehabParameter parameter);

// (value - reference) x 100 / reference as FormatByMagnitude text; "n/a" for a reference of 0,
// which gives no percentage.
QString percentOf(double value, double reference);

// Both[%], Left[%] and Right[%] of every row: blank for an unmarked row; for a marked row its own
// side's column against that side's first, the others against their best, "n/a" for a side
// without marked rows.
void writeComparisonTexts(std::vector<RehabListRow>& rows, const SideReferences& references);

}  // namespace kinovar::reports_field_rehab
