// Every live test window opened from the main window's menu, run in its own modal loop as the user
// meets it (its timer ticking, real message boxes), and closed with its title bar's close box at a
// moment of its road: the unit gone with its message open, a question of the window open, a save
// under way, a park that fails. A close asked while the window's own message is open is kept until
// the message is answered, and then closes the window: the road waits for that, not for a time.
// Each time the window's loop ends, no box is left open or hidden, and the main window's menu opens
// the window again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <functional>

#include "jump_windows/jump_test_window.h"
#include "load_windows/load_test_window.h"
#include "platform/prompt.h"
#include "presenters/window_owner.h"
#include "shell/main_frame.h"
#include "shell/menu_definition.h"
#include "support/read_only_parking.h"
#include "testkit/test_window_services.h"
#include "window_life/live_windows.h"

namespace kinovar::testing {
namespace {

using namespace std::chrono_literals;

QMessageBox* openBox() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
  return nullptr;
}

bool anyBoxAlive() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMessageBox*>(widget)) return true;
  return false;
}

void clickBox(QMessageBox* box, PromptButton answer) {
  const QString caption = PromptService::caption(answer);
  for (QAbstractButton* button : box->buttons())
    if (button->text() == caption) return button->click();
  ADD_FAILURE() << "no button " << caption.toStdString() << " in " << box->text().toStdString();
  box->buttons().front()->click();
}

// The close box of a window's title bar: the window system's close request. A window whose own
// message is open waits until it is answered, then closes.
void closeBox(QWidget* window) {
  if (window && window->windowHandle()) window->windowHandle()->close();
}

// Steps taken inside the loops of the road, one after the other, each once what it waits for
// holds; after the last, the road waits for the window's loop to end (a close that parks trials
// the unit measured meanwhile says so, and is answered). A road whose next step or end does not
// come in time fails, and its boxes and windows are closed by force so that the test ends.
class Road {
 public:
  static QString keptTrialsTitle() { return PromptService::translate(QStringLiteral("Unsaved trials kept")); }

  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> take;
  };
  Road& then(std::string what, std::function<bool()> ready, std::function<void()> take = {}) {
    steps_.push_back({std::move(what), std::move(ready), std::move(take)});
    return *this;
  }

  // Runs `start`, which returns once the windows it opened are closed; false when a step did not
  // come within `limit` or steps were left when it returned.
  bool run(const std::function<void()>& start, std::chrono::milliseconds limit = 30s) {
    size_t next = 0;   // steps whose moment has come
    size_t taken = 0;  // and been acted on
    bool stuck = false;
    // A step not yet taken when the window's loop ended dies with the road: the next road's window
    // is not its own.
    QObject road;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (stuck) {
        rescue();
        return;
      }
      if (QMessageBox* box = openBox(); taken == steps_.size() && box && box->windowTitle() == keptTrialsTitle()) {
        clickBox(box, ButtonOk);
        return;
      }
      if (next == taken && next < steps_.size() && steps_[next].ready()) {
        // Taken from the loop, not from this watch: a step that opens a box runs the box's loop,
        // and the watch would not fire again inside it.
        const Step& step = steps_[next++];
        QTimer::singleShot(0, &road, [&taken, take = step.take] {
          ++taken;
          if (take) take();
        });
        return;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        stuck = true;
        ADD_FAILURE() << "the road stopped before: " << (next < steps_.size() ? steps_[next].what : "its end");
      }
    });
    watch.start();
    start();
    watch.stop();
    if (taken < steps_.size() && !stuck) ADD_FAILURE() << "the window closed before: " << steps_[taken].what;
    return !stuck && taken == steps_.size();
  }

 private:
  static void rescue() {
    if (QMessageBox* box = openBox()) return box->reject();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<testkit::KitWindow*>(widget) && widget->isVisible()) widget->hide();
  }

  std::vector<Step> steps_;
};

enum class Moment { UnitGone, QuestionOpen, SaveUnderWay, ParkFails };
const char* nameOf(Moment m) {
  switch (m) {
    case Moment::UnitGone: return "the unit gone";
    case Moment::QuestionOpen: return "a question open";
    case Moment::SaveUnderWay: return "a save under way";
    case Moment::ParkFails: return "a park that fails";
  }
  return "";
}

class WindowClose : public LiveWindows, public ::testing::WithParamInterface<LiveWindowRow> {
 protected:
  void SetUp() override {
    LiveWindows::SetUp();
    testkit::testWindowServices().timerTicks = true;  // the window's own timer, as in the program
    frame = std::make_unique<MainFrame>();
    setMainWindow(frame.get());
    frame->show();
    for (const MenuItem& item : mainMenu())
      if (item.procedure && QLatin1String(item.procedure) == QLatin1String(GetParam().procedure)) menuItem = item.control;
    ASSERT_NE(menuItem, 0) << "no menu item opens " << GetParam().procedure;
  }
  void TearDown() override {
    setMainWindow(nullptr);
    frame.reset();
    LiveWindows::TearDown();
  }

  // The row's window as the menu opened it, shown (null before, and once it is gone).
  testkit::LiveTestWindow* shown() const {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == QLatin1String(GetParam().procedure) && widget->isVisible())
        return qobject_cast<testkit::LiveTestWindow*>(widget);
    return nullptr;
  }
  bool measuring() const {
    testkit::LiveTestWindow* w = shown();
    return w && w->polling() && !openBox();
  }
  // Chooses from the menu and takes the road's steps until the window's loop ends.
  bool chooseFromMenu(Road& road) {
    return road.run([this] { frame->menuAction(menuItem)->trigger(); });
  }

  // The window's loop has ended and left nothing: no box shown or hidden, nothing modal, and the
  // menu opens the window again, which shows and closes.
  void expectMainWindowAnswers() {
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(anyBoxAlive());
    EXPECT_EQ(PromptService::openPrompts(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    startRowUnit(GetParam());
    Road again;
    again.then("the window opens again", [this] { return measuring(); }, [this] { closeBox(shown()); });
    EXPECT_TRUE(chooseFromMenu(again));
    EXPECT_FALSE(anyBoxAlive());
  }

  // Trials the window measured, listed and not saved: jumps of the jump window, lifts of the load
  // window (the two windows that park their lists); a unit held sends once the choices are made.
  void measureTrials(Road& road) {
    road.then("the window measures", [this] { return measuring(); },
              [this] {
                testkit::LiveTestWindow* w = shown();
                chooseAll(*w);
                if (auto* jump = qobject_cast<jump_windows::JumpTestWindow*>(w))
                  jump->chooseJumpType(jump_test::JumpType::CounterMovementJump);
                if (auto* load = qobject_cast<load_windows::LoadTestWindow*>(w)) load->chooseTestType(1);
              })
        // The trials follow the choices, once the family is armed: the first is measured.
        .then("the unit let go", [this] { return shown() && letGoOnceArmed(*shown(), *unit); })
        .then("a trial listed", [this] { return listed() > 0; });
  }
  size_t listed() const {
    testkit::LiveTestWindow* w = shown();
    if (auto* jump = qobject_cast<jump_windows::JumpTestWindow*>(w)) return jump->test().lists.rowCount();
    if (auto* load = qobject_cast<load_windows::LoadTestWindow*>(w)) return load->test().concentric.size();
    return 0;
  }
  // Saves the listed trials as the window's Save button does, from the window's loop.
  void pressSave() {
    testkit::LiveTestWindow* w = shown();
    QMetaObject::invokeMethod(
        w,
        [w] {
          if (auto* jump = qobject_cast<jump_windows::JumpTestWindow*>(w))
            jump->save(jump_test::JumpType::CounterMovementJump);
          if (auto* load = qobject_cast<load_windows::LoadTestWindow*>(w)) load->saveList(load_test::LoadTestType::Concentric);
        },
        Qt::QueuedConnection);
  }
  static const char* savedTable(const LiveWindowRow& row) {
    return QLatin1String(row.procedure) == QLatin1String("TestJump") ? "JumpTest1" : "TESTDATA";
  }

  std::unique_ptr<MainFrame> frame;
  int menuItem = 0;
};

TEST_P(WindowClose, ClosedAtEveryMomentTheWindowLeavesTheMainWindowAnswering) {
  const LiveWindowRow& row = GetParam();
  const bool parks =
      QLatin1String(row.procedure) == QLatin1String("TestJump") || QLatin1String(row.procedure) == QLatin1String("TestLoadBasic");
  for (const Moment moment : {Moment::UnitGone, Moment::QuestionOpen, Moment::SaveUnderWay, Moment::ParkFails}) {
    if (moment == Moment::UnitGone && row.model == 0) continue;
    if ((moment == Moment::SaveUnderWay || moment == Moment::ParkFails) && !parks) continue;
    SCOPED_TRACE(nameOf(moment));
    // Where the window measures trials, the unit holds them until the choices are made: what it
    // sent before would be read at the choices, for nobody.
    holdUnits = moment == Moment::SaveUnderWay || moment == Moment::ParkFails;
    startRowUnit(row, moment != Moment::UnitGone);
    Road road;
    std::unique_ptr<ReadOnlyParking> readOnly;
    switch (moment) {
      case Moment::UnitGone:
        road.then("the window measures", [this] { return measuring(); }, [this] { unit->stop(); })
            .then("the unit's loss told", [] { return openBox() != nullptr; },
                  [this] {
                    closeBox(shown());  // while the message is open
                    closeBox(shown());
                    clickBox(openBox(), ButtonOk);  // and the window closes
                  });
        break;
      case Moment::QuestionOpen:
        road.then("the window measures", [this] { return measuring(); },
                  [this] {
                    QPointer<testkit::LiveTestWindow> w = shown();
                    QMetaObject::invokeMethod(
                        w, [w] {
                          PromptService::ask({.title = QStringLiteral("Question"),
                                              .text = QStringLiteral("All tests in list will be saved. OK?"),
                                              .icon = PromptIcon::Question,
                                              .buttons = ButtonYes | ButtonNo,
                                              .defaultButton = ButtonYes,
                                              .window = w});
                        },
                        Qt::QueuedConnection);
                  })
            .then("the question open", [] { return openBox() != nullptr; },
                  [this] {
                    closeBox(shown());
                    closeBox(shown());
                    clickBox(openBox(), ButtonNo);  // and the window closes
                  });
        break;
      case Moment::SaveUnderWay:
        measureTrials(road);
        road.then("the trials listed", [this] { return shown() != nullptr; }, [this] { pressSave(); })
            .then("the save asks", [] { return openBox() != nullptr; },
                  [this] {
                    closeBox(shown());
                    clickBox(openBox(), ButtonYes);  // the window saves, then closes
                  });
        break;
      case Moment::ParkFails:
        measureTrials(road);
        road.then("the trials listed", [this] { return shown() != nullptr; },
                  [this, &readOnly] {
                    readOnly = std::make_unique<ReadOnlyParking>();
                    closeBox(shown());
                  })
            .then("the failed park asked about", [] { return openBox() != nullptr; },
                  [this] {
                    closeBox(shown());  // again, while the question is open
                    clickBox(openBox(), ButtonYes);
                  });
        break;
    }
    EXPECT_TRUE(chooseFromMenu(road));
    readOnly.reset();
    if (moment == Moment::SaveUnderWay) {
      EXPECT_FALSE(storedRows(savedTable(row)).empty());
    }
    expectMainWindowAnswers();
  }
}

// A stray Escape ends no test: the window measuring with its choices made stays open, and its close
// box still closes it.
TEST_P(WindowClose, EscapeLeavesTheWindowOpen) {
  ScriptedPrompts prompts;
  testkit::LiveTestWindow& w = openRow(GetParam());
  chooseAll(w);
  QTest::keyClick(&w, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.finished());
  prompts.then(ButtonYes);  // the rows a window holds unparked may go
  closeBox(&w);
  EXPECT_TRUE(waitFor([&] { return !w.isVisible(); }));
}

INSTANTIATE_TEST_SUITE_P(EveryLiveWindow, WindowClose, ::testing::ValuesIn(kLiveWindows), rowName);

}  // namespace
}  // namespace kinovar::testing
