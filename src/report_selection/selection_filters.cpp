/*
 * Prepares the selection filters for one refill. FilterCheck reads the chosen group's member ids
 * from Group2 once, and PersonDirectory reads every person's name and major exercise from ATHLETE
 * once, so checking each test record needs only set and hash lookups.
 */
#include "report_selection/selection_filters.h"

#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::report_selection {

using tables::Record;
using tables::TableAccess;

FilterCheck::FilterCheck(const SelectionFilters& filters) : filters_(filters) {
  // With "All persons", Group2 is not read and members_ stays empty; passes() does not consult it
  // in that case.
  if (filters_.groupId == kAllPersons) return;
  TableAccess& members = TableAccess::of(u"Group2");
  // If Group2 cannot be opened, members_ stays empty, so with a group chosen no test passes.
  if (!members.open()) return;
  const tables::FieldDef* group = members.field(u"GRO2:GROUPNO");
  const tables::FieldDef* person = members.field(u"GRO2:ATHID");
  members.scan([&](Record& r) {
    if (r.get<int32_t>(group) == filters_.groupId) members_.insert(r.get<int32_t>(person));
    return true;
  });
  members.close();
}

bool FilterCheck::passes(int32_t personId, int32_t date) const {
  if (filters_.groupId != kAllPersons && !members_.contains(personId)) return false;
  if (filters_.limitToPerson && personId != filters_.personId) return false;
  // Both ends are inclusive: with From 100 and To 200, dates 100 and 200 pass and 201 does not.
  if (filters_.limitToPeriod && (date < filters_.dateFrom || date > filters_.dateTo)) return false;
  return true;
}

PersonDirectory::PersonDirectory() {
  TableAccess& persons = TableAccess::of(u"ATHLETE");
  // If ATHLETE cannot be opened, the directory stays empty and every of() gives the blank
  // missing_.
  if (!persons.open()) return;
  const tables::FieldDef* id = persons.field(u"ATH:ATHID");
  const tables::FieldDef* name = persons.field(u"ATH:ATHNAME");
  const tables::FieldDef* major = persons.field(u"ATH:MAJOREXERCISE");
  persons.scan([&](Record& r) {
    persons_.insert(r.get<int32_t>(id), PersonFacts{r.text(name), r.get<int16_t>(major)});
    return true;
  });
  persons.close();
}

const PersonFacts& PersonDirectory::of(int32_t personId) const {
  auto found = persons_.constFind(personId);
  // The blank is one shared member, valid for as long as the directory lives.
  return found == persons_.cend() ? missing_ : *found;
}

}  // namespace kinovar::report_selection
