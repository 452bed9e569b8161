// Where tests leave what a person should look at: pictures of windows and charts, printed reports
// (build/screenshots, a subfolder where a name says so).
#pragma once
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace kinovar::testing {

inline QString screenshotPath(const QString& name) {
  const QString path = QDir(QStringLiteral(KINOVAR_SCREENSHOT_DIR)).filePath(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  return path;
}

inline QString screenshotPath(const char* name) { return screenshotPath(QString::fromLatin1(name)); }

}  // namespace kinovar::testing
