// The base of every test, report and curve window (the registers, browses, setup and service
// windows are dialogs of their own libraries):
// the report and curve windows stand on it directly, the live test windows through LiveTestWindow
// (testkit/test_window.h), which adds the unit link, the frame reader and the ticks. Its life:
//   opening  the test numbers of the families it stores, its drop lists, its settings subkey (bound variables, see window_settings.h) with the
//            place it last stood, and its help topic; a window that is not ready to start posts
//            itself a queued close;
//   holds    while a question, form or side dialog of the window is open (a prompt anywhere, or
//            holdTicks()/execModal() of the window) the window is busy: a close waits for it;
//   closing  every way out (close box, Escape, the Close item, a posted close) ends in done():
//            while the window is busy the close waits, then beforeAction() (a live window reads
//            what waited in the port, so what was made before the close is parked with the rest),
//            then parkUnsaved() (the window moves its unsaved rows away, silently and whatever
//            the link's state), and only when something stays unsaved "Unsaved data will be
//            lost, OK?" (No keeps it open); then closing(), the settings written and the help
//            released with the window.
// Keys: no push button of the window is a default button, Return and Enter click nothing, F1 shows
// the help topic and Escape takes the close road above.
#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "platform/help_viewer.h"
#include "trials/test_numbers.h"
#include "trials/window_settings.h"

namespace kinovar::testkit {

struct KitWindowSpec {
  QString procedure;     // "SetupJumpTestReport"
  QString caption;       // translated when shown
  QString settingsKey;   // "JumpSetup"
  // The families whose test numbers the window's saves take, set when it opens.
  std::vector<trials::TestNumberSource> numbers{};
  QString helpTopic{};   // "1084.htm"
};

class KitWindow : public QDialog {
  Q_OBJECT
 public:
  KitWindow(KitWindowSpec spec, QWidget* parent = nullptr);
  ~KitWindow() override;

  // Opens as the menu does and runs modally until the window closes.
  int run();
  // The opening steps alone (the test harness shows the window itself).
  void openTest();

  const QString& procedure() const { return spec_.procedure; }
  // Whether the closing steps have run.
  bool finished() const { return finished_; }

  // Holds the window busy while it lives (holds count): a close waits for it, and a live test
  // window reads nothing meanwhile. A dialog that reads the stream itself borrows the live
  // window's reader() meanwhile and leaves in it only bytes that follow what it read.
  class TickHold {
   public:
    explicit TickHold(KitWindow& window);
    ~TickHold();
    TickHold(const TickHold&) = delete;
    TickHold& operator=(const TickHold&) = delete;

   private:
    QPointer<KitWindow> window_;
  };
  [[nodiscard]] TickHold holdTicks() { return TickHold(*this); }
  // Runs a dialog of the window modally with the window held.
  int execModal(QDialog& dialog);
  // The one road of an operator's action of the window (every push button made by
  // testkit::button() for it, the close in done()): beforeAction() first, then the action, so no
  // handler can act on the state from before what waited was read.
  void act(const std::function<void()>& action);

  trials::WindowSettings& settings() { return settings_; }
  HelpViewer& help() { return help_; }

 protected:
  // What a window adds to the common life; every one is optional.
  virtual void fillDropLists() {}
  // Checked after the settings are bound: false closes the window (the window has told the user
  // why).
  virtual bool readyToStart() { return true; }
  virtual void bindSettings(trials::WindowSettings&) {}
  // What a close leaves unsaved once the window parked what it could.
  enum class Unsaved {
    None,       // nothing: parked, saved, or never taken
    Held,       // rows the window does not park
    NotParked,  // the park failed: the rows are still in the window
  };
  // Called first when the window closes, whatever the link's state: moves the unsaved rows where
  // the next opening finds them (parking), silently. A window that does not park says whether it
  // holds unsaved rows.
  virtual Unsaved parkUnsaved() { return hasUnsavedData() ? Unsaved::Held : Unsaved::None; }
  virtual bool hasUnsavedData() const { return false; }
  virtual void closing() {}

  // The live test window's steps in the road above (LiveTestWindow); no other window has them.
  // Once the window is ready to start.
  virtual void startLive() {}
  // Before closing(): nothing more is read.
  virtual void stopLive() {}
  // After closing(), before the settings are written.
  virtual void releaseLive() {}
  // A tick under way, or a hold or prompt open: a close waits.
  virtual bool busy() const;
  // The window's last hold ended with no prompt open: what the ticks left unread can be read now,
  // before whatever follows the hold.
  virtual void holdsEnded() {}
  // An operator's action (a button, the close) is about to take effect: the live window reads what
  // waited in the port under the state in force until then (LiveTestWindow::readWhatWaited()).
  virtual void beforeAction() {}
  // The close road is under way (the park, its questions): nothing more is measured, whatever
  // they answer.
  bool leaving() const { return leaving_; }
  // Whether the window may hold rows it measured: only then are rows it does not park asked about
  // ("Unsaved data will be lost, OK?"). Rows whose park failed are asked about whatever this says.
  virtual bool mayHaveMeasured() const { return opened_; }
  // How long a close that waits on a busy window waits before it looks again.
  virtual int closeRetryMilliseconds() const { return 50; }
  bool opened() const { return opened_; }

  // Told once a close has parked the window's rows: how many trials were kept for whom, so that
  // they do not seem lost (a window's parkUnsaved() notes it).
  void noteParked(size_t trials, const QString& person);
  // The same for a window of several lists, only one of them shown: the kept trials by the test
  // they belong to (`test` as the window labels it), each test named, so trials of a list not on
  // the screen are not counted without a word of where they are.
  struct KeptTrials {
    QString test;
    size_t trials = 0;
  };
  void noteParked(const std::vector<KeptTrials>& kept, const QString& person);

  // The closing steps of a window deleted while it was never closed (its parent went, or its owner
  // dropped it): the unsaved rows parked as a close parks them, without the question, since the
  // window goes whatever the answer, and without a message box (a failure is logged); then
  // finish() as a close runs it. Called by the most derived destructor (ClosedOnDelete), while
  // every part of the window is still there.
  void closeUnclosed();

  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void closeWhenFree(int result);
  // parkUnsaved() once the window opened; nothing is held before.
  Unsaved parkIfOpened();
  // Whether what `left` says is unsaved would be lost with the window.
  bool losesRows(Unsaved left) const;
  // Whether the window may go with what `left` says is unsaved (asks when it would be lost).
  bool mayLeave(Unsaved left) const;
  void bindPlace();
  void finish();

  KitWindowSpec spec_;
  trials::WindowSettings settings_;
  HelpViewer help_;
  bool opened_ = false;
  int holds_ = 0;
  bool closeWaiting_ = false;
  bool leaving_ = false;
  bool finished_ = false;
  QString parkedNote_;
  // Where the window stood and how large it was when it last closed (0: never closed yet).
  int32_t placeX_ = 0, placeY_ = 0, placeWidth_ = 0, placeHeight_ = 0;
  bool placed_ = false;
};

// A window as provideTestWindow<Window> makes it: deleted without having been closed, it runs its
// closing steps first (closeUnclosed), so no unsaved row is lost with it.
template <class Window>
class ClosedOnDelete final : public Window {
 public:
  using Window::Window;
  ~ClosedOnDelete() override { this->closeUnclosed(); }
};

// Windows by procedure name: the menu's entry points and the test harness make them here.
using TestWindowFactory = std::function<KitWindow*(QWidget* parent)>;
// Hands the window to the menu (its entry point runs it with runTestWindow) and to makeTestWindow;
// `kind` is the window's class, when known.
void provideTestWindow(const QString& procedure, TestWindowFactory factory, const QMetaObject* kind = nullptr);
// The same for a window made from its parent alone, made so that a delete closes it first.
template <class Window>
void provideTestWindow(const QString& procedure) {
  provideTestWindow(
      procedure, [](QWidget* parent) -> KitWindow* { return new ClosedOnDelete<Window>(parent); },
      &Window::staticMetaObject);
}
// Every procedure provided so far, in order of their names, with the class of its window (null
// when not known).
std::vector<std::pair<QString, const QMetaObject*>> providedTestWindows();
// A new window of that procedure (owned by the caller); null when none is provided.
KitWindow* makeTestWindow(const QString& procedure, QWidget* parent);
// Runs it modally as the menu does; false when none is provided.
bool runTestWindow(const QString& procedure, QWidget* parent);

}  // namespace kinovar::testkit
