// A full disk where an export writes: while the object lives, the file written aside for each of
// the named files (by file name, "CMJ.txt") is put on /dev/full, which takes no byte.
#pragma once
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "platform/file_replacement.h"

namespace kinovar::testing {

class FullDiskFor {
 public:
  explicit FullDiskFor(QStringList fileNames) {
    watchAsideFiles([fileNames = std::move(fileNames)](const QString& part, const QString& path) {
      if (!fileNames.contains(QFileInfo(path).fileName())) return;
      QFile::remove(part);
      QFile::link(QStringLiteral("/dev/full"), part);
    });
  }
  ~FullDiskFor() { watchAsideFiles({}); }
  FullDiskFor(const FullDiskFor&) = delete;
  FullDiskFor& operator=(const FullDiskFor&) = delete;
};

}  // namespace kinovar::testing
