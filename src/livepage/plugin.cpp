#include "livepage/plugin.h"

#include <QApplication>
#include <QThread>

namespace kinovar::livepage {

namespace {
constexpr int kTickMilliseconds = 50;
}

Plugin& Plugin::instance() {
  static Plugin plugin;
  return plugin;
}

bool Plugin::open(void* parent, int32_t fd) {
  if (open_) return false;
  // Widgets need the host's QApplication, on its thread.
  const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return false;

  open_ = true;
  session_ = std::make_unique<Session>(config_, fd, *this);
  if (!session_->start()) {
    session_.reset();
    open_ = false;
    return false;
  }
  page_ = new LivePage(static_cast<QWidget*>(parent), *session_, config_);
  closedConnection_ = QObject::connect(page_, &LivePage::closed, page_, [this] { pageClosed(); });
  // The host may delete its parent window with the page still open.
  destroyedConnection_ = QObject::connect(page_, &QObject::destroyed, [this] { pageClosed(); });
  page_->show();

  timer_ = new QTimer(page_);
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] { tick(); });
  timer_->start(kTickMilliseconds);
  return true;
}

void Plugin::tick() {
  if (!session_) return;
  session_->tick();
  if (closeAfterTick_ && !session_->ticking()) finishClose();
}

// The page may close from a dialog's event loop inside a tick: the session then ends only when
// that tick has finished with it.
void Plugin::pageClosed() {
  if (!open_ || closeAfterTick_) return;
  if (session_->ticking()) {
    closeAfterTick_ = true;
    return;
  }
  finishClose();
}

void Plugin::finishClose() {
  QObject::disconnect(closedConnection_);
  QObject::disconnect(destroyedConnection_);
  if (timer_) timer_->stop();
  session_->close();
  session_.reset();
  if (page_) page_->deleteLater();
  page_ = nullptr;
  open_ = false;
  closeAfterTick_ = false;
}

void Plugin::recordDue(const RecordWrite& write, const History& history) {
  if (page_) page_->recordDue(write, history);
}

void Plugin::testStopped() {
  if (page_) page_->testStopped();
}

void Plugin::lampChanged(Lamp lamp) {
  if (page_) page_->lampChanged(lamp);
}

void Plugin::badPacket() {
  if (page_) page_->badPacket();
}

void Plugin::samplesAdded(size_t count) {
  if (page_) page_->samplesAdded(count);
}

}  // namespace kinovar::livepage
