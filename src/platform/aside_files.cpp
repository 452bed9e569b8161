#include "platform/aside_files.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinovar::aside {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// "<stem>.<six letters>.part": the letters drawn anew for each try.
QString freshName(const QString& stem) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  QString name = stem + QLatin1Char('.');
  for (int i = 0; i < 6; ++i)
    name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
  return name + QStringLiteral(".part");
}

// Calls `make(name)` with fresh names until one is taken (true) or it fails otherwise.
template <typename Make>
QString firstFreshName(const QString& stem, int* error, Make make) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const QString name = freshName(stem);
    if (make(native(name))) return name;
    if (errno != EEXIST) {
      *error = errno;
      return {};
    }
  }
  *error = EEXIST;
  return {};
}

// Writes all of `bytes`; false with errno set.
bool writeAll(int fd, const char* bytes, ssize_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size_t(size));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      // Nothing more taken, and no error said: the disk is full.
      errno = ENOSPC;
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

// Copies what `from` holds from its place on into `to`; the number of bytes, or -1 with errno.
off_t copyRest(int from, int to) {
  char buffer[64 * 1024];
  off_t total = 0;
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) return total;
    if (!writeAll(to, buffer, got)) return -1;
    total += got;
  }
}

// Closes `fd`, keeping the first error: a close can be the first to report a full disk.
bool closeKeeping(int fd, bool ok, int* error) {
  const int before = errno;
  const bool closed = ::close(fd) == 0;
  if (!ok) {
    *error = before;
    return false;
  }
  if (!closed) *error = errno;
  return closed;
}

}  // namespace

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

namespace {

// As many links as the system follows itself before it gives up ("Too many levels of symbolic links").
constexpr int kLinksFollowed = 40;

// What the link at `link` says, as it stands.
bool readLink(const QByteArray& link, QByteArray* target) {
  QByteArray text(4096, Qt::Uninitialized);
  for (;;) {
    const ssize_t length = ::readlink(link.constData(), text.data(), size_t(text.size()));
    if (length < 0) return false;
    if (length < text.size()) {
      *target = text.left(length);
      return true;
    }
    text.resize(text.size() * 2);
  }
}

}  // namespace

SystemPlace systemPlace(const QString& path) {
  QByteArray at = native(path);
  for (int links = 0; links <= kLinksFollowed; ++links) {
    const qsizetype slash = at.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : at.left(slash);
    const QByteArray name = at.mid(slash + 1);
    // A name that ends in a folder ("x/", "x/..") names no file.
    if (name.isEmpty() || name == "." || name == "..") return {.error = EISDIR};
    // The existing folder as the system reaches it: its links followed and each ".." taken where
    // the system takes it.
    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved)) {
      const int error = errno;
      if (links > 0 && error == ENOENT) return {.error = error, .missing = QFile::decodeName(at)};
      return {.error = error};
    }
    QByteArray file(resolved);
    if (!file.endsWith('/')) file += '/';
    file += name;
    struct stat status {};
    if (::lstat(file.constData(), &status) != 0) {
      if (errno == ENOENT) return {.file = QFile::decodeName(file)};  // a new file
      return {.error = errno};
    }
    if (!S_ISLNK(status.st_mode)) return {.file = QFile::decodeName(file)};
    QByteArray target;
    if (!readLink(file, &target)) return {.error = errno};
    // A relative link is read from the folder it stands in, as the system reads it.
    at = target.startsWith('/') ? target : file.left(file.lastIndexOf('/') + 1) + target;
  }
  return {.error = ELOOP};
}

namespace {

bool isFolder(const QByteArray& path) {
  struct stat status {};
  return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool madeFolders(const QByteArray& folder, int* error) {
  if (isFolder(folder)) return true;
  if (::mkdir(folder.constData(), 0777) == 0) return true;
  if (errno == EEXIST) {
    // Something that is no folder, or a link to a missing place.
    struct stat status {};
    *error = ::stat(folder.constData(), &status) == 0 ? ENOTDIR : errno;
    return false;
  }
  const qsizetype slash = folder.lastIndexOf('/');
  if (errno != ENOENT || slash < 1) {
    *error = errno;
    return false;
  }
  if (!madeFolders(folder.left(slash), error)) return false;
  if (::mkdir(folder.constData(), 0777) == 0 || (errno == EEXIST && isFolder(folder))) return true;
  *error = errno;
  return false;
}

}  // namespace

bool makeFolders(const QString& path, int* error) { return madeFolders(native(path), error); }

bool sameFile(const QString& a, const QString& b) {
  const SystemPlace first = systemPlace(a);
  const SystemPlace second = systemPlace(b);
  if (first.file.isEmpty() || second.file.isEmpty()) return false;
  if (first.file == second.file) return true;
  struct stat one {}, other {};
  return ::stat(native(first.file).constData(), &one) == 0 && ::stat(native(second.file).constData(), &other) == 0 &&
         one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

QString createFresh(const QString& stem, int* error) {
  return firstFreshName(stem, error, [](const QByteArray& name) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 && ::close(fd) == 0;
  });
}

QString linkFresh(const QString& target, int* error) {
  const QByteArray from = native(target);
  return firstFreshName(target, error, [&](const QByteArray& name) { return ::link(from.constData(), name.constData()) == 0; });
}

QString copyToFresh(const QString& source, const QString& stem, mode_t mode, int* error) {
  const int from = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
  if (from < 0) {
    *error = errno;
    return {};
  }
  const QString copy = createFresh(stem, error);
  bool ok = !copy.isEmpty();
  if (ok) {
    const int to = ::open(native(copy).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ok = to >= 0 && closeKeeping(to, copyRest(from, to) >= 0 && ::fchmod(to, mode) == 0, error);
    if (to < 0) *error = errno;
    if (!ok) QFile::remove(copy);
  }
  ::close(from);
  return ok ? copy : QString();
}

bool overwriteFrom(const QString& source, const QString& target, int* error) {
  const int from = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
  if (from < 0) {
    *error = errno;
    return false;
  }
  const int to = ::open(native(target).constData(), O_WRONLY | O_CLOEXEC);
  if (to < 0) {
    *error = errno;
    ::close(from);
    return false;
  }
  const off_t length = copyRest(from, to);
  const bool ok = closeKeeping(to, length >= 0 && ::ftruncate(to, length) == 0, error);
  ::close(from);
  return ok;
}

bool writeWhole(const QString& path, const QByteArray& bytes, int* error) {
  const int fd = ::open(native(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    return false;
  }
  return closeKeeping(fd, writeAll(fd, bytes.constData(), bytes.size()), error);
}

namespace {

// Opened and closed again, not cut: the file stays as it is, and the answer is the one a read or
// write gets, whatever privileges the process holds.
bool mayOpen(const QString& path, int mode, int* error) {
  const int fd = ::open(native(path).constData(), mode | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace

bool mayWrite(const QString& path, int* error) { return mayOpen(path, O_WRONLY, error); }
bool mayRead(const QString& path, int* error) { return mayOpen(path, O_RDONLY, error); }

}  // namespace kinovar::aside
