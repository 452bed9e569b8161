#include "platform/prompt.h"

#include <gtest/gtest.h>

namespace kinovar {
namespace {

TEST(Prompt, ScriptAnswersInOrderAndRecords) {
  ScriptedPrompts script;
  script.then(ButtonNo).then(ButtonRetry);
  EXPECT_EQ(PromptService::ask("Delete?", "Confirm Delete", PromptIcon::Question, ButtonYes | ButtonNo, ButtonYes),
            ButtonNo);
  EXPECT_EQ(PromptService::ask("Locked", "Record Delete Error", PromptIcon::Exclamation,
                               ButtonRetry | ButtonCancel, ButtonCancel),
            ButtonRetry);
  // Nothing left in the script: the default button answers, and the test can see it happened.
  PromptService::tell("Kinovar is not connected");
  EXPECT_EQ(script.unscripted(), 1);
  EXPECT_EQ(script.texts(), QStringList({"Delete?", "Locked", "Kinovar is not connected"}));
  EXPECT_EQ(script.shown()[0].title, "Confirm Delete");
}

// A program without the message box (a test of logic, a tool) never blocks on a prompt: each one
// is answered as Enter on its box would answer it.
TEST(Prompt, WithoutAPresenterAPromptIsAnsweredWithItsDefaultButton) {
  const struct {
    unsigned buttons;
    PromptButton defaultButton;
  } cases[] = {{ButtonYes | ButtonNo, ButtonNo}, {ButtonYes | ButtonNo | ButtonCancel, ButtonYes},
               {ButtonRetry | ButtonCancel, ButtonCancel}, {ButtonOk, ButtonOk}};
  for (const auto& [buttons, defaultButton] : cases)
    EXPECT_EQ(PromptService::ask("Save?", "Kinovar", PromptIcon::Question, buttons, defaultButton), defaultButton);
  EXPECT_EQ(PromptService::openPrompts(), 0);
}

}  // namespace
}  // namespace kinovar
