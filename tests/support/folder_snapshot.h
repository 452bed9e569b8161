// What a folder holds, name by name: each file's bytes, its mode and where a link points, to
// show that a failed export left every earlier file as it was and no file of its own behind.
// Taken with the test's own privileges (root reads a file nobody may read).
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <string>

namespace kinovar::testing {

struct SnapshotEntry {
  QByteArray bytes;
  QFile::Permissions mode;
  QString linkTarget;
  bool operator==(const SnapshotEntry&) const = default;
};
using FolderSnapshot = std::map<QString, SnapshotEntry>;

inline FolderSnapshot snapshotOf(const QString& folder) {
  FolderSnapshot entries;
  for (const QFileInfo& info :
       QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
    QFile file(info.filePath());
    const QByteArray bytes = !info.isFile() ? QByteArray("<folder>")
                             : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                              : QByteArray("<unreadable>");
    entries[info.fileName()] = {bytes, info.permissions(), info.isSymLink() ? info.symLinkTarget() : QString()};
  }
  return entries;
}

inline std::string describe(const FolderSnapshot& entries) {
  std::string text;
  for (const auto& [name, entry] : entries)
    text += name.toStdString() + " [" + entry.bytes.left(20).toStdString() + "] mode " +
            QString::number(int(entry.mode), 16).toStdString() + (entry.linkTarget.isEmpty() ? "" : " -> ") +
            entry.linkTarget.toStdString() + "\n";
  return text;
}

}  // namespace kinovar::testing
