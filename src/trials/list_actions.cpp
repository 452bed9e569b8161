#include "trials/list_actions.h"

namespace kinovar::trials {
namespace {

bool yes(const char* text, const char* caption, PromptIcon icon, PromptButton defaultButton) {
  return PromptService::ask(QString::fromLatin1(text), QString::fromLatin1(caption), icon, ButtonYes | ButtonNo,
                            defaultButton) == ButtonYes;
}

}  // namespace

// A save asks a question and shows the question's icon, as its title says; the questions that
// delete rows warn and keep No as the default, so a stray Enter loses nothing.
bool confirmSaveAll() {
  return yes("All tests in list will be saved. OK?", "Question", PromptIcon::Question, ButtonYes);
}

bool confirmSaveTest() { return yes("Save the test?", "Question", PromptIcon::Question, ButtonYes); }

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
