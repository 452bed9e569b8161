#include "trials/list_actions.h"

namespace kinovar::trials {
namespace {

bool yes(const char* text, const char* caption, PromptIcon icon, PromptButton defaultButton) {
  return PromptService::ask(QString::fromLatin1(text), QString::fromLatin1(caption), icon, ButtonYes | ButtonNo,
                            defaultButton) == ButtonYes;
}

}  // namespace

// The questions that delete rows keep No as the default, so a stray Enter loses nothing.
bool confirmSaveAll(PromptIcon icon) {
  return yes("All tests in list will be saved. OK?", "Question", icon, ButtonYes);
}

bool confirmSaveTest(PromptIcon icon) { return yes("Save the test?", "Question", icon, ButtonYes); }

bool confirmDeleteAll() {
  return yes("All tests in list will be deleted, OK?", "Warning", PromptIcon::Exclamation, ButtonNo);
}

bool confirmDeleteTest() {
  return yes("The test will be deleted, OK?", "Warning", PromptIcon::Exclamation, ButtonNo);
}

void tellNoneMarked(PromptIcon icon) {
  PromptService::tell(QStringLiteral("No tests marked"), QStringLiteral("Information"), icon);
}

void tellSelectPerson() {
  PromptService::tell(QStringLiteral("Select subject to test"), QStringLiteral("Error"), PromptIcon::Exclamation);
}

}  // namespace kinovar::trials
