// The reference files a first start installs in the lang folder.
#include "tables/reference_files.h"
#include "tables/sqlite_database.h"
#include "tables/standard_exercises.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

namespace kinovar::tables {
namespace {

// Function-local static holding the language code that the file-name lambdas read. Tests assign it
// before each read, and its value carries over from one test to the next.
QString& language() {
  static QString code;
  return code;
}

// The three reference tables with the fields the installer fills.
std::vector<TableDecl> referenceTables() {
  using namespace decl;
  // STDMachine and Sport build their file name from language() each time it is asked for, so one
  // declaration serves every language; STDMacPic names one fixed file. Each table has a single key
  // on its id, which read() uses.
  return {
      TableDecl{.label = "STDMachine",
                .prefix = "STDMAC1:",
                .fileNameVariable = [] { return QStringLiteral("lang\\STD") + language(); },
                .database = Database::Lang,
                .recordSize = 36,
                .fields = {Long("STDMACHINEID"), String("MACHINE", 30), Short("MACHINETYPE"),
                           Memo("EXERCISEDETAILS", 2000)},
                .keys = {Key("KeySTDMachineId", {"STDMACHINEID"}).unique().primary().emptyOut().numbered(1)}},
      TableDecl{.label = "Sport",
                .prefix = "SPO:",
                .fileNameVariable = [] { return QStringLiteral("lang\\SPO") + language(); },
                .database = Database::Lang,
                .recordSize = 44,
                .fields = {Long("SPORTID"), String("SPORT", 40)},
                .keys = {Key("KeySportIdCode", {"SPORTID"}).unique().primary().emptyOut().numbered(1)}},
      TableDecl{.label = "STDMacPic",
                .prefix = "STDMAC2:",
                .file = R"(lang\STDPic.tps)",
                .database = Database::Lang,
                .recordSize = 4,
                .fields = {Long("STDMACHINEID"), Blob("BLOB1")},
                .keys = {Key("KeySTDMachineId", {"STDMACHINEID"}).unique().primary().emptyOut().numbered(1)}},
  };
}

class ReferenceFiles : public ::testing::Test {
 protected:
  // Creates the lang folder under the scratch home before any install or open.
  ReferenceFiles() { QDir(home_.root()).mkpath(QStringLiteral("lang")); }
  // Releases the context's slots first, then closes every open database.
  ~ReferenceFiles() override {
    context_.releaseSlots();
    Databases::closeAll();
  }

  // The record of `label` in the current language whose first key component is `id`.
  bool read(const char* label, int id) {
    // Uses the fixture's own dictionary of the three tables, not the singleton. The table() result
    // is dereferenced without a check.
    TableAccess& t = TableAccess::of(*dictionary_.table(QString::fromLatin1(label)), context_);
    if (!t.open()) return false;
    // The first key's first component is the id, so setting it and fetching finds the record with
    // that id. record() below reads what this fetch left in the record after the table was closed.
    const KeyDef& key = t.table().keys.front();
    t.record().clear();
    t.record().set(key.components.front(), id);
    const bool found = t.fetch(&key);
    t.close();
    return found;
  }
  Record& record(const char* label) {
    return TableAccess::of(*dictionary_.table(QString::fromLatin1(label)), context_).record();
  }

  kinovar::testing::TempHome home_;
  // Built from the same declarations that the installer receives, so the tests read the files
  // through the layout they were written with.
  Dictionary dictionary_{referenceTables()};
  ThreadContext context_{QStringLiteral("test")};
  ScriptedPrompts prompts_;
};

// One install serves every language code: each must have exercises 1 and 2 and sport 1.
TEST_F(ReferenceFiles, EveryLanguageGetsItsFilesWithTheOwnExerciseFirst) {
  QString error;
  ASSERT_TRUE(installReferenceTables(referenceTables(), &error)) << error.toStdString();
  for (const QString& code : referenceLanguageCodes()) {
    SCOPED_TRACE(code.toStdString());
    language() = code;
    ASSERT_TRUE(read("STDMachine", 1));
    EXPECT_TRUE(read("STDMachine", 2));
    EXPECT_TRUE(read("Sport", 1));
  }
  // The settings' blank code names lang\STD and lang\SPO, trailing blanks and all.
  EXPECT_TRUE(QFile::exists(home_.path(QStringLiteral("lang/std"))));
  EXPECT_TRUE(QFile::exists(home_.path(QStringLiteral("lang/spo"))));
  // The STDMacPic file does not depend on the language; its picture blob for id 2 must decode as
  // an image.
  ASSERT_TRUE(read("STDMacPic", 2));
  const QByteArray picture = record("STDMacPic").blob(dictionary_.table(u"STDMacPic")->field(u"BLOB1"));
  EXPECT_FALSE(QImage::fromData(picture).isNull());
  // Shipped files are only read from then on.
  TableAccess& sport = TableAccess::of(*dictionary_.table(u"Sport"), context_);
  ASSERT_TRUE(sport.open());
  EXPECT_TRUE(sport.isReadOnly());
  sport.close();
}

TEST_F(ReferenceFiles, EveryLanguageHoldsTheSameExercisesAndSportsInItsOwnWords) {
  ASSERT_TRUE(installReferenceTables(referenceTables(), nullptr));
  const TableDef* exercises = dictionary_.table(u"STDMachine");
  const TableDef* sports = dictionary_.table(u"Sport");
  struct Expected {
    QString code, ownExercise, legPress, football;
  };
  const Expected languages[] = {{"ENU", "Own exercise", "Leg press", "Football"},
                                {"DEU", "Eigene Übung", "Beinpresse", "Fußball"},
                                {"ITA", "Esercizio proprio", "Leg press", "Calcio"},
                                {"NOR", "Egen øvelse", "Beinpress", "Fotball"},
                                // French and Swedish read the files without a code: the English lists.
                                {"", "Own exercise", "Leg press", "Football"}};
  // For each language, the names of exercises 1 and 2 and of sport 4 are checked, then every
  // standard exercise and sport id.
  for (const Expected& expected : languages) {
    SCOPED_TRACE(expected.code.toStdString());
    language() = expected.code;
    ASSERT_TRUE(read("STDMachine", 1));
    EXPECT_EQ(record("STDMachine").text(exercises->field(u"MACHINE")), expected.ownExercise);
    ASSERT_TRUE(read("STDMachine", 2));
    EXPECT_EQ(record("STDMachine").text(exercises->field(u"MACHINE")), expected.legPress);
    ASSERT_TRUE(read("Sport", 4));
    EXPECT_EQ(record("Sport").text(sports->field(u"SPORT")), expected.football);
    // Ids and kinds are those of the one source, in every file alike.
    for (const StandardExerciseRow& row : standardExercises()) {
      ASSERT_TRUE(read("STDMachine", row.id)) << row.id;
      EXPECT_EQ(record("STDMachine").get<qint64>(exercises->field(u"MACHINETYPE")), row.kind) << row.id;
      // Each name must fit the 30-character MACHINE field.
      EXPECT_LE(record("STDMachine").text(exercises->field(u"MACHINE")).size(), 30);
    }
    for (const SportRow& row : standardSports()) EXPECT_TRUE(read("Sport", row.id)) << row.id;
  }
  // The sports list must hold 30 to 40 entries. The exercise kinds must be exactly 0 to 7, with
  // each kind used at least once.
  EXPECT_GE(standardSports().size(), 30u);
  EXPECT_LE(standardSports().size(), 40u);
  std::set<int> kinds;
  for (const StandardExerciseRow& row : standardExercises()) kinds.insert(row.kind);
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ReferenceFiles, AFileOfAnEarlierBuildIsWrittenAgain) {
  ASSERT_TRUE(installReferenceTables(referenceTables(), nullptr));
  // An earlier build wrote lang\STDDEU with the English names and no stamp.
  const QString path = home_.path(QStringLiteral("lang/stddeu"));
  {
    // Writes to the installed German file directly through SQLite, putting back the English name
    // for id 2 and setting user_version to 0.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE \"STDMachine\" SET \"MACHINE\" = 'Leg press' WHERE \"STDMACHINEID\" = 2;"
                           "PRAGMA user_version = 0;", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // Closing every database drops any open connection, so the second install sees the file as it
  // now is on disk.
  Databases::closeAll();
  ASSERT_TRUE(installReferenceTables(referenceTables(), nullptr));
  language() = QStringLiteral("DEU");
  // Reading Beinpresse again shows that the second install rewrote a file whose user_version was
  // 0.
  ASSERT_TRUE(read("STDMachine", 2));
  EXPECT_EQ(record("STDMachine").text(dictionary_.table(u"STDMachine")->field(u"MACHINE")), QStringLiteral("Beinpresse"));
}

TEST_F(ReferenceFiles, AFileThatExistsIsKeptAsItIs) {
  const QString path = home_.path(QStringLiteral("lang/spoenu"));
  {
    // A file that is not a database, placed at the name of a shipped file, must come through the
    // install byte for byte.
    QFile own(path);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the user's own file");
  }
  ASSERT_TRUE(installReferenceTables(referenceTables(), nullptr));
  QFile own(path);
  ASSERT_TRUE(own.open(QIODevice::ReadOnly));
  EXPECT_EQ(own.readAll(), QByteArray("the user's own file"));
  // The other languages are still installed next to the kept file.
  EXPECT_TRUE(QFile::exists(home_.path(QStringLiteral("lang/spodeu"))));
}

TEST_F(ReferenceFiles, AFailedInstallLeavesNoHalfFileBehind) {
  // With the lang folder removed, the install must fail, report an error text and leave no stdenu
  // file behind.
  QDir(home_.path(QStringLiteral("lang"))).removeRecursively();
  QString error;
  EXPECT_FALSE(installReferenceTables(referenceTables(), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(home_.path(QStringLiteral("lang/stdenu"))));
}

}  // namespace
}  // namespace kinovar::tables
