// One help object per window: topic pages are HTML files under help/ of the program folder,
// opened in the desktop's browser, or in the program's own help window where no browser takes
// them. A page that is not there is told in a message naming it.
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace kinovar {

class HelpViewer {
 public:
  // Opens a page in a browser; replaced in tests. Returns whether a browser took the page; when
  // none did, the help window shows it. An empty opener restores the browser's.
  using Opener = std::function<bool(const QString& path)>;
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

// Makes F1 in `window` call `show` (the window's help, as its Help button or menu item shows it).
void showHelpOnF1(QWidget* window, std::function<void()> show);

}  // namespace kinovar
