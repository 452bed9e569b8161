// Where the field windows' tests put the pictures of their windows and charts (build/screenshots).
#pragma once
#include <QDir>
#include <QString>

namespace kinovar::field_windows {

inline QString screenshotPath(const char* name) {
  const QString folder = QStringLiteral(KINOVAR_SCREENSHOT_DIR);
  QDir().mkpath(folder);
  return QDir(folder).filePath(QString::fromLatin1(name));
}

}  // namespace kinovar::field_windows
