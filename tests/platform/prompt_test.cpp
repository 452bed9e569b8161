#include "platform/prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/window_owner.h"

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

// A register window owned by the main window, with the focus in its second entry.
struct Desk {
  Desk() {
    setMainWindow(&frame);
    frame.resize(600, 400);
    frame.show();
    register_.setParent(&frame, Qt::Window);
    auto* layout = new QVBoxLayout(&register_);
    layout->addWidget(new QLineEdit);
    layout->addWidget(second);
    register_.show();
    QApplication::setActiveWindow(&register_);
    second->setFocus();
  }
  ~Desk() { setMainWindow(nullptr); }
  QWidget frame;
  QDialog register_;
  QLineEdit* second = new QLineEdit;
};

TEST(Prompt, AMessageBoxStandsOverTheUsersWindowAndGivesTheFocusBack) {
  Desk desk;
  ASSERT_EQ(QApplication::focusWidget(), desk.second);
  QWidget* owner = nullptr;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    owner = box->parentWidget();
    box->buttons().front()->click();
  });
  PromptService::tell(QStringLiteral("Kinovar is not connected"));
  QApplication::processEvents();  // the activation goes through the window system
  EXPECT_EQ(owner, &desk.register_);
  EXPECT_EQ(QApplication::activeWindow(), &desk.register_);
  EXPECT_EQ(QApplication::focusWidget(), desk.second);
}

TEST(Prompt, WithoutAnActiveWindowTheCallersWindowThenTheMainWindowOwnsTheBox) {
  Desk desk;
  QWidget hidden;
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(dialogOwner(&desk.register_), &desk.register_);
  EXPECT_EQ(dialogOwner(&hidden), &desk.frame);  // a caller's window not shown is passed over
  EXPECT_EQ(dialogOwner(), &desk.frame);
  desk.frame.hide();
  desk.register_.hide();
  EXPECT_EQ(dialogOwner(), nullptr);
}

}  // namespace
}  // namespace kinovar
