/*
 * Writes the opening fields of a work-table record from a PersonHeader, finding each field by name
 * in the record's own table.
 */
#include "report_selection/person_header.h"

#include "tables/record.h"

namespace kinovar::report_selection {

void copyPersonHeader(tables::Record& record, const PersonHeader& person) {
  const tables::TableDef& table = record.table();
  record.clear();
  if (const tables::FieldDef* testNo = table.field(u"TESTNO")) record.set(testNo, person.testNo);
  const tables::FieldDef* name = table.field(u"NAME");
  // NAME is used when the table has it; ATHLETE is required only when it does not.
  record.setText(name ? name : &table.requireField(u"ATHLETE"), person.name);
  record.set(&table.requireField(u"DATE"), person.date);
  record.set(&table.requireField(u"TIME"), person.time);
}

}  // namespace kinovar::report_selection
