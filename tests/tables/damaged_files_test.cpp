// Files the table layer cannot use as they are: write-protected, with damaged keys, or named by
// a label that no catalogue declares. None of them may stop the program or change stored rows.
#include "tables/table_messages.h"
#include "platform/program_folder.h"
#include "support/raw_connection.h"
#include "support/without_permission_override.h"
#include "table_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

namespace kinovar::tables::testing {
namespace {

using kinovar::testing::RawConnection;
using kinovar::testing::WithoutPermissionOverride;

QString mainDatabase() { return ProgramFolder::resolve(Databases::mainFile()); }


TEST_F(TableTest, WriteProtectedFileOpensForReadingOnly) {
  TableAccess& person = table("Person");
  ASSERT_TRUE(person.open());
  ASSERT_TRUE(person.primeNewRecord(Prompting::Interactive));
  person.close();
  Databases::closeAll();
  ASSERT_TRUE(QFile::setPermissions(mainDatabase(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  WithoutPermissionOverride asUser;

  ASSERT_TRUE(person.open());
  EXPECT_TRUE(person.isReadOnly());
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("Access Denied"));
  EXPECT_EQ(prompts_.texts()[0], QStringLiteral("Could not get write access to Person so trying read-only."));
  person.record().set(person.field(u"ID"), 1);
  ASSERT_TRUE(person.fetch(person.key(u"KeyId")));

  // Refused alike; a user's write is told why, a silent one leaves it to its caller.
  const std::tuple<const char*, std::function<bool(Prompting)>, const char*> writes[] = {
      {"update", [&](Prompting p) { return person.update(p); }, "Record Update Error"},
      {"remove", [&](Prompting p) { return person.remove(p); }, "Record Delete Error"},
      {"insert", [&](Prompting p) { return person.insert(p); }, "Record Insert Error"},
      {"primeNewRecord", [&](Prompting p) { return person.primeNewRecord(p); }, "Record Insert Error"}};
  for (const auto& [what, write, title] : writes) {
    for (const Prompting prompting : {Prompting::Silent, Prompting::Interactive}) {
      const size_t before = prompts_.shown().size();
      EXPECT_FALSE(write(prompting)) << what;
      EXPECT_EQ(person.errorCode(), error::AccessDenied) << what;
      EXPECT_EQ(person.errorText(), QStringLiteral("Access Denied: Person is open for reading only")) << what;
      if (prompting == Prompting::Interactive) {
        ASSERT_EQ(prompts_.shown().size(), before + 1) << what;
        EXPECT_EQ(prompts_.shown().back().title, QString::fromLatin1(title)) << what;
      } else {
        EXPECT_EQ(prompts_.shown().size(), before) << what;
      }
    }
  }
  // Told once per file; a table the file does not hold yet reads as empty.
  person.close();
  ASSERT_TRUE(person.open());
  EXPECT_EQ(person.records(), 1);
  ASSERT_TRUE(table("Step").open());
  EXPECT_EQ(table("Step").records(), 0);
  EXPECT_EQ(prompts_.shown().size(), 5u);
}

// A data folder that cannot be written, alone or with its files (a read-only disk, a copy from
// one): the data shows, the user is told once, and nothing is written there, not even the
// files SQLite keeps beside a database.
TEST_F(TableTest, ADataFolderThatCannotBeWrittenIsReadAsItStands) {
  const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
  const QFileDevice::Permissions enterable = readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup;
  const QString data = QFileInfo(mainDatabase()).absolutePath();
  struct Case {
    const char* what;
    bool fileToo;
  };
  for (const Case& c : {Case{"folder", false}, Case{"folder and file", true}}) {
    QFile::remove(mainDatabase());
    TableAccess& person = table("Person");
    ASSERT_TRUE(person.open());
    for (const char* name : {"Bo", "anna"}) {
      ASSERT_TRUE(person.primeNewRecord(Prompting::Silent));
      person.record().setText(person.field(u"NAME"), QString::fromLatin1(name));
      ASSERT_TRUE(person.update(Prompting::Silent));
    }
    person.close();
    Databases::closeAll();
    const QStringList before = QDir(data).entryList(QDir::Files);
    if (c.fileToo) {
      ASSERT_TRUE(QFile::setPermissions(mainDatabase(), readable));
    }
    ASSERT_TRUE(QFile::setPermissions(data, enterable));
    const size_t told = prompts_.shown().size();
    {
      WithoutPermissionOverride asUser;
      ASSERT_TRUE(person.open()) << c.what << " " << prompts_.texts().join(u'/').toStdString();
      EXPECT_TRUE(person.isReadOnly()) << c.what;
      QStringList names;
      person.setOrder(person.key(u"KeyName"));
      while (person.next()) names << person.record().text(person.field(u"NAME"));
      EXPECT_EQ(names, (QStringList{"anna", "Bo"})) << c.what;
      // A table the file does not hold reads as empty, without a second notice.
      ASSERT_TRUE(table("Step").open()) << c.what;
      EXPECT_EQ(table("Step").records(), 0) << c.what;
      EXPECT_FALSE(person.primeNewRecord(Prompting::Silent)) << c.what;
      EXPECT_EQ(person.errorCode(), error::AccessDenied) << c.what;
      table("Step").close();
      person.close();
      Databases::closeAll();
    }
    ASSERT_EQ(prompts_.shown().size(), told + 1) << c.what;
    EXPECT_EQ(prompts_.shown().back().title, QStringLiteral("Access Denied")) << c.what;
    EXPECT_EQ(QDir(data).entryList(QDir::Files), before) << c.what;
    ASSERT_TRUE(QFile::setPermissions(data, enterable | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(mainDatabase(), readable | QFileDevice::WriteOwner));
  }
}

// A database that cannot be read is never taken for one without the table: the message names
// the file, the cause and what the user can do, and the file is left exactly as it was.
TEST_F(TableTest, ADamagedDatabaseIsReportedNeverRecreated) {
  struct Case {
    const char* what;
    qint64 at;  // where garbage overwrites the file
    const char* cause;
  };
  const Case cases[] = {{"no database at all", 0, "file is not a database"},
                        {"damaged schema page", 100, "database disk image is malformed"}};
  for (const Case& c : cases) {
    Databases::closeAll();
    QFile::remove(mainDatabase());
    ASSERT_TRUE(table("Person").open());
    ASSERT_TRUE(table("Person").primeNewRecord(Prompting::Silent));
    table("Person").close();
    Databases::closeAll();
    {
      QFile file(mainDatabase());
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      file.seek(c.at);
      file.write(QByteArray(400, '\x5a'));
    }
    const QByteArray damaged = [] {
      QFile file(mainDatabase());
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const size_t before = prompts_.shown().size();
    EXPECT_FALSE(table("Person").exists()) << c.what;
    EXPECT_EQ(table("Person").errorCode(), error::StorageFailed) << c.what;
    EXPECT_FALSE(table("Person").open()) << c.what;
    ASSERT_EQ(prompts_.shown().size(), before + 1) << c.what;
    EXPECT_EQ(prompts_.shown().back().title, QStringLiteral("File Access Error")) << c.what;
    const QString text = prompts_.texts().last();
    EXPECT_TRUE(text.startsWith(QStringLiteral("File Person could not be opened.  Error: ") + QString::fromLatin1(c.cause)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(mainDatabase()))) << text.toStdString();
    EXPECT_TRUE(text.contains(u"put back a copy of the data folder")) << text.toStdString();
    Databases::closeAll();
    QFile file(mainDatabase());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged) << c.what;
  }
}

TEST_F(TableTest, DamagedKeysAreRebuiltWhenTheTableOpens) {
  struct Case {
    const char* damage;
    QStringList titles;
    QString lastText;
    qint64 keys;  // indexes of the table afterwards
    qint64 rows;
  };
  const Case cases[] = {
      {R"(DROP INDEX "Person__KeyName")", {"Invalid Key"}, "Person key file is invalid. Key must be rebuilt.", 4, 0},
      // Rows that a unique key cannot take: that key cannot be built; the rows stay as they are
      // and readable, in record order and by every key, and the user is told once per run, in
      // one message.
      {R"(DROP INDEX "Person__KeyCode"; DROP INDEX "Person__KeyName";
          INSERT INTO "Person"("CODE", "_key_CODE", "NAME", "_key_NAME") VALUES ('Ab', 'ab', 'b', 'b'),
                                                                               ('aB', 'ab', 'a', 'a'))",
       {"Key was not built"},
       "Error: (UNIQUE constraint failed: Person._key_CODE) repairing key Code key for Person. Person is read "
       "without that key's index, in the key's order but more slowly. Run the data check, or put back a copy of "
       "the data folder.",
       3,
       2},
  };
  for (const Case& c : cases) {
    Databases::closeAll();
    QFile::remove(mainDatabase());
    ASSERT_TRUE(table("Person").open());
    table("Person").close();
    Databases::closeAll();
    const size_t before = prompts_.shown().size();
    {
      RawConnection other;
      ASSERT_TRUE(other.exec(c.damage)) << c.damage;
    }
    for (int use = 0; use < 2; ++use) {
      TableAccess& person = table("Person");
      ASSERT_TRUE(person.open()) << c.damage;
      QStringList names;
      person.setOrder(person.key(u"KeyName"));
      while (person.next()) names << person.record().text(person.field(u"NAME"));
      EXPECT_EQ(names.size(), c.rows) << c.damage;
      EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << c.damage;
      person.setOrder(nullptr);
      qint64 inRecordOrder = 0;
      while (person.next()) ++inRecordOrder;
      EXPECT_EQ(inRecordOrder, c.rows) << c.damage;
      person.close();
    }
    QStringList titles;
    for (size_t i = before; i < prompts_.shown().size(); ++i) titles << prompts_.shown()[i].title;
    EXPECT_EQ(titles, c.titles) << c.damage;
    EXPECT_EQ(prompts_.texts().last(), c.lastText) << c.damage;
    Databases::closeAll();
    RawConnection after;
    EXPECT_EQ(after.number(R"(SELECT COUNT(*) FROM sqlite_schema WHERE type='index' AND tbl_name='Person')"), c.keys)
        << c.damage;
    EXPECT_EQ(after.number(R"(SELECT COUNT(*) FROM "Person")"), c.rows) << c.damage;
  }
}

TEST_F(TableTest, UndeclaredLabelFailsWithAMessageInsteadOfStopping) {
  ContextActivation active(context_);
  TableAccess& missing = TableAccess::of(u"NoSuchTable");
  EXPECT_EQ(context_.error.code, error::NotDeclared);
  EXPECT_FALSE(missing.open());
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("File Access Error"));
  EXPECT_EQ(prompts_.texts()[0],
            QStringLiteral("File NoSuchTable could not be opened.  Error: Table NoSuchTable is not declared."));
  const std::function<bool()> operations[] = {[&] { return missing.exists(); }, [&] { return missing.next(); },
                                              [&] { return missing.insert(Prompting::Interactive); },
                                              [&] { return missing.primeNewRecord(Prompting::Interactive); },
                                              [&] { return missing.fetch(missing.key(u"KeyId")); }};
  for (const auto& operation : operations) {
    EXPECT_FALSE(operation());
    EXPECT_EQ(missing.errorCode(), error::NotDeclared);
  }
  EXPECT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(&TableAccess::of(u"nosuchtable"), &missing);
}

}  // namespace
}  // namespace kinovar::tables::testing
