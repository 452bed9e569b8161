#include "platform/help_viewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/program_folder.h"

namespace kinovar {

namespace {

HelpViewer::Opener& opener() {
  static HelpViewer::Opener instance = [](const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  };
  return instance;
}

}  // namespace

void HelpViewer::setOpener(Opener newOpener) { opener() = std::move(newOpener); }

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
  if (!QFileInfo::exists(path)) return false;
  return opener()(path);
}

}  // namespace kinovar
