// The marks of a capital on a control's first line are drawn inside the control, in the program's
// style: "Übung", "Élan" and "Åpen" are not shown as "Ubung", "Elan" and "Apen", in a label, a
// check box, a radio button, a group box title and a message box, in the usual font and in the
// large bold one of the test windows' info lines.
#include "presenters/text_room_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/prompt.h"
#include "support/shown_whole.h"

namespace kinovar {
namespace {

const char16_t* const kTexts[] = {u"Übung wählen", u"Élan", u"Åpen", u"Öl\nzweite Zeile"};

TEST(TextRoom, TheProgramsStyleLeavesRoomForTheMarksOfCapitals) {
  ASSERT_TRUE(dynamic_cast<TextRoomStyle*>(QApplication::style()));  // installed with the presenters
  // The font the program shows has marks above its ascent; otherwise nothing here is tested.
  EXPECT_GT(accentRoom(QApplication::font()), 0);
}

TEST(TextRoom, EveryControlWhoseTextSitsAtItsTopShowsTheMarksOfItsFirstLine) {
  for (const bool large : {false, true}) {
    for (const char16_t* text : kTexts) {
      const QString shown = QString::fromUtf16(text);
      SCOPED_TRACE(shown.toStdString() + (large ? " large" : ""));
      QWidget window;
      auto* layout = new QVBoxLayout(&window);
      auto* label = new QLabel(shown);
      auto* framed = new QLabel(shown);
      framed->setFrameShape(QFrame::StyledPanel);  // as the test windows' status line
      auto* box = new QGroupBox(shown);
      auto* inBox = new QLabel(shown);
      (new QVBoxLayout(box))->addWidget(inBox);
      const QList<QWidget*> controls{label, framed, new QCheckBox(shown), new QRadioButton(shown), box, inBox};
      for (QWidget* control : controls) layout->addWidget(control);
      if (large) {
        // Set after the label was polished, as a window sets a figure's font when it shows it.
        window.show();
        QFont big = label->font();
        big.setPointSizeF(big.pointSizeF() * 1.5);
        big.setBold(true);
        for (QWidget* control : controls) control->setFont(big);
      }
      window.show();
      QApplication::processEvents();
      for (QWidget* control : controls) {
        const testing::ShownText seen = testing::shownText(*control);
        EXPECT_EQ(seen.text, shown) << control->metaObject()->className();
        EXPECT_TRUE(seen.inside) << control->metaObject()->className();
      }
    }
  }
}

TEST(TextRoom, AMessageBoxShowsItsTextWhole) {
  QStringList cut;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible()) continue;
      seen = true;
      cut = testing::textsNotWhole(*box, {});
      box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().front()->click();
    }
  });
  PromptService::tell(QStringLiteral("Übung wählen"), QStringLiteral("Fehler"), PromptIcon::Information);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

}  // namespace
}  // namespace kinovar
