// An action run when an entry gets the focus from the user (a click, Tab, a shortcut), once the
// focus has settled; the focus given back when a window over the entry closes runs nothing.
#pragma once
#include <QFocusEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kinovar {

class FocusAction : public QObject {
 public:
  // Owned by `entry`.
  FocusAction(QWidget* entry, std::function<void()> action) : QObject(entry), action_(std::move(action)) {
    entry->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::OtherFocusReason)
        QTimer::singleShot(0, this, [this] { action_(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> action_;
};

}  // namespace kinovar
