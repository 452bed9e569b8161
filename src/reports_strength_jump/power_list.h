// The list of the power and endurance report window without its widgets: which stored max power
// tests (TESTDATA) or muscle endurance tests (TRAIN1) pass the window's own filters, the refill
// through the selection filters, the list order, and the menu states that the marks give.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "report_selection/selection_filters.h"

namespace kinovar::reports_strength_jump {

// "Test Type" (TESTTYPE): which table the list reads.
enum class PowerTestKind : int16_t { MaxPower = 1, Endurance = 2 };

struct PowerListOptions {
  int32_t exerciseId = 0;  // 0 until an exercise is chosen: nothing is listed
  PowerTestKind kind = PowerTestKind::MaxPower;
  bool eccCon = true;  // "Ecc Con" and "Con": max power tests only
  bool con = true;
  bool limitToSide = false;
  bool both = true, left = true, right = true;
};

// One row of TestListQueue.
struct PowerListRow {
  int32_t testNo = 0;
  QString name;  // the first 20 characters of the person's name
  int32_t date = 0;
  int32_t time = 0;
  double load = 0;    // in the display unit
  QString testType;   // "Con", "EccCon" or "Endurance"
  QString side;
  float velocity = 0;  // TES:AVGV of a max power test, for the force-velocity sets
  uint8_t mark = 0;
};

// Reads the test table of `options.kind` once and keeps what passes, sorted by name, date, test
// type, side and load; every row unmarked.
std::vector<PowerListRow> FillPowerList(const report_selection::SelectionFilters& filters,
                                        const PowerListOptions& options);
void sortPowerList(std::vector<PowerListRow>& rows);

// The items that the marks enable (UpdateReportMenus); the others are never disabled.
struct PowerMenuStates {
  bool maxPowerSummary = false;    // "&Max power, summary"
  bool textExport = false;         // "Export to &ASCII"
  bool fvSummary = false;          // "&Force/Velocity summary"
  bool fvGraph = false;            // "&Force/velocity graph (Max 5 sets)"
  bool fvToExcel = false;          // "&Force/Velocity summary to Excel"
  bool enduranceDetail = false;    // "Muscle endurance, &detail"
  bool enduranceSummary = false;   // "Muscle endurance, &summary"
  bool enduranceGraph = false;     // "&Muscle endurance" (graphic)
  bool textMenu = false;           // "&Text reports"
  bool graphicMenu = false;        // "&Graphic reports" and the EXPORT button
  bool operator==(const PowerMenuStates&) const = default;
};
PowerMenuStates UpdateReportMenus(PowerTestKind kind, int marked);

}  // namespace kinovar::reports_strength_jump
