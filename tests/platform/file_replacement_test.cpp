// Files written aside and put in place: alone, in a folder that takes no new file, and as one set
// that is replaced whole or not at all.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/without_permission_override.h"

namespace kinovar {
namespace {

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// The aside file of `path` written with `bytes`.
QString writtenAside(const QString& path, const QByteArray& bytes) {
  QString reason;
  const QString part = makeAsideFile(path, &reason);
  EXPECT_FALSE(part.isEmpty()) << reason.toStdString();
  write(part, bytes);
  return part;
}

class FileReplacement : public ::testing::Test {
 protected:
  QString path(const char* name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }
  QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

  QTemporaryDir dir_;
};

TEST_F(FileReplacement, AFileWrittenAsideTakesThePlaceOfTheEarlierOne) {
  write(path("a.txt"), "earlier");
  const QString part = writtenAside(path("a.txt"), "new");
  EXPECT_EQ(part, path("a.txt.part"));
  EXPECT_TRUE(replaceWithPart(part, path("a.txt")));
  EXPECT_EQ(contents(path("a.txt")), "new");
  EXPECT_EQ(files(), QStringList{QStringLiteral("a.txt")});
}

// A folder that takes no new file still has its file replaced, in place, when the file may be
// written; a file that may not be written stays, and the reason is given.
TEST_F(FileReplacement, AFolderThatTakesNoNewFileStillHasItsFileReplaced) {
  write(path("a.txt"), "earlier, and longer than what replaces it");
  write(path("locked.txt"), "locked");
  ASSERT_TRUE(QFile::setPermissions(path("locked.txt"), QFile::ReadOwner));
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner));
  {
    testing::WithoutPermissionOverride asAnyUser;
    QString reason;
    const QString part = writtenAside(path("a.txt"), "new");
    EXPECT_NE(part, path("a.txt.part"));
    EXPECT_TRUE(replaceWithPart(part, path("a.txt"), &reason)) << reason.toStdString();
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_TRUE(makeAsideFile(path("locked.txt"), &reason).isEmpty());
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(makeAsideFile(path("new.txt"), &reason).isEmpty());
  }
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  EXPECT_EQ(contents(path("a.txt")), "new");
  EXPECT_EQ(contents(path("locked.txt")), "locked");
  EXPECT_EQ(files(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("locked.txt")}));
}

// A set is replaced at its commit, all of it; uncommitted (a cancel) it changes nothing; when one
// of its files cannot be put in place, those already replaced get their earlier contents back and
// a new one goes again.
TEST_F(FileReplacement, ASetIsReplacedWholeOrNotAtAll) {
  write(path("a.txt"), "earlier a");
  write(path("b.png"), "earlier b");
  {
    ReplacedTogether set;
    EXPECT_TRUE(replaceWithPart(writtenAside(path("a.txt"), "new a"), path("a.txt")));
    EXPECT_TRUE(replaceWithPart(writtenAside(path("b.png"), "new b"), path("b.png")));
    EXPECT_EQ(contents(path("a.txt")), "earlier a");  // not yet
    EXPECT_EQ(set.paths(), (QStringList{path("a.txt"), path("b.png")}));
  }
  EXPECT_EQ(contents(path("a.txt")), "earlier a");
  EXPECT_EQ(contents(path("b.png")), "earlier b");
  EXPECT_EQ(files(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.png")}));

  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("c.png")));  // a file cannot take its place
  {
    ReplacedTogether set;
    replaceWithPart(writtenAside(path("a.txt"), "new a"), path("a.txt"));
    replaceWithPart(writtenAside(path("new.txt"), "new"), path("new.txt"));
    replaceWithPart(writtenAside(path("c.png"), "new c"), path("c.png"));
    QString failed;
    QString reason;
    EXPECT_FALSE(set.commit(&failed, &reason));
    EXPECT_EQ(failed, path("c.png"));
    EXPECT_FALSE(reason.isEmpty());
  }
  EXPECT_EQ(contents(path("a.txt")), "earlier a");
  EXPECT_EQ(files(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.png"), QStringLiteral("c.png")}));

  ASSERT_TRUE(QDir(dir_.path()).rmdir(QStringLiteral("c.png")));
  ReplacedTogether set;
  replaceWithPart(writtenAside(path("a.txt"), "new a"), path("a.txt"));
  replaceWithPart(writtenAside(path("c.png"), "new c"), path("c.png"));
  EXPECT_TRUE(set.commit());
  EXPECT_EQ(contents(path("a.txt")), "new a");
  EXPECT_EQ(contents(path("c.png")), "new c");
  // Closed by its commit: a later file is put in place at once.
  EXPECT_TRUE(replaceWithPart(writtenAside(path("b.png"), "new b"), path("b.png")));
  EXPECT_EQ(contents(path("b.png")), "new b");
}

}  // namespace
}  // namespace kinovar
