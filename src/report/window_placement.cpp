#include "report/window_placement.h"

#include <QRect>
#include <QWidget>

#include "platform/settings_store.h"
#include "presenters/window_place.h"

namespace kinovar::report {

namespace {

QString subkey(const QString& name) { return QStringLiteral("App\\") + name; }

}  // namespace

void restorePlacement(QWidget* window, const QString& name) {
  const QString key = subkey(name);
  const int width = int(SettingsStore::readInt(key, QStringLiteral("Width")));
  const int height = int(SettingsStore::readInt(key, QStringLiteral("Height")));
  if (width <= 0 || height <= 0) return;
  // The place kept is the window without its frame, given back as such and inside the screen with
  // its title bar (given back as a place with the frame, it rose by its title bar at each opening).
  const QRect place(int(SettingsStore::readInt(key, QStringLiteral("X"))),
                    int(SettingsStore::readInt(key, QStringLiteral("Y"))), width, height);
  placeWindow(window, place);
  if (SettingsStore::readInt(key, QStringLiteral("Maximized")) != 0) window->setWindowState(Qt::WindowMaximized);
}

void savePlacement(const QWidget* window, const QString& name) {
  const QString key = subkey(name);
  const QRect place = window->isMaximized() ? window->normalGeometry() : window->geometry();
  SettingsStore::writeInt(key, QStringLiteral("X"), place.x());
  SettingsStore::writeInt(key, QStringLiteral("Y"), place.y());
  SettingsStore::writeInt(key, QStringLiteral("Width"), place.width());
  SettingsStore::writeInt(key, QStringLiteral("Height"), place.height());
  SettingsStore::writeInt(key, QStringLiteral("Maximized"), window->isMaximized() ? 1 : 0);
}

}  // namespace kinovar::report
