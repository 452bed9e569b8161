/*
 * Builds the rows of the power and endurance list by scanning TESTDATA for max power tests or
 * TRAIN1 for endurance tests. Rows are kept by exercise, test type (max power only), side and the
 * selection filters, then sorted. The field definitions are resolved once per refill through
 * PowerFields, and every kept row takes its name from the person directory. UpdateReportMenus
 * turns the count of marked rows into the enabled menu items.
 */
#include "reports_strength_jump/power_list.h"

#include <algorithm>

#include "numeric/person_maths.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_strength_jump {

namespace {

// Test type codes compared with TES:TESTTYPE.
constexpr int16_t kConcentric = 1;
constexpr int16_t kEccentricConcentric = 2;
// Endurance tests store no test type, so this code is used only to pick the type name.
constexpr int16_t kEnduranceType = 3;  // the "Endurance" entry of the test type texts

// Side codes are 1 for both, 2 for left and 3 for right. With the limit on, any other code fails;
// with it off, every side passes.
bool sidePasses(const PowerListOptions& o, int16_t side) {
  if (!o.limitToSide) return true;
  switch (side) {
    case 1: return o.both;
    case 2: return o.left;
    case 3: return o.right;
    default: return false;
  }
}

// The stored fields a list row is made of, resolved once per refill; both test tables name them
// alike under their own prefix.
struct PowerFields {
  // Each name is looked up under the table's prefix, for example "TES:" and "LOAD" give
  // "TES:LOAD".
  PowerFields(const tables::TableAccess& t, const QString& prefix) {
    const auto at = [&](const char* name) { return t.field(prefix + QLatin1StringView(name)); };
    testNo = at("TESTNO");
    athleteId = at("ATHLETEID");
    date = at("DATE");
    time = at("TIME");
    side = at("SIDE");
    machineId = at("MACHINEID");
    load = at("LOAD");
    testType = at("TESTTYPE");  // max power tests only
    velocity = at("AVGV");
  }
  const tables::FieldDef *testNo, *athleteId, *date, *time, *side, *machineId, *load, *testType, *velocity;
};

}  // namespace

std::vector<PowerListRow> FillPowerList(const report_selection::SelectionFilters& filters,
                                        const PowerListOptions& options) {
  std::vector<PowerListRow> rows;
  // Returns an empty list, without opening a table, until an exercise is chosen.
  if (options.exerciseId == 0) return rows;
  const bool maxPower = options.kind == PowerTestKind::MaxPower;
  // A max power list with both test types unchecked is empty.
  if (maxPower && !options.con && !options.eccCon) return rows;
  const report_selection::FilterCheck check(filters);
  const report_selection::PersonDirectory persons;
  tables::TableAccess& tests = tables::TableAccess::of(maxPower ? u"TESTDATA" : u"TRAIN1");
  if (!tests.open()) return rows;
  const PowerFields f(tests, maxPower ? QStringLiteral("TES:") : QStringLiteral("TR1:"));
  const int16_t loadUnit = glo().loadUnit;
  // Every path of the callback returns true, so the whole table is scanned.
  tests.scan([&](tables::Record& r) {
    if (r.get<int32_t>(f.machineId) != options.exerciseId) return true;
    int16_t type = kEnduranceType;
    if (maxPower) {
      type = r.get<int16_t>(f.testType);
      // The test's type must be one whose box is checked.
      if (!((options.eccCon && type == kEccentricConcentric) || (options.con && type == kConcentric))) return true;
    }
    const int16_t side = r.get<int16_t>(f.side);
    if (!sidePasses(options, side)) return true;
    const int32_t personId = r.get<int32_t>(f.athleteId);
    const int32_t date = r.get<int32_t>(f.date);
    if (!check.passes(personId, date)) return true;
    PowerListRow row;
    row.testNo = r.get<int32_t>(f.testNo);
    row.name = persons.of(personId).name.left(20);
    row.date = date;
    row.time = r.get<int32_t>(f.time);
    // The stored load is converted with the global load unit into the display unit.
    row.load = ConvertLoad(kLoadFromKilograms, r.get<float>(f.load), loadUnit);
    row.testType = LoadTestTypeNames(type);
    row.side = SideNames(side);
    if (maxPower) row.velocity = r.get<float>(f.velocity);
    rows.push_back(std::move(row));
    return true;
  });
  tests.close();
  sortPowerList(rows);
  return rows;
}

void sortPowerList(std::vector<PowerListRow>& rows) {
  // The sort is stable, so rows equal on all five keys keep their table order. Names, test types
  // and sides compare without regard to case.
  std::stable_sort(rows.begin(), rows.end(), [](const PowerListRow& a, const PowerListRow& b) {
    if (const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive)) return c < 0;
    if (a.date != b.date) return a.date < b.date;
    if (const int c = QString::compare(a.testType, b.testType, Qt::CaseInsensitive)) return c < 0;
    if (const int c = QString::compare(a.side, b.side, Qt::CaseInsensitive)) return c < 0;
    return a.load < b.load;
  });
}

PowerMenuStates UpdateReportMenus(PowerTestKind kind, int marked) {
  PowerMenuStates s;
  if (kind == PowerTestKind::MaxPower) {
    s.maxPowerSummary = marked >= 1;
    s.textExport = marked >= 1;
    // The force-velocity items need at least two marked tests.
    s.fvSummary = s.fvGraph = s.fvToExcel = marked >= 2;
  } else {
    // For endurance tests, export and graph need exactly one mark. For example, two marks enable
    // the detail and summary items only, and zero marks enable nothing.
    s.textExport = marked == 1;
    s.enduranceDetail = s.enduranceSummary = marked >= 1;
    s.enduranceGraph = marked == 1;
  }
  s.textMenu = s.fvSummary || s.maxPowerSummary || s.enduranceDetail || s.enduranceSummary;
  s.graphicMenu = s.fvGraph || s.enduranceGraph;
  return s;
}

}  // namespace kinovar::reports_strength_jump
