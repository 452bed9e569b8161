// The base of every live test window, on the kit window's open and close road
// (testkit/kit_window.h). A test window is called directly from the main menu and runs modally on
// the frame's logical thread. What it adds to the kit window's life:
//   opening  once ready, the link held for the test (link/link_hold.h) and started by the plan
//            for the unit model in use, and the timer armed; a window whose link cannot be opened
//            posts itself a queued close and never polls;
//   tick     the window reads through its family's reader (readFrames(): Read<Family>... of
//            src/<family>_test, which pins the family's frame rule on the window's frame reader
//            and hands the frames and the gaps between them to the family's logic); frames lost
//            on the way (an overrun of the receive buffer, a damaged frame, stray bytes) are also
//            counted and logged here, whichever reader takes the frames; the open live graphs
//            then repaint once; a unit that vanished is said once ("Kinovar is not connected",
//            here and nowhere else) and polled no more;
//   holds    while a question, form or side dialog of the window is open (a prompt anywhere, or
//            holdTicks()/execModal() of the window) no tick runs; the unit's bytes wait in the
//            link's receive buffer and are read afterwards. A prompt holds the ticks by itself:
//            holdTicks() is for the window's own dialogs and forms, never around a prompt;
//   closing  while a tick is open the close waits for it, so a tick never resumes on a closed
//            window; after closing(), the rectangles of the open live graphs read back, every
//            live graph forgotten, and ResetUnit (unless the window opts out).
// And two rules every live family keeps, owned here: what is under way ends with its choice
// (mayChangeChoice: underWay(), endUnderWay()), and the family arms again only once its line has
// been quiet for its own time (armWhenQuiet: lineQuiet(), arm(), hold()), so nothing a person did
// before is taken as the measurement of whoever is chosen next.
#pragma once
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charts/live_graph.h"
#include "core/last_test_numbers.h"
#include "link/frame_reader.h"
#include "link/link_hold.h"
#include "link/link_worker.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "testkit/kit_window.h"
#include "testkit/status_notes.h"
#include "trials/family_reader.h"
#include "trials/test_clock.h"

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

// procedure, caption, settingsKey, numbers and helpTopic are the kit window's (KitWindowSpec); the
// rest is the live test's.
struct TestWindowSpec {
  QString procedure;       // "TestJump"
  QString caption;         // translated when shown
  QString settingsKey;     // "JumpSetup"
  std::vector<trials::TestNumberSource> numbers{};  // the families whose test numbers it takes
  bool usesUnit = true;    // the shuttle run and the reaction test need none, but are timed by the tick
  LinkStartPlan link{};
  int tickHundredths = 5;  // 5 or 10
  bool resetUnitOnClose = true;  // the Fitts test leaves the unit streaming
  FrameRule frames{};      // link/frame_reader.h; serial windows take FrameFormat::Com
  QString helpTopic{};     // "1084.htm"
};

// What a change of choice changed: a person (a group change blanks the person, so it is one
// too), an exercise, or the window's own test type (a jump type, a start mode, a measure).
enum class ChoiceKind { Person, Exercise, TestType };
// What the status line says when a change of choice ended what was under way (choiceDropText()).
inline constexpr const char* kPersonChangedDrop = shownText("Person changed: test dropped");
inline constexpr const char* kExerciseChangedDrop = shownText("Exercise changed: test dropped");
inline constexpr const char* kTestTypeChangedDrop = shownText("Test type changed: test dropped");
const char* choiceDropText(ChoiceKind kind);
// What arms a family again (disarmedUntil()): the operator's Reset; an encoder that stands still
// (the load and rehab tests follow it until then).
inline constexpr const char* kResetArmsAgain = shownText("Reset arms the test again");
inline constexpr const char* kEncoderStill = shownText("Waiting for the encoder to stand still");
// What the line says while a family waits because its line keeps losing frames, not because
// anything moved (LineQuiet::losing): the person is not asked to stand still when they do.
inline constexpr const char* kFramesBeingLost = shownText("Frames are being lost on the line");
// How long an encoder stands still before its family is armed again: the person before has put the
// load down, not merely turned at the top of a lift.
inline constexpr double kEncoderStillSeconds = 1.0;

// The park or swap of the rows of the choice before (LiveTestWindow::mayChangeChoice): whether it
// can go through, asked before anything ends, and the hand-over itself; either may be left empty.
struct ChoiceHandOver {
  std::function<bool()> check{};
  std::function<bool()> run{};
};

// What a family's line says of its quiet (LiveTestWindow::lineQuiet()): whether it has been quiet
// for the family's own time, and what the status line says while the family waits for that.
struct LineQuiet {
  // Counted on the line by the family's logic, in the line's own time: the frames of a continuous
  // line, and on an event line the time between its bytes' arrivals and to where it was last heard,
  // however the ticks read it (held by a question, one event a tick); a gap that lost frames starts
  // it again.
  bool quiet = true;
  const char* awaited = nullptr;  // a shown text: "Waiting for the stairs to be clear"
  // The quiet last began again because frames were lost, not at a movement
  // (trials::QuietTime::losing()): the status line says kFramesBeingLost instead of `awaited`.
  bool losing = false;
};

// Frames lost on the way since the window opened.
struct StreamGaps {
  uint64_t overruns = 0;       // ticks whose read found the receive buffer had overflowed
  uint64_t damagedFrames = 0;  // frames the line cut short
  uint64_t droppedBytes = 0;   // stray bytes where a frame should have started
  uint64_t lostFrames = 0;     // frames lost as far as the bytes tell (StreamGap::lostFrames)
};

class LiveTestWindow : public KitWindow {
  Q_OBJECT
 public:
  LiveTestWindow(TestWindowSpec spec, QWidget* parent = nullptr);
  ~LiveTestWindow() override;

  // One timer tick; public so that tests tick without waiting on the clock.
  void tick();
  // Reads what the unit sent and the ticks left unread, all of it, as a tick reads it, under the
  // choices and arming in force now: each byte is judged under the state in force when it came,
  // however late it is read. Before an operator's action takes effect: as the last prompt is
  // answered or the last hold of the ticks ends (what came under a question came before its
  // answer, whatever the answer then does: a save, a reset, New test, a change), as a change of
  // choice begins, and as a button of the window or its close acts (KitWindow::act(), done()). The quiet an arming then waits for counts from there. Nothing while a tick
  // reads, a prompt or hold stands, the window closes, or it reads no unit.
  void readWhatWaited();

  const TestWindowSpec& spec() const { return spec_; }
  // Whether the window reads the unit on its ticks (from the link start on, until it vanished or
  // the window closed).
  bool polling() const { return polling_; }
  // Whether the link start has gone through (it runs on the link worker; polling begins then).
  bool linkStarted() const { return linkStarted_; }
  // Whether a mode change (changeMode()) is on its way to the unit: the ticks read nothing meanwhile.
  bool changingMode() const { return changingMode_; }
  // Whether the unit went away while the window was open: it is polled no more and nothing more is
  // measured, so whatever the window's line would say ("Ready" after a save or a reset too), it
  // says "Kinovar is not connected" until the window is opened again (unlessUnitGone()).
  bool unitGone() const { return unitGone_; }

  const StreamGaps& streamGaps() const { return gaps_; }
  FrameReader& reader() { return reader_; }
  // The clock of a family that stores when each trial was made: the day and time at which the
  // frame read last came off the line (trials::TestClock::atArrival), so that trials read late,
  // after a question held the ticks while the unit sent, keep the times they were made.
  trials::TestClock madeClock();

  // What is under way ends with its choice. A START that waits before its trial is stored (the
  // force platform's standing check, the advanced test's video wait, a jump on the force platform,
  // the rehab test's isometric START) or a measurement under way (a lift, a repetition, a run, a
  // climb, a jump in the air, a tapping test, a recording) belongs to the person, group, exercise
  // and test type shown when it began: a change of any of them ends it before the window resets,
  // parks or swaps for the next choice, so nothing of it is listed or stored under that choice.
  // True while a START waits or a measurement is under way for the choice shown. Every live window
  // answers, also one whose lists are closed while it measures.
  virtual bool underWay() const = 0;
  // The one road of a change of choice (the choice lists take it for a person, group or exercise,
  // a window's own control for its test type), in this order:
  //   0. what waited in the port is read under the choice shown (readWhatWaited()), and what comes
  //      while `ask` stands open is read as it is answered: it all came before the change;
  //   1. `ask`, the window's own question (it may refuse: nothing changes, and what is under way
  //      goes on for the same choice);
  //   2. `handOver.check`, whether the park or swap of the rows can go through (it may refuse, and
  //      has said why: nothing ends);
  //   3. what is under way ends (endUnderWay(choiceDropText(kind))), before the hand-over, since
  //      what a family keeps of it (a rebound test's jumps) goes with the rows;
  //   4. `handOver.run`, the park or swap (a failure the check could not foresee refuses the change
  //      and has said why; what ended stays ended).
  // True when the caller may take the change; the window then resets for the new choice and arms
  // the family through armWhenQuiet() where the choice arms it. `control` is the list or control
  // the operator changed: a reading in step 0 that closed it (a set began before the choice or
  // under its question) refuses the change, as the tick that read the same bytes first would have.
  [[nodiscard]] bool mayChangeChoice(ChoiceKind kind, const std::function<bool()>& ask,
                                     const ChoiceHandOver& handOver = {}, const QWidget* control = nullptr);
  // A change of the window's own control that asks nothing and hands nothing over: it always goes
  // through (steps 0 and 3 of mayChangeChoice).
  void changeChoice(ChoiceKind kind);

  // What arms the family again while it takes none of what comes as a measurement, as the status
  // line says it (English, translated where shown), in place of the window's "Ready" and after
  // what was dropped, so that nothing the person does meanwhile is lost without a word: while an
  // arming waits for the line to be quiet, what the family's line waits for
  // (lineQuiet().awaited); else what else keeps the family disarmed (familyDisarmedUntil(): the
  // operator's Reset after a drop, a test that ended and waits for its save). Null while the family
  // takes the next measurement (also while a choice is missing, which the line asks for).
  const char* disarmedUntil() const;
  // Whether an arming waits for the family's line to be quiet.
  bool armingAwaited() const { return armingAwaited_; }
  // What quiet is on the family's line, counted there by the family's logic: the stair's second
  // of clear stairs, the mat's 2 s without events, 5 s without events on the photocells, a second
  // on the pads, the wheel and the encoder standing still for a second. A family whose measurements
  // each wait on the operator's START is always quiet. Every live window answers.
  virtual LineQuiet lineQuiet() const = 0;

 protected:
  // `text`, what the window's line says, or "Kinovar is not connected" (translated) once the unit
  // went away: every window's line goes through it, so no "Ready" stands without a unit.
  QString unlessUnitGone(const QString& text) const;
  // The line of a window that parks nothing (the jump and load windows keep notes of their own):
  // unlessUnitGone(text), with "Test saved" after it from noteSaved() on for as long as the line
  // says what it said first after the save (StatusNotes::said), also once the unit went.
  QString lineText(const QString& text);
  // A save went through: the next line the window says tells it. Its question was answered now in
  // the line's time; from here on the reader keeps when what it reads arrived, so that what was
  // made under the question, read after it, leaves the note (StatusNotes::said).
  void noteSaved();
  // The unit went away (the tick found it gone, or a command of the window's own could not reach
  // it): said once, polled no more, and the window's line follows (unitWentAway()).
  void noteUnitGone();

  // What a window adds to the common life; every one is optional.
  // Once, when the unit went away: the window's line says so (through unlessUnitGone()).
  virtual void unitWentAway() {}
  // At the start of a tick, before the frames are read (what the unit is sent first).
  virtual void beforeTick() {}
  // After the link start went through, before the first tick (the commands of the mode the
  // window opens in can go out here).
  virtual void linkReady() {}
  // Reads the tick's frames through the family's reader (the one road from the frame reader to
  // the logic, frames and gaps alike) and returns what the tick brought; the base tells a lost
  // unit. Every window that reads the unit overrides it; a window without a unit reads nothing.
  virtual ReadTick readFrames() { return {}; }
  virtual void afterTick() {}
  // What disarmedUntil() says changed while the tick read the frames (also where it came back
  // before the tick's end after withRearming() told the line the passing word), or the family was
  // armed at the tick's end (the line was quiet, the runner stepped on the mat): the window's status
  // line follows. The window's own resets say it themselves.
  virtual void disarmedChanged() {}
  // Ends what underWay() holds: nothing of it is listed or stored, what is left of the movement
  // makes no trial of the next choice (the family stays disarmed until the window arms it again
  // through armWhenQuiet(), or the operator's reset does), and `why` (English, translated where
  // shown) goes to the status line, where it stays through the window's reset for the new choice.
  virtual void endUnderWay(const char* why) = 0;
  // What the last change of choice that ended something ended (the `why` it gave endUnderWay): the
  // window's resets for the new choice say it rather than their "Ready", so the line says what was
  // dropped; a change that finds nothing under way leaves it said. It goes at the end of the first
  // tick that finds the family armed for the next choice (disarmedUntil() null) after it waited for
  // it, or, armed at once, that reads the line's next bytes; the line then says its "Ready", and
  // disarmedChanged() tells it. A save or reset forgets it at once (forgetChoiceDrop()). Else null.
  // While the family is held for want of a choice (stopAwaitingArming(): a group change blanked the
  // person) the drop stays said: nobody is armed yet.
  const char* choiceDrop() const { return choiceDrop_; }
  void forgetChoiceDrop() { choiceDrop_ = nullptr; }
  // Whether the family's next measurement is armed by the operator's START rather than by its
  // line (the rehab test's isometric trials): a drop then stays said until that START, which
  // forgets it (forgetChoiceDrop()), or a save or reset.
  virtual bool armedByStart() const { return false; }

  // The one road that arms the family: the operator's Reset or New test, a list's Reset, a choice
  // the family arms with, the family arming itself again after what a change or a gap dropped. The
  // family is armed at once when its line is quiet (lineQuiet()); else it holds (hold()) and is
  // armed where its reading finds the line quiet (an arm point, else the tick's end), and until
  // then disarmedUntil() says what the line waits for. Whatever the person did before the quiet is
  // no measurement of anyone's. A window reads its line from its first tick on, whether or not it
  // can measure yet (a choice still missing), so the quiet is never judged on a line left unread.
  void armWhenQuiet();
  // Where the family's reading lets an awaited arming be taken before the next frame, event or gap
  // (trials::ArmPoint): the quiet reached there arms the family for what comes next, the same
  // road as at the tick's end (armAwaitedOnceQuiet()), and the status line follows at the tick's
  // end (disarmedChanged()). A family whose reading gives none is armed at the tick's end.
  const trials::ArmPoint& armPoint() const { return armPoint_; }
  // An arming awaited is given up, the family held (no person to arm for, the window's lists
  // closed on a finished test); nothing when none waits.
  void stopAwaitingArming();
  // How the family arms: it measures the next movement. Only the base calls it, from
  // armWhenQuiet() and where a reading finds an awaited arming's line quiet (an arm point within
  // the reading, or the tick's end), so it may come between two frames of one tick. It arms and
  // nothing else: what a reset empties, the window's reset empties before it asks for the arming.
  // Every live window answers.
  virtual void arm() = 0;
  // How the family holds: it takes nothing of what comes, and its logic goes on counting the
  // line's quiet. Only the base calls it, from armWhenQuiet() and stopAwaitingArming(). Every live
  // window answers.
  virtual void hold() = 0;
  // What keeps the family disarmed besides an arming awaited (disarmedUntil()): what a drop left
  // to the operator ("Reset arms the test again"), a test that ended and waits for its save. Every
  // live window answers.
  virtual const char* familyDisarmedUntil() const = 0;
  // `said` (what was dropped, or what the line says besides) followed by what arms the family
  // again while it is disarmed, as the status line says them; `said` alone while it is armed. Said
  // in a tick, what no longer holds at the tick's end is followed there (disarmedChanged()).
  QString withRearming(const QString& said) const;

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
  // Escape does not close a live test window: a stray key would end the test under way. The close
  // box and the Close item do.
  void keyPressEvent(QKeyEvent* event) override;
  // A mode change while the window runs: the serial texts (model 1) or the USB commands go out on
  // the link worker followed by a purge, and the ticks read nothing until then; the bytes of the
  // old mode are dropped. `sent` runs once they went out; a link that fails is told and the
  // window closes.
  void changeMode(const LinkStartPlan& commands, std::function<void()> sent = {});

 private:
  void startLive() override;
  void stopLive() override;
  void releaseLive() override;
  bool busy() const override;
  bool mayHaveMeasured() const override;
  void holdsEnded() override;
  void beforeAction() override;
  int closeRetryMilliseconds() const override { return spec_.tickHundredths * 10; }

  // A tick's reading with `reading` (one tick's frames, or all that waited) and what follows it.
  void read(ReadTick (LiveTestWindow::*reading)());
  ReadTick readAllWaiting();
  bool startLink();
  void startPolling();
  void stopPolling();
  void noteStreamGap(const StreamGap& gap);
  bool endChoiceUnderWay(ChoiceKind kind);
  // An awaited arming is taken once the line is quiet: at each arm point and at the tick's end.
  void armAwaitedOnceQuiet();
  // The tick's end: a drop said is no news once the family is armed for the next choice.
  bool forgetDropOnceArmed(const ReadTick& read);

  TestWindowSpec spec_;
  FrameReader reader_;
  PromptWatch answers_;
  QTimer timer_;
  std::vector<std::pair<charts::LiveFamily, charts::GraphRect*>> graphs_;
  std::unique_ptr<LinkHold> hold_;
  LinkTicket start_ = LinkTicket::finished(LinkOutcome::Done);
  LinkTicket mode_ = LinkTicket::finished(LinkOutcome::Done);
  const char* choiceDrop_ = nullptr;
  bool dropAwaitedArming_ = false;  // the family was disarmed at a moment since choiceDrop_ was said
  bool familyHeld_ = false;  // held for want of a choice (stopAwaitingArming()) since armWhenQuiet()
  bool armingAwaited_ = false;
  // What arms the family again as the line was last told it in this tick (withRearming()), from
  // what held at the tick's start: a reading that told it what held only for a frame or two has
  // the line follow at the tick's end (disarmedChanged()).
  mutable const char* rearmingSaid_ = nullptr;
  const trials::ArmPoint armPoint_ = [this] { armAwaitedOnceQuiet(); };
  bool startUnderWayAtClose_ = false;
  bool changingMode_ = false;
  int modeChanges_ = 0;
  bool linkStarted_ = false;
  bool unitGone_ = false;
  StatusNotes lineNotes_;
  bool polling_ = false;
  bool ticking_ = false;
  StreamGaps gaps_;
};

}  // namespace kinovar::testkit
