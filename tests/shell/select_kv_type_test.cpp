/*
 * Drives the model choice dialog of SelectKVType from a zero-delay timer that fires once the modal
 * loop runs. Each test then checks the return value, the model left in unitLink().kvType and the
 * KVType global in settings. Radio buttons are found by their text, which need not match the
 * model's number.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "shell/select_kv_type.h"
#include "shell_fixture.h"

namespace kinovar {
namespace {

using testing::ShellFixture;

// Returns the first radio button whose text matches exactly, or null when none does.
QRadioButton* radio(QWidget* dialog, const char* text) {
  for (QRadioButton* button : dialog->findChildren<QRadioButton*>())
    if (button->text() == QLatin1String(text)) return button;
  return nullptr;
}

// Runs `drive` on the dialog once it is shown modally.
void whenShown(std::function<void(QDialog*)> drive) {
  // The zero timer fires only once the dialog's modal loop is running, so activeModalWidget() is
  // the dialog by then.
  QTimer::singleShot(0, [drive] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    drive(dialog);
  });
}

TEST(SelectKVType, TheButtonClosesOnlyOnceAModelIsChosenAndTheChoiceIsStoredAtOnce) {
  ShellFixture f;
  bool stillOpenAfterButton = false;
  whenShown([&](QDialog* dialog) {
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("BUTTONOK"));
    ok->click();
    // OK with no model chosen must leave the dialog open.
    stillOpenAfterButton = dialog->isVisible();
    // "Q75x" stands second on the window but is model 5.
    radio(dialog, "Q75x")->click();
    // The choice reaches settings on the click itself, before OK closes the dialog.
    EXPECT_EQ(f.global("KVType"), QStringLiteral("5"));
    ok->click();
  });
  EXPECT_TRUE(SelectKVType(nullptr));
  EXPECT_TRUE(stillOpenAfterButton);
  EXPECT_EQ(unitLink().kvType, 5);
}

TEST(SelectKVType, TheCloseBoxKeepsWhatWasChosen) {
  struct Case {
    const char* choose;
    int model;
  };
  // Rejecting with nothing chosen gives false, model 0 and no stored global. Choosing Q71x first
  // keeps model 3 even though the dialog is rejected.
  for (const Case& c : {Case{nullptr, 0}, Case{"Q71x", 3}}) {
    ShellFixture f;
    whenShown([&](QDialog* dialog) {
      if (c.choose) radio(dialog, c.choose)->click();
      dialog->reject();
    });
    EXPECT_EQ(SelectKVType(nullptr), c.model != 0);
    EXPECT_EQ(unitLink().kvType, c.model);
    EXPECT_EQ(f.global("KVType"), c.model ? QString::number(c.model) : QString());
  }
}

TEST(SelectKVType, ShowsTheStoredModel) {
  ShellFixture f;
  // A model set beforehand must come up already checked.
  unitLink().kvType = 6;
  whenShown([&](QDialog* dialog) {
    EXPECT_TRUE(radio(dialog, "Q78")->isChecked());
    dialog->reject();
  });
  SelectKVType(nullptr);
}

}  // namespace
}  // namespace kinovar
