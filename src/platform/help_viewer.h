// One help object per window: topic pages are HTML files under help/ of the program folder,
// opened in the desktop's browser, or in the program's own help window where no browser takes
// them; both are presenters the program installs (presenters/help_window.h). A page that is not
// there is told in a message naming it.
#pragma once
#include <QString>
#include <functional>

namespace kinovar {

class HelpViewer {
 public:
  // Opens a page in a browser; returns whether a browser took the page. When none did, the help
  // window shows it.
  using Opener = std::function<bool(const QString& path)>;
  using Window = std::function<void(const QString& path)>;
  // The browser and the help window, installed by the program. Without them a page is only
  // logged.
  static void setPresenter(Opener browser, Window window);
  // Replaces the browser (tests); an empty opener restores the installed one.
  static void setOpener(Opener opener);

  void Init(const QString& helpFile, int value = 0);
  void SetTopic(const QString& topic);
  // The topic page, or the index while no topic is set.
  bool ShowTopic() const;
  bool ShowIndex() const;
  bool ShowTOC() const;
  void Kill();

  const QString& topic() const { return topic_; }
  bool active() const { return active_; }

 private:
  bool show(const QString& page) const;

  QString helpFile_;
  QString topic_;
  bool active_ = false;
};

}  // namespace kinovar
