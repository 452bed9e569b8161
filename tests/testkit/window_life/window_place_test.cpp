// Where a window stands and how large it is: every live test window opens where it was, at the size
// it had, opening after opening; a kept place larger than the screen or beyond its edge opens inside
// the screen with its title bar; and no text its message lines show makes it wider or taller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include "platform/prompt.h"
#include "presenters/window_place.h"
#include "window_life/live_windows.h"

namespace kinovar::testing {
namespace {

TEST(PlaceInside, AWindowWithItsFrameStandsInsideTheAvailableArea) {
  const QRect screen(0, 0, 1600, 1000);
  const QMargins frame(4, 24, 4, 4);  // a title bar of 24 pixels
  struct Case {
    const char* what;
    QRect kept;
    QRect placed;
  };
  const Case cases[] = {
      {"inside: where it was", QRect(100, 200, 800, 600), QRect(100, 200, 800, 600)},
      {"title bar above the screen", QRect(100, -10, 800, 600), QRect(100, 24, 800, 600)},
      {"past the bottom", QRect(100, 700, 800, 600), QRect(100, 1000 - 4 - 600, 800, 600)},
      {"past the right and the left", QRect(1200, 100, 800, 300), QRect(1600 - 4 - 800, 100, 800, 300)},
      {"off to the left", QRect(-900, 100, 800, 300), QRect(4, 100, 800, 300)},
      {"larger than the screen", QRect(-50, -50, 3000, 2000), QRect(4, 24, 1592, 972)},
      {"on a screen no longer there", QRect(2500, 1200, 500, 400), QRect(1600 - 4 - 500, 1000 - 4 - 400, 500, 400)},
  };
  for (const Case& c : cases) EXPECT_EQ(placeInside(c.kept, frame, screen), c.placed) << c.what;
  EXPECT_EQ(placeInside(QRect(5, 5, 100, 100), frame, QRect()), QRect(5, 5, 100, 100)) << "no screen known";
}

class WindowPlace : public LiveWindows, public ::testing::WithParamInterface<LiveWindowRow> {
 protected:
  QRect available() const { return window->screen()->availableGeometry(); }
};

TEST_P(WindowPlace, TheWindowOpensWhereItWasAtTheSizeItHadEveryTime) {
  ScriptedPrompts prompts;
  QRect left;
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    testkit::LiveTestWindow& w = openRow(GetParam());
    ASSERT_TRUE(w.isVisible());
    QApplication::processEvents();
    if (opening == 0) {
      // Moved by the user near the screen's corner, its title bar still on the screen, at the size it
      // opened with.
      left = QRect(available().topLeft() + QPoint(13, 37), w.size());
      w.setGeometry(left);
      QApplication::processEvents();
    }
    EXPECT_EQ(w.geometry(), left);
    window->close();
  }
}

TEST_P(WindowPlace, AKeptPlaceLargerThanTheScreenOrBeyondItsEdgeOpensInsideTheScreen) {
  ScriptedPrompts prompts;
  testkit::LiveTestWindow& first = openRow(GetParam());
  const QString subkey = first.settings().subkey();
  const QRect screen = available();
  const QSize smallest = first.minimumSizeHint().expandedTo(first.minimumSize());
  window->close();
  for (const QRect& kept : {QRect(screen.left() - 400, screen.top() - 300, screen.width() + 1000, screen.height() + 800),
                            QRect(screen.right() - 50, screen.bottom() - 40, smallest.width(), smallest.height())}) {
    SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(kept.x()).arg(kept.y()).arg(kept.width()).arg(kept.height()).toStdString());
    SettingsStore::writeInt(subkey, QStringLiteral("WindowX"), kept.x());
    SettingsStore::writeInt(subkey, QStringLiteral("WindowY"), kept.y());
    SettingsStore::writeInt(subkey, QStringLiteral("WindowWidth"), kept.width());
    SettingsStore::writeInt(subkey, QStringLiteral("WindowHeight"), kept.height());
    testkit::LiveTestWindow& w = openRow(GetParam());
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(w.frameGeometry())) << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
                                                    << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    window->close();
  }
}

// Every line a window says what it waits for or what happened in: however long what it says, the
// window keeps its size.
TEST_P(WindowPlace, NoTextOfAMessageLineMakesTheWindowWiderOrTaller) {
  ScriptedPrompts prompts;
  testkit::LiveTestWindow& w = openRow(GetParam());
  chooseAll(w);
  QApplication::processEvents();
  const QSize before = w.size();
  const QString longest =
      QStringLiteral("Prova non memorizzata: Selezionare persona, tipo di test ed esercizio ").repeated(6).trimmed();
  int lines = 0;
  for (const char* name : {"STATUSLINE", "INFOSTRING", "INFOSTR", "TRAINSTATUS", "FPINFO", "FTMESSAGE"}) {
    auto* line = w.findChild<QLabel*>(QString::fromLatin1(name));
    if (!line || !line->isVisibleTo(&w)) continue;
    ++lines;
    for (const QString& text : {QStringLiteral("Beendet!"), longest}) {
      line->setText(text);
      QApplication::processEvents();
      EXPECT_EQ(w.size(), before) << name << ": " << text.size() << " characters";
    }
  }
  EXPECT_GT(lines, 0);
  window->close();
}

INSTANTIATE_TEST_SUITE_P(EveryLiveWindow, WindowPlace, ::testing::ValuesIn(kLiveWindows), rowName);

}  // namespace
}  // namespace kinovar::testing
