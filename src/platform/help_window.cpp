#include "platform/help_window.h"

#include <QDialog>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/prompt.h"
#include "platform/window_owner.h"

namespace kinovar {

namespace {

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
  const QString caption = PromptService::translate(QStringLiteral("Help"));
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

}  // namespace kinovar
