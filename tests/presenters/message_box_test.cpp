#include "presenters/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/prompt.h"
#include "presenters/window_owner.h"

namespace kinovar {
namespace {

TEST(MessageBox, MessageBoxShowsTranslatedCaptionsAndReturnsTheClickedButton) {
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

TEST(MessageBox, AMessageBoxStandsOverTheUsersWindowAndGivesTheFocusBack) {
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

// A box with a short text is still as wide as its title needs beside the frame's buttons, in the
// languages whose title is the longer ("Information" over "No tests marked").
TEST(MessageBox, ABoxIsWideEnoughForItsTitle) {
  for (const char* title : {"Information", "Informazioni", "Informationsmeddelande"}) {
    SCOPED_TRACE(title);
    int width = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box);
      width = box->width();
      box->buttons().front()->click();
    });
    PromptService::tell(QStringLiteral("No"), QString::fromLatin1(title));
    EXPECT_GE(width, titleBarWidth(QString::fromLatin1(title)));
  }
}

TEST(MessageBox, WithoutAnActiveWindowTheCallersWindowThenTheMainWindowOwnsTheBox) {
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

// A window hidden by its own code while a box of it is open: the box goes with it, answered as its
// close box would answer, so its loop ends and no box is left on a window no one sees.
TEST(MessageBox, ABoxGoesWithTheWindowItStandsOver) {
  Desk desk;
  bool hiddenUnder = false;
  bool stillOpen = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parentWidget(), &desk.register_);
    desk.register_.hide();
    hiddenUnder = true;
    QTimer::singleShot(200, [&] {
      // The old box stayed in its loop: answered here so the test ends.
      if (auto* left = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        stillOpen = true;
        left->buttons().front()->click();
      }
    });
  });
  const PromptButton answer = PromptService::ask({.title = QStringLiteral("Kinovar"),
                                                  .text = QStringLiteral("Unsaved data will be lost, OK?"),
                                                  .icon = PromptIcon::Question,
                                                  .buttons = ButtonYes | ButtonNo,
                                                  .defaultButton = ButtonYes,
                                                  .window = &desk.register_});
  EXPECT_TRUE(hiddenUnder);
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(answer, ButtonNo);
  EXPECT_EQ(PromptService::openPrompts(), 0);
  for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<QMessageBox*>(window));
}

}  // namespace
}  // namespace kinovar
