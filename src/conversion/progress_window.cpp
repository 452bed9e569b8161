#include "conversion/progress_window.h"

#include "translation/tp_str.h"
#include "presenters/window_translator.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

namespace kinovar::conversion {

namespace {

// Redrawing after literally every record would cost more than converting it; the eye cannot
// tell a redraw every 40 ms from one per record.
constexpr qint64 kRedrawMs = 40;

}  // namespace

ConversionProgressWindow::ConversionProgressWindow(QWidget* parent) : QProgressDialog(parent) {
  setObjectName(QStringLiteral("CheckFilesConsistency"));
  setWindowTitle(QStringLiteral("Checking files..."));
  setWindowModality(Qt::ApplicationModal);
  setCancelButton(nullptr);
  setAutoClose(false);
  setAutoReset(false);
  setMinimumDuration(0);
  setRange(0, 100);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("INFOTEXT"));
  // The label shows values: the window translator leaves it alone (the info texts are shown as
  // they stand; the two prompts are translated where the text is composed).
  label_->setProperty(kPictureProperty, QStringLiteral("@s100"));
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label_->setMinimumWidth(320);
  setLabel(label_);
  redraw(true);
}

QString ConversionProgressWindow::shownText() const {
  return QStringLiteral("%1\n%2 %3\n%4 %5")
      .arg(info_, translated("Records to Convert:"))
      .arg(toConvert_)
      .arg(translated("Converted records:"))
      .arg(converted_);
}

void ConversionProgressWindow::showInfo(const QString& text) {
  info_ = text;
  redraw(true);
}

void ConversionProgressWindow::showCounts(qint64 toConvert, qint64 converted, int percent) {
  toConvert_ = toConvert;
  converted_ = converted;
  percent_ = percent;
  redraw(converted == 0 || converted == toConvert);
}

void ConversionProgressWindow::redraw(bool now) {
  if (!now && sinceRedraw_.isValid() && sinceRedraw_.elapsed() < kRedrawMs) return;
  sinceRedraw_.start();
  label_->setText(shownText());
  setValue(percent_);
  // Paint only: no input reaches any window while the chain runs.
  if (isVisible()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ConversionProgressWindow::finish() {
  finished_ = true;
  redraw(true);
  close();
}

void ConversionProgressWindow::closeEvent(QCloseEvent* event) {
  if (finished_)
    QProgressDialog::closeEvent(event);
  else
    event->ignore();
}

void ConversionProgressWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  QProgressDialog::keyPressEvent(event);
}

}  // namespace kinovar::conversion
