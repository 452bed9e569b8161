/*
 * Compares marked rehab tests side by side for one parameter. rehabReferences walks the rows once
 * in list order and keeps, for each side, its first marked value and its best one.
 * writeComparisonTexts then turns each row's value into three percentage texts against those
 * references, so both must be given the same rows.
 */
#include "reports_field_rehab/rehab_report_comparison.h"

#include "numeric/number_text.h"

namespace kinovar::reports_field_rehab {

namespace {

bool validRehabSide(int side) { return side >= 1 && side <= 3; }

// The best of a side before any marked row raised (or lowered) it.
constexpr double kUnraisedLowest = 10000.0;

}  // namespace

SideReferences rehabReferences(const std::vector<RehabListRow>& rows, RehabParameter parameter) {
  const bool lowest = lowestIsBest(parameter);
  SideReferences refs;
  // For a lowest-is-best parameter, best starts at 10000 so the first smaller value replaces it;
  // otherwise it starts at 0.
  for (SideReference& r : refs) r.best = lowest ? kUnraisedLowest : 0.0;
  for (const RehabListRow& row : rows) {
    if (!row.marked || !validRehabSide(row.side)) continue;
    SideReference& r = refs[size_t(row.side - 1)];
    // Only the first marked row of a side sets first, because present becomes true right after it.
    if (!r.present) r.first = row.value;
    if (lowest ? row.value < r.best : row.value > r.best) r.best = row.value;
    r.present = true;
  }
  return refs;
}

QString percentOf(double value, double reference) {
  if (reference == 0.0) return QStringLiteral("n/a");
  // Value 90 against reference 120 gives (90 - 120) x 100 / 120 = -25.
  return FormatByMagnitude((value - reference) * 100.0 / reference);
}

void writeComparisonTexts(std::vector<RehabListRow>& rows, const SideReferences& references) {
  const QString notAvailable = QStringLiteral("n/a");
  for (RehabListRow& row : rows) {
    QString* columns[3] = {&row.both, &row.left, &row.right};
    for (int side = 1; side <= 3; ++side) {
      QString& text = *columns[side - 1];
      const SideReference& ref = references[size_t(side - 1)];
      if (!row.marked)
        text.clear();  // compared with nothing: no "0 %" that reads as a result
      else if (side == row.side)
        text = percentOf(row.value, ref.first);
      else
        text = ref.present ? percentOf(row.value, ref.best) : notAvailable;
    }
  }
}

}  // namespace kinovar::reports_field_rehab
