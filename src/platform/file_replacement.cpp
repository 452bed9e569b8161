#include "platform/file_replacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/aside_files.h"
#include "platform/prompt.h"

namespace kinovar {

struct WaitingFile {
  QString part;    // written aside
  QString path;    // the user's name
  QString target;  // the file replaced: `path` with its links followed
};

struct ReplacementSet {
  std::vector<WaitingFile> waiting;
  // A file the set could not take, or a joined set that did not finish: its commit puts nothing
  // in place and says this.
  bool refused = false;
  QString refusedPath;
  QString refusedReason;

  void refuse(const QString& path, const QString& reason) {
    if (refused) return;
    refused = true;
    refusedPath = path;
    refusedReason = reason;
  }
  void removeWaiting() {
    for (const WaitingFile& file : waiting) QFile::remove(file.part);
    waiting.clear();
  }
};

namespace {

thread_local std::shared_ptr<ReplacementSet> openSet;

std::function<void(const QString&, const QString&)>& asideWatcher() {
  static std::function<void(const QString&, const QString&)> watcher;
  return watcher;
}

QString watched(const QString& part, const QString& path) {
  if (asideWatcher() && !part.isEmpty()) asideWatcher()(part, path);
  return part;
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString notAFile() { return PromptService::translate(QStringLiteral("the name belongs to something that is not a file")); }

QString sameName() { return PromptService::translate(QStringLiteral("another file of this export has the same name")); }

// A stem in the system's temporary folder, for the files of a folder that takes no new one.
QString temporaryStem() { return QDir(QDir::tempPath()).filePath(QStringLiteral("kinovar")); }

bool fail(QString* reason, const QString& why) {
  if (reason) *reason = why;
  return false;
}

QString noAsideFile(QString* reason, const QString& why) {
  fail(reason, why);
  return {};
}

// One file of a replacement on its way: how it goes in, and the earlier file kept until it is in.
struct Placing {
  enum class Road { Rename, InPlace };

  const WaitingFile* file = nullptr;
  Road road = Road::Rename;
  bool earlier = false;  // a file of the name was there
  mode_t mode = 0;       // its mode, which the new file takes
  QString kept;          // the earlier file kept aside: a second name, or a copy
  bool placed = false;

  // Keeps the earlier file aside; nothing the user sees moves. Empty, or why the file cannot go in.
  QString prepare() {
    const QString& target = file->target;
    if (!QFileInfo::exists(file->part)) return aside::errorText(ENOENT);
    struct stat status {};
    if (::stat(native(target).constData(), &status) == 0) {
      if (S_ISDIR(status.st_mode)) return aside::errorText(EISDIR);
      if (!S_ISREG(status.st_mode)) return notAFile();
      earlier = true;
      mode = status.st_mode & 07777;
    } else if (errno != ENOENT) {
      return aside::errorText(errno);
    }
    road = QFileInfo(file->part).absolutePath() == QFileInfo(target).absolutePath() ? Road::Rename : Road::InPlace;
    if (!earlier) return road == Road::Rename ? QString() : aside::errorText(ENOENT);
    int error = 0;
    if (!aside::mayWrite(target, &error)) return aside::errorText(error);
    if (road == Road::Rename) {
      kept = aside::linkFresh(target, &error);
      if (kept.isEmpty()) kept = aside::copyToFresh(target, target, mode, &error);
    } else {
      kept = aside::copyToFresh(target, temporaryStem(), mode, &error);
    }
    return kept.isEmpty() ? aside::errorText(error) : QString();
  }

  // Puts the new file in; empty, or why not (the file then as it was).
  QString place() {
    const QByteArray part = native(file->part);
    const QByteArray target = native(file->target);
    if (road == Road::Rename) {
      if (earlier && ::chmod(part.constData(), mode) != 0) return aside::errorText(errno);
      if (::rename(part.constData(), target.constData()) != 0) return aside::errorText(errno);
      placed = true;
      return {};
    }
    int error = 0;
    if (aside::overwriteFrom(file->part, file->target, &error)) {
      placed = true;
      return {};
    }
    int ignored = 0;
    aside::overwriteFrom(kept, file->target, &ignored);
    return aside::errorText(error);
  }

  // The file as it was before place().
  void giveBack() const {
    int ignored = 0;
    if (road == Road::InPlace) {
      aside::overwriteFrom(kept, file->target, &ignored);
    } else if (!earlier) {
      QFile::remove(file->target);
    } else if (::rename(native(kept).constData(), native(file->target).constData()) != 0) {
      aside::overwriteFrom(kept, file->target, &ignored);
    }
  }
};

// Puts every file in place, or none: every earlier file is kept aside before the first moves.
bool putInPlace(const std::vector<WaitingFile>& files, QString* failedPath, QString* reason) {
  std::vector<Placing> placing(files.size());
  for (size_t i = 0; i < files.size(); ++i) placing[i].file = &files[i];
  size_t failed = files.size();
  QString why;
  for (size_t i = 0; i < placing.size() && failed == files.size(); ++i)
    if (why = placing[i].prepare(); !why.isEmpty()) failed = i;
  for (size_t i = 0; i < placing.size() && failed == files.size(); ++i)
    if (why = placing[i].place(); !why.isEmpty()) failed = i;
  if (failed < files.size())
    for (size_t i = failed; i-- > 0;)
      if (placing[i].placed) placing[i].giveBack();
  // What is left aside goes: the parts not put in, the earlier files not given back.
  for (const Placing& p : placing) {
    QFile::remove(p.file->part);
    if (!p.kept.isEmpty()) QFile::remove(p.kept);
  }
  if (failed == files.size()) return true;
  if (failedPath) *failedPath = files[failed].path;
  return fail(reason, why);
}

}  // namespace

QString makeAsideFile(const QString& path, QString* reason) {
  const QString target = aside::followedLinks(path);
  const QFileInfo earlier(target);
  int error = 0;
  if (earlier.exists()) {
    if (earlier.isDir()) return noAsideFile(reason, aside::errorText(EISDIR));
    if (!earlier.isFile()) return noAsideFile(reason, notAFile());
    // A write-protected file is not replaced behind its protection.
    if (!aside::mayWrite(target, &error)) return noAsideFile(reason, aside::errorText(error));
  }
  if (const QString beside = aside::createFresh(target, &error); !beside.isEmpty()) return watched(beside, path);
  if (!earlier.exists()) return noAsideFile(reason, aside::errorText(error));
  // The folder takes no new file; the file itself is written over in place, when its earlier
  // bytes can be kept to give back.
  if (!aside::mayRead(target, &error)) return noAsideFile(reason, aside::errorText(error));
  const QString elsewhere = aside::createFresh(temporaryStem(), &error);
  return elsewhere.isEmpty() ? noAsideFile(reason, aside::errorText(error)) : watched(elsewhere, path);
}

void watchAsideFiles(std::function<void(const QString& part, const QString& path)> watcher) {
  asideWatcher() = std::move(watcher);
}

bool replaceWithPart(const QString& part, const QString& path, QString* reason) {
  const WaitingFile file{part, path, aside::followedLinks(path)};
  if (!openSet) return putInPlace({file}, nullptr, reason);
  for (const WaitingFile& waiting : openSet->waiting)
    if (waiting.target == file.target) {
      QFile::remove(part);
      openSet->refuse(path, sameName());
      return fail(reason, sameName());
    }
  openSet->waiting.push_back(file);
  return true;
}

ReplacedTogether::ReplacedTogether() : set_(openSet), outermost_(!openSet) {
  if (outermost_) {
    set_ = std::make_shared<ReplacementSet>();
    openSet = set_;
  }
  firstOwn_ = set_->waiting.size();
}

ReplacedTogether::~ReplacedTogether() {
  if (!outermost_) {
    // Its part of the export did not finish: the outer set cannot be whole.
    if (!closed_)
      set_->refuse(firstOwn_ < set_->waiting.size() ? set_->waiting[firstOwn_].path : QString(),
                   PromptService::translate(QStringLiteral("the export was not finished")));
    return;
  }
  if (openSet == set_) openSet.reset();
  set_->removeWaiting();
}

QStringList ReplacedTogether::paths() const {
  QStringList paths;
  for (const WaitingFile& file : set_->waiting) paths << file.path;
  return paths;
}

bool ReplacedTogether::commit(QString* failedPath, QString* reason) {
  if (closed_) return !set_->refused;
  closed_ = true;
  if (set_->refused) {
    if (failedPath) *failedPath = set_->refusedPath;
    if (reason) *reason = set_->refusedReason;
    if (outermost_) {
      if (openSet == set_) openSet.reset();
      set_->removeWaiting();
    }
    return false;
  }
  if (!outermost_) return true;  // its files wait for the outer set's commit
  if (openSet == set_) openSet.reset();
  const std::vector<WaitingFile> files = std::move(set_->waiting);
  set_->waiting.clear();
  return putInPlace(files, failedPath, reason);
}

}  // namespace kinovar
