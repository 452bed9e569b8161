#include "report/progress_run.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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

}  // namespace kinovar::report
