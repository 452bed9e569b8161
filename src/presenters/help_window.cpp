#include "presenters/help_window.h"

#include <QDesktopServices>
#include <QDialog>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "translation/tp_str.h"
#include "platform/help_viewer.h"
#include "presenters/window_owner.h"

namespace kinovar {

namespace {

bool openInBrowser(const QString& path) {
  // Without the desktop's launcher there is no browser to hand the page to; the desktop
  // services would only print a warning and fail.
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QPointer<QWidget>& helpWindow() {
  static QPointer<QWidget> window;
  return window;
}

QWidget* makeHelpWindow() {
  // A dialog that is never modal: Escape closes it wherever the focus is.
  auto* window = new QDialog(nullptr, Qt::Window);
  window->setObjectName(QStringLiteral("HelpWindow"));
  window->setAttribute(Qt::WA_DeleteOnClose);
  auto* page = new QTextBrowser(window);
  page->setObjectName(QStringLiteral("HelpPage"));
  // Pages of the help folder open here; a link to the web goes to the desktop, which may or may
  // not have somewhere to show it.
  page->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);
  const QString caption = translated("Help");
  QObject::connect(page, &QTextBrowser::sourceChanged, window, [window, page, caption] {
    const QString title = page->documentTitle();
    window->setWindowTitle(title.isEmpty() ? caption : title);
  });
  window->resize(720, 560);
  return window;
}

// The help window stands over the window the user asked from, as a window of its own owned by it:
// the window system keeps it in front of that window, and a modal window, which blocks every
// window but its own, lets it be read, scrolled and closed. It goes when that window goes.
void ownHelpWindow(QWidget* window) {
  QWidget* owner = dialogOwner();
  if (owner == window || owner == window->parentWidget()) return;
  const QRect place = window->geometry();
  const bool placed = window->isVisible();
  window->setParent(owner, window->windowFlags() | Qt::Window);
  if (placed) window->setGeometry(place);
}

}  // namespace

QWidget* showHelpWindow(const QString& path) {
  QPointer<QWidget>& window = helpWindow();
  if (!window) window = makeHelpWindow();
  ownHelpWindow(window);
  auto* page = window->findChild<QTextBrowser*>(QStringLiteral("HelpPage"));
  page->setSource(QUrl::fromLocalFile(path));
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void installHelpWindow() {
  HelpViewer::setPresenter(openInBrowser, [](const QString& path) { showHelpWindow(path); });
}

void showHelpOnF1(QWidget* window, std::function<void()> show) {
  auto* f1 = new QShortcut(QKeySequence::HelpContents, window);
  QObject::connect(f1, &QShortcut::activated, window, std::move(show));
}

}  // namespace kinovar
