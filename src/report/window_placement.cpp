#include "report/window_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "platform/settings_store.h"

namespace kinovar::report {

namespace {

QString subkey(const QString& name) { return QStringLiteral("App\\") + name; }

}  // namespace

void restorePlacement(QWidget* window, const QString& name) {
  const QString key = subkey(name);
  const int width = int(SettingsStore::readInt(key, QStringLiteral("Width")));
  const int height = int(SettingsStore::readInt(key, QStringLiteral("Height")));
  if (width <= 0 || height <= 0) return;
  QRect place(int(SettingsStore::readInt(key, QStringLiteral("X"))), int(SettingsStore::readInt(key, QStringLiteral("Y"))),
              width, height);
  // A place on a screen that is no longer there comes back onto the primary screen.
  bool onScreen = false;
  for (const QScreen* screen : QGuiApplication::screens()) onScreen = onScreen || screen->availableGeometry().intersects(place);
  if (!onScreen && QGuiApplication::primaryScreen())
    place.moveTopLeft(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
  window->resize(place.size());
  window->move(place.topLeft());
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
