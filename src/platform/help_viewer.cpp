#include "platform/help_viewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "platform/help_window.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"

namespace kinovar {

namespace {

bool openInBrowser(const QString& path) {
  // Without the desktop's launcher there is no browser to hand the page to; the desktop
  // services would only print a warning and fail.
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

HelpViewer::Opener& opener() {
  static HelpViewer::Opener instance = openInBrowser;
  return instance;
}

void tellHelp(const char* text, const QString& page) {
  PromptRequest message;
  message.title = PromptService::translate(QStringLiteral("Help"));
  // Translated before the page's name goes in, so the name is shown as the window gave it.
  message.text = PromptService::translate(QString::fromLatin1(text)).arg(page);
  message.icon = PromptIcon::Information;
  message.translateTexts = false;
  PromptService::ask(message);
}

}  // namespace

void HelpViewer::setOpener(Opener newOpener) { opener() = newOpener ? std::move(newOpener) : openInBrowser; }

void HelpViewer::Init(const QString& helpFile, int /*value*/) {
  helpFile_ = helpFile;
  active_ = true;
}

void HelpViewer::SetTopic(const QString& topic) { topic_ = topic; }

bool HelpViewer::ShowTopic() const { return show(topic_.isEmpty() ? QStringLiteral("index.htm") : topic_); }

bool HelpViewer::ShowIndex() const { return show(QStringLiteral("index.htm")); }

bool HelpViewer::ShowTOC() const { return show(QStringLiteral("toc.htm")); }

void HelpViewer::Kill() {
  active_ = false;
  topic_.clear();
}

bool HelpViewer::show(const QString& page) const {
  if (!active_) return false;
  const QString path = ProgramFolder::resolve(QStringLiteral("help\\") + page);
  if (!QFileInfo::exists(path)) {
    tellHelp("The help page %1 is not in the program's help folder.", page);
    return false;
  }
  // No browser took the page: the program shows it itself.
  if (!opener()(path)) showHelpWindow(path);
  return true;
}

void showHelpOnF1(QWidget* window, std::function<void()> show) {
  auto* f1 = new QShortcut(QKeySequence::HelpContents, window);
  QObject::connect(f1, &QShortcut::activated, window, std::move(show));
}

}  // namespace kinovar
