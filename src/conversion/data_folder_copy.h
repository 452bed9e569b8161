// Replacing the files of one data folder by copies of another's, so that a failure at any point
// leaves the current files as they were: every file is first copied into a staging folder beside
// the destination; only when all copies succeeded are the current files moved aside and the new
// ones moved in (renames within one file system), and the moved-aside files are deleted last.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace kinovar::conversion {

struct FolderCopyResult {
  QStringList copied;    // file names, in the order they were copied
  QStringList skipped;   // file names left out by rule
  QStringList failures;  // "name: reason", one per file that failed
  bool succeeded() const { return failures.isEmpty(); }
};

// Whether a file of the source folder is copied: names beginning with "D" or "d" (parked trials
// and module tables of the other installation) are not.
bool isCopiedFile(const QString& fileName);

// Replaces files of `destination` (subfolders are not touched) by copies of the files of
// `source`, except those isCopiedFile() leaves out and the -wal/-shm/-journal files SQLite keeps
// beside a database. A database is copied whole and consistent (with what its log holds), never
// as a raw file beside a log; a replaced database's own -wal/-shm files go with it. Files of the
// destination that nothing replaces stay. `progress` hears each file name as it is handled
// ("SKIP" for a file left out). Closes the program's database connections before the swap. On
// failure the destination holds what it held before.
FolderCopyResult replaceFolderFiles(const QString& source, const QString& destination,
                                    const std::function<void(const QString&)>& progress = {});

}  // namespace kinovar::conversion
