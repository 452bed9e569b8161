#include "presenters/presenters.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <memory>

#include "presenters/help_window.h"
#include "presenters/message_box.h"
#include "presenters/text_room_style.h"
#include "presenters/window_place.h"
#include "translation/tp_str.h"

namespace kinovar {

namespace {

// The window a language load shows while it reads the table; it closes when the load lets go of
// the function it was given.
std::function<void(int)> openLanguageProgress() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto dialog = std::make_shared<QProgressDialog>();
  auto* bar = new QProgressBar(dialog.get());
  bar->setObjectName(QStringLiteral("LPROGRESS"));
  dialog->setBar(bar);
  dialog->setObjectName(QStringLiteral("TPStrProgress"));
  dialog->setWindowTitle(QStringLiteral("Kinovar"));
  dialog->setCancelButton(nullptr);
  dialog->setRange(0, 100);
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  dialog->setMinimumDuration(0);
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->setValue(0);
  dialog->show();
  return [dialog](int percent) { dialog->setValue(percent); };
}

}  // namespace

void installPresenters() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setStyle(new TextRoomStyle);
  installMessageBox();
  installHelpWindow();
  keepEveryWindowOnScreen();
  TPStr::setProgressWindow(openLanguageProgress);
}

}  // namespace kinovar
