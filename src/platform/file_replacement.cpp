#include "platform/file_replacement.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/aside_files.h"
#include "platform/prompt.h"

namespace kinovar {

struct WaitingFile {
  QString part;  // written aside
  QString path;  // the user's name; the file it names is worked out again when it goes in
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
  // The files left of those waiting: none, or those their folder kept.
  QStringList removeWaiting();
};

namespace {

thread_local std::shared_ptr<ReplacementSet> openSet;

std::function<void(const QString&, const QString&)>& asideWatcher() {
  static std::function<void(const QString&, const QString&)> watcher;
  return watcher;
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString notAFile() { return PromptService::translate(QStringLiteral("the name belongs to something that is not a file")); }

QString sameName() { return PromptService::translate(QStringLiteral("another file of this export has the same name")); }

// The reason, with the files made on the way that could not be removed (a folder made read-only
// meanwhile), so the user can remove them.
QString withLeft(const QString& reason, const QStringList& left) {
  if (left.isEmpty()) return reason;
  QStringList shown;
  for (const QString& file : left) shown << QDir::toNativeSeparators(file);
  return PromptService::translate(QStringLiteral("%1; these files made on the way could not be removed: %2"))
      .arg(reason, shown.join(QStringLiteral(", ")));
}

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

// The folder of a path, by its text (a path the system resolved).
QString folderOf(const QString& file) { return file.left(std::max<qsizetype>(file.lastIndexOf(QLatin1Char('/')), 1)); }

// Every file made on the way, with its folder held open: it is removed from wherever the folder
// went meanwhile (a folder moved during an export), and no file of the user's ever is.
class MadeFiles {
 public:
  static MadeFiles& instance() {
    static MadeFiles files;
    return files;
  }

  QString add(const QString& file) {
    if (file.isEmpty()) return file;
    const int folder = ::open(native(folderOf(file)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::lock_guard lock(mutex_);
    if (const auto earlier = files_.find(file); earlier != files_.end()) ::close(earlier->second.folder);
    files_[file] = {folder, native(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1))};
    return file;
  }

  // Gone (removed, or put in place meanwhile) or not; a file not made here is left alone.
  bool remove(const QString& file) {
    std::lock_guard lock(mutex_);
    const auto made = files_.find(file);
    if (made == files_.end()) return true;
    const Made& m = made->second;
    const bool gone = m.folder >= 0 ? ::unlinkat(m.folder, m.name.constData(), 0) == 0 || errno == ENOENT
                                    : ::unlink(native(file).constData()) == 0 || errno == ENOENT;
    if (m.folder >= 0) ::close(m.folder);
    files_.erase(made);
    return gone;
  }

  // Put in place under another name: nothing to remove any more.
  void forget(const QString& file) {
    std::lock_guard lock(mutex_);
    if (const auto made = files_.find(file); made != files_.end()) {
      if (made->second.folder >= 0) ::close(made->second.folder);
      files_.erase(made);
    }
  }

 private:
  struct Made {
    int folder = -1;
    QByteArray name;
  };
  std::mutex mutex_;
  std::map<QString, Made> files_;
};

QString made(const QString& file) { return MadeFiles::instance().add(file); }

QString watched(const QString& part, const QString& path) {
  if (asideWatcher() && !part.isEmpty()) asideWatcher()(part, path);
  return part;
}

// Why the system cannot reach the file a name names.
QString placeProblem(const aside::SystemPlace& place) {
  if (!place.missing.isEmpty())
    return PromptService::translate(QStringLiteral("the link points to %1, whose folder does not exist"))
        .arg(QDir::toNativeSeparators(place.missing));
  return aside::errorText(place.error);
}

// In a shared folder (sticky: anyone may add, only an owner may remove) a file of another user
// cannot be renamed over, though it may be written; `ours` is a file this process made there.
bool ownedByAnother(const QString& target, const struct stat& file, const QString& ours) {
  struct stat folder {}, own {};
  if (::stat(native(folderOf(target)).constData(), &folder) != 0 || !(folder.st_mode & S_ISVTX)) return false;
  if (::lstat(native(ours).constData(), &own) != 0) return false;
  return file.st_uid != own.st_uid && folder.st_uid != own.st_uid;
}

// One file of a replacement on its way: how it goes in, and the earlier file kept until it is in.
struct Placing {
  // Rename: the new file renamed over the name (the earlier one kept under a second name).
  // InPlace: written over the earlier file, which keeps its links, owner and mode (its bytes kept
  // in the temporary folder to give back): where the folder takes no new file, where the file has
  // several names (hard links), and where the folder lets only the file's owner rename it.
  enum class Road { Rename, InPlace };

  const WaitingFile* file = nullptr;
  QString target;        // the file the system opens under the name now
  Road road = Road::Rename;
  bool earlier = false;  // a file of the name was there
  mode_t mode = 0;       // its mode, which the new file takes
  QString kept;          // the earlier file kept aside: a second name, or a copy
  bool placed = false;
  bool keepKept = false; // the earlier bytes could not be given back: `kept` is where they are

  // Keeps the earlier file aside; nothing the user sees moves. Empty, or why the file cannot go in.
  QString prepare() {
    const aside::SystemPlace place = aside::systemPlace(file->path);
    if (place.file.isEmpty()) return placeProblem(place);
    target = place.file;
    struct stat status {};
    if (::lstat(native(file->part).constData(), &status) != 0) return aside::errorText(errno);
    if (::stat(native(target).constData(), &status) == 0) {
      if (S_ISDIR(status.st_mode)) return aside::errorText(EISDIR);
      if (!S_ISREG(status.st_mode)) return notAFile();
      earlier = true;
      mode = status.st_mode & 07777;
    } else if (errno != ENOENT) {
      return aside::errorText(errno);
    }
    const bool beside = folderOf(file->part) == folderOf(target);
    if (!earlier) return beside ? QString() : aside::errorText(ENOENT);
    int error = 0;
    if (!aside::mayWrite(target, &error)) return aside::errorText(error);
    int readError = 0;
    const bool readable = aside::mayRead(target, &readError);
    const bool another = beside && ownedByAnother(target, status, file->part);
    // Written in place, its earlier bytes must be kept to give back.
    if (another && !readable) return aside::errorText(readError);
    road = !beside || another || (readable && status.st_nlink > 1) ? Road::InPlace : Road::Rename;
    if (road == Road::Rename) {
      kept = made(aside::linkFresh(target, &error));
      if (kept.isEmpty()) kept = made(aside::copyToFresh(target, target, mode, &error));
    } else {
      kept = made(aside::copyToFresh(target, temporaryStem(), mode, &error));
    }
    return kept.isEmpty() ? aside::errorText(error) : QString();
  }

  // Puts the new file in; empty, or why not (the file then as it was).
  QString place() {
    const QByteArray part = native(file->part);
    if (road == Road::Rename) {
      if (earlier && ::chmod(part.constData(), mode) != 0) return aside::errorText(errno);
      if (::rename(part.constData(), native(target).constData()) != 0) return aside::errorText(errno);
      MadeFiles::instance().forget(file->part);
      placed = true;
      return {};
    }
    int error = 0;
    if (aside::overwriteFrom(file->part, target, &error)) {
      placed = true;
      return {};
    }
    giveBack();
    return aside::errorText(error);
  }

  // The file as it was before place().
  void giveBack() {
    int ignored = 0;
    if (road == Road::InPlace) {
      keepKept = !aside::overwriteFrom(kept, target, &ignored);
    } else if (!earlier) {
      QFile::remove(target);
    } else if (::rename(native(kept).constData(), native(target).constData()) == 0) {
      MadeFiles::instance().forget(kept);
    } else {
      keepKept = !aside::overwriteFrom(kept, target, &ignored);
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
  QStringList left;
  QStringList keptEarlier;
  for (const Placing& p : placing) {
    if (!MadeFiles::instance().remove(p.file->part)) left << p.file->part;
    if (p.keepKept) {
      MadeFiles::instance().forget(p.kept);
      keptEarlier << p.kept;
    } else if (!p.kept.isEmpty() && !MadeFiles::instance().remove(p.kept)) {
      left << p.kept;
    }
  }
  if (failed == files.size()) return true;
  if (failedPath) *failedPath = files[failed].path;
  for (const QString& copy : keptEarlier)
    why = PromptService::translate(QStringLiteral("%1; the earlier file could not be given back, its bytes are kept in %2"))
              .arg(why, QDir::toNativeSeparators(copy));
  return fail(reason, withLeft(why, left));
}

// A set that cannot be whole any more gives up its waiting files at once, while the caller can
// still name those its folder keeps.
QString abandonOpenSet(const QString& path, const QString& reason) {
  if (!openSet) return reason;
  openSet->refuse(path, reason);
  return withLeft(reason, openSet->removeWaiting());
}

// The aside file of makeAsideFile.
QString makeAside(const QString& path, QString* reason) {
  const aside::SystemPlace place = aside::systemPlace(path);
  if (place.file.isEmpty()) return noAsideFile(reason, placeProblem(place));
  const QString& target = place.file;
  struct stat status {};
  const bool earlier = ::stat(native(target).constData(), &status) == 0;
  int error = 0;
  if (earlier) {
    if (S_ISDIR(status.st_mode)) return noAsideFile(reason, aside::errorText(EISDIR));
    if (!S_ISREG(status.st_mode)) return noAsideFile(reason, notAFile());
    // A write-protected file is not replaced behind its protection.
    if (!aside::mayWrite(target, &error)) return noAsideFile(reason, aside::errorText(error));
  }
  if (const QString beside = made(aside::createFresh(target, &error)); !beside.isEmpty()) return watched(beside, path);
  if (!earlier) return noAsideFile(reason, aside::errorText(error));
  // The folder takes no new file; the file itself is written over in place, when its earlier
  // bytes can be kept to give back.
  if (!aside::mayRead(target, &error)) return noAsideFile(reason, aside::errorText(error));
  const QString elsewhere = made(aside::createFresh(temporaryStem(), &error));
  return elsewhere.isEmpty() ? noAsideFile(reason, aside::errorText(error)) : watched(elsewhere, path);
}

}  // namespace

QStringList ReplacementSet::removeWaiting() {
  QStringList left;
  for (const WaitingFile& file : waiting)
    if (!MadeFiles::instance().remove(file.part)) left << file.part;
  waiting.clear();
  return left;
}

bool makeFolderFor(const QString& path, QString* reason) {
  int error = 0;
  const QString folder = folderOf(path);
  return aside::makeFolders(folder, &error) ||
         fail(reason, PromptService::translate(QStringLiteral("the folder %1 cannot be created (%2)"))
                          .arg(QDir::toNativeSeparators(folder), aside::errorText(error)));
}

QString makeAsideFile(const QString& path, QString* reason) {
  QString why;
  const QString part = makeAside(path, &why);
  // The set it belongs to cannot be whole: what waits goes now.
  if (part.isEmpty()) fail(reason, abandonOpenSet(path, why));
  return part;
}

void watchAsideFiles(std::function<void(const QString& part, const QString& path)> watcher) {
  asideWatcher() = std::move(watcher);
}

bool writeAside(const QString& part, const QByteArray& bytes, QString* reason) {
  int error = 0;
  if (aside::writeWhole(part, bytes, &error)) return true;
  return fail(reason, aside::errorText(error));
}

bool dropAsideFile(const QString& part, QString* reason) {
  if (MadeFiles::instance().remove(part)) return true;
  if (reason) *reason = withLeft(*reason, {part});
  return false;
}

bool oneFile(const QString& a, const QString& b) { return aside::sameFile(a, b); }

QString fileOpenedAs(const QString& path, QString* reason) {
  const aside::SystemPlace place = aside::systemPlace(path);
  if (place.file.isEmpty()) fail(reason, placeProblem(place));
  return place.file;
}

bool replaceWithPart(const QString& part, const QString& path, QString* reason) {
  const WaitingFile file{part, path};
  if (!openSet) return putInPlace({file}, nullptr, reason);
  for (const WaitingFile& waiting : openSet->waiting)
    if (aside::sameFile(waiting.path, path)) {
      QString why = sameName();
      dropAsideFile(part, &why);
      return fail(reason, abandonOpenSet(path, why));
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
  // A cancel is told nothing; a file its folder keeps (made read-only meanwhile) stays there.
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
