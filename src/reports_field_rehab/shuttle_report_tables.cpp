/*
 * Reads the stored shuttle run tests into list rows and writes the marked ones into the
 * ShuttleReport work table. FillShuttleTestList walks ShuttleRun in SHUT:KeyAthleteId order, keeps
 * the tests whose person and date pass the filters, and looks up each person's name;
 * BuildShuttleReport then takes every value from the list row rather than reading ShuttleRun
 * again. A ShuttleRun that cannot be opened gives an empty list.
 */
#include "reports_field_rehab/shuttle_report_tables.h"

#include "report_selection/person_header.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_field_rehab {

using tables::Prompting;
using tables::Record;
using tables::TableAccess;

std::vector<ShuttleListRow> FillShuttleTestList(const report_selection::SelectionFilters& filters) {
  std::vector<ShuttleListRow> rows;
  const report_selection::FilterCheck check(filters);
  const report_selection::PersonDirectory persons;
  TableAccess& tests = TableAccess::of(u"ShuttleRun");
  if (!tests.open()) return rows;
  const tables::FieldDef* description = tests.field(u"SHUT:DESCRIPTION");
  tests.record().clear();
  tests.scanInOrder(tests.key(u"SHUT:KeyAthleteId"), 0, [&](Record& r) {
    const int32_t personId = r.get<int32_t>(u"SHUT:ATHLETEID");
    const int32_t date = r.get<int32_t>(u"SHUT:DATE");
    // A test that fails the person or date filter is skipped while the scan goes on.
    if (!check.passes(personId, date)) return true;
    rows.push_back({.name = persons.of(personId).name,
                    .description = r.text(description).left(30),
                    .date = date,
                    .time = r.get<int32_t>(u"SHUT:TIME"),
                    .vo2 = r.get<float>(u"SHUT:VO2"),
                    .level = r.get<int32_t>(u"SHUT:LEVEL"),
                    .shuttle = r.get<int32_t>(u"SHUT:SHUTTLE"),
                    .testNo = r.get<int32_t>(u"SHUT:TESTNO"),
                    .age = r.get<int32_t>(u"SHUT:AGE")});
    return true;
  });
  tests.close();
  return rows;
}

report_selection::WorkTableOutcome BuildShuttleReport(const std::vector<ShuttleListRow>& rows) {
  return report_selection::rewriteWorkTables({"ShuttleReport"}, [&](std::vector<TableAccess*>& out) {
    TableAccess& report = *out[0];
    for (const ShuttleListRow& row : rows) {
      if (!row.mark) continue;
      Record& r = report.record();
      // The person id, the group and the person's data stay unfilled.
      report_selection::copyPersonHeader(r, {row.testNo, row.name, row.date, row.time});
      r.setText(report.field(u"SHUTREP:DESCRIPTION"), row.description);
      r.set(u"SHUTREP:LEVEL", row.level);
      r.set(u"SHUTREP:SHUTTLE", row.shuttle);
      r.set(u"SHUTREP:VO2", row.vo2);
      r.set(u"SHUTREP:AGE", row.age);
      // The first failed insert ends the loop and makes the rewrite report failure.
      if (!report.insert(Prompting::Silent)) return false;
    }
    return true;
  });
}

}  // namespace kinovar::reports_field_rehab
