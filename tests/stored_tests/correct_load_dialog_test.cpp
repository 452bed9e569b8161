// The dialog "Correct results for corrected load", run modally and driven through its controls.
#include <QGroupBox>
#include <QRadioButton>

#include "stored_tests/correct_load_dialog.h"
#include "stored_tests/load_correction.h"
#include "support/records_fixture.h"

namespace kinovar::stored_tests::testing {

using namespace kinovar::testing;
namespace {

using CorrectLoadDialogTest = RecordsTest;

// The group box is looked up by object name, so a box that is missing reads as not shown.
bool shown(QWidget* dialog, const char* group) {
  auto* box = dialog->findChild<QGroupBox*>(QString::fromLatin1(group));
  return box && box->isVisible();
}

// Radio buttons are named CORRTYPE followed by the type's number; a fatal assertion here returns
// only from this helper, so the calling step goes on.
void chooseType(QWidget* dialog, int type) {
  auto* radio = dialog->findChild<QRadioButton*>(QStringLiteral("CORRTYPE%1").arg(type));
  ASSERT_TRUE(radio);
  radio->click();
}

TEST_F(CorrectLoadDialogTest, OpensOnBodyWeightAndKeepsWhatHiddenGroupsHold) {
  int16_t answerType = kCorrectExternalLoad;  // a previous answer does not choose the group
  float value = 12;
  ModalScript script;
  script.then([&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Correct results for corrected load"));
    EXPECT_TRUE(shown(dialog, "GROUPBW"));
    EXPECT_FALSE(shown(dialog, "GROUPPERCENTAGE"));
    EXPECT_FALSE(shown(dialog, "GROUPEXTLOAD"));
    // The current body weight 176.37 is shown with one decimal.
    EXPECT_EQ(textOf(dialog, "CURRENTBW"), QStringLiteral("176.4"));
    EXPECT_EQ(textOf(dialog, "CURRENTPERCENTAGE"), QStringLiteral("50.0"));
    EXPECT_EQ(textOf(dialog, "CURRENTEXTLOAD"), QStringLiteral("44.4"));  // kept as 44.3499985
    // The new body weight starts at 0.0 whatever value is passed in.
    EXPECT_EQ(textOf(dialog, "NEWBW"), QStringLiteral("0.0"));
    EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QWidget*>(QStringLiteral("BUTTONEXECUTE")));
    type(dialog, "NEWBW", QStringLiteral("181.5"));
    chooseType(dialog, kCorrectPercentage);
    EXPECT_FALSE(shown(dialog, "GROUPBW"));
    EXPECT_TRUE(shown(dialog, "GROUPPERCENTAGE"));
    type(dialog, "NEWPERCENTAGE", QStringLiteral("75"));
    // Coming back to body weight must show the 181.5 typed earlier, though that group was hidden
    // in between.
    chooseType(dialog, kCorrectBodyWeight);
    EXPECT_EQ(textOf(dialog, "NEWBW"), QStringLiteral("181.5"));
    click(dialog, "BUTTONEXECUTE");
  });
  // The call blocks while the scripted step drives the modal dialog; the last three arguments are
  // the current body weight, percentage and external load, as the shown texts bear out.
  CorrectLoad(answerType, value, 176.37f, 50, 44.35f);
  EXPECT_EQ(script.pending(), 0);
  // The answer follows the group showing when Execute is clicked: body weight with 181.5, not the
  // 75 typed for the percentage.
  EXPECT_EQ(answerType, kCorrectBodyWeight);
  EXPECT_FLOAT_EQ(value, 181.5f);
}

TEST_F(CorrectLoadDialogTest, AnswersByTheChosenType) {
  struct Case {
    const char* what;
    std::function<void(QWidget*)> step;
    int16_t type;
    float value;
  };
  // "zero as typed" relies on the dialog opening on body weight with 0.0 in its entry; both ways
  // of cancelling must leave the value at 33.
  const Case cases[] = {
      {"percentage",
       [](QWidget* d) {
         chooseType(d, kCorrectPercentage);
         type(d, "NEWPERCENTAGE", QStringLiteral("100"));
         click(d, "BUTTONEXECUTE");
       },
       kCorrectPercentage, 100},
      {"external load, below zero for an assisting load",
       [](QWidget* d) {
         chooseType(d, kCorrectExternalLoad);
         type(d, "NEWEXTLOAD", QStringLiteral("-7.5"));
         click(d, "BUTTONEXECUTE");
       },
       kCorrectExternalLoad, -7.5f},
      {"zero as typed", [](QWidget* d) { click(d, "BUTTONEXECUTE"); }, kCorrectBodyWeight, 0},
      {"Cancel leaves the value", [](QWidget* d) { click(d, "BUTTONCANCEL"); }, kNoCorrection, 33},
      {"the close box is Cancel", [](QWidget* d) { d->close(); }, kNoCorrection, 33},
  };
  // Each case starts from body weight and 33, so a Cancel shows up as the type becoming
  // kNoCorrection while the value stays.
  for (const Case& c : cases) {
    int16_t answerType = kCorrectBodyWeight;
    float value = 33;
    ModalScript script;
    script.then(c.step);
    CorrectLoad(answerType, value, 80, 50, 20);
    EXPECT_EQ(answerType, c.type) << c.what;
    EXPECT_FLOAT_EQ(value, c.value) << c.what;
  }
}

TEST_F(CorrectLoadDialogTest, ANegativeBodyWeightOrPercentageIsRefused) {
  int16_t answerType = kNoCorrection;
  float value = 0;
  bool stayedOpen = false;
  ModalScript script;
  script.then([&](QWidget* dialog) {
    type(dialog, "NEWBW", QStringLiteral("-80"));
    // Each refused Execute shows a message and keeps the dialog open, so the script can go on
    // typing into it.
    click(dialog, "BUTTONEXECUTE");
    chooseType(dialog, kCorrectPercentage);
    type(dialog, "NEWPERCENTAGE", QStringLiteral("-5"));
    click(dialog, "BUTTONEXECUTE");
    stayedOpen = dialog->isVisible();
    type(dialog, "NEWPERCENTAGE", QStringLiteral("5"));
    click(dialog, "BUTTONEXECUTE");
  });
  CorrectLoad(answerType, value, 80, 50, 20);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(prompts_.texts(), (QStringList{QStringLiteral("The new body weight cannot be negative."),
                                           QStringLiteral("The new percentage cannot be negative.")}));
  // The refused body weight leaves no trace: the answer is the later accepted percentage of 5.
  EXPECT_EQ(answerType, kCorrectPercentage);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(CorrectLoadDialogTest, TheEntriesTakeNumbersOnly) {
  int16_t answerType = kNoCorrection;
  float value = 0;
  ModalScript script;
  script.then([&](QWidget* dialog) {
    auto* entry = dialog->findChild<QLineEdit*>(QStringLiteral("NEWBW"));
    ASSERT_TRUE(entry);
    entry->clear();
    // The letters x and e are dropped as they are typed, leaving 80.5.
    for (const QChar typed : QStringLiteral("8x0.5e")) entry->insert(typed);  // as keys would
    EXPECT_EQ(entry->text(), QStringLiteral("80.5"));
    entry->insert(QStringLiteral("-"));  // a minus after the digits is a sign the reader reads ("80.5-" is -80.5)
    EXPECT_EQ(entry->text(), QStringLiteral("80.5-"));
    // The backspace removes the trailing minus, so 80.5 is the value that is accepted.
    entry->backspace();
    click(dialog, "BUTTONEXECUTE");
  });
  CorrectLoad(answerType, value, 80, 50, 20);
  EXPECT_EQ(answerType, kCorrectBodyWeight);
  EXPECT_FLOAT_EQ(value, 80.5f);
}

}  // namespace
}  // namespace kinovar::stored_tests::testing
