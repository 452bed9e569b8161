/*
 * Tests SelectComPortWindow and the SelectComPort entry: which ports a probe reports, when the
 * list refreshes itself, what choosing a row stores, and what closing the window does to the link.
 * SetUp swaps in a clock that the test moves by hand. It also points all ten ComPort settings at
 * paths that do not exist, so no port is found unless a test rewrites a setting. Closing the
 * window tries to open the chosen port, so tests that close it without a unit keep a
 * ScriptedPrompts to take the message.
 */
#include "link_windows/select_com_port_window.h"

#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimer>
#include <QListWidget>
#include <QPointer>

#include "core/thread_context.h"
#include "platform/prompt.h"
#include "presenters/window_owner.h"
#include "link_windows/link_windows.h"
#include "window_link_fixture.h"

namespace kinovar::testing {
namespace {

using namespace std::chrono_literals;

class SelectComPortTest : public WindowLinkTest {
 protected:
  void SetUp() override {
    WindowLinkTest::SetUp();
    setLinkClock(&clock);  // the probe's time is what the test says it is
    for (int k = 1; k <= 10; ++k)
      SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort%1").arg(k),
                               home.path(QStringLiteral("none%1").arg(k)));
  }
  // Collects the list's row texts in order, so whole lists can be compared.
  static QStringList rows(QWidget* window) {
    QStringList texts;
    auto* list = child<QListWidget>(window, "LIST");
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
};

// A probe that moves the clock by 100 hundredths still lets the next timer tick refresh the list.
// At 101 hundredths the list waits for the Refresh button, which is shown only in that case. The
// first tick refreshes either way, so the probe count is 2 or 1.
TEST_F(SelectComPortTest, AQuickProbeRefreshesEverySecondASlowOneWaitsForTheButton) {
  struct Case { int32_t probeTime; bool automatic; };
  for (const Case c : {Case{100, true}, Case{101, false}}) {
    int probes = 0;
    SelectComPortWindow window(nullptr, [&] {
      ++probes;
      clock.now += c.probeTime;
      // Bits 2 and 9 are cleared, the bits for COM3 and COM10, which are the two rows that appear.
      return uint16_t(0x03FF & ~0x0204);  // COM3 and COM10 open
    });
    window.show();
    window.onTimer();  // the first timer event always refreshes
    EXPECT_EQ(rows(&window), (QStringList{QStringLiteral("COM3"), QStringLiteral("COM10")}));
    window.onTimer();
    EXPECT_EQ(probes, c.automatic ? 2 : 1) << c.probeTime;
    EXPECT_EQ(child<QPushButton>(&window, "BUTTONREFRESH")->isVisible(), !c.automatic) << c.probeTime;
    ScriptedPrompts prompts;  // the close tries COM0
    window.reject();
    settle();
  }
}

// Opening the window releases the link's handle, so the probe finds the unit's own port free and
// selects its row. Picking a row writes the port to the link, the Globals setting and the label,
// and accepting the window reopens the link on that port.
TEST_F(SelectComPortTest, TheChosenPortIsStoredAndOpenedWhenTheWindowCloses) {
  unitsim::Options serial;
  serial.personality = unitsim::Personality::Serial;
  auto unit = startUnit(serial);
  // COM3 is the only setting that leads to a real device, the simulated serial unit.
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort3"), QString::fromStdString(unit->devicePath()));
  unitLink().kvType = 1;
  unitLink().comPort = 3;
  ASSERT_EQ(finish(OpenComUnit()), LinkOutcome::Done);
  ASSERT_GT(unitLink().unitHandle, 0);

  ScriptedPrompts prompts;
  SelectComPortWindow window;
  settle();
  EXPECT_EQ(unitLink().unitHandle, 0);  // released, so the probe finds the link's own port free
  window.refreshList();
  ASSERT_EQ(rows(&window), QStringList{QStringLiteral("COM3")});
  EXPECT_EQ(child<QListWidget>(&window, "LIST")->currentRow(), 0);  // the port in use is marked

  // Zeroed so that the check below shows the selection wrote the port back.
  unitLink().comPort = 0;
  // Moving to row -1 first makes the switch back to row 0 a real change, so the window reacts even
  // though row 0 was already current.
  child<QListWidget>(&window, "LIST")->setCurrentRow(-1);
  child<QListWidget>(&window, "LIST")->setCurrentRow(0);
  EXPECT_EQ(unitLink().comPort, 3);
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("Globals"), QStringLiteral("ComPort")), QStringLiteral("3"));
  EXPECT_EQ(text(&window, "GLO:COMPORT"), QStringLiteral("3"));
  // Cleared so that the wait below sees only bytes sent after the reopen.
  unit->clearReceived();
  window.accept();
  settle();
  EXPECT_GT(unitLink().unitHandle, 0);
  EXPECT_TRUE(unit->waitForReceived(5, 30s));  // the serial unit's reset after the open
  EXPECT_TRUE(prompts.shown().empty());
}

// With no port listed, closing shows the not-available message and leaves the link with a negative
// handle.
TEST_F(SelectComPortTest, ClosingWithoutAPortSaysSo) {
  ScriptedPrompts prompts;
  unitLink().kvType = 1;
  SelectComPortWindow window;
  window.refreshList();
  EXPECT_TRUE(rows(&window).isEmpty());
  window.reject();
  settle();
  EXPECT_EQ(prompts.texts(),
            QStringList{QStringLiteral("The selected COM port is not available or Kinovar is not connected")});
  EXPECT_LT(unitLink().unitHandle, 0);
}

// SelectComPort blocks in the modal window, so the checks run from a zero-delay timer inside its
// event loop. For Return and then Escape, the window must be parented to the frame, centred within
// 2 pixels, wider than its title text, and closed by the key alone.
TEST_F(SelectComPortTest, StandsCentredOverTheFrameAndClosesWithEnterOrEscape) {
  QWidget frame;
  frame.setWindowTitle(QStringLiteral("Kinovar - Tavrix"));
  frame.setGeometry(60, 40, 640, 480);
  frame.show();
  setMainWindow(&frame);
  ScriptedPrompts prompts;  // every close tries the port, which is not there
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    bool closed = false;
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(window);
      EXPECT_EQ(window->parentWidget(), &frame);
      EXPECT_LE((window->geometry().center() - frame.geometry().center()).manhattanLength(), 2);
      EXPECT_GT(window->width(), QFontMetrics(window->font()).horizontalAdvance(window->windowTitle()));
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // The key goes to the focused widget if there is one, as a real key press would.
      QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : window, &press);
      closed = !window->isVisible();
      // Closing the window here keeps SelectComPort from waiting forever if the key did nothing,
      // so the loop can go on to the next key.
      if (!closed) window->reject();
    });
    SelectComPort();
    EXPECT_TRUE(closed) << key;
  }
  setMainWindow(nullptr);
}

// The capture window is created, titled No function, and deletes itself when closed, so the
// guarded pointer is null once deferred deletions have run.
TEST_F(SelectComPortTest, TheVideoCaptureWindowOnlySaysThereIsNoFunction) {
  ThreadContext context(QStringLiteral("RuzevaCaptureOCX"));
  QPointer<QDialog> window = RuzevaCaptureOCX(context);
  ASSERT_TRUE(window);
  window->show();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("No function"));
  EXPECT_EQ(text(window, "NOFUNCTION"), QStringLiteral("The function does not exist in this version"));
  window->close();  // what a test window's close request does
  // Runs the deferred deletions now instead of waiting for the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
}

}  // namespace
}  // namespace kinovar::testing
