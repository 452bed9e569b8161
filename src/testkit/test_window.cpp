#include "testkit/test_window.h"

#include <QHash>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "link/link_outcome.h"
#include "link/link_plan.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "shell/window_entry_points.h"
#include "tables/table_access.h"
#include "testkit/test_helpers.h"
#include "testkit/test_window_services.h"
#include "translation/tp_str.h"

namespace kinovar::testkit {

Q_LOGGING_CATEGORY(streamLog, "kinovar.test.stream", QtWarningMsg)
Q_LOGGING_CATEGORY(closeLog, "kinovar.test.close", QtWarningMsg)

TestWindow::TestWindow(TestWindowSpec spec, QWidget* parent)
    : QDialog(parent), spec_(std::move(spec)), settings_(spec_.settingsKey), reader_(spec_.frames, testWindowServices().bytes()) {
  setObjectName(spec_.procedure);
  setWindowTitle(TranslateString(spec_.caption));
  setAttribute(Qt::WA_DeleteOnClose, false);
  timer_.setInterval(spec_.tickHundredths * 10);
  connect(&timer_, &QTimer::timeout, this, &TestWindow::tick);
  // Whichever of the window's readers takes the frames (its own, a side dialog's), a gap reaches
  // the window before the frame after it.
  reader_.watchGaps([this](const StreamGap& gap) { noteStreamGap(gap); });
}

TestWindow::~TestWindow() {
  // Here the window's own parts are gone already: only ClosedOnDelete could still have parked them.
  if (opened_ && !finished_)
    qCWarning(closeLog).noquote() << spec_.procedure << "deleted without closing: its closing steps did not run";
}

int TestWindow::run() {
  openTest();
  return exec();
}

void TestWindow::openTest() {
  if (opened_) return;
  opened_ = true;
  setTestNumber();
  fillDropLists();
  bindSettings(settings_);
  bindPlace();
  if (!readyToStart()) {
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  if (!spec_.helpTopic.isEmpty()) {
    help_.Init(QStringLiteral("kvq75x.chm"));
    help_.SetTopic(spec_.helpTopic);
  }
  if (spec_.usesUnit) hold_ = std::make_unique<LinkHold>(LinkHold::Kind::Test, spec_.procedure.toStdString());
  if (!spec_.usesUnit) {
    startPolling();
  } else if (!startLink()) {
    // Without a link there is nothing to poll: the window goes as soon as its loop runs.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

// The highest stored test number of the header table: its last record in the number's order.
void TestWindow::setTestNumber() {
  if (!spec_.family || spec_.headerTable.isEmpty()) return;
  tables::TableAccess& header = tables::TableAccess::of(spec_.headerTable);
  int32_t highest = 0;
  const tables::FieldDef* number = header.field(spec_.numberField);
  if (number && header.open()) {
    const auto& keys = header.table().keys;
    const auto key = std::find_if(keys.begin(), keys.end(),
                                  [&](const tables::KeyDef& k) { return k.components.front() == number; });
    if (key != keys.end()) {
      if (header.last(&*key)) highest = header.record().get<int32_t>(number);
    } else {
      header.scan([&](tables::Record& r) {
        highest = std::max(highest, r.get<int32_t>(number));
        return true;
      });
    }
    header.close();
  }
  LastTestNumbers::set(*spec_.family, highest);
}

// The start runs on the link worker; the window polls once it is done. A window without a link
// says why (through the link's outcome) and closes itself, never having polled.
bool TestWindow::startLink() {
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
    if (finished_) return;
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

void TestWindow::changeMode(const LinkStartPlan& commands, std::function<void()> sent) {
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
    if (finished_ || change != modeChanges_) return;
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

ReadTick TestWindow::readFrames() {
  return reader_.tick([this](std::span<const uint8_t> payload) { onFrame(payload); });
}

// Counts and logs what the line lost, and tells the window.
void TestWindow::noteStreamGap(const StreamGap& gap) {
  gaps_.overruns += gap.overrun ? 1 : 0;
  gaps_.damagedFrames += gap.damagedFrames;
  gaps_.droppedBytes += gap.droppedBytes;
  gaps_.lostFrames += gap.lostFrames;
  qCWarning(streamLog).noquote() << spec_.procedure << "stream gap:" << (gap.overrun ? "receive buffer overrun," : "")
                                 << gap.damagedFrames << "damaged frames," << gap.droppedBytes << "stray bytes";
  onStreamGap(gap);
}

void TestWindow::startPolling() {
  polling_ = true;
  if (testWindowServices().timerTicks) timer_.start();
}

void TestWindow::stopPolling() {
  polling_ = false;
  timer_.stop();
}

bool TestWindow::busy() const { return ticking_ || holds_ > 0 || PromptService::openPrompts() > 0; }

void TestWindow::tick() {
  // A question, form or side dialog runs its own loop, in which the timer fires again.
  if (finished_ || !polling_ || busy()) return;
  ticking_ = true;
  beforeTick();
  if (spec_.usesUnit && !changingMode_) {
    const ReadTick read = readFrames();
    // A unit that went away is said once; there is nothing more to poll.
    if (read.lost) tellLinkOutcome(LinkOutcome::Lost);
    if (read.lost || unitLink().unitHandle <= 0) stopPolling();
  }
  afterTick();
  charts::LiveGraph::refreshAll();
  ticking_ = false;
}

TestWindow::TickHold::TickHold(TestWindow& window) : window_(&window) { ++window.holds_; }

TestWindow::TickHold::~TickHold() {
  if (window_) --window_->holds_;
}

int TestWindow::execModal(QDialog& dialog) {
  const TickHold hold(*this);
  return dialog.exec();
}

void TestWindow::trackGraph(charts::LiveFamily family, charts::GraphRect* rect) { graphs_.emplace_back(family, rect); }

charts::LiveGraph& TestWindow::openGraph(charts::LiveFamily family, const GraphSetup& setup) {
  charts::LiveGraph& graph = charts::LiveGraph::of(family);
  graph.setSampleRate(setup.samplesPerSecond);
  graph.scaleY(setup.lower, setup.upper);
  if (graph.shape() == charts::LiveShape::Emg) graph.setEmgMode(setup.emgMode);
  graph.open(this);
  return graph;
}

void TestWindow::done(int result) {
  // Every way out (the close box, Esc, a button, a posted close) comes here.
  if (finished_) return QDialog::done(result);
  // Not under a tick or an open dialog: they would go on on a closed window.
  if (busy()) return closeWhenFree(result);
  parkedNote_.clear();
  if (mayHoldTrials() && !parkUnsaved() && !MayDropUnsavedData(true)) return;
  if (!parkedNote_.isEmpty())
    PromptService::ask({.title = TranslateString(QStringLiteral("Unsaved trials kept")),
                        .text = parkedNote_,
                        .icon = PromptIcon::Information,
                        .translateTexts = false,
                        .window = this});
  finish();
  QDialog::done(result);
}

// A window that closes itself for want of a link has taken no trials yet.
bool TestWindow::mayHoldTrials() const { return opened_ && (linkStarted_ || !spec_.usesUnit); }

void TestWindow::closeUnclosed() {
  if (finished_) return;
  if (mayHoldTrials() && !parkUnsaved())
    qCWarning(closeLog).noquote() << spec_.procedure << "deleted with unsaved rows that could not be parked";
  else if (!parkedNote_.isEmpty())
    qCInfo(closeLog).noquote() << spec_.procedure << parkedNote_;
  finish();
}

void TestWindow::closeWhenFree(int result) {
  if (closeWaiting_) return;
  closeWaiting_ = true;
  QTimer::singleShot(spec_.tickHundredths * 10, this, [this, result] {
    closeWaiting_ = false;
    if (!finished_) done(result);
  });
}

void TestWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F1:
      if (spec_.helpTopic.isEmpty()) break;
      help_.ShowTopic();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return ends an entry; it never clicks a button (there is no default button).
      event->accept();
      return;
    case Qt::Key_Escape:
      event->accept();
      close();
      return;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

void TestWindow::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    // A place on a screen that is no longer there is left to the window system.
    const QRect kept(placeX_, placeY_, placeWidth_, placeHeight_);
    if (!kept.isEmpty()) {
      resize(kept.size());
      if (screen() && screen()->availableGeometry().intersects(kept)) move(kept.topLeft());
    }
  }
  // A dialog makes its first push button the default one, which Return in an entry would click.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  QDialog::showEvent(event);
}

// The size and place of the window are kept in its subkey, as a user expects of a window that is
// opened again and again.
void TestWindow::bindPlace() {
  settings_.bind(QStringLiteral("WindowX"), &placeX_, 0, -100000, 100000);
  settings_.bind(QStringLiteral("WindowY"), &placeY_, 0, -100000, 100000);
  settings_.bind(QStringLiteral("WindowWidth"), &placeWidth_, 0, 0, 100000);
  settings_.bind(QStringLiteral("WindowHeight"), &placeHeight_, 0, 0, 100000);
}

void TestWindow::noteParked(size_t trials, const QString& person) {
  parkedNote_ = trials == 0 ? QString()
                            : TranslateString(QStringLiteral("%1 unsaved trials kept for %2; they come back when the "
                                                             "person is chosen again"))
                                  .arg(trials)
                                  .arg(person);
}

void TestWindow::finish() {
  if (finished_) return;
  finished_ = true;
  stopPolling();
  if (placed_) {
    placeX_ = x();
    placeY_ = y();
    placeWidth_ = width();
    placeHeight_ = height();
  }
  // A start still on its way may already have set the unit streaming: it is stopped all the same.
  const bool startUnderWay = !start_.done();
  start_.cancel();
  mode_.cancel();
  closing();
  for (const auto& [family, rect] : graphs_) {
    charts::LiveGraph& graph = charts::LiveGraph::of(family);
    if (graph.status()) *rect = graph.getPos();
  }
  charts::LiveGraph::resetAll();
  settings_.writeBack();
  if (spec_.usesUnit && spec_.resetUnitOnClose && (linkStarted_ || startUnderWay)) ResetUnit();
  hold_.reset();
  help_.Kill();
}

namespace {
QHash<QString, TestWindowFactory>& factories() {
  static QHash<QString, TestWindowFactory> all;
  return all;
}
}  // namespace

void provideTestWindow(const QString& procedure, TestWindowFactory factory) {
  factories().insert(procedure, std::move(factory));
  WindowEntryPoints::provide(procedure, [procedure](QWidget* parent) { return runTestWindow(procedure, parent); });
}

TestWindow* makeTestWindow(const QString& procedure, QWidget* parent) {
  const auto found = factories().constFind(procedure);
  return found == factories().constEnd() ? nullptr : (*found)(parent);
}

bool runTestWindow(const QString& procedure, QWidget* parent) {
  std::unique_ptr<TestWindow> window(makeTestWindow(procedure, parent));
  if (!window) return false;
  window->run();
  return true;
}

}  // namespace kinovar::testkit
