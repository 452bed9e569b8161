// Files written aside and put in place: alone, in a folder that takes no new file, and as one set
// that is replaced whole or not at all; every failure leaves every earlier file as it was.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <optional>

#include "support/as_another_user.h"
#include "support/file_size_limit.h"
#include "support/folder_snapshot.h"
#include "support/small_disk.h"
#include "support/without_permission_override.h"

namespace kinovar {
namespace {

using namespace Qt::StringLiterals;
using testing::FolderSnapshot;
using testing::snapshotOf;
using testing::snapshotOfTree;
using testing::WithoutPermissionOverride;

constexpr auto kAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kReadOnly = QFile::ReadOwner | QFile::ExeOwner;

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The owner's, the group's and the others' permissions (Qt adds the user's, which repeat one of them).
QFile::Permissions modeOf(const QString& path) { return QFileInfo(path).permissions() & QFile::Permissions(0x7077); }

void write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class FileReplacement : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files of a folder that takes no new one go to the temporary folder: this test's own.
    savedTemp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp_.path().toLocal8Bit());
  }
  void TearDown() override {
    QFile::setPermissions(dir_.path(), kAll);
    qputenv("TMPDIR", savedTemp_);
  }

  QString path(const char* name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }
  QStringList files() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot); }
  QStringList tempFiles() const { return QDir(temp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

  // The aside file of `name` written with `bytes`; empty when refused (`reason` then says why).
  QString writtenAside(const char* name, const QByteArray& bytes, QString* reason = nullptr) {
    QString why;
    const QString part = makeAsideFile(path(name), &why);
    if (reason) *reason = why;
    if (!part.isEmpty()) write(part, bytes);
    return part;
  }

  QTemporaryDir dir_;
  QTemporaryDir temp_;
  QByteArray savedTemp_;
};

TEST_F(FileReplacement, AFileWrittenAsideTakesThePlaceOfTheEarlierOneAndKeepsItsModeAndLinks) {
  write(path("a.txt"), "earlier");
  ASSERT_TRUE(QFile::setPermissions(path("a.txt"), QFile::ReadOwner | QFile::WriteOwner));
  write(path("a.txt.part"), "the user's own");  // a name the aside file must not take
  QTemporaryDir other;
  write(QDir(other.path()).filePath(QStringLiteral("real.txt")), "earlier real");
  ASSERT_TRUE(QFile::link(QDir(other.path()).filePath(QStringLiteral("real.txt")), path("link.txt")));

  const QString part = writtenAside("a.txt", "new");
  EXPECT_NE(part, path("a.txt.part"));
  EXPECT_EQ(QFileInfo(part).absolutePath(), dir_.path());
  EXPECT_TRUE(replaceWithPart(part, path("a.txt")));
  EXPECT_TRUE(replaceWithPart(writtenAside("link.txt", "new real"), path("link.txt")));

  EXPECT_EQ(contents(path("a.txt")), "new");
  EXPECT_EQ(modeOf(path("a.txt")), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(contents(path("a.txt.part")), "the user's own");
  // The link stays a link; the file it points at is the one replaced.
  EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
  EXPECT_EQ(contents(QDir(other.path()).filePath(QStringLiteral("real.txt"))), "new real");
  EXPECT_EQ(files(), (QStringList{u"a.txt"_s, u"a.txt.part"_s, u"link.txt"_s}));
}

// A folder that takes no new file still has its file replaced, in place, when the file may be
// written and read (its earlier bytes are kept to give back); its mode stays.
TEST_F(FileReplacement, AFolderThatTakesNoNewFileStillHasItsFileReplaced) {
  write(path("a.txt"), "earlier, and longer than what replaces it");
  ASSERT_TRUE(QFile::setPermissions(path("a.txt"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), kReadOnly));
  {
    WithoutPermissionOverride asAnyUser;
    QString reason;
    const QString part = writtenAside("a.txt", "new");
    EXPECT_EQ(QFileInfo(part).absolutePath(), temp_.path());
    EXPECT_TRUE(replaceWithPart(part, path("a.txt"), &reason)) << reason.toStdString();
  }
  EXPECT_EQ(contents(path("a.txt")), "new");
  EXPECT_EQ(modeOf(path("a.txt")), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u' ').toStdString();
}

// A set is replaced at its commit, all of it; uncommitted (a cancel) it changes nothing. A set
// opened inside another joins it: nothing is put in place before the outer commit.
TEST_F(FileReplacement, ASetIsReplacedWholeOrNotAtAll) {
  write(path("a.txt"), "earlier a");
  write(path("b.png"), "earlier b");
  {
    ReplacedTogether set;
    EXPECT_TRUE(replaceWithPart(writtenAside("a.txt", "new a"), path("a.txt")));
    EXPECT_TRUE(replaceWithPart(writtenAside("b.png", "new b"), path("b.png")));
    EXPECT_EQ(contents(path("a.txt")), "earlier a");  // not yet
    EXPECT_EQ(set.paths(), (QStringList{path("a.txt"), path("b.png")}));
  }
  EXPECT_EQ(contents(path("a.txt")), "earlier a");
  EXPECT_EQ(contents(path("b.png")), "earlier b");
  EXPECT_EQ(files(), (QStringList{u"a.txt"_s, u"b.png"_s}));

  {
    ReplacedTogether set;
    replaceWithPart(writtenAside("a.txt", "new a"), path("a.txt"));
    {
      ReplacedTogether inner;
      replaceWithPart(writtenAside("c.png", "new c"), path("c.png"));
      EXPECT_TRUE(inner.commit());
    }
    EXPECT_FALSE(QFile::exists(path("c.png")));  // waits for the outer set
    EXPECT_EQ(set.paths(), (QStringList{path("a.txt"), path("c.png")}));
    EXPECT_TRUE(set.commit());
  }
  EXPECT_EQ(contents(path("a.txt")), "new a");
  EXPECT_EQ(contents(path("c.png")), "new c");
  // Closed by its commit: a later file is put in place at once.
  EXPECT_TRUE(replaceWithPart(writtenAside("b.png", "new b"), path("b.png")));
  EXPECT_EQ(contents(path("b.png")), "new b");
  EXPECT_EQ(files(), (QStringList{u"a.txt"_s, u"b.png"_s, u"c.png"_s}));
}

// One way a replacement can go wrong: what is there before, the files the export writes (the
// i-th of 50 + 150 i bytes, longer than any earlier file), and what happens between their writing
// and their commit.
struct BadCase {
  const char* name;
  std::function<void(const QString& folder)> before;
  std::vector<const char*> set;
  std::function<void(const QString& folder)> beforeCommit = {};
  const char* faultMakes = nullptr;  // a name beforeCommit puts in the folder
  rlim_t sizeLimit = RLIM_INFINITY;  // while the set is put in place
  const char* reason = nullptr;      // what the reason must say, where it is not just the system's word
};

void PrintTo(const BadCase& bad, std::ostream* out) { *out << bad.name; }

class FailedReplacement : public FileReplacement, public ::testing::WithParamInterface<BadCase> {};

void earlier(const QString& folder, const char* name, QFile::Permissions mode) {
  const QString file = QDir(folder).filePath(QString::fromLatin1(name));
  write(file, QByteArray("earlier ") + name);
  ASSERT_TRUE(QFile::setPermissions(file, mode));
}

constexpr auto kPrivate = QFile::ReadOwner | QFile::WriteOwner;

void aFolderInPlaceOf(const QString& folder) { QDir(folder).mkdir(u"c.png"_s); }

void pointTo(const QString& folder, const char* name, const char* target) {
  ASSERT_TRUE(QFile::link(QString::fromLatin1(target), QDir(folder).filePath(QString::fromLatin1(name))));
}

const BadCase kBadCases[] = {
    {"AnUnreadableFileBeforeALaterFailure", [](const QString& f) { earlier(f, "a.txt", QFile::WriteOwner); },
     {"a.txt", "c.png"}, aFolderInPlaceOf, "c.png"},
    {"AWriteProtectedFile", [](const QString& f) { earlier(f, "a.txt", QFile::ReadOwner | QFile::ReadGroup); }, {"a.txt"}},
    {"AFolderInPlaceOfTheFile", [](const QString& f) { QDir(f).mkdir(u"a.txt"_s); }, {"a.txt"}},
    {"OneNameTwice", [](const QString& f) { earlier(f, "a.txt", kPrivate); }, {"a.txt", "b.txt", "a.txt"}},
    {"ALinkAndItsFile",
     [](const QString& f) {
       earlier(f, "a.txt", kPrivate);
       QFile::link(QDir(f).filePath(u"a.txt"_s), QDir(f).filePath(u"link.txt"_s));
     },
     {"a.txt", "link.txt"}},
    {"TheUsersOwnPartFile",
     [](const QString& f) {
       earlier(f, "a.txt", kPrivate);
       earlier(f, "a.txt.part", kPrivate);
     },
     {"a.txt", "c.png"}, aFolderInPlaceOf, "c.png"},
    {"ANewFileInAReadOnlyFolder", [](const QString& f) { ASSERT_TRUE(QFile::setPermissions(f, kReadOnly)); }, {"new.txt"}},
    {"AnUnreadableFileInAReadOnlyFolder",
     [](const QString& f) {
       earlier(f, "a.txt", QFile::WriteOwner);
       ASSERT_TRUE(QFile::setPermissions(f, kReadOnly));
     },
     {"a.txt"}},
    {"AWriteInPlaceThatFails",
     [](const QString& f) {
       earlier(f, "a.txt", kPrivate | QFile::ReadGroup);
       ASSERT_TRUE(QFile::setPermissions(f, kReadOnly));
     },
     {"a.txt"}, {}, nullptr, 40},
    {"ALaterWriteInPlaceThatFails",
     [](const QString& f) {
       earlier(f, "a.txt", kPrivate);
       earlier(f, "b.txt", kPrivate);
       ASSERT_TRUE(QFile::setPermissions(f, kReadOnly));
     },
     {"a.txt", "b.txt"}, {}, nullptr, 100},
    // A file on a stick that is not plugged in: the link stays, and the place it names is said.
    {"ALinkIntoAMissingFolder", [](const QString& f) { pointTo(f, "a.txt", "../stick/a.txt"); }, {"a.txt"}, {}, nullptr,
     RLIM_INFINITY, "stick/a.txt, whose folder does not exist"},
    {"ALinkLoop",
     [](const QString& f) {
       pointTo(f, "a.txt", "b.txt");
       pointTo(f, "b.txt", "a.txt");
     },
     {"a.txt"}, {}, nullptr, RLIM_INFINITY, "Too many levels of symbolic links"},
    {"AFolderThatIsALinkLoop", [](const QString& f) { pointTo(f, "loop", "loop"); }, {"loop/a.txt"}, {}, nullptr, RLIM_INFINITY,
     "Too many levels of symbolic links"},
    {"OneFileUnderTwoNames",
     [](const QString& f) {
       earlier(f, "a.txt", kPrivate);
       ASSERT_EQ(::link(QFile::encodeName(f + u"/a.txt"_s).constData(), QFile::encodeName(f + u"/b.txt"_s).constData()), 0);
     },
     {"a.txt", "b.txt"}, {}, nullptr, RLIM_INFINITY, "another file of this export has the same name"},
};

// Each leaves every earlier file byte for byte with its mode and no file of its own behind, and
// gives its reason; the caller stops at the first failure, as an export does.
TEST_P(FailedReplacement, LeavesEveryEarlierFileAsItWas) {
  const BadCase& bad = GetParam();
  bad.before(dir_.path());
  const FolderSnapshot before = snapshotOf(dir_.path());
  QString failure;
  {
    WithoutPermissionOverride asAnyUser;
    ReplacedTogether set;
    for (size_t i = 0; i < bad.set.size() && failure.isEmpty(); ++i) {
      const char* name = bad.set[i];
      const QString part = writtenAside(name, QByteArray(qsizetype(50 + 150 * i), 'n'), &failure);
      if (part.isEmpty()) break;
      if (!replaceWithPart(part, path(name), &failure)) {
        EXPECT_FALSE(set.commit()) << "a set that refused a file";
      }
    }
    if (failure.isEmpty()) {
      if (bad.beforeCommit) bad.beforeCommit(dir_.path());
      std::optional<testing::FileSizeLimit> limit;
      if (bad.sizeLimit != RLIM_INFINITY) limit.emplace(bad.sizeLimit);
      QString failed;
      EXPECT_FALSE(set.commit(&failed, &failure));
      EXPECT_FALSE(failed.isEmpty());
    }
  }
  EXPECT_FALSE(failure.trimmed().isEmpty()) << "no reason given";
  if (bad.reason) {
    EXPECT_TRUE(failure.contains(QString::fromLatin1(bad.reason))) << failure.toStdString();
  }
  QFile::setPermissions(dir_.path(), kAll);
  FolderSnapshot after = snapshotOf(dir_.path());
  if (bad.faultMakes) after.erase(QString::fromLatin1(bad.faultMakes));
  EXPECT_EQ(after, before) << "before:\n" << testing::describe(before) << "after:\n" << testing::describe(after);
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(BadInput, FailedReplacement, ::testing::ValuesIn(kBadCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Where an export writes through links and "..", and the files that must come out new: the one
// the system opens under the name (and, for a hard link, every name of it). Everything else stays
// byte for byte, links as they were written.
struct Layout {
  const char* name;
  std::function<void(const QString& root)> make;
  const char* exportAs;
  QStringList renewed;
  bool inPlace = false;  // the same file written over: inode, owner and names kept
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

void file(const QString& root, const char* name, const QByteArray& bytes) { write(QDir(root).filePath(QString::fromLatin1(name)), bytes); }

void folders(const QString& root, const char* path) { ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(path))); }

const Layout kLayouts[] = {
    {"ARelativeLinkInALinkedFolder",
     [](const QString& r) {
       folders(r, "deep/auto");
       pointTo(r, "via", "deep/auto");
       pointTo(r, "deep/auto/a.txt", "../real.txt");
       file(r, "deep/real.txt", "earlier real");
       file(r, "real.txt", "unrelated");
     },
     "via/a.txt", {u"deep/real.txt"_s}},
    {"ADotDotAfterALinkedFolder",
     [](const QString& r) {
       folders(r, "deep/auto");
       pointTo(r, "via", "deep/auto");
       file(r, "deep/x.txt", "earlier x");
       file(r, "x.txt", "unrelated");
     },
     "via/../x.txt", {u"deep/x.txt"_s}},
    {"ALinkToALinkEachReadFromItsOwnFolder",
     [](const QString& r) {
       folders(r, "a");
       folders(r, "b");
       pointTo(r, "a/first.txt", "../b/second.txt");
       pointTo(r, "b/second.txt", "real.txt");
       file(r, "b/real.txt", "earlier real");
       file(r, "a/real.txt", "unrelated");
     },
     "a/first.txt", {u"b/real.txt"_s}},
    {"ALinkToAMissingFileInAFolderThatExists",
     [](const QString& r) {
       folders(r, "stick");
       pointTo(r, "a.txt", "stick/a.txt");
     },
     "a.txt", {u"stick/a.txt"_s}},
    {"AHardLinkKeepsItsOtherName",
     [](const QString& r) {
       file(r, "a.txt", "earlier");
       ASSERT_EQ(::link(QFile::encodeName(r + u"/a.txt"_s).constData(), QFile::encodeName(r + u"/b.txt"_s).constData()), 0);
     },
     "a.txt", {u"a.txt"_s, u"b.txt"_s}, true},
};

class ExportThroughLinks : public FileReplacement, public ::testing::WithParamInterface<Layout> {};

TEST_P(ExportThroughLinks, ReplacesTheFileTheSystemOpensAndNoOther) {
  const Layout& layout = GetParam();
  layout.make(dir_.path());
  const FolderSnapshot before = snapshotOfTree(dir_.path());
  const QString name = dir_.path() + u'/' + QString::fromLatin1(layout.exportAs);
  QString reason;
  const QString part = makeAsideFile(name, &reason);
  ASSERT_FALSE(part.isEmpty()) << reason.toStdString();
  write(part, "new");
  EXPECT_TRUE(replaceWithPart(part, name, &reason)) << reason.toStdString();

  FolderSnapshot expected = before;
  const FolderSnapshot after = snapshotOfTree(dir_.path());
  for (const QString& renewed : layout.renewed) {
    ASSERT_TRUE(after.contains(renewed)) << renewed.toStdString();
    if (!expected.contains(renewed)) {
      expected[renewed] = after.at(renewed);  // a new file: only its bytes are asked for
    } else if (!layout.inPlace) {
      expected[renewed].inode = after.at(renewed).inode;
    }
    expected[renewed].bytes = "new";
  }
  // A link shows the file it leads to.
  for (auto& [entry, shown] : expected)
    if (!shown.linkTarget.isEmpty() && after.contains(entry)) {
      shown.bytes = after.at(entry).bytes;
      shown.mode = after.at(entry).mode;
    }
  EXPECT_EQ(after, expected) << "before:\n" << testing::describe(before) << "after:\n" << testing::describe(after);
  EXPECT_EQ(QFile::symLinkTarget(name).isEmpty(), !QFileInfo(name).isSymLink());
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Links, ExportThroughLinks, ::testing::ValuesIn(kLayouts),
                         [](const auto& param) { return std::string(param.param.name); });

// A colleague's file in a team's shared folder (sticky: only an owner may rename or remove a
// file there), exported over by another user: written in place where that user may write and
// read it, so it stays the colleague's with its mode; refused with the reason where not. Either
// way nothing of the export is left in the folder or the temporary folder.
TEST_F(FileReplacement, AColleaguesFileInASharedFolder) {
  using namespace testing;
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to other users and act as another user";
  const QString shared = path("shared");
  ASSERT_TRUE(QDir().mkdir(shared));
  ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), kFolderOwner, kTeam), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(temp_.path()).constData(), 01777), 0);
  const struct {
    mode_t mode;
    const char* reason;  // null: written
  } cases[] = {{0666, nullptr}, {0644, "Permission denied"}, {0622, "Permission denied"}};
  for (const auto& c : cases) {
    const QString earlier = shared + u"/a.txt"_s;
    QFile::remove(earlier);
    write(earlier, "the colleague's");
    ASSERT_EQ(::chown(QFile::encodeName(earlier).constData(), kColleague, kTeam), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(earlier).constData(), c.mode), 0);
    const FolderSnapshot before = snapshotOf(shared);
    QString reason;
    bool replaced = false;
    {
      AsAnotherUser exporter(kExporter, kTeam);
      if (!exporter.acting()) GTEST_SKIP() << "only root can act as another user";
      const QString part = makeAsideFile(earlier, &reason);
      if (!part.isEmpty()) {
        write(part, "new");
        replaced = replaceWithPart(part, earlier, &reason);
      }
    }
    FolderSnapshot expected = before;
    if (!c.reason) {
      EXPECT_TRUE(replaced) << reason.toStdString();
      expected[u"a.txt"_s].bytes = "new";
    } else {
      EXPECT_FALSE(replaced) << c.mode;
      EXPECT_TRUE(reason.contains(QString::fromLatin1(c.reason))) << reason.toStdString();
    }
    const FolderSnapshot after = snapshotOf(shared);
    EXPECT_EQ(after, expected) << std::oct << c.mode << "\nbefore:\n" << describe(before) << "after:\n" << describe(after);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u' ').toStdString();
  }
}

// A disk that fills up part way through a write: the system's reason, not Qt's "Unknown error".
// On a small tmpfs where the test may mount one; a file-size limit besides, whose reason is its own.
TEST_F(FileReplacement, AWriteCutShortGivesTheSystemsReason) {
  testing::SmallDisk disk;
  const QByteArray bytes(64 * 1024, 'n');
  const auto tryWrite = [&](const QString& folder, QString* reason) {
    const QString part = makeAsideFile(folder + u"/a.png"_s, reason);
    if (part.isEmpty()) return false;
    const bool written = writeAside(part, bytes, reason);
    dropAsideFile(part, reason);
    return written;
  };
  QString reason;
  {
    testing::FileSizeLimit limit(4096);
    EXPECT_FALSE(tryWrite(dir_.path(), &reason));
  }
  EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
  EXPECT_TRUE(files().isEmpty()) << files().join(u' ').toStdString();
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root): the file-size limit stood in for it";
  disk.leave(8192);
  EXPECT_FALSE(tryWrite(disk.path(), &reason));
  EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENOSPC)));
  EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u".filler"_s});
}

// A folder changed between the writing and the commit: every earlier file stays byte for byte, no
// file of the export is left behind where the folder can still drop it, and one its folder keeps
// (made read-only) is named in the reason.
struct Midway {
  const char* name;
  std::function<void(const QString& folder)> change;
  const char* movedTo;  // where the folder is then, below the test's folder
  const char* reason;
  bool namesLeft;
};

void PrintTo(const Midway& m, std::ostream* out) { *out << m.name; }

class FolderChangedBeforeTheCommit : public FileReplacement, public ::testing::WithParamInterface<Midway> {};

const Midway kMidway[] = {
    {"MadeReadOnly", [](const QString& f) { ASSERT_TRUE(QFile::setPermissions(f, kReadOnly)); }, "auto", "Permission denied", true},
    {"MovedAway", [](const QString& f) { ASSERT_TRUE(QDir().rename(f, f + u"-moved"_s)); }, "auto-moved",
     "No such file or directory", false},
};

TEST_P(FolderChangedBeforeTheCommit, KeepsEveryEarlierFileAndNamesWhatItLeaves) {
  const Midway& midway = GetParam();
  const QString folder = path("auto");
  ASSERT_TRUE(QDir().mkdir(folder));
  earlier(folder, "a.txt", kPrivate);
  earlier(folder, "b.txt", kPrivate);
  const FolderSnapshot before = snapshotOf(folder);
  QString reason;
  QStringList parts;
  {
    WithoutPermissionOverride asAnyUser;
    ReplacedTogether set;
    for (const char* name : {"a.txt", "b.txt"}) {
      const QString target = folder + u'/' + QString::fromLatin1(name);
      parts << makeAsideFile(target);
      write(parts.back(), "new");
      ASSERT_TRUE(replaceWithPart(parts.back(), target));
    }
    midway.change(folder);
    EXPECT_FALSE(set.commit(nullptr, &reason));
  }
  const QString now = path(midway.movedTo);
  QFile::setPermissions(now, kAll);
  EXPECT_TRUE(reason.contains(QString::fromLatin1(midway.reason))) << reason.toStdString();
  FolderSnapshot after = snapshotOf(now);
  for (const QString& part : parts) {
    const QString name = QFileInfo(part).fileName();
    EXPECT_EQ(after.contains(name), midway.namesLeft) << name.toStdString();
    if (midway.namesLeft) {
      EXPECT_TRUE(reason.contains(part)) << reason.toStdString();
    }
    after.erase(name);
  }
  EXPECT_EQ(after, before) << "before:\n" << testing::describe(before) << "after:\n" << testing::describe(after);
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Midway, FolderChangedBeforeTheCommit, ::testing::ValuesIn(kMidway),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kinovar
