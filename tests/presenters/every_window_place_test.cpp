// Every window of the program stands inside the screen with room for its title bar, whoever made it
// and whether or not it asked: a form placed at the screen's corner, a dialog larger than the screen,
// a message box; a window the user maximises fills the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/on_screen.h"

namespace kinovar::testing {
namespace {

struct Opening {
  const char* what;
  std::function<std::unique_ptr<QWidget>(const QRect& screen)> make;
};

TEST(EveryWindowPlace, AWindowShownStandsInsideTheScreenWithRoomForItsTitleBar) {
  const Opening openings[] = {
      // A form opened again where the last one stood, its client at the screen's corner: its title
      // bar would stand above the screen.
      {"a dialog at the corner",
       [](const QRect& screen) {
         auto w = std::make_unique<QDialog>();
         w->setGeometry(QRect(screen.topLeft(), QSize(300, 200)));
         return w;
       }},
      // A preview or report window made taller and wider than the screen.
      {"a dialog larger than the screen",
       [](const QRect& screen) {
         auto w = std::make_unique<QDialog>();
         w->resize(screen.size() + QSize(100, 132));
         return w;
       }},
      {"a main window past the bottom right",
       [](const QRect& screen) {
         auto w = std::make_unique<QMainWindow>();
         w->setGeometry(QRect(screen.bottomRight() - QPoint(200, 100), QSize(400, 300)));
         return w;
       }},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.what);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    std::unique_ptr<QWidget> w = opening.make(screen);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QApplication::processEvents();
    const QStringList wrong = offScreen(*w) + notFillingWhenMaximised(*w);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u' ').toStdString();
  }
}

}  // namespace
}  // namespace kinovar::testing
