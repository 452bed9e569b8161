#include "platform/aside_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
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

QString followedLinks(const QString& path) {
  QString at = QFileInfo(path).absoluteFilePath();
  // As many links as the system follows itself before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    char target[4096];
    const ssize_t length = ::readlink(native(at).constData(), target, sizeof target);
    if (length < 0 || length == ssize_t(sizeof target)) return at;  // no link
    at = QDir::cleanPath(QDir(QFileInfo(at).absolutePath()).absoluteFilePath(QFile::decodeName(QByteArray(target, length))));
  }
  return at;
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
