// The help object every service window keeps: F1 shows its topic page.
#pragma once
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "platform/help_viewer.h"

namespace kinovar {

class WindowHelp {
 public:
  static constexpr const char* kHelpFile = "kvq75x.chm";

  WindowHelp(QWidget* window, const QString& topic = {}) {
    help_.Init(QString::fromLatin1(kHelpFile), 123);
    if (!topic.isEmpty()) help_.SetTopic(topic);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, window);
    QObject::connect(f1, &QShortcut::activated, window, [this] { help_.ShowTopic(); });
  }
  ~WindowHelp() { help_.Kill(); }
  WindowHelp(const WindowHelp&) = delete;
  WindowHelp& operator=(const WindowHelp&) = delete;

  const HelpViewer& viewer() const { return help_; }

 private:
  HelpViewer help_;
};

}  // namespace kinovar
