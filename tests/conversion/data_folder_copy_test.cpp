// Replacing a data folder's files: all or nothing, every failure named.
#include "conversion/data_folder_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kinovar::conversion {
namespace {

void write(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

QByteArray read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

class DataFolderCopyTest : public ::testing::Test {
 protected:
  DataFolderCopyTest() {
    write(source(QStringLiteral("kinovar.db")), "new persons");
    write(source(QStringLiteral("AdvTest.Dat")), "new plug-in results");
    write(source(QStringLiteral("DModules.db")), "parked trials of the other installation");
    write(source(QStringLiteral("dump.tps")), "scratch");
    write(destination(QStringLiteral("kinovar.db")), "current persons");
    write(destination(QStringLiteral("DModules.db")), "current parked trials");
    write(destination(QStringLiteral("notes.txt")), "current notes");
    write(destination(QStringLiteral("sub/keep.txt")), "in a subfolder");
  }

  QString source(const QString& name = {}) const { return other_.filePath(QStringLiteral("data/") + name); }
  QString destination(const QString& name = {}) const { return home_.filePath(QStringLiteral("data/") + name); }

  QTemporaryDir other_;
  QTemporaryDir home_;
};

TEST_F(DataFolderCopyTest, ReplacesTheFilesButLeavesOutNamesBeginningWithD) {
  QStringList shown;
  const FolderCopyResult result =
      replaceFolderFiles(source(), destination(), [&](const QString& name) { shown << name; });

  EXPECT_TRUE(result.succeeded()) << result.failures.join(u'\n').toStdString();
  EXPECT_EQ(entries(destination()), (QStringList{"AdvTest.Dat", "kinovar.db", "sub"}));
  EXPECT_EQ(read(destination(QStringLiteral("kinovar.db"))), "new persons");
  EXPECT_EQ(read(destination(QStringLiteral("sub/keep.txt"))), "in a subfolder");
  EXPECT_EQ(result.skipped, (QStringList{"DModules.db", "dump.tps"}));
  EXPECT_TRUE(shown.contains(QStringLiteral("SKIP")));
  // The source is untouched and no staging folder is left behind.
  EXPECT_EQ(entries(source()).size(), 4);
  EXPECT_EQ(entries(home_.path()), QStringList{"data"});
}

TEST_F(DataFolderCopyTest, AFailedCopyNamesEveryFileAndLeavesTheDestinationAsItWas) {
  // Two source files that cannot be read (links to nothing).
  ASSERT_TRUE(QFile::link(other_.filePath(QStringLiteral("gone1")), source(QStringLiteral("broken1.tps"))));
  ASSERT_TRUE(QFile::link(other_.filePath(QStringLiteral("gone2")), source(QStringLiteral("broken2.tps"))));

  const FolderCopyResult result = replaceFolderFiles(source(), destination());

  EXPECT_FALSE(result.succeeded());
  ASSERT_EQ(result.failures.size(), 2);
  EXPECT_TRUE(result.failures[0].startsWith(QStringLiteral("broken1.tps")));
  EXPECT_TRUE(result.failures[1].startsWith(QStringLiteral("broken2.tps")));
  EXPECT_EQ(entries(destination()), (QStringList{"DModules.db", "kinovar.db", "notes.txt", "sub"}));
  EXPECT_EQ(read(destination(QStringLiteral("kinovar.db"))), "current persons");
  EXPECT_EQ(entries(home_.path()), QStringList{"data"});
}

TEST(DataFolderCopy, AMissingDestinationIsAFailure) {
  QTemporaryDir dir;
  const FolderCopyResult result = replaceFolderFiles(dir.path(), dir.filePath(QStringLiteral("nowhere")));
  EXPECT_FALSE(result.succeeded());
  EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("nowhere"))).exists());
}

}  // namespace
}  // namespace kinovar::conversion
