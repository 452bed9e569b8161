/*
 * Reads a person from the ATHLETE table by id through a table object opened just for the call,
 * giving the raw general data and the age in completed years on the given day, and asks the plain
 * save question with Yes as the default.
 */
#include "multichannel_test/header_person.h"

#include "core/thread_context.h"
#include "platform/prompt.h"
#include "registers/person_figures.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_test {

std::optional<PersonAtSave> readPersonAtSave(int32_t id, int32_t today) {
  const tables::TableDef* def = tables::Dictionary::instance().table(u"ATHLETE");
  if (!def) return std::nullopt;
  // A table object of its own: the window's person buffer stays as it is.
  tables::TableAccess persons(*def, ThreadContext::current());
  if (!persons.open()) return std::nullopt;
  tables::Record& r = persons.record();
  r.set(u"ATH:ATHID", id);
  std::optional<PersonAtSave> person;
  // A fetch that finds no record leaves the result empty; the table is closed either way before
  // returning.
  if (persons.fetch(persons.key(u"ATH:AthIdCodeKey")))
    person = PersonAtSave{r.bytes(persons.field(u"ATH:GENERALDATA")),
                          registers::completedYears(r.get<int32_t>(u"ATH:BIRTH"), today)};
  persons.close();
  return person;
}

bool askToSaveTest() {
  return PromptService::ask(QStringLiteral("Do you want to save the test?"), QStringLiteral("Question"),
                            PromptIcon::Exclamation, ButtonYes | ButtonNo, ButtonYes) == ButtonYes;
}

}  // namespace kinovar::multichannel_test
