#include "livepage/live_page.h"

#include <QApplication>
#include <QCloseEvent>

namespace kinovar::livepage {

namespace {
constexpr int kTitleSlot = 21;
}

LivePage::LivePage(QWidget* parent, Session& session, const Config& config)
    : QWidget(parent, Qt::Window), session_(session), config_(config) {
  setObjectName(QStringLiteral("PAGEMuscle"));
  setWindowTitle(QString::fromStdString(config.texts[kTitleSlot]));
  resize(600, 400);
}

void LivePage::badPacket() { QApplication::beep(); }

void LivePage::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted()) emit closed();
}

}  // namespace kinovar::livepage
