// The base of every live test window. A test window is called directly from the main menu and
// runs modally on the frame's logical thread. Its life:
//   opening  its LastTestNumbers element from the highest stored test number, its drop lists,
//            its settings subkey (bound variables, see window_settings.h), the link held for the
//            test (link/link_hold.h) and started by the plan for the unit model in use, and the
//            timer armed; a window whose link cannot be opened posts itself a queued close and
//            never polls;
//   tick     the link's frame reader (link/frame_reader.h) takes what the reader thread queued
//            and hands each frame to onFrame(); frames lost on the way (an overrun of the receive
//            buffer, a damaged frame, stray bytes) are counted, logged and told to onStreamGap()
//            before the next frame, also when the window's own readers take the frames; the open
//            live graphs then repaint once; a unit that vanished is reported once (by the link)
//            and polled no more;
//   holds    while a question, form or side dialog of the window is open (a prompt anywhere, or
//            holdTicks()/execModal() of the window) no tick runs; the unit's bytes wait in the
//            link's receive buffer and are read afterwards. A prompt holds the ticks by itself:
//            holdTicks() is for the window's own dialogs and forms, never around a prompt;
//   closing  every way out (close box, Escape, the Close item, a posted close) ends in done():
//            while a tick or a hold is open the close waits for it, so a tick never resumes on a
//            closed window; then parkUnsaved() (the window moves its unsaved rows away), and only
//            when something stays unsaved "Unsaved data will be lost, OK?" (No keeps it open);
//            then closing(), the rectangles of the open live graphs read back, the settings
//            written, ResetUnit (unless the window opts out) and the window's children (result
//            chart, help) released with it.
// Keys: no push button of a test window is a default button, Return and Enter click nothing, and
// Escape takes the close road above.
#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "charts/live_graph.h"
#include "core/last_test_numbers.h"
#include "link/frame_reader.h"
#include "link/link_hold.h"
#include "link/link_worker.h"
#include "platform/help_viewer.h"
#include "trials/window_settings.h"

namespace kinovar::testkit {

// How a window starts the unit, per model.
struct LinkStartPlan {
  // Model 1 (serial unit): ResetUnit, the COM port picker when no port is chosen, these texts
  // (each followed by CR).
  std::vector<std::string> serialTexts{};
  // Models 2 to 6 (USB units): ResetUnit, OpenUsbUnit, these commands (code, argument).
  std::vector<std::pair<uint8_t, uint8_t>> usbCommands{};
  // The serial unit on the chosen COM port whatever the model (the stair test); the next
  // window's start opens the USB unit again.
  bool serialWhateverModel = false;
};

struct TestWindowSpec {
  QString procedure;       // "TestJump"
  QString caption;         // translated when shown
  QString settingsKey;     // "JumpSetup"
  std::optional<TestFamily> family{};  // the LastTestNumbers element the window numbers from
  QString headerTable{};   // whose highest test number sets it
  QString numberField{};   // "JUMP1:TESTNO"
  bool usesUnit = true;    // the shuttle run and the reaction test need none
  LinkStartPlan link{};
  int tickHundredths = 5;  // 5 or 10
  bool resetUnitOnClose = true;  // the Fitts test leaves the unit streaming
  FrameRule frames{};      // link/frame_reader.h; serial windows take FrameFormat::Com
  QString helpTopic{};     // "1084.htm"
};

// Frames lost on the way since the window opened.
struct StreamGaps {
  uint64_t overruns = 0;       // ticks whose read found the receive buffer had overflowed
  uint64_t damagedFrames = 0;  // frames the line cut short
  uint64_t droppedBytes = 0;   // stray bytes where a frame should have started
  uint64_t lostFrames = 0;     // frames lost as far as the bytes tell (StreamGap::lostFrames)
};

class TestWindow : public QDialog {
  Q_OBJECT
 public:
  TestWindow(TestWindowSpec spec, QWidget* parent = nullptr);
  ~TestWindow() override;

  // Opens as the menu does and runs modally until the window closes.
  int run();
  // The opening steps alone (the test harness shows the window itself and ticks it).
  void openTest();
  // One timer tick; public so that tests tick without waiting on the clock.
  void tick();

  const TestWindowSpec& spec() const { return spec_; }
  // Whether the window reads the unit on its ticks (from the link start on, until it vanished or
  // the window closed).
  bool polling() const { return polling_; }
  // Whether the link start has gone through (it runs on the link worker; polling begins then).
  bool linkStarted() const { return linkStarted_; }
  // Whether the closing steps have run.
  bool finished() const { return finished_; }

  // Holds the ticks while it lives (holds count). A dialog that reads the stream itself borrows
  // reader() meanwhile and leaves in it only bytes that follow what it read.
  class TickHold {
   public:
    explicit TickHold(TestWindow& window);
    ~TickHold();
    TickHold(const TickHold&) = delete;
    TickHold& operator=(const TickHold&) = delete;

   private:
    QPointer<TestWindow> window_;
  };
  [[nodiscard]] TickHold holdTicks() { return TickHold(*this); }
  // Runs a dialog of the window modally with the ticks held.
  int execModal(QDialog& dialog);

  const StreamGaps& streamGaps() const { return gaps_; }
  FrameReader& reader() { return reader_; }
  trials::WindowSettings& settings() { return settings_; }
  HelpViewer& help() { return help_; }

 protected:
  // What a window adds to the common life; every one is optional.
  virtual void fillDropLists() {}
  // Checked after the settings are bound, before the link starts: false leaves the link alone and
  // closes the window (the window has told the user why).
  virtual bool readyToStart() { return true; }
  virtual void bindSettings(trials::WindowSettings&) {}
  // At the start of a tick, before the frames are read (what the unit is sent first).
  virtual void beforeTick() {}
  // After the link start went through, before the first tick (the commands of the mode the
  // window opens in can go out here).
  virtual void linkReady() {}
  // Reads the tick's frames: by default every frame the rule allows goes to onFrame(); a window
  // whose readers take the frame reader themselves overrides it (their reading function gets the
  // gaps too: FrameReader::tick(onFrame, onGap)).
  virtual ReadTick readFrames();
  virtual void onFrame(std::span<const uint8_t> payload) { (void)payload; }
  // Frames were lost before the next frame (for an overrun, before this tick's first frame),
  // whichever reader takes the frames: a window that sums or times the stream starts over from
  // the next frame, or accounts for the frames lost.
  virtual void onStreamGap(const StreamGap& gap) { (void)gap; }
  virtual void afterTick() {}
  // Called first when the window closes: moves the unsaved rows where the next opening finds
  // them (parking); true when nothing unsaved is left. A window that cannot park says whether
  // it holds unsaved rows.
  virtual bool parkUnsaved() { return !hasUnsavedData(); }
  virtual bool hasUnsavedData() const { return false; }
  virtual void closing() {}

  // A live graph whose rectangle the window keeps: read back into `rect` at close when open.
  void trackGraph(charts::LiveFamily family, charts::GraphRect* rect);
  // What a live graph is told when a window opens it: the rate of its samples (the time axis) and
  // the Y range, and for the EMG traces their mode.
  struct GraphSetup {
    double samplesPerSecond = 100;
    float lower = 0;
    float upper = 100;
    charts::EmgMode emgMode = charts::EmgMode::Millivolt;
  };
  // Opens a live graph over the window, set up as told; an open one is set up again and left open.
  // Every live graph is forgotten when the window finishes (samples, range, rate, mode), so nothing
  // of one test carries into the next window's graphs.
  charts::LiveGraph& openGraph(charts::LiveFamily family, const GraphSetup& setup);
  // The start plan, for a window whose start commands depend on its settings (readyToStart()).
  LinkStartPlan& linkStart() { return spec_.link; }
  // A mode change while the window runs: the serial texts (model 1) or the USB commands go out on
  // the link worker followed by a purge, and the ticks read nothing until then; the bytes of the
  // old mode are dropped. `sent` runs once they went out; a link that fails is told and the
  // window closes.
  void changeMode(const LinkStartPlan& commands, std::function<void()> sent = {});
  bool changingMode() const { return changingMode_; }

  // Told once a close has parked the window's rows: how many trials were kept for whom, so that
  // they do not seem lost (a window's parkUnsaved() notes it).
  void noteParked(size_t trials, const QString& person);

  // The closing steps of a window deleted while it was never closed (its parent went, or its owner
  // dropped it): the unsaved rows parked as a close parks them, without the question, since the
  // window goes whatever the answer; then finish() as a close runs it. Called by the most derived
  // destructor (ClosedOnDelete), while every part of the window is still there.
  void closeUnclosed();

  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void setTestNumber();
  bool startLink();
  void startPolling();
  void stopPolling();
  bool busy() const;
  bool mayHoldTrials() const;
  void closeWhenFree(int result);
  void noteStreamGap(const StreamGap& gap);
  void bindPlace();
  void finish();

  TestWindowSpec spec_;
  trials::WindowSettings settings_;
  FrameReader reader_;
  HelpViewer help_;
  QTimer timer_;
  std::vector<std::pair<charts::LiveFamily, charts::GraphRect*>> graphs_;
  std::unique_ptr<LinkHold> hold_;
  LinkTicket start_ = LinkTicket::finished(LinkOutcome::Done);
  LinkTicket mode_ = LinkTicket::finished(LinkOutcome::Done);
  bool changingMode_ = false;
  int modeChanges_ = 0;
  bool opened_ = false;
  bool linkStarted_ = false;
  bool polling_ = false;
  bool ticking_ = false;
  int holds_ = 0;
  bool closeWaiting_ = false;
  bool finished_ = false;
  StreamGaps gaps_;
  QString parkedNote_;
  // Where the window stood and how large it was when it last closed (0: never closed yet).
  int32_t placeX_ = 0, placeY_ = 0, placeWidth_ = 0, placeHeight_ = 0;
  bool placed_ = false;
};

// A test window as provideTestWindow<Window> makes it: deleted without having been closed, it runs
// its closing steps first (closeUnclosed), so no unsaved row is lost with it.
template <class Window>
class ClosedOnDelete final : public Window {
 public:
  using Window::Window;
  ~ClosedOnDelete() override { this->closeUnclosed(); }
};

// Test windows by procedure name: the menu's entry points and the test harness make them here.
using TestWindowFactory = std::function<TestWindow*(QWidget* parent)>;
// Hands the window to the menu (its entry point runs it with runTestWindow) and to makeTestWindow.
void provideTestWindow(const QString& procedure, TestWindowFactory factory);
// The same for a window made from its parent alone, made so that a delete closes it first.
template <class Window>
void provideTestWindow(const QString& procedure) {
  provideTestWindow(procedure, [](QWidget* parent) -> TestWindow* { return new ClosedOnDelete<Window>(parent); });
}
// A new window of that procedure (owned by the caller); null when none is provided.
TestWindow* makeTestWindow(const QString& procedure, QWidget* parent);
// Runs it modally as the menu does; false when none is provided.
bool runTestWindow(const QString& procedure, QWidget* parent);

}  // namespace kinovar::testkit
