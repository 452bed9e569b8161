#include "report/progress_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/work_progress.h"
#include "presenters/window_translator.h"

namespace kinovar::report {

ProgressRun::ProgressRun(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ProgressWindow"));
  setWindowTitle(QStringLiteral("Report Progress..."));
  setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  bar_ = new QProgressBar;
  bar_->setObjectName(QStringLiteral("PROGRESS:THERMOMETER"));
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);
  userText_ = new QLabel;
  userText_->setObjectName(QStringLiteral("PROGRESS:USERSTRING"));
  userText_->setProperty(kPictureProperty, QStringLiteral("@s60"));  // the caller's text as it is
  percentText_ = new QLabel;
  percentText_->setObjectName(QStringLiteral("PROGRESS:PCTTEXT"));
  percentText_->setProperty(kPictureProperty, QStringLiteral("@s20"));
  percentText_->setAlignment(Qt::AlignCenter);
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  cancel_->setObjectName(QStringLiteral("PROGRESS:CANCEL"));
  layout->addWidget(bar_);
  layout->addWidget(userText_);
  layout->addWidget(percentText_);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, &ProgressRun::reject);
  showPercent(0);
  TranslateWhenShown(this);
}

void ProgressRun::setUserText(const QString& text) { userText_->setText(text); }

void ProgressRun::showPercent(int percent) {
  bar_->setValue(percent);
  percentText_->setText(QStringLiteral("%1%").arg(percent));
}

void ProgressRun::reject() {
  cancelled_ = true;
  if (stop_) stop_();
}

bool ProgressRun::run(const std::function<bool()>& slice, const std::function<int()>& percent) {
  cancelled_ = false;
  bool finished = false;
  QEventLoop loop;
  stop_ = [&loop] { loop.quit(); };
  QTimer work;
  work.setInterval(0);
  connect(&work, &QTimer::timeout, &loop, [&] {
    if (slice()) return;
    finished = true;
    loop.quit();
  });
  QTimer tick;
  tick.setInterval(kTimerMs);
  connect(&tick, &QTimer::timeout, this, [&] {
    showPercent(percent());
    if (!isVisible()) show();
  });
  work.start();
  tick.start();
  loop.exec();
  stop_ = nullptr;
  hide();
  return finished && !cancelled_;
}

namespace {

std::function<qint64()>& progressClock() {
  static std::function<qint64()> clock;
  return clock;
}

// Milliseconds from any origin: the clock a test set, else the steady clock.
qint64 clockNow() {
  if (progressClock()) return progressClock()();
  static QElapsedTimer steady = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return steady.elapsed();
}

// The steps of the work running under a progress window. The clock and the busy cursor start at
// the first step: what comes before it (a name dialog the user types in) is not the work. A step
// reads the clock and, once a tick, shows the share done and handles the events: Cancel among
// them. No event is handled before the window shows, so nothing else runs inside a short export.
// The work may take the window's parent, and the window with it, away (a command that closes its
// window).
class ShownSteps final : public WorkProgress {
 public:
  ShownSteps(ProgressRun& window, std::function<void(int)> show)
      : window_(&window),
        show_(std::move(show)),
        // The busy cursor over the window that waits, not the whole program: a message the work
        // shows (a file that cannot be written) keeps its own cursor.
        waiting_(window.parentWidget() ? window.parentWidget()->window() : nullptr) {}
  ~ShownSteps() override {
    if (!waiting_ || !started_) return;
    ownCursor_ ? waiting_->setCursor(cursorBefore_) : waiting_->unsetCursor();
  }

 private:
  bool onStep(int64_t done, int64_t total) override {
    if (!started_) start();
    const qint64 elapsed = clockNow() - *started_;
    if (!window_ || elapsed < nextTick_) return true;
    nextTick_ = elapsed + ProgressRun::kTimerMs;
    show_(total > 0 ? int(std::clamp<int64_t>(done * 100 / total, 0, 100)) : 0);
    if (!window_->isVisible()) {
      window_->setWindowModality(Qt::ApplicationModal);
      window_->show();
    }
    QCoreApplication::processEvents();
    return !window_ || !window_->cancelled();
  }

  void start() {
    started_ = clockNow();
    if (!waiting_) return;
    ownCursor_ = waiting_->testAttribute(Qt::WA_SetCursor);
    cursorBefore_ = waiting_->cursor();
    waiting_->setCursor(Qt::WaitCursor);
  }

  QPointer<ProgressRun> window_;
  std::function<void(int)> show_;
  QPointer<QWidget> waiting_;
  bool ownCursor_ = false;
  QCursor cursorBefore_;
  std::optional<qint64> started_;  // none before the first step
  qint64 nextTick_ = ProgressRun::kTimerMs;  // work shorter than the first tick shows nothing
};

// The notices of the outermost run under way on this thread, told once its window has gone.
thread_local std::vector<std::function<void()>>* noticesAfterRun = nullptr;

}  // namespace

void setProgressClock(std::function<qint64()> clock) { progressClock() = std::move(clock); }

bool ProgressRun::runSteps(const std::function<void()>& work) {
  cancelled_ = false;
  const QPointer<ProgressRun> self(this);
  bool cancelled = false;
  {
    ShownSteps steps(*this, [self](int percent) {
      if (self) self->showPercent(percent);
    });
    work();
    cancelled = WorkProgress::cancelled();
  }
  if (self) hide();
  return !cancelled;
}

bool runWithProgress(QWidget* parent, const std::function<void()>& work) {
  // Inside a run already (an export step called from a guarded command): that run's window and
  // cursor serve; a second would never hear a step.
  if (WorkProgress::watched()) {
    work();
    return !WorkProgress::cancelled();
  }
  std::vector<std::function<void()>> notices;
  const auto outerNotices = std::exchange(noticesAfterRun, &notices);
  // On the heap: the work may close the parent, which takes its children along.
  const QPointer<ProgressRun> progress = new ProgressRun(parent ? parent : QApplication::activeWindow());
  const bool finished = progress->runSteps(work);
  delete progress.data();
  noticesAfterRun = outerNotices;
  for (const std::function<void()>& notice : notices) notice();
  return finished;
}

void tellWhenProgressEnds(std::function<void()> notice) {
  if (noticesAfterRun)
    noticesAfterRun->push_back(std::move(notice));
  else
    notice();
}

}  // namespace kinovar::report
