// A disk that fills up: a tmpfs of its own mounted on a folder of the test's, filled until only
// `free` bytes are left, so a file written there is cut short as on a real full disk (Qt then
// names no error: the system's reason, "No space left on device", must come from the writer).
// Mounting needs root; where the process may not mount, mounted() is false and a test falls back
// to a file-size limit (file_size_limit.h), whose reason is "File too large".
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace kinovar::testing {

class SmallDisk {
 public:
  // Mounted on `folder` (which must exist), or on a temporary folder of its own.
  explicit SmallDisk(qint64 size = 256 * 1024, const QString& folder = {}) {
    if (folder.isEmpty()) dir_.emplace();
    path_ = dir_ ? dir_->path() : folder;
    const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
    mounted_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  QString path() const { return path_; }

  // Fills the disk with a file of its own until about `free` bytes are left.
  void leave(qint64 free) {
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(path_).constData(), &disk) != 0) return;
    const qint64 available = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    QFile filler(path_ + QStringLiteral("/.filler"));
    if (available > free && filler.open(QIODevice::WriteOnly | QIODevice::Append))
      filler.write(QByteArray(available - free, 'x'));
  }

 private:
  std::optional<QTemporaryDir> dir_;
  QString path_;
  bool mounted_ = false;
};

}  // namespace kinovar::testing
