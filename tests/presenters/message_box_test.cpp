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

}  // namespace
}  // namespace kinovar
