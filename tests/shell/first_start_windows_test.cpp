// The small windows a new user meets first: the unit model question and the About window stand
// centred over the main frame, are wide enough for their titles, and close with Enter or Escape
// as their buttons say; the registers and the About window are owned by the frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "shell/about_window.h"
#include "shell/main_frame.h"
#include "shell/select_kv_type.h"
#include "shell/window_entry_points.h"
#include "presenters/window_owner.h"
#include "shell_fixture.h"

namespace kinovar {
namespace {

using testing::ShellFixture;

// The frame gets a fixed place and size, is shown, and is set as the main window so dialogs can be
// placed over it; the destructor clears that setting.
class FirstStartWindows : public ::testing::Test {
 protected:
  FirstStartWindows() {
    frame.setGeometry(60, 40, 640, 480);
    frame.show();
    setMainWindow(&frame);
  }
  ~FirstStartWindows() override { setMainWindow(nullptr); }

  // A window passes if its top-level parent is the frame, its centre lies within 2 pixels
  // (Manhattan) of the frame's centre, and it is wider than its title measured in its own font.
  void expectCentredAndWideEnough(QWidget* window) {
    EXPECT_EQ(window->window()->parentWidget(), &frame);
    EXPECT_LE((window->geometry().center() - frame.geometry().center()).manhattanLength(), 2)
        << window->objectName().toStdString();
    const int title = QFontMetrics(window->font()).horizontalAdvance(window->windowTitle());
    EXPECT_GT(window->width(), title) << window->objectName().toStdString();
  }

  // Declared before frame, so it is built first and destroyed after the frame.
  ShellFixture f;
  MainFrame frame;
};

TEST_F(FirstStartWindows, TheModelQuestionClosesWithEnterOnceAModelIsChosenAndWithEscape) {
  struct Case {
    const char* choose;
    Qt::Key key;
    bool closes;
    int model;
  };
  // Enter without a model keeps the dialog open and leaves model 0; choosing Q73 and pressing
  // Enter closes it with model 4; Escape closes it and leaves model 0.
  for (const Case& c : {Case{nullptr, Qt::Key_Return, false, 0}, Case{"Q73", Qt::Key_Return, true, 4},
                        Case{nullptr, Qt::Key_Escape, true, 0}}) {
    unitLink().kvType = 0;
    bool closed = false;
    // SelectKVType runs the dialog modally, so this zero-delay timer fires inside its event loop
    // while the dialog is up. Any dialog still open is rejected so the call can return.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      expectCentredAndWideEnough(dialog);
      // Which model is which cable.
      auto* hint = dialog->findChild<QLabel*>(QStringLiteral("CONNECTIONHINT"));
      ASSERT_TRUE(hint);
      EXPECT_TRUE(hint->text().contains(QStringLiteral("USB")));
      EXPECT_TRUE(hint->text().contains(QStringLiteral("Q62x")));
      QWidget* focus = QApplication::focusWidget();
      if (c.choose) {
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
          if (radio->text() == QLatin1String(c.choose)) radio->click();
      }
      // The key goes to the focused widget if there is one, otherwise to the dialog itself.
      QTest::keyClick(focus ? focus : dialog, c.key);
      closed = !dialog->isVisible();
      if (!closed) dialog->reject();
    });
    SelectKVType(nullptr);
    EXPECT_EQ(closed, c.closes) << c.key << " " << (c.choose ? c.choose : "none");
    EXPECT_EQ(unitLink().kvType, c.model);
  }
}

TEST_F(FirstStartWindows, TheAboutWindowStandsOverTheFrameAndClosesWithEnterOrEscape) {
  WindowEntryPoints::provideThread(QStringLiteral("AboutWindow"), AboutWindow);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    // Each key is tried on a freshly opened About window.
    frame.menuAction(-56)->trigger();  // "&About Kinovar"
    QPointer<QWidget> about = WindowEntryPoints::threadWindows().value(0);
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isWindow());
    expectCentredAndWideEnough(about);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : about.data(), key);
    // Deferred deletes are delivered so the QPointer reads null only if the window was really
    // deleted, not just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about) << key;
  }
  WindowEntryPoints::withdraw(QStringLiteral("AboutWindow"));
}

TEST_F(FirstStartWindows, ARegisterIsOwnedByTheFrame) {
  // The entry point builds a dialog with no parent; the test expects it to end up a top-level
  // window parented to the frame.
  WindowEntryPoints::provideThread(QStringLiteral("BrowseAthletes"), [](ThreadContext&) {
    auto* window = new QDialog;
    window->setWindowTitle(QStringLiteral("Browse file"));
    return static_cast<QWidget*>(window);
  });
  frame.menuAction(-2)->trigger();  // "&Person file"
  QPointer<QWidget> browse = WindowEntryPoints::threadWindows().value(0);
  ASSERT_TRUE(browse);
  EXPECT_EQ(browse->parentWidget(), &frame);
  EXPECT_TRUE(browse->isWindow());
  EXPECT_TRUE(browse->isVisible());
  WindowEntryPoints::closeThreadWindows();
  WindowEntryPoints::withdraw(QStringLiteral("BrowseAthletes"));
}

TEST_F(FirstStartWindows, TheToolbarButtonsShowTheirText) {
  for (QToolButton* button : frame.findChildren<QToolButton*>()) {
    // Only the button whose default action is named BUTTONEXIT is checked. The test returns at the
    // first match, and ADD_FAILURE is reached only when no such button exists.
    if (!button->defaultAction() || button->defaultAction()->objectName() != QLatin1String("BUTTONEXIT")) continue;
    EXPECT_NE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(button->text(), QStringLiteral("Exit"));
    return;
  }
  ADD_FAILURE() << "no Exit button on the toolbar";
}

}  // namespace
}  // namespace kinovar
