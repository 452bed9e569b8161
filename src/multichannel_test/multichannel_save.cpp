/*
 * Holds the save question loop and the single save run shared by the multichannel tests.
 * askUntilSaved calls store on each Yes, asks again after a failed store, and runs discard once
 * when the loop ends without a store. storeRecording wraps one TestSave run: it fails early on a
 * twin failure or a person no longer in the register, takes the next test number, clears the
 * header buffer and lets the test's writer fill and store the rest. The number is returned only
 * when the run succeeds.
 */
#include "multichannel_test/multichannel_save.h"

#include "platform/prompt.h"
#include "tables/table_access.h"
#include "trials/person_copy.h"
#include "trials/test_save.h"

namespace kinovar::multichannel_test {
namespace {

std::optional<PersonAtSave> readPersonAtSave(int32_t id, int32_t today) {
  const std::optional<trials::PersonCopy> person = trials::readPerson(id, today);
  if (!person) return std::nullopt;
  return PersonAtSave{person->generalData, person->age};
}

}  // namespace

bool askUntilSaved(const std::function<bool()>& store, const std::function<void()>& discard, const QString& note) {
  const QString question = QStringLiteral("Do you want to save the test?");
  const QString title = QStringLiteral("Question");
  const auto yes = [&] {
    if (note.isEmpty())
      return PromptService::ask(question, title, PromptIcon::Question, ButtonYes | ButtonNo, ButtonYes) == ButtonYes;
    PromptRequest request;
    request.title = PromptService::translate(title);
    request.text = PromptService::translate(question) + QStringLiteral("\n\n") + note;
    request.icon = PromptIcon::Question;
    request.buttons = ButtonYes | ButtonNo;
    request.defaultButton = ButtonYes;
    // Question and title are translated above and the note arrives translated, so the request asks
    // for no further translation.
    request.translateTexts = false;
    return PromptService::ask(request) == ButtonYes;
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
