#include "presenters/window_place.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace kinovar {

namespace {

QRect availableFor(const QWidget* window, const QRect& around) {
  QScreen* screen = QGuiApplication::screenAt(around.center());
  if (!screen) screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// A window manager's usual title bar and border, reckoned with at the least: the window system
// may tell a window's frame only after it has placed it (a window fitted to the screen's height
// before was pushed down by its title bar, its bottom cut off by the screen's edge).
constexpr QMargins kUsualFrame(4, 30, 4, 4);

// The frame the window has or will have: as the window system drew it, and at least a usual one.
QMargins frameFor(const QWidget* window, const QMargins& drawn) {
  if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) return drawn;
  return {std::max(drawn.left(), kUsualFrame.left()), std::max(drawn.top(), kUsualFrame.top()),
          std::max(drawn.right(), kUsualFrame.right()), std::max(drawn.bottom(), kUsualFrame.bottom())};
}

QMargins frameOf(const QWidget* window) {
  const QRect outer = window->frameGeometry();
  const QRect inner = window->geometry();
  return frameFor(window, {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                           outer.bottom() - inner.bottom()});
}

void fitOnScreen(QWidget* window) {
  if (!window->isVisible() || window->isMaximized() || window->isFullScreen()) return;
  const QRect client = window->geometry();
  const QRect placed = placeInside(client, frameOf(window), availableFor(window, window->frameGeometry()));
  if (placed != client) window->setGeometry(placed);
}

// Fits the window when it is shown, again as the window system frames and places it (its moves
// just after the show), and when it grows; later moves are the user's.
class OnScreenKeeper : public QObject {
 public:
  static constexpr const char* kName = "kinovarOnScreenKeeper";
  explicit OnScreenKeeper(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QString::fromLatin1(kName));
    window->installEventFilter(this);
  }

  void shown() {
    shownAt_.start();
    // A window the program has not placed is placed as it is shown, after this (a dialog centred
    // over its owner): fitted now, it would stay where the fit put it.
    if (window_->testAttribute(Qt::WA_Moved)) fitOnScreen(window_);
    fitLater();  // once what the window does when it is shown is done
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::Show: shown(); break;
      case QEvent::Move:
        // The window system may move a window more than once as it frames and places it (a window
        // left at 2,658 by it reached below the screen); the moves after that are the user's.
        if (window_->isVisible() && shownAt_.isValid() && shownAt_.elapsed() < kPlacingMs) fitLater();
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

  static constexpr qint64 kPlacingMs = 1500;  // how long the window system takes to place a window
  QPointer<QWidget> window_;
  QElapsedTimer shownAt_;
};

OnScreenKeeper* keeperOf(QWidget* window) {
  return window->findChild<OnScreenKeeper*>(QString::fromLatin1(OnScreenKeeper::kName), Qt::FindDirectChildrenOnly);
}

// Gives every window and dialog a keeper the first time it is shown: forms, browses, report
// windows, previews and message boxes alike, whoever made them.
class EveryWindowKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow()) return false;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool && type != Qt::Sheet) return false;
    if (keeperOf(widget)) return false;
    // Made now, the keeper may miss this first show: it is told.
    keepOnScreen(widget);
    keeperOf(widget)->shown();
    return false;
  }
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
  const QMargins frame = frameFor(window, window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins());
  window->setGeometry(placeInside(kept, frame, availableFor(window, kept)));
}

void keepOnScreen(QWidget* window) {
  if (!keeperOf(window)) new OnScreenKeeper(window);
}

void keepEveryWindowOnScreen() {
  static QPointer<QObject> installed;
  if (installed || !QCoreApplication::instance()) return;
  installed = new EveryWindowKeeper(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}

}  // namespace kinovar
