#include "testkit/test_window.h"

#include <QKeyEvent>
#include <QLoggingCategory>

#include "link/link_outcome.h"
#include "link/link_plan.h"
#include "link/unit_link.h"
#include "shell/window_entry_points.h"
#include "testkit/status_notes.h"
#include "testkit/test_window_services.h"
#include "translation/tp_str.h"

namespace kinovar::testkit {

Q_LOGGING_CATEGORY(streamLog, "kinovar.test.stream", QtWarningMsg)

LiveTestWindow::LiveTestWindow(TestWindowSpec spec, QWidget* parent)
    : KitWindow({.procedure = spec.procedure, .caption = spec.caption, .settingsKey = spec.settingsKey,
                 .numbers = spec.numbers, .helpTopic = spec.helpTopic},
                parent),
      spec_(std::move(spec)),
      reader_(spec_.frames, testWindowServices().bytes()),
      answers_([this] { readWhatWaited(); }) {
  timer_.setInterval(spec_.tickHundredths * 10);
  connect(&timer_, &QTimer::timeout, this, &LiveTestWindow::tick);
  // Whichever of the window's readers takes the frames (its own, a side dialog's), a gap reaches
  // the window before the frame after it.
  reader_.watchGaps([this](const StreamGap& gap) { noteStreamGap(gap); });
}

LiveTestWindow::~LiveTestWindow() = default;

void LiveTestWindow::startLive() {
  if (spec_.usesUnit) hold_ = std::make_unique<LinkHold>(LinkHold::Kind::Test, spec_.procedure.toStdString());
  if (!spec_.usesUnit) {
    startPolling();
  } else if (!startLink()) {
    // Without a link there is nothing to poll: the window goes as soon as its loop runs.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

// The start runs on the link worker; the window polls once it is done. A window without a link
// says why (through the link's outcome) and closes itself, never having polled.
bool LiveTestWindow::startLink() {
  const UnitLinkState& link = unitLink();
  LinkPlan plan;
  plan.reset();
  const bool serialModel = testWindowServices().unitModel() == int32_t(UnitModel::Q62x);
  if (spec_.link.serialWhateverModel || serialModel) {
    bool picked = false;
    // The picker only while no port is chosen: a unit that went away and came back is opened again
    // on the port it used, as the USB unit is found again by its description.
    if (link.comPort == 0) picked = WindowEntryPoints::call(QStringLiteral("SelectComPort"), this);
    if (link.comPort == 0) {
      // A picker closed without a choice says nothing itself.
      tellLinkOutcome(LinkOutcome::PortUnavailable);
      return false;
    }
    // The picker queued the opening of the port it stored; without it, the port is opened here.
    if (!serialModel) plan.openCom(int32_t(UnitModel::Q62x));  // whatever the USB link held
    else if (!picked && link.unitHandle <= 0) plan.openCom();
    for (const std::string& text : spec_.link.serialTexts) plan.text(text);
  } else {
    plan.openUsb();
    for (const auto& [code, argument] : spec_.link.usbCommands) plan.command(code, argument);
  }
  start_ = testWindowServices().runPlan(plan, spec_.procedure.toStdString() + " start");
  start_.then(this, [this](LinkOutcome outcome) {
    if (finished()) return;
    if (outcome != LinkOutcome::Done) {
      tellLinkOutcome(outcome);
      QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
      return;
    }
    linkStarted_ = true;
    linkReady();
    startPolling();
  });
  return true;
}

void LiveTestWindow::changeMode(const LinkStartPlan& commands, std::function<void()> sent) {
  LinkPlan plan;
  if (testWindowServices().unitModel() == int32_t(UnitModel::Q62x)) {
    for (const std::string& text : commands.serialTexts) plan.text(text);
  } else {
    for (const auto& [code, argument] : commands.usbCommands) plan.command(code, argument);
  }
  plan.purge();
  // Changes follow one another on the worker; only the last one resumes the reading.
  const int change = ++modeChanges_;
  changingMode_ = true;
  mode_ = testWindowServices().runPlan(plan, spec_.procedure.toStdString() + " mode");
  mode_.then(this, [this, change, sent = std::move(sent)](LinkOutcome outcome) {
    if (finished() || change != modeChanges_) return;
    changingMode_ = false;
    if (outcome != LinkOutcome::Done) {
      tellLinkOutcome(outcome);
      QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
      return;
    }
    reader_.clear();
    if (sent) sent();
  });
}

// Counts and logs what the line lost; the family's reader hands the gap to the logic.
void LiveTestWindow::noteStreamGap(const StreamGap& gap) {
  gaps_.overruns += gap.overrun ? 1 : 0;
  gaps_.damagedFrames += gap.damagedFrames;
  gaps_.droppedBytes += gap.droppedBytes;
  gaps_.lostFrames += gap.lostFrames;
  qCWarning(streamLog).noquote() << spec_.procedure << "stream gap:" << QString::fromStdString(describe(gap));
}

void LiveTestWindow::startPolling() {
  polling_ = true;
  if (testWindowServices().timerTicks) timer_.start();
}

void LiveTestWindow::stopPolling() {
  polling_ = false;
  timer_.stop();
}

void LiveTestWindow::tick() {
  // A question, form or side dialog runs its own loop, in which the timer fires again.
  if (finished() || !polling_ || busy()) return;
  ticking_ = true;
  beforeTick();
  read(&LiveTestWindow::readFrames);
  ticking_ = false;
}

void LiveTestWindow::readWhatWaited() {
  if (finished() || leaving() || !polling_ || busy() || !spec_.usesUnit || changingMode_) return;
  ticking_ = true;
  read(&LiveTestWindow::readAllWaiting);
  ticking_ = false;
}

void LiveTestWindow::holdsEnded() { readWhatWaited(); }

void LiveTestWindow::beforeAction() { readWhatWaited(); }

// A family's reader may take less than the port holds in one read (the mat one event): it reads on
// while a read brought frames and left bytes behind, until the bytes left came after the
// action's moment. Not past it: what a unit sends while the reading goes on came after the action, and a
// reader whose line keeps no arrivals (one read takes what the port holds) reads once.
ReadTick LiveTestWindow::readAllWaiting() {
  const ArrivalClock::time_point moment = reader_.lineNow();
  ReadTick all;
  for (;;) {
    const ReadTick read = readFrames();
    all.frames += read.frames;
    all.lost = all.lost || read.lost;
    all.overrun = all.overrun || read.overrun;
    if (read.frames == 0 || read.lost || reader_.pendingBytes() == 0) return all;
    const std::optional<ArrivalClock::time_point> next = reader_.unreadArrival();
    if (!next || *next >= moment) return all;
  }
}

void LiveTestWindow::read(ReadTick (LiveTestWindow::*reading)()) {
  const char* disarmed = disarmedUntil();
  rearmingSaid_ = disarmed;
  ReadTick read;
  if (spec_.usesUnit && !changingMode_) {
    read = (this->*reading)();
    // A unit that went away is said once, here for every family's reader; there is nothing more
    // to poll.
    if (read.lost || unitLink().unitHandle <= 0) noteUnitGone();
  }
  // A family whose reading has arm points was armed where its quiet was reached; the others, and a
  // quiet reached after the last frame read (the line heard quiet to the tick's end), arm here.
  armAwaitedOnceQuiet();
  const bool dropGone = forgetDropOnceArmed(read);
  // The line follows also where the reading went away from what arms the family and came back
  // (a gap followed for a frame or two), once it told the line what no longer holds.
  const char* until = disarmedUntil();
  if (until != disarmed || rearmingSaid_ != until || dropGone) disarmedChanged();
  afterTick();
  charts::LiveGraph::refreshAll();
}

void LiveTestWindow::noteUnitGone() {
  stopPolling();
  if (unitGone_) return;
  unitGone_ = true;
  lineNotes_.unitWent();  // a save from before is no news beside it
  // The line says it before the box does, so that what stands behind the box agrees with it.
  unitWentAway();
  tellLinkOutcome(LinkOutcome::Lost);
}

QString LiveTestWindow::unlessUnitGone(const QString& text) const {
  return unitGone_ ? translated(linkOutcomeText(LinkOutcome::Lost)) : text;
}

// Without the unit the line says so in place of what it would say, but a save that went through
// meanwhile is still said: the operator saves what was measured before the unit went.
QString LiveTestWindow::lineText(const QString& text) {
  return lineNotes_.said(unlessUnitGone(text), reader_.frameArrival());
}

// What the unit sent under the save's question is told apart by its frames' arrivals: every event
// line keeps them (trials::familyReader), as do the continuous families that ask before they save
// (load, rehab: their trials' times); the others read their line whole each tick and need none.
void LiveTestWindow::noteSaved() { lineNotes_.saved(reader_.lineNow()); }

const char* choiceDropText(ChoiceKind kind) {
  switch (kind) {
    case ChoiceKind::Person: return kPersonChangedDrop;
    case ChoiceKind::Exercise: return kExerciseChangedDrop;
    case ChoiceKind::TestType: return kTestTypeChangedDrop;
  }
  return kPersonChangedDrop;
}

bool LiveTestWindow::mayChangeChoice(ChoiceKind kind, const std::function<bool()>& ask,
                                     const ChoiceHandOver& handOver, const QWidget* control) {
  // What came before the operator chose is the choice shown's; what comes while the question
  // stands is read as it is answered (readWhatWaited() once no prompt is open). Either reading may
  // close the control (a test began): the change is then refused, as if the ticks had read it.
  const bool open = !control || control->isEnabled();
  readWhatWaited();
  const auto closedByTheReading = [open, control] { return open && control && !control->isEnabled(); };
  if (closedByTheReading() || (ask && !ask()) || closedByTheReading()) return false;
  // The hand-over is checked before anything ends, so a change refused for it ends nothing.
  if (handOver.check && !handOver.check()) return false;
  endChoiceUnderWay(kind);
  return !handOver.run || handOver.run();
}

void LiveTestWindow::changeChoice(ChoiceKind kind) {
  readWhatWaited();
  endChoiceUnderWay(kind);
}

// A change that finds nothing under way leaves what an earlier change dropped said.
bool LiveTestWindow::endChoiceUnderWay(ChoiceKind kind) {
  if (!underWay()) return false;
  choiceDrop_ = choiceDropText(kind);
  endUnderWay(choiceDrop_);
  dropAwaitedArming_ = disarmedUntil() != nullptr;
  return true;
}

// A drop said goes once the family takes the next measurement: armed after it waited for that, or
// armed at once and the line bringing the next movement.
bool LiveTestWindow::forgetDropOnceArmed(const ReadTick& read) {
  if (!choiceDrop_ || familyHeld_ || armedByStart()) return false;
  if (disarmedUntil()) {
    dropAwaitedArming_ = true;
    return false;
  }
  if (!dropAwaitedArming_ && read.frames == 0) return false;
  choiceDrop_ = nullptr;
  return true;
}

const char* LiveTestWindow::disarmedUntil() const {
  if (armingAwaited_) {
    const LineQuiet line = lineQuiet();
    if (line.awaited) return line.losing ? kFramesBeingLost : line.awaited;
  }
  return familyDisarmedUntil();
}

void LiveTestWindow::armWhenQuiet() {
  familyHeld_ = false;
  if (lineQuiet().quiet) {
    armingAwaited_ = false;
    arm();
    return;
  }
  armingAwaited_ = true;
  hold();
}

void LiveTestWindow::stopAwaitingArming() {
  familyHeld_ = true;
  if (!armingAwaited_) return;
  armingAwaited_ = false;
  hold();
}

void LiveTestWindow::armAwaitedOnceQuiet() {
  if (!armingAwaited_ || !lineQuiet().quiet) return;
  armingAwaited_ = false;
  arm();
}

QString LiveTestWindow::withRearming(const QString& said) const {
  const char* until = disarmedUntil();
  rearmingSaid_ = until;
  if (!until) return said;
  return said.isEmpty() ? translated(until) : statusParts(said, translated(until));
}

trials::TestClock LiveTestWindow::madeClock() {
  reader_.stampFrames();
  return trials::TestClock::atArrival([this] { return reader_.frameArrival(); });
}

void LiveTestWindow::trackGraph(charts::LiveFamily family, charts::GraphRect* rect) { graphs_.emplace_back(family, rect); }

charts::LiveGraph& LiveTestWindow::openGraph(charts::LiveFamily family, const GraphSetup& setup) {
  charts::LiveGraph& graph = charts::LiveGraph::of(family);
  graph.setSampleRate(setup.samplesPerSecond);
  graph.scaleY(setup.lower, setup.upper);
  if (graph.shape() == charts::LiveShape::Emg) graph.setEmgMode(setup.emgMode);
  graph.open(this);
  return graph;
}

// A window that closes itself for want of a link has measured nothing: what it holds then came
// from elsewhere (parked rows, which its close parks again; trials that stay in their table).
bool LiveTestWindow::mayHaveMeasured() const { return opened() && (linkStarted_ || !spec_.usesUnit); }

bool LiveTestWindow::busy() const { return ticking_ || KitWindow::busy(); }

void LiveTestWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return event->accept();
  KitWindow::keyPressEvent(event);
}

void LiveTestWindow::stopLive() {
  stopPolling();
  // A start still on its way may already have set the unit streaming: it is stopped all the same.
  startUnderWayAtClose_ = !start_.done();
  start_.cancel();
  mode_.cancel();
}

void LiveTestWindow::releaseLive() {
  for (const auto& [family, rect] : graphs_) {
    charts::LiveGraph& graph = charts::LiveGraph::of(family);
    if (graph.status()) *rect = graph.getPos();
  }
  charts::LiveGraph::resetAll();
  if (spec_.usesUnit && spec_.resetUnitOnClose && (linkStarted_ || startUnderWayAtClose_)) ResetUnit();
  hold_.reset();
}

}  // namespace kinovar::testkit
