#include "conversion/data_folder_copy.h"

#include "tables/sqlite_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <sqlite3.h>

namespace kinovar::conversion {

namespace {

// The files SQLite keeps beside a database while it is in use: never copied on their own, and
// they go with the database they belong to.
const QStringList kCompanions = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

bool isCompanionFile(const QString& fileName) {
  return std::any_of(kCompanions.begin(), kCompanions.end(),
                     [&](const QString& suffix) { return fileName.endsWith(suffix, Qt::CaseInsensitive); });
}

bool isDatabaseFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// Copies a database whole and consistent: the file and its log (committed writes not yet moved
// into the file) are copied aside, opened there, and written out page by page with SQLite's
// backup, so nothing is written beside the source and no log is needed beside the copy.
QString copyDatabase(const QString& from, const QString& to) {
  QTemporaryDir aside;
  const QString staged = aside.filePath(QStringLiteral("copy.db"));
  if (!aside.isValid() || !QFile::copy(from, staged)) return QStringLiteral("could not be read");
  const QString log = from + QStringLiteral("-wal");
  if (QFileInfo::exists(log) && !QFile::copy(log, staged + QStringLiteral("-wal")))
    return QStringLiteral("its log could not be read");
  sqlite3* source = nullptr;
  sqlite3* target = nullptr;
  QString why;
  if (sqlite3_open_v2(QFile::encodeName(staged).constData(), &source, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    why = QString::fromUtf8(sqlite3_errmsg(source));
  else if (sqlite3_open_v2(QFile::encodeName(to).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr) != SQLITE_OK)
    why = QString::fromUtf8(sqlite3_errmsg(target));
  else if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main")) {
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) why = QString::fromUtf8(sqlite3_errstr(rc));
  } else {
    why = QString::fromUtf8(sqlite3_errmsg(target));
  }
  sqlite3_close(target);
  sqlite3_close(source);
  return why;
}

// Copies one file of the source folder into the staging folder: "" or the reason it failed.
QString copyFile(const QFileInfo& file, const QDir& into) {
  const QString to = into.filePath(file.fileName());
  if (isDatabaseFile(file.absoluteFilePath())) return copyDatabase(file.absoluteFilePath(), to);
  QFile from(file.absoluteFilePath());
  return from.copy(to) ? QString() : from.errorString();
}

// The current files that the copies replace: each by name, with what SQLite kept beside it.
QStringList replacedFiles(const QStringList& copied, const QString& destination) {
  QStringList replaced;
  const QDir target(destination);
  for (const QString& name : copied) {
    if (QFileInfo::exists(target.filePath(name))) replaced << name;
    for (const QString& suffix : kCompanions)
      if (QFileInfo::exists(target.filePath(name + suffix))) replaced << name + suffix;
  }
  return replaced;
}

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
    if (!isCopiedFile(file.fileName()) || isCompanionFile(file.fileName())) {
      tell(QStringLiteral("SKIP"));
      result.skipped << file.fileName();
      continue;
    }
    tell(file.fileName());
    const QString why = copyFile(file, incoming);
    if (why.isEmpty())
      result.copied << file.fileName();
    else
      result.failures << QStringLiteral("%1: %2").arg(file.fileName(), why);
  }
  if (!result.succeeded()) return result;  // the staging folder goes; the destination is as it was

  // No connection may keep a replaced database file open.
  tables::Databases::closeAll();
  // Files the copy does not bring (this installation's parked trials among them) stay.
  const QStringList current = replacedFiles(result.copied, destination);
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
