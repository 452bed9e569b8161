// One help object per window: topic pages are HTML files under help/ opened in the desktop's
// browser. A missing page is not an error; the call simply shows nothing.
#pragma once
#include <QString>
#include <functional>

namespace kinovar {

class HelpViewer {
 public:
  // Opens a page; replaced in tests. Returns whether the page could be handed on.
  using Opener = std::function<bool(const QString& path)>;
  static void setOpener(Opener opener);

  void Init(const QString& helpFile, int value = 0);
  void SetTopic(const QString& topic);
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
