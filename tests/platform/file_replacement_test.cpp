// Files written aside and put in place: alone, in a folder that takes no new file, and as one set
// that is replaced whole or not at all; every failure leaves every earlier file as it was.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "support/file_size_limit.h"
#include "support/folder_snapshot.h"
#include "support/without_permission_override.h"

namespace kinovar {
namespace {

using namespace Qt::StringLiterals;
using testing::FolderSnapshot;
using testing::snapshotOf;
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
  QFile::setPermissions(dir_.path(), kAll);
  FolderSnapshot after = snapshotOf(dir_.path());
  if (bad.faultMakes) after.erase(QString::fromLatin1(bad.faultMakes));
  EXPECT_EQ(after, before) << "before:\n" << testing::describe(before) << "after:\n" << testing::describe(after);
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(BadInput, FailedReplacement, ::testing::ValuesIn(kBadCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kinovar
