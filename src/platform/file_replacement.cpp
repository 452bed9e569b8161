#include "platform/file_replacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace kinovar {

namespace {

thread_local ReplacedTogether* openSet = nullptr;

// The earlier file's contents, to give back when a replacement cannot be finished.
std::optional<QByteArray> contentsOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

// `bytes` written over the file at `path` from its start, the file then cut to their length: no
// new file and no rename, so a folder that takes neither still has its file replaced. A write
// that fails puts the earlier bytes back; they fit, since the file held them.
bool overwriteInPlace(const QString& path, const QByteArray& bytes, QString* reason) {
  QFile target(path);
  if (!target.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
    if (reason) *reason = target.errorString();
    return false;
  }
  const QByteArray earlier = target.readAll();
  if (target.seek(0) && target.write(bytes) == bytes.size() && target.resize(bytes.size())) return true;
  if (reason) *reason = target.errorString();
  target.seek(0);
  target.write(earlier);
  target.resize(earlier.size());
  return false;
}

bool putInPlace(const QString& part, const QString& path, QString* reason) {
  if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0) return true;
  const int error = errno;
  bool replaced = false;
  // A folder that takes no new name (or an aside file in another file system) still lets a file
  // that may be written be replaced in place.
  if (QFileInfo(path).isFile()) {
    if (const std::optional<QByteArray> whole = contentsOf(part)) replaced = overwriteInPlace(path, *whole, reason);
  } else if (reason) {
    *reason = QString::fromLocal8Bit(std::strerror(error));
  }
  QFile::remove(part);
  return replaced;
}

// The earlier contents given back to a file that was already replaced (`earlier` empty: the file
// was new and goes).
void giveBack(const QString& path, const std::optional<QByteArray>& earlier) {
  if (!earlier) {
    QFile::remove(path);
    return;
  }
  const QString part = makeAsideFile(path);
  QFile file(part);
  if (!part.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(*earlier) == earlier->size()) {
    file.close();
    if (putInPlace(part, path, nullptr)) return;
  } else if (!part.isEmpty()) {
    file.close();
    QFile::remove(part);
  }
  overwriteInPlace(path, *earlier, nullptr);
}

}  // namespace

QString makeAsideFile(const QString& path, QString* reason) {
  QFile beside(path + QStringLiteral(".part"));
  if (beside.open(QIODevice::WriteOnly | QIODevice::Truncate)) return beside.fileName();
  if (reason) *reason = beside.errorString();
  // The folder takes no new file; the file itself may still be written over.
  QFile existing(path);
  if (!QFileInfo(path).isFile() || !existing.open(QIODevice::ReadWrite)) return {};
  existing.close();
  QTemporaryFile elsewhere(QDir(QDir::tempPath()).filePath(QStringLiteral("kinovar-XXXXXX.part")));
  elsewhere.setAutoRemove(false);
  if (elsewhere.open()) return elsewhere.fileName();
  if (reason) *reason = elsewhere.errorString();
  return {};
}

bool replaceWithPart(const QString& part, const QString& path, QString* reason) {
  if (openSet) {
    openSet->waiting_.emplace_back(part, path);
    return true;
  }
  return putInPlace(part, path, reason);
}

ReplacedTogether::ReplacedTogether() : outer_(openSet) { openSet = this; }

ReplacedTogether::~ReplacedTogether() {
  removeWaiting();
  if (openSet == this) openSet = outer_;
}

QStringList ReplacedTogether::paths() const {
  QStringList paths;
  for (const auto& [part, path] : waiting_) paths << path;
  return paths;
}

void ReplacedTogether::removeWaiting() {
  for (const auto& [part, path] : waiting_) QFile::remove(part);
  waiting_.clear();
}

bool ReplacedTogether::commit(QString* failedPath, QString* reason) {
  if (openSet == this) openSet = outer_;
  std::vector<std::optional<QByteArray>> earlier;
  for (const auto& [part, path] : waiting_) earlier.push_back(QFileInfo(path).isFile() ? contentsOf(path) : std::nullopt);
  for (size_t i = 0; i < waiting_.size(); ++i) {
    if (putInPlace(waiting_[i].first, waiting_[i].second, reason)) continue;
    if (failedPath) *failedPath = waiting_[i].second;
    for (size_t done = 0; done < i; ++done) giveBack(waiting_[done].second, earlier[done]);
    waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(i + 1));
    removeWaiting();
    return false;
  }
  waiting_.clear();
  return true;
}

}  // namespace kinovar
