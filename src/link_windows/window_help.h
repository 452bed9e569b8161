// The help object every service window keeps: F1 shows its topic page.
#pragma once
#include <QWidget>

#include "platform/help_viewer.h"
#include "presenters/help_window.h"

namespace kinovar {

class WindowHelp {
 public:
  static constexpr const char* kHelpFile = "kvq75x.chm";

  WindowHelp(QWidget* window, const QString& topic = {}) {
    help_.Init(QString::fromLatin1(kHelpFile), 123);
    if (!topic.isEmpty()) help_.SetTopic(topic);
    showHelpOnF1(window, [this] { help_.ShowTopic(); });
  }
  ~WindowHelp() { help_.Kill(); }
  WindowHelp(const WindowHelp&) = delete;
  WindowHelp& operator=(const WindowHelp&) = delete;

  const HelpViewer& viewer() const { return help_; }

 private:
  HelpViewer help_;
};

}  // namespace kinovar
