#include "testkit/test_window.h"

#include <QHash>
#include <QKeyEvent>
#include <algorithm>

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
  if (!spec_.helpTopic.isEmpty()) {
    help_.Init(QStringLiteral("kvq75x.chm"));
    help_.SetTopic(spec_.helpTopic);
  }
  if (spec_.usesUnit) hold_ = std::make_unique<LinkHold>(LinkHold::Kind::Test, spec_.procedure.toStdString());
  if (spec_.usesUnit && !startLink()) {
    // Without a link there is nothing to poll: the window goes as soon as its loop runs.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  timer_.start();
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

bool TestWindow::startLink() {
  UnitLinkState& link = unitLink();
  ResetUnit();
  if (link.kvType == int32_t(UnitModel::Q62x)) {
    if (link.comPort == 0 || link.unitHandle <= 0) WindowEntryPoints::call(QStringLiteral("SelectComPort"), this);
    if (link.comPort == 0 || link.unitHandle <= 0) {
      // A picker closed without a choice says nothing; a port that failed to open was reported.
      if (link.comPort == 0)
        PromptService::tell(QStringLiteral("The selected COM port is not available or Kinovar is not connected"));
      return false;
    }
    for (const std::string& text : spec_.link.serialTexts) SendUnitText(text);
  } else {
    OpenUsbUnit();  // says "Kinovar is not connected" itself when no unit answers
    if (link.unitLinkOpen == 0) return false;
    for (const auto& [code, argument] : spec_.link.usbCommands) SendUnitCommand(code, argument);
  }
  reader_.clear();
  linkStarted_ = true;
  return true;
}

void TestWindow::tick() {
  // A message box opened inside a tick runs its own loop, in which the timer fires again.
  if (ticking_ || finished_) return;
  ticking_ = true;
  if (spec_.usesUnit) {
    const ReadTick read = reader_.tick([this](std::span<const uint8_t> payload) { onFrame(payload); });
    // A unit that went away was reported once by the link; there is nothing more to poll.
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
