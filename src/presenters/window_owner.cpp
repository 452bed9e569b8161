#include "presenters/window_owner.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QWidget>

namespace kinovar {

namespace {

QPointer<QWidget>& mainWindow() {
  static QPointer<QWidget> window;
  return window;
}

// Room a window manager takes from a title bar for its icon and buttons.
constexpr int kTitleBarFurniture = 160;

}  // namespace

void setMainWindow(QWidget* window) { mainWindow() = window; }

QWidget* dialogOwner(QWidget* caller) {
  for (QWidget* candidate : {QApplication::activeWindow(), QApplication::activeModalWidget(), caller,
                             static_cast<QWidget*>(mainWindow())}) {
    if (candidate && candidate->isVisible()) return candidate->window();
  }
  return nullptr;
}

int titleBarWidth(const QString& title) {
  // Title bars often use a bold face; measured so, the title fits either way.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarFurniture;
}

void fitTitle(QWidget* window) {
  const int needed = titleBarWidth(window->windowTitle());
  if (window->minimumWidth() < needed) window->setMinimumWidth(needed);
}

}  // namespace kinovar
