#include "presenters/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kinovar {

namespace {

QRect availableFor(const QWidget* window, const QRect& around) {
  QScreen* screen = QGuiApplication::screenAt(around.center());
  if (!screen) screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// The frame as the window system drew it around the window (none before it did).
QMargins frameOf(const QWidget* window) {
  const QRect outer = window->frameGeometry();
  const QRect inner = window->geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void fitOnScreen(QWidget* window) {
  if (!window->isVisible() || window->isMaximized() || window->isFullScreen()) return;
  const QRect client = window->geometry();
  const QRect placed = placeInside(client, frameOf(window), availableFor(window, window->frameGeometry()));
  if (placed != client) window->setGeometry(placed);
}

// Fits the window when it is shown, once more when the window system has placed it in its frame
// (the first move after the show), and when it grows; later moves are the user's.
class OnScreenKeeper : public QObject {
 public:
  static constexpr const char* kName = "kinovarOnScreenKeeper";
  explicit OnScreenKeeper(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QString::fromLatin1(kName));
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::Show:
        awaitingFrame_ = true;
        fitOnScreen(window_);
        fitLater();  // once what the window does when it is shown is done
        break;
      case QEvent::Move:
        if (awaitingFrame_ && window_->isVisible()) {
          awaitingFrame_ = false;
          fitLater();
        }
        break;
      case QEvent::Resize:
        // Grown by what it shows (a longer text), it may reach past the screen's edge.
        if (window_->isVisible()) fitLater();
        break;
      default: break;
    }
    return false;
  }

 private:
  void fitLater() {
    QTimer::singleShot(0, this, [this] {
      if (window_) fitOnScreen(window_);
    });
  }

  QPointer<QWidget> window_;
  bool awaitingFrame_ = false;
};

}  // namespace

QRect placeInside(const QRect& kept, const QMargins& frame, const QRect& available) {
  if (available.isEmpty() || kept.isEmpty()) return kept;
  // Where the client may stand so that its frame stays inside.
  const QRect room = available.marginsRemoved(frame);
  QRect placed(kept.topLeft(), kept.size().boundedTo(room.size()));
  if (placed.right() > room.right()) placed.moveRight(room.right());
  if (placed.bottom() > room.bottom()) placed.moveBottom(room.bottom());
  if (placed.left() < room.left()) placed.moveLeft(room.left());
  if (placed.top() < room.top()) placed.moveTop(room.top());
  return placed;
}

void placeWindow(QWidget* window, const QRect& kept) {
  const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
  window->setGeometry(placeInside(kept, frame, availableFor(window, kept)));
}

void keepOnScreen(QWidget* window) {
  if (!window->findChild<QObject*>(QString::fromLatin1(OnScreenKeeper::kName), Qt::FindDirectChildrenOnly))
    new OnScreenKeeper(window);
}

}  // namespace kinovar
