// The number boxes: a value being typed is not taken until it is confirmed (Return, the arrows) or
// the box is left, so a window that reads the box meanwhile (a repetition ending while the load is
// retyped) gets the value the box had; text a box cannot take is refused with a message naming the
// field, and Return on it presses no default button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/typed_number.h"
#include "platform/prompt.h"
#include "widgets/number_box.h"

namespace kinovar {
namespace {

class NumberBoxes : public ::testing::Test {
 protected:
  NumberBoxes() {
    setFieldDecimalSign(DecimalSign::Comma);
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(new QLabel(QStringLiteral("External Load:")), 0, 0);
    grid->addWidget(load, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("kg")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Repetitions:")), 1, 0);
    grid->addWidget(reps, 1, 1);
    grid->addWidget(other, 2, 1);
    grid->addWidget(ok, 3, 1);
    load->setRange(0, 1000);
    load->setDecimals(1);
    load->setSingleStep(0.5);
    load->setValue(20);
    reps->setRange(0, 10);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [this] { ++pressed; });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
  }
  ~NumberBoxes() override { setFieldDecimalSign(DecimalSign::Point); }

  static void retype(QAbstractSpinBox* box, const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromUtf8(text));
  }

  QDialog dialog;
  NumberBox* load = new NumberBox;
  WholeNumberBox* reps = new WholeNumberBox;
  QLineEdit* other = new QLineEdit;
  QPushButton* ok = new QPushButton(QStringLiteral("OK"));
  int pressed = 0;
  ScriptedPrompts prompts;
};

TEST_F(NumberBoxes, AValueBeingTypedIsTakenOnlyWhenConfirmedOrLeft) {
  int changes = 0;
  QObject::connect(load, &QDoubleSpinBox::valueChanged, [&] { ++changes; });
  retype(load, "2");
  EXPECT_EQ(load->value(), 20.0);  // the half-typed "2" of "20,5" is never the load
  QTest::keyClicks(load, QStringLiteral("0,5"));
  EXPECT_EQ(load->value(), 20.0);
  EXPECT_EQ(changes, 0);
  QTest::keyClick(load, Qt::Key_Return);
  EXPECT_EQ(load->value(), 20.5);
  EXPECT_EQ(load->text(), QStringLiteral("20,5"));
  EXPECT_EQ(changes, 1);

  retype(load, "62,5");
  other->setFocus();  // left
  EXPECT_TRUE(QTest::qWaitFor([&] { return load->value() == 62.5; }));
  QTest::keyClick(load, Qt::Key_Up);
  EXPECT_EQ(load->value(), 63.0);
  EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(NumberBoxes, TextABoxCannotTakeIsRefusedWithItsNameAndReturnPressesNothing) {
  struct Case {
    QAbstractSpinBox* box;
    const char* typed;
    const char* message;
  } cases[] = {
      {load, "6500,5", "External Load: enter a number from 0 to 1000.\n\"6500,5\" was read as 6500,5.\nThe field keeps 20,0."},
      {load, "1.500", "External Load: enter a number from 0 to 1000.\n\"1.500\" can mean 1500 or 1,5: type it without a "
                      "thousands separator.\nThe field keeps 20,0."},
      {load, "1 234,5", "External Load: enter a number from 0 to 1000.\n\"1 234,5\" was read as 1234,5.\nThe field keeps 20,0."},
      {reps, "1 234,5", "Repetitions: enter a whole number from 0 to 10.\n\"1 234,5\" was read as 1234,5.\nThe field keeps 0."},
      {reps, "2,5", "Repetitions: enter a whole number from 0 to 10.\n\"2,5\" was read as 2,5.\nThe field keeps 0."},
      {reps, "", "Repetitions: enter a whole number from 0 to 10.\nNothing was typed.\nThe field keeps 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t before = prompts.shown().size();
    retype(c.box, c.typed);
    if (!*c.typed) QTest::keyClick(c.box, Qt::Key_Delete);
    QTest::keyClick(c.box, Qt::Key_Return);
    EXPECT_EQ(pressed, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.shown().size() == before + 1; }));
    EXPECT_EQ(prompts.shown().back().text, QString::fromUtf8(c.message));
    EXPECT_EQ(load->value(), 20.0);
    EXPECT_EQ(reps->value(), 0);
    EXPECT_EQ(c.box->hasFocus(), true);  // back for the text to be mended
  }
  retype(load, "abc");  // keys that make no number are not taken
  EXPECT_EQ(load->text(), QStringLiteral("20,0"));
  retype(load, "62.5");  // a point that cannot group reads as the decimal sign it is
  QTest::keyClick(load, Qt::Key_Return);
  EXPECT_EQ(load->value(), 62.5);
  EXPECT_EQ(pressed, 1);  // taken text lets Return on to the default button
}

}  // namespace
}  // namespace kinovar
