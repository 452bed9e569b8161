/*
 * Reads every SprintTest1 record into memory, sorted by person, date, total distance and total
 * time. The records are filtered by the window's settings and the selection check, and the
 * survivors become list rows with the person's name looked up. Also maps start-mode codes to names
 * and derives the menu states from the number of marked rows.
 */
#include "reports_field_rehab/sprint_list.h"

#include <algorithm>
#include <tuple>

#include "registers/register_lookups.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

QString sprintStartModeName(int mode) {
  switch (mode) {
    case 1: return translated("Stepping on mat");
    case 2: return translated("Leaving mat");
    case 3: return translated("Flying start");
    default: return {};
  }
}

std::vector<StoredSprintTest> readSprintTests() {
  std::vector<StoredSprintTest> tests;
  tables::TableAccess& t = tables::TableAccess::of(u"SprintTest1");
  // When the table cannot be opened the result is empty and nothing is sorted.
  if (!t.open()) return tests;
  const tables::FieldDef* testNo = t.field(u"SPRT1:TESTNO");
  const tables::FieldDef* person = t.field(u"SPRT1:ATHLETEID");
  const tables::FieldDef* date = t.field(u"SPRT1:DATE");
  const tables::FieldDef* time = t.field(u"SPRT1:TIME");
  const tables::FieldDef* distance = t.field(u"SPRT1:TOTALDISTANCE");
  const tables::FieldDef* total = t.field(u"SPRT1:TOTALTIME");
  const tables::FieldDef* mode = t.field(u"SPRT1:STARTMODE");
  const tables::FieldDef* cells = t.field(u"SPRT1:NOOFPHOTOCELLS");
  // The callback returns true so that the scan goes through every record.
  t.scan([&](tables::Record& r) {
    tests.push_back({r.get<int32_t>(testNo), r.get<int32_t>(person), r.get<int32_t>(date), r.get<int32_t>(time),
                     r.get<float>(distance), r.get<float>(total), r.get<int16_t>(mode), r.get<int16_t>(cells)});
    return true;
  });
  t.close();
  // The scan reads in stored order, which a stable sort keeps among equal keys.
  std::stable_sort(tests.begin(), tests.end(), [](const StoredSprintTest& a, const StoredSprintTest& b) {
    return std::tie(a.personId, a.date, a.totalDistance, a.totalTime) <
           std::tie(b.personId, b.date, b.totalDistance, b.totalTime);
  });
  return tests;
}

std::vector<SprintListRow> FillSprintList(const SprintFilters& filters) {
  const report_selection::FilterCheck check(filters.selection);
  const std::vector<StoredSprintTest> kept = filterSprintTests(
      readSprintTests(), filters, [&check](int32_t person, int32_t date) { return check.passes(person, date); });
  // Created once, so all the name lookups share one register lookup.
  registers::RegisterLookup names;
  std::vector<SprintListRow> rows;
  rows.reserve(kept.size());
  for (const StoredSprintTest& test : kept)
    rows.push_back({test.testNo, names.person(test.personId), test.date, test.time, test.totalDistance,
                    test.totalTime, QString::number(test.startMode), 0});
  return rows;
}

// Example: 0 marked disables both items; 3 marked enables both; 6 marked enables the reports but
// not the graph.
SprintMenuStates sprintMenuStates(int marked) { return {marked >= 1, marked >= 1 && marked <= kMaxGraphTests}; }

}  // namespace kinovar::reports_field_rehab
