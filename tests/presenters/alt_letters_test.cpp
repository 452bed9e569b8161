/*
 * GiveDistinctAltLetters moves a visible button's Alt letter to the next free letter of its
 * caption when the menu bar or an earlier button already holds it, and drops the ampersand when
 * none is free. "&&" stays a literal ampersand, and hidden buttons and buttons in another window
 * keep their text.
 */
#include "presenters/alt_letters.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kinovar {
namespace {

TEST(AltLetters, EveryButtonOfAWindowGetsALetterOfItsOwn) {
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new QMenuBar(&window);
  bar->addMenu(QStringLiteral("&Options"));
  layout->setMenuBar(bar);
  auto add = [&](const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text));
    layout->addWidget(button);
    return button;
  };
  QPushButton* change = add("&Change");
  // C is held by Change, so Close takes l, its next letter.
  QPushButton* close = add("&Close");
  QPushButton* ok = add("&OK");                  // the menu has O
  // C is taken, so Cancel moves on to a.
  QPushButton* cancel = add("&Cancel");
  // Every letter is C, which is taken, so the caption loses its ampersand.
  QPushButton* all = add("C&C");                 // no letter of its caption left
  QPushButton* plain = add("Insert new");        // no letter, none given
  QPushButton* ampersand = add("Save && &Exit");  // "&&" is an ampersand
  QPushButton* hidden = add("&Change");
  hidden->hide();
  QDialog other(&window);  // a window of its own keeps its letters
  auto* elsewhere = new QPushButton(QStringLiteral("&Change"), &other);

  GiveDistinctAltLetters(&window);

  EXPECT_EQ(change->text(), QStringLiteral("&Change"));
  EXPECT_EQ(close->text(), QStringLiteral("C&lose"));
  EXPECT_EQ(ok->text(), QStringLiteral("O&K"));
  EXPECT_EQ(cancel->text(), QStringLiteral("C&ancel"));
  EXPECT_EQ(all->text(), QStringLiteral("CC"));
  EXPECT_EQ(plain->text(), QStringLiteral("Insert new"));
  EXPECT_EQ(ampersand->text(), QStringLiteral("Save && &Exit"));
  EXPECT_EQ(hidden->text(), QStringLiteral("&Change"));
  EXPECT_EQ(elsewhere->text(), QStringLiteral("&Change"));
  // altLetter skips "&&" and returns the letter after a single ampersand, or a null QChar when
  // there is none.
  EXPECT_EQ(altLetter(QStringLiteral("Save && &Exit")), QChar(u'E'));
  EXPECT_TRUE(altLetter(QStringLiteral("Save && Exit")).isNull());
}

}  // namespace
}  // namespace kinovar
