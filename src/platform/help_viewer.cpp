/*
 * Shows help pages. Init makes the object active; SetTopic picks the page. ShowTopic, ShowIndex
 * and ShowTOC all go through show(), which finds the page under help of the program folder and
 * tells the user when it is missing. It then offers the page to the test opener or the installed
 * browser, and falls back to the installed help window. The presenters are process-wide and shared
 * by every HelpViewer. After Kill, every show call returns false until Init is called again.
 */
#include "platform/help_viewer.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include "platform/program_folder.h"
#include "platform/prompt.h"

namespace kinovar {

namespace {

Q_LOGGING_CATEGORY(helpLog, "kinovar.help", QtWarningMsg)

struct HelpPresenter {
  HelpViewer::Opener browser;
  HelpViewer::Window window;
};

HelpPresenter& helpPresenter() {
  static HelpPresenter instance;
  return instance;
}

HelpViewer::Opener& opener() {
  static HelpViewer::Opener instance;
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

void HelpViewer::setPresenter(Opener browser, Window window) {
  helpPresenter() = {std::move(browser), std::move(window)};
}

void HelpViewer::setOpener(Opener newOpener) { opener() = std::move(newOpener); }

void HelpViewer::Init(const QString& helpFile, int /*value*/) {
  helpFile_ = helpFile;
  active_ = true;
}

void HelpViewer::SetTopic(const QString& topic) { topic_ = topic; }

// An empty topic falls back to the index page, so a viewer with no topic set still shows
// something.
bool HelpViewer::ShowTopic() const { return show(topic_.isEmpty() ? QStringLiteral("index.htm") : topic_); }

bool HelpViewer::ShowIndex() const { return show(QStringLiteral("index.htm")); }

bool HelpViewer::ShowTOC() const { return show(QStringLiteral("toc.htm")); }

void HelpViewer::Kill() {
  active_ = false;
  topic_.clear();
}

bool HelpViewer::show(const QString& page) const {
  if (!active_) return false;
  // resolve turns the backslash into '/' and lowercases the relative name, so a topic "Intro.HTM"
  // is looked for as root/help/intro.htm.
  const QString path = ProgramFolder::resolve(QStringLiteral("help\\") + page);
  if (!QFileInfo::exists(path)) {
    tellHelp("The help page %1 is not in the program's help folder.", page);
    return false;
  }
  // An opener set by setOpener takes precedence over the installed browser; an empty one restores
  // the browser.
  const Opener& browser = opener() ? opener() : helpPresenter().browser;
  // A browser that returns false for the page falls through to the help window.
  if (browser && browser(path)) return true;
  // No browser took the page: the program shows it itself.
  if (!helpPresenter().window) {
    qCWarning(helpLog).noquote() << "no help window installed to show" << path;
    return false;
  }
  helpPresenter().window(path);
  return true;
}

}  // namespace kinovar
