/*
 * Tests installLanguageTables against a table the test builds itself, served from memory as a
 * ShippedFile. The first test sets up the installed file in several ways. It then checks that the
 * install either replaces the file with the shipped bytes or leaves it byte for byte as it was.
 * The cases show the rule: a missing or empty file, an older stamp or a non-database is replaced,
 * and a file with the same stamp is kept even with extra records. The other tests check that an
 * unwritable folder is reported by file name, and that the built-in list holds five stamped tables
 * in a fixed order.
 */
#include "translation/language_install.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "language_file.h"
#include "platform/program_folder.h"
#include "support/temp_home.h"
#include "translation/language_table.h"

namespace kinovar {
namespace {

// A file that cannot be opened reads as an empty array, so the missing case captures an empty
// "before".
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A table of the test's own making, standing for what a build shipped.
struct ShippedTable {
  explicit ShippedTable(const QString& path, int stamp) {
    testing::writeLanguageFile(path, {{"Both", "Beide"}});
    testing::stampLanguageFile(path, stamp);
    bytes = fileBytes(path);
    // Only the bytes are kept; the install writes from memory, and the file on disk would
    // otherwise stand in the way.
    QFile::remove(path);
  }
  ShippedFile file() const {
    // The ShippedFile points into `bytes`, so it is valid only while this ShippedTable lives.
    return {"lang\\deu.tps", reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size())};
  }
  QByteArray bytes;
};

TEST(LanguageInstall, WritesAShippedTableThatIsMissingEmptyOrOfAnotherBuild) {
  testing::TempHome home;
  QDir(home.root()).mkpath("lang");
  const QString installed = home.path("lang/deu.tps");
  const ShippedTable shipped(home.path("shipped.tps"), 7);
  // Confirms the stamp can be read from the in-memory bytes before any install, so the later
  // comparisons rest on stamp 7.
  ASSERT_EQ(languageTableState(shipped.file()).stamp, 7);

  struct Case {
    const char* what;
    std::function<void()> before;
    bool replaced;
  };
  const Case cases[] = {
      {"missing", [] {}, true},
      {"empty, as opening a missing table leaves it", [&] { LanguageTable::create(installed, nullptr); }, true},
      {"of an older build", [&] {
         testing::writeLanguageFile(installed, {{"Both", "Alt"}});
         testing::stampLanguageFile(installed, 6);
       }, true},
      {"no database at all", [&] {
         QFile file(installed);
         file.open(QIODevice::WriteOnly);
         file.write("not a table");
       }, true},
      {"the shipped one, with a record added by hand", [&] {
         testing::writeLanguageFile(installed, {{"Both", "Beide"}, {"Left", "Links"}});
         testing::stampLanguageFile(installed, 7);
       }, false},
  };
  for (const Case& c : cases) {
    // Each case starts from no installed file; `before` then builds the state being tested.
    QFile::remove(installed);
    c.before();
    // Captured so a kept file can be checked as unchanged after the install.
    const QByteArray before = fileBytes(installed);
    QString error;
    ASSERT_TRUE(installLanguageTables({shipped.file()}, &error)) << c.what << ": " << error.toStdString();
    if (c.replaced) EXPECT_EQ(fileBytes(installed), shipped.bytes) << c.what;
    else EXPECT_EQ(fileBytes(installed), before) << c.what;
  }
}

TEST(LanguageInstall, AFolderThatCannotBeWrittenIsReportedWithThePath) {
  testing::TempHome home;
  // A file where the lang folder should be: nothing can be written below it.
  QFile blocker(home.path("lang"));
  // A plain file named "lang" takes the place of the folder, so deu.tps cannot be created below
  // it.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const ShippedTable shipped(home.path("shipped.tps"), 3);
  QString error;
  EXPECT_FALSE(installLanguageTables({shipped.file()}, &error));
  EXPECT_TRUE(error.contains("deu.tps")) << error.toStdString();
}

TEST(LanguageInstall, ShipsTheFiveLanguageTablesWithStamps) {
  const auto& tables = shippedLanguageTables();
  ASSERT_EQ(tables.size(), 5u);
  const char* names[] = {"lang\\deu.tps", "lang\\ita.tps", "lang\\fra.tps", "lang\\nor.tps", "lang\\swe.tps"};
  for (std::size_t i = 0; i < tables.size(); ++i) {
    EXPECT_STREQ(tables[i].declaredName, names[i]);
    // A stamp of 0 would be indistinguishable from an unstamped table, so each shipped table must
    // carry a non-zero one.
    EXPECT_NE(languageTableState(tables[i]).stamp, 0) << names[i];
  }
}

}  // namespace
}  // namespace kinovar
