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
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/decimal_rounding.h"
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

  static void retype(QAbstractSpinBox* box, const char* text) { retype(box, QString::fromUtf8(text)); }
  static void retype(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    for (const QChar c : text) {
      if (c.unicode() < 128) QTest::keyClick(box, char(c.unicode()));
      else QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);  // "−"
    }
  }
  // What the box shows, read back as a person would read it.
  static double shownValue(const QAbstractSpinBox& box) { return readTypedNumber(box.text()).value; }
  // The refusal told last, once it has come.
  QString toldAfter(size_t before) const {
    if (!QTest::qWaitFor([&] { return prompts.shown().size() == before + 1; })) return QStringLiteral("(nothing told)");
    return prompts.shown().back().text;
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

// A box holds exactly the figure it shows, however the value came: typed with more places than it
// shows, set by the program, stepped, or kept through a change of its places; rounded once, half
// away from zero as the decimal reads.
TEST_F(NumberBoxes, ABoxHoldsTheFigureItShows) {
  struct Case {
    int places;
    const char* typed;
    double value;  // what the program sets, the typed text's own value
    const char* shown;
    double held;
  } cases[] = {
      {1, "20,25", 20.25, "20,3", 20.3}, {1, "0,04", 0.04, "0,0", 0.0},  {1, "4,35", 4.35, "4,4", 4.4},
      {2, "1,005", 1.005, "1,01", 1.01}, {2, "2,675", 2.675, "2,68", 2.68}, {2, "8,155", 8.155, "8,16", 8.16},
      {3, "0,0005", 0.0005, "0,001", 0.001}, {1, "999,96", 999.96, "1000,0", 1000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    load->setDecimals(c.places);
    load->setValue(20);
    retype(load, c.typed);
    QTest::keyClick(load, Qt::Key_Return);
    EXPECT_EQ(load->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(load->value(), c.held);
    EXPECT_EQ(load->value(), shownValue(*load));
    load->setValue(c.value);  // the program sets the same figure
    EXPECT_EQ(load->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(load->value(), c.held);
  }
  EXPECT_TRUE(prompts.shown().empty());

  // Fewer places round the held figure once more, as the decimal reads.
  load->setDecimals(3);
  load->setValue(1.005);
  QSignalSpy changes(load, &QDoubleSpinBox::valueChanged);
  load->setDecimals(2);
  EXPECT_EQ(load->value(), 1.01);
  EXPECT_EQ(load->text(), QStringLiteral("1,01"));
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0][0].toDouble(), 1.01);
}

TEST_F(NumberBoxes, AStepHoldsTheFigureItShowsAndTellsItOnce) {
  load->setDecimals(1);
  load->setSingleStep(0.1);
  load->setValue(0.1);
  QSignalSpy changes(load, &QDoubleSpinBox::valueChanged);
  load->setFocus();
  QTest::keyClick(load, Qt::Key_Up);
  QTest::keyClick(load, Qt::Key_Up);  // 0.1 + 0.1 + 0.1 is 0.30000000000000004 in binary
  EXPECT_EQ(load->value(), 0.3);
  ASSERT_EQ(changes.size(), 2);
  EXPECT_EQ(changes[1][0].toDouble(), 0.3);
  // Typed text stepped from is taken first, then stepped.
  retype(load, "7,25");
  QTest::keyClick(load, Qt::Key_Down);
  EXPECT_EQ(load->value(), 7.2);
  EXPECT_EQ(changes.size(), 3);
}

// A value a form or window stores from its box, as the 4-byte real it keeps, opens in the box
// again as the same figure, so a save without typing stores what was stored before.
TEST_F(NumberBoxes, AFormOpenedAndSavedAgainStoresWhatItStored) {
  for (int places = 1; places <= 3; ++places) {
    load->setDecimals(places);
    for (const char* typed : {"20,25", "1,005", "2,675", "0,0005", "999,5", "12,3456"}) {
      SCOPED_TRACE(testing::Message() << typed << " at " << places << " places");
      load->setValue(0);
      retype(load, typed);
      QTest::keyClick(load, Qt::Key_Return);
      const float stored = float(load->value());
      const QString shown = load->text();
      NumberBox opened;
      opened.setRange(0, 1000);
      opened.setDecimals(places);
      opened.setValue(stored);
      EXPECT_EQ(opened.text(), shown);
      EXPECT_EQ(float(opened.value()), stored);
    }
  }
}

// A minus after the digits is the reader's ("3,25-" is -3,25), in the forms of every language:
// the box takes it, or refuses it with a message that says how it was read; never drops it.
TEST_F(NumberBoxes, ATrailingMinusIsTakenAsTheReaderTakesIt) {
  struct Case {
    const char* language;
    DecimalSign sign;
    const char* typed;
    double angle;
    const char* refusal;  // in the load box, which takes no negative number
  } cases[] = {
      {"German", DecimalSign::Comma, "3,25-", -3.25,
       "External Load: enter a number from 0 to 1000.\n\"3,25-\" was read as -3,25.\nThe field keeps 20,0."},
      {"French", DecimalSign::Comma, "3,25\u2212", -3.25,
       "External Load: enter a number from 0 to 1000.\n\"3,25\u2212\" was read as -3,25.\nThe field keeps 20,0."},
      {"Italian", DecimalSign::Comma, "\u221212,5", -12.5,
       "External Load: enter a number from 0 to 1000.\n\"\u221212,5\" was read as -12,5.\nThe field keeps 20,0."},
      {"Swedish and Norwegian", DecimalSign::Comma, "12,5\u2212", -12.5,
       "External Load: enter a number from 0 to 1000.\n\"12,5\u2212\" was read as -12,5.\nThe field keeps 20,0."},
      {"English", DecimalSign::Point, "3.25-", -3.25,
       "External Load: enter a number from 0 to 1000.\n\"3.25-\" was read as -3.25.\nThe field keeps 20.0."},
  };
  auto* angle = new NumberBox;
  angle->setRange(-999.99, 999.99);
  angle->setDecimals(2);
  dialog.layout()->addWidget(angle);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    setFieldDecimalSign(c.sign);
    angle->setValue(90);
    retype(angle, c.typed);
    EXPECT_EQ(angle->text(), QString::fromUtf8(c.typed));  // every key taken
    QTest::keyClick(angle, Qt::Key_Return);
    EXPECT_EQ(angle->value(), c.angle);

    const size_t before = prompts.shown().size();
    load->setValue(20);
    retype(load, c.typed);
    QTest::keyClick(load, Qt::Key_Return);
    EXPECT_EQ(toldAfter(before), QString::fromUtf8(c.refusal));
    EXPECT_EQ(load->value(), 20.0);
  }
}

TEST_F(NumberBoxes, DigitsBeyondAnyRangeAreRefusedWithTheirReading) {
  const size_t before = prompts.shown().size();
  retype(load, u'1' + QString(299, u'0'));
  QTest::keyClick(load, Qt::Key_Return);
  const QString told = toldAfter(before);
  EXPECT_TRUE(told.startsWith(QStringLiteral("External Load: enter a number from 0 to 1000.\n\"1000"))) << told.left(80).toStdString();
  EXPECT_TRUE(told.endsWith(QStringLiteral("\nThe field keeps 20,0."))) << told.right(80).toStdString();
  retype(load, QString(311, u'9'));
  QTest::keyClick(load, Qt::Key_Return);
  EXPECT_EQ(toldAfter(before + 1), QStringLiteral("External Load: enter a number from 0 to 1000.\n\"") + QString(311, u'9') +
                                       QStringLiteral("\" is not a number.\nThe field keeps 20,0."));
  EXPECT_EQ(load->value(), 20.0);
}

// Typing waits, untaken and shown, while the focus is in a menu or another window, and is taken
// when the user comes back and confirms it or leaves the box; a box hidden with its window takes
// none and tells nothing.
TEST_F(NumberBoxes, TypingWaitsWhileTheFocusIsInAMenuOrAnotherWindow) {
  QSignalSpy changes(load, &QDoubleSpinBox::valueChanged);
  retype(load, "62,5");
  QMenu menu(&dialog);
  menu.addAction(QStringLiteral("Save"));
  menu.popup(dialog.mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));  // the box is told it lost the focus
  EXPECT_EQ(load->value(), 20.0);  // what a menu command reads meanwhile
  EXPECT_EQ(load->text(), QStringLiteral("62,5"));
  menu.close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); }));
  EXPECT_EQ(load->text(), QStringLiteral("62,5"));
  QTest::keyClick(load, Qt::Key_Return);
  EXPECT_EQ(load->value(), 62.5);

  retype(load, "70,5");
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
  EXPECT_EQ(load->value(), 62.5);
  EXPECT_EQ(load->text(), QStringLiteral("70,5"));
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitFor([&] { return load->hasFocus(); }));
  EXPECT_EQ(load->text(), QStringLiteral("70,5"));
  this->other->setFocus();  // left
  EXPECT_TRUE(QTest::qWaitFor([&] { return load->value() == 70.5; }));
  EXPECT_EQ(changes.size(), 2);

  retype(load, "80,5");
  dialog.hide();
  EXPECT_EQ(load->value(), 70.5);
  EXPECT_EQ(load->text(), QStringLiteral("70,5"));
  EXPECT_EQ(changes.size(), 2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(prompts.shown().empty());
}

}  // namespace
}  // namespace kinovar
