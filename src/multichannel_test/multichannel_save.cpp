#include "multichannel_test/multichannel_save.h"

#include "core/thread_context.h"
#include "platform/prompt.h"
#include "registers/person_figures.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "trials/test_save.h"

namespace kinovar::multichannel_test {
namespace {

std::optional<PersonAtSave> readPersonAtSave(int32_t id, int32_t today) {
  const tables::TableDef* def = tables::Dictionary::instance().table(u"ATHLETE");
  if (!def) return std::nullopt;
  // A table object of its own: the window's person buffer stays as it is.
  tables::TableAccess persons(*def, ThreadContext::current());
  if (!persons.open()) return std::nullopt;
  tables::Record& r = persons.record();
  r.set(u"ATH:ATHID", id);
  std::optional<PersonAtSave> person;
  if (persons.fetch(persons.key(u"ATH:AthIdCodeKey")))
    person = PersonAtSave{r.bytes(persons.field(u"ATH:GENERALDATA")),
                          registers::completedYears(r.get<int32_t>(u"ATH:BIRTH"), today)};
  persons.close();
  return person;
}

}  // namespace

bool askUntilSaved(const std::function<bool()>& store, const std::function<void()>& discard) {
  const auto yes = [] {
    return PromptService::ask(QStringLiteral("Do you want to save the test?"), QStringLiteral("Question"),
                              PromptIcon::Exclamation, ButtonYes | ButtonNo, ButtonYes) == ButtonYes;
  };
  bool stored = false;
  while (!stored && yes()) stored = store();
  if (!stored) discard();
  return stored;
}

std::optional<int32_t> storeRecording(TestFamily family, tables::TableAccess& header, int32_t person, int32_t today,
                                      const QString& twinFailure, const HeaderWriter& write) {
  trials::TestSave save(family, header, person);
  int32_t testNo = 0;
  const bool stored = save.run([&](trials::TestSave& s) {
    if (!twinFailure.isEmpty()) return s.fail(twinFailure);
    const std::optional<PersonAtSave> copy = readPersonAtSave(person, today);
    if (!copy) return s.fail(QStringLiteral("The person of the test is no longer in the register."));
    testNo = s.nextNumber();
    header.record().clear();
    return write(s, *copy, testNo);
  });
  if (!stored) return std::nullopt;
  return testNo;
}

}  // namespace kinovar::multichannel_test
