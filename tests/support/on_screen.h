// Whether a window stands on its screen as a user needs it: inside the screen's available area with
// room for a window manager's title bar and border (the headless screen draws a frame of two pixels,
// so the room is asked of the window itself), no larger than that room at the smallest it lays
// itself out, and maximised, filling the screen.
#pragma once
#include <QApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace kinovar::testing {

// A window manager's title bar and border: the window must fit beside them.
inline constexpr int kTitleBar = 30;
inline constexpr int kFrameBorder = 4;

inline QString rectText(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What of `window`'s place and size keeps it from standing whole on its screen; empty when all is well.
inline QStringList offScreen(const QWidget& window) {
  QStringList wrong;
  const QRect screen = window.screen()->availableGeometry();
  const QRect frame = window.frameGeometry();
  if (!screen.contains(frame)) wrong << QStringLiteral("at %1, past the screen %2").arg(rectText(frame), rectText(screen));
  // The headless screen draws a thin frame: a window manager's title bar must find room too.
  const QRect room = screen.adjusted(kFrameBorder, kTitleBar, -kFrameBorder, -kFrameBorder);
  if (!window.isMaximized() && !room.contains(window.geometry()))
    wrong << QStringLiteral("at %1, without room for its title bar").arg(rectText(window.geometry()));
  const QSize smallest = window.minimumSize().expandedTo(window.minimumSizeHint());
  if (smallest.height() > screen.height() - kTitleBar - kFrameBorder || smallest.width() > screen.width() - 2 * kFrameBorder)
    wrong << QStringLiteral("needs at least %1x%2").arg(smallest.width()).arg(smallest.height());
  return wrong;
}

// Whether `window` can be maximised by its user: it has the button and its size is not fixed.
inline bool maximisable(const QWidget& window) {
  return window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint) && window.minimumSize() != window.maximumSize();
}

// Maximises `window` and gives it back its size: what kept it from filling the screen meanwhile.
inline QStringList notFillingWhenMaximised(QWidget& window) {
  QStringList wrong;
  if (!maximisable(window)) return wrong;
  const bool wasMaximised = window.isMaximized();
  window.showMaximized();
  QApplication::processEvents();
  const QRect screen = window.screen()->availableGeometry();
  if (window.frameGeometry() != screen)
    wrong << QStringLiteral("maximised at %1 on the screen %2").arg(rectText(window.frameGeometry()), rectText(screen));
  if (!wasMaximised) window.showNormal();
  QApplication::processEvents();
  return wrong;
}

}  // namespace kinovar::testing
