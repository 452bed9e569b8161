/*
 * Reads the person and exercise choice lists straight from the ATHLETE, MACHINE and STDMachine
 * tables. Each read goes through a table object made for that call, so the form's own buffers are
 * left alone. Each function opens its tables, orders the main one by its name key, walks it with
 * next() and closes what it opened. A main table that fails to open yields an empty list.
 */
#include "records/choice_lists.h"

#include "core/tables/dictionary.h"
#include "core/tables/table_access.h"
#include "core/thread_context.h"

namespace kinovar::records {

using tables::TableAccess;

namespace {

// A table object of the list's own, so that reading the list leaves the form's buffers alone.
std::unique_ptr<TableAccess> ownAccess(QStringView label) {
  // The label must be one the dictionary knows, because the returned definition is dereferenced
  // directly.
  return std::make_unique<TableAccess>(*tables::Dictionary::instance().table(label), ThreadContext::current());
}

}  // namespace

std::vector<Choice> everyPerson() {
  std::vector<Choice> choices;
  auto people = ownAccess(u"ATHLETE");
  if (!people->open()) return choices;
  const auto* id = people->field(u"ATH:ATHID");
  const auto* name = people->field(u"ATH:ATHNAME");
  // Ordered by the name key, so the list comes out sorted by name.
  people->setOrder(people->key(u"ATH:AthNameKey"));
  while (people->next()) choices.push_back({people->record().get<int32_t>(id), {people->record().text(name)}});
  people->close();
  return choices;
}

std::vector<Choice> everyExercise() {
  std::vector<Choice> choices;
  auto exercises = ownAccess(u"MACHINE");
  auto standards = ownAccess(u"STDMachine");
  if (!exercises->open()) return choices;
  // The standard table is optional: when it fails to open, every exercise is still listed, with an
  // empty second column.
  const bool haveStandards = standards->open();
  const auto* id = exercises->field(u"MAC:MACHINEID");
  const auto* name = exercises->field(u"MAC:MACHINE");
  const auto* standardId = exercises->field(u"MAC:STDMACHINEID");
  const auto* standardKey = standards->key(u"STDMAC1:KeySTDMachineId");
  const auto* standardOwnId = standards->field(u"STDMAC1:STDMACHINEID");
  const auto* standardName = standards->field(u"STDMAC1:MACHINE");
  exercises->setOrder(exercises->key(u"MAC:MACHINEKEY"));
  while (exercises->next()) {
    QString standard;
    if (haveStandards) {
      // Cleared and given only the exercise's standard id, so the keyed fetch looks up exactly
      // that id.
      standards->record().clear();
      standards->record().set(standardOwnId, exercises->record().get<int32_t>(standardId));
      // When no standard has that id, the second column stays an empty string.
      if (standards->fetch(standardKey)) standard = standards->record().text(standardName);
    }
    choices.push_back({exercises->record().get<int32_t>(id), {exercises->record().text(name), standard}});
  }
  if (haveStandards) standards->close();
  exercises->close();
  return choices;
}

}  // namespace kinovar::records
