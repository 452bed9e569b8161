#include "platform/prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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

TEST(Prompt, MessageBoxShowsTranslatedCaptionsAndReturnsTheClickedButton) {
  PromptService::setTranslator([](const QString& text) {
    if (text == "&Yes") return QStringLiteral("&Ja");
    if (text == "&No") return QStringLiteral("&Nein");
    return text;
  });
  QStringList captions;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box) continue;
      for (QAbstractButton* button : box->buttons()) captions << button->text();
      for (QAbstractButton* button : box->buttons())
        if (button->text() == "&Nein") button->click();
    }
  });
  const PromptButton answer =
      PromptService::ask("Save?", "Kinovar", PromptIcon::Question, ButtonYes | ButtonNo, ButtonYes);
  PromptService::setTranslator({});
  EXPECT_EQ(answer, ButtonNo);
  EXPECT_TRUE(captions.contains("&Ja"));
  EXPECT_TRUE(captions.contains("&Nein"));
}

}  // namespace
}  // namespace kinovar
