/*
 * Holds the process-wide export names as function-local statics, each created on first use and
 * shared through the returned reference. It also checks typed names and builds the relative paths
 * for exported files.
 */
#include "file_windows/export_names.h"

#include <QDir>
#include <QFileInfo>

#include "file_windows/text_line.h"
#include "platform/program_folder.h"
#include "translation/tp_str.h"

namespace kinovar::file_windows {

QString& exchangeName() {
  static QString name;
  return name;
}

QString& userNamedTextExport() {
  static QString name;
  return name;
}

QString& readAscii1() {
  static QString name;
  return name;
}

QString exportNameProblem(const QString& typed) {
  // The checks run in order and the first failure wins; for example, ".a" passes the character
  // checks and is then refused for its leading dot.
  const QString name = clipped(typed);
  if (name.isEmpty()) return translated("Please give the file a name.");
  static const QString refused = QStringLiteral("\\/:*?\"<>|");
  for (QChar c : name)
    if (c.unicode() < 0x20 || refused.contains(c))
      return translated("A file name cannot hold any of the characters \\ / : * ? \" < > | .");
  if (name.contains(QLatin1String(".."))) return translated("A file name cannot hold \"..\".");
  if (name.startsWith(QLatin1Char('.'))) return translated("A file name cannot begin with a dot.");
  return {};
}

// Both builders clip the name the same way that exportNameProblem checked it.
QString textExportName(const QString& name) { return QStringLiteral("mascii\\") + clipped(name) + QStringLiteral(".txt"); }

QString exchangeBaseName(const QString& name) { return QStringLiteral("export\\") + clipped(name); }

}  // namespace kinovar::file_windows
