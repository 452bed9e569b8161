#include "conversion/data_folder_copy.h"

#include "tables/sqlite_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kinovar::conversion {

namespace {

QFileInfoList filesOf(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Moves the named files from one folder to another; on the first failure moves the ones already
// moved back and reports the file that failed. `stranded` is set when a file could not even be
// moved back: the folder it stays in must then be kept.
bool moveAll(const QStringList& names, const QDir& from, const QDir& to, QStringList* failures,
             bool* stranded) {
  QStringList moved;
  for (const QString& name : names) {
    QFile file(from.filePath(name));
    if (file.rename(to.filePath(name))) {
      moved << name;
      continue;
    }
    *failures << QStringLiteral("%1: could not be moved (%2)").arg(name, file.errorString());
    for (const QString& back : moved)
      if (!QFile::rename(to.filePath(back), from.filePath(back))) {
        *stranded = true;
        *failures << QStringLiteral("%1: could not be moved back; it is kept in %2").arg(back, to.path());
      }
    return false;
  }
  return true;
}

}  // namespace

bool isCopiedFile(const QString& fileName) {
  return !fileName.startsWith(QLatin1Char('D'), Qt::CaseInsensitive);
}

FolderCopyResult replaceFolderFiles(const QString& source, const QString& destination,
                                    const std::function<void(const QString&)>& progress) {
  FolderCopyResult result;
  auto tell = [&](const QString& text) {
    if (progress) progress(text);
  };
  const QDir target(destination);
  if (!target.exists()) {
    result.failures << QStringLiteral("%1: folder not found").arg(destination);
    return result;
  }
  // Beside the destination, so the swap is a rename within one file system; a name of its own
  // per run, so a folder left by an interrupted run is never reused or deleted.
  QTemporaryDir staging(QFileInfo(target.absolutePath()).absolutePath() + QStringLiteral("/") +
                        target.dirName() + QStringLiteral("-copy-XXXXXX"));
  if (!staging.isValid()) {
    result.failures << QStringLiteral("%1: no staging folder (%2)").arg(destination, staging.errorString());
    return result;
  }
  const QDir stage(staging.path());
  stage.mkpath(QStringLiteral("new"));
  stage.mkpath(QStringLiteral("old"));
  const QDir incoming(stage.filePath(QStringLiteral("new")));
  const QDir outgoing(stage.filePath(QStringLiteral("old")));

  for (const QFileInfo& file : filesOf(source)) {
    if (!isCopiedFile(file.fileName())) {
      tell(QStringLiteral("SKIP"));
      result.skipped << file.fileName();
      continue;
    }
    tell(file.fileName());
    QFile from(file.absoluteFilePath());
    if (from.copy(incoming.filePath(file.fileName())))
      result.copied << file.fileName();
    else
      result.failures << QStringLiteral("%1: %2").arg(file.fileName(), from.errorString());
  }
  if (!result.succeeded()) return result;  // the staging folder goes; the destination is as it was

  // No connection may keep a replaced database file open.
  tables::Databases::closeAll();
  QStringList current;
  for (const QFileInfo& file : filesOf(destination)) current << file.fileName();
  bool stranded = false;
  if (moveAll(current, target, outgoing, &result.failures, &stranded) &&
      !moveAll(result.copied, incoming, target, &result.failures, &stranded)) {
    // The new files that did not arrive go with the staging folder; the current ones go back.
    moveAll(current, outgoing, target, &result.failures, &stranded);
    if (!outgoing.isEmpty()) stranded = true;
  }
  if (stranded) staging.setAutoRemove(false);
  return result;
}

}  // namespace kinovar::conversion
