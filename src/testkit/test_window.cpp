#include "testkit/test_window.h"

#include <QHash>
#include <QKeyEvent>
#include <algorithm>

#include "link/link_outcome.h"
#include "link/link_plan.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "shell/window_entry_points.h"
#include "tables/table_access.h"
#include "testkit/test_helpers.h"
#include "translation/tp_str.h"

namespace kinovar::testkit {

TestWindow::TestWindow(TestWindowSpec spec, QWidget* parent)
    : QDialog(parent), spec_(std::move(spec)), settings_(spec_.settingsKey), reader_(spec_.frames) {
  setObjectName(spec_.procedure);
  setWindowTitle(TranslateString(spec_.caption));
  setAttribute(Qt::WA_DeleteOnClose, false);
  timer_.setInterval(spec_.tickHundredths * 10);
  connect(&timer_, &QTimer::timeout, this, &TestWindow::tick);
}

TestWindow::~TestWindow() = default;

int TestWindow::run() {
  open();
  return exec();
}

void TestWindow::open() {
  if (opened_) return;
  opened_ = true;
  setTestNumber();
  fillDropLists();
  bindSettings(settings_);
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
    timer_.start();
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
  if (link.kvType == int32_t(UnitModel::Q62x)) {
    bool picked = false;
    if (link.comPort == 0 || link.unitHandle <= 0) picked = WindowEntryPoints::call(QStringLiteral("SelectComPort"), this);
    if (link.comPort == 0) {
      // A picker closed without a choice says nothing itself.
      tellLinkOutcome(LinkOutcome::PortUnavailable);
      return false;
    }
    // The picker queued the opening of the port it stored; without it, the port is opened here.
    if (!picked && link.unitHandle <= 0) plan.openCom();
    for (const std::string& text : spec_.link.serialTexts) plan.text(text);
  } else {
    plan.openUsb();
    for (const auto& [code, argument] : spec_.link.usbCommands) plan.command(code, argument);
  }
  start_ = plan.run(spec_.procedure.toStdString() + " start");
  start_.then(this, [this](LinkOutcome outcome) {
    if (finished_) return;
    if (outcome != LinkOutcome::Done) {
      tellLinkOutcome(outcome);
      QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
      return;
    }
    linkStarted_ = true;
    linkReady();
    timer_.start();
  });
  return true;
}

void TestWindow::changeMode(const LinkStartPlan& commands, std::function<void()> sent) {
  LinkPlan plan;
  if (unitLink().kvType == int32_t(UnitModel::Q62x)) {
    for (const std::string& text : commands.serialTexts) plan.text(text);
  } else {
    for (const auto& [code, argument] : commands.usbCommands) plan.command(code, argument);
  }
  plan.purge();
  // Changes follow one another on the worker; only the last one resumes the reading.
  const int change = ++modeChanges_;
  changingMode_ = true;
  mode_ = plan.run(spec_.procedure.toStdString() + " mode");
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

void TestWindow::tick() {
  // A message box opened inside a tick runs its own loop, in which the timer fires again.
  if (ticking_ || finished_ || held_) return;
  ticking_ = true;
  beforeTick();
  if (spec_.usesUnit && !changingMode_) {
    const ReadTick read = readFrames();
    // A unit that went away is said once; there is nothing more to poll.
    if (read.lost) tellLinkOutcome(LinkOutcome::Lost);
    if (read.lost || unitLink().unitHandle <= 0) timer_.stop();
  }
  afterTick();
  charts::LiveGraph::refreshAll();
  ticking_ = false;
}

void TestWindow::trackGraph(charts::LiveFamily family, charts::GraphRect* rect) { graphs_.emplace_back(family, rect); }

void TestWindow::done(int result) {
  // Every way out (the close box, Esc, a button, a posted close) comes here.
  // A window that closes itself for want of a link has taken no trials yet.
  const bool running = opened_ && (linkStarted_ || !spec_.usesUnit);
  if (!finished_ && running && !MayDropUnsavedData(hasUnsavedData())) return;
  finish();
  QDialog::done(result);
}

void TestWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && !spec_.helpTopic.isEmpty()) {
    help_.ShowTopic();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TestWindow::finish() {
  if (finished_) return;
  finished_ = true;
  timer_.stop();
  start_.cancel();
  mode_.cancel();
  closing();
  for (const auto& [family, rect] : graphs_) {
    charts::LiveGraph& graph = charts::LiveGraph::of(family);
    if (graph.status()) *rect = graph.getPos();
  }
  settings_.writeBack();
  if (spec_.usesUnit && spec_.resetUnitOnClose && linkStarted_) ResetUnit();
  hold_.reset();
  help_.Kill();
}

namespace {
QHash<QString, TestWindowFactory>& factories() {
  static QHash<QString, TestWindowFactory> all;
  return all;
}
}  // namespace

void provideTestWindow(const QString& procedure, TestWindowFactory factory) { factories().insert(procedure, std::move(factory)); }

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
