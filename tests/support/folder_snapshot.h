// What a folder holds, name by name: each file's bytes, its mode, owner, inode and number of names,
// and where a link points, to show that a failed export left every earlier file as it was (the same
// file, not a copy, with its links) and no file of its own behind. snapshotOfTree goes down into
// the folders it holds (not through links), so a file touched anywhere beside the export shows.
// Taken with the test's own privileges (root reads a file nobody may read).
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kinovar::testing {

struct SnapshotEntry {
  QByteArray bytes;
  QFile::Permissions mode;
  QString linkTarget;
  uid_t owner = 0;
  ino_t inode = 0;
  nlink_t names = 0;
  bool operator==(const SnapshotEntry&) const = default;
};
using FolderSnapshot = std::map<QString, SnapshotEntry>;

namespace detail {

inline void addEntries(FolderSnapshot& entries, const QString& folder, const QString& prefix, bool down) {
  for (const QFileInfo& info :
       QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
    QFile file(info.filePath());
    // A link shows the bytes of the file it leads to, and where it points as it was written (a
    // relative link stays relative).
    const QByteArray bytes = !info.isFile() ? QByteArray(info.isDir() ? "<folder>" : "<none>")
                             : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                              : QByteArray("<unreadable>");
    const QByteArray native = QFile::encodeName(info.filePath());
    struct stat status {};
    ::lstat(native.constData(), &status);
    char target[4096];
    const ssize_t length = info.isSymLink() ? ::readlink(native.constData(), target, sizeof target) : 0;
    const QString name = prefix + info.fileName();
    const bool isFolder = S_ISDIR(status.st_mode);
    entries[name] = {bytes, info.permissions(), QFile::decodeName(QByteArray(target, length < 0 ? 0 : length)),
                     status.st_uid, isFolder ? 0 : status.st_ino, isFolder ? 0 : status.st_nlink};
    if (down && info.isDir() && !info.isSymLink()) addEntries(entries, info.filePath(), name + u'/', true);
  }
}

}  // namespace detail

inline FolderSnapshot snapshotOf(const QString& folder) {
  FolderSnapshot entries;
  detail::addEntries(entries, folder, QString(), false);
  return entries;
}

inline FolderSnapshot snapshotOfTree(const QString& folder) {
  FolderSnapshot entries;
  detail::addEntries(entries, folder, QString(), true);
  return entries;
}

inline void PrintTo(const SnapshotEntry& entry, std::ostream* out) {
  *out << "[" << entry.bytes.left(20).toStdString() << "] mode " << std::hex << int(entry.mode) << std::dec << " owner "
       << entry.owner << " inode " << entry.inode << " names " << entry.names
       << (entry.linkTarget.isEmpty() ? "" : " -> ") << entry.linkTarget.toStdString();
}

inline std::string describe(const FolderSnapshot& entries) {
  std::string text;
  for (const auto& [name, entry] : entries)
    text += name.toStdString() + " [" + entry.bytes.left(20).toStdString() + "] mode " +
            QString::number(int(entry.mode), 16).toStdString() + " owner " + std::to_string(entry.owner) + " inode " +
            std::to_string(entry.inode) + " names " + std::to_string(entry.names) +
            (entry.linkTarget.isEmpty() ? "" : " -> ") + entry.linkTarget.toStdString() + "\n";
  return text;
}

}  // namespace kinovar::testing
