// One page of the main database overwritten, the table opened again through the table layer:
// every row SQLite can still give is read, in every order; each damage is told once, at the
// first read that meets it; nothing is written to the file.
#include "platform/program_folder.h"
#include "table_fixture.h"

#include <QFile>
#include <algorithm>
#include <sqlite3.h>

namespace kinovar::tables::testing {
namespace {

constexpr int kPersons = 1000;

QString mainDatabase() { return ProgramFolder::resolve(Databases::mainFile()); }

QByteArray fileBytes() {
  QFile file(mainDatabase());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A number the database file gives, read by a connection of the test's own.
qint64 numberFromFile(const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(mainDatabase().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  const qint64 value = stmt && sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
  return value;
}

bool execOnFile(const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(mainDatabase().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const bool done = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(db);
  return done;
}

// Person i's values: name order, code order and record order all differ.
QString nameOf(int i) { return QStringLiteral("Name %1").arg((i * 7919) % 10007, 5, 10, QChar(u'0')); }
QString codeOf(int i) { return QStringLiteral("C%1").arg(kPersons - i, 4, 10, QChar(u'0')); }

class DamagedPages : public TableTest {
 protected:
  void setPerson(TableAccess& person, int i) {
    person.record().clear();
    person.record().set(person.field(u"ID"), i);
    person.record().setText(person.field(u"NAME"), nameOf(i));
    person.record().setText(person.field(u"CODE"), codeOf(i));
    person.record().set(person.field(u"SPORT"), i % 7 + 1);
  }

  // A main database of kPersons persons, with free pages of its own.
  void makeDatabase() {
    context_.releaseSlots();
    Databases::closeAll();
    QFile::remove(mainDatabase());
    TableAccess& person = table("Person");
    ASSERT_TRUE(person.open());
    ASSERT_TRUE(person.beginTransaction(Prompting::Silent));
    for (int i = 1; i <= kPersons; ++i) {
      setPerson(person, i);
      ASSERT_TRUE(person.insert(Prompting::Silent));
    }
    ASSERT_TRUE(person.commit());
    person.close();
    context_.releaseSlots();
    Databases::closeAll();
    ASSERT_TRUE(execOnFile("CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 20) INSERT INTO filler SELECT randomblob(3000) FROM n; DROP TABLE filler;"));
    ASSERT_GT(numberFromFile("PRAGMA freelist_count"), 0);
  }

  // Overwrites page `page` of the closed main database with garbage: whole, or only its last
  // `tail` bytes, where a leaf keeps its cells (the page still parses, its keys do not).
  static void overwritePage(qint64 page, int tail = 0) {
    const qint64 size = numberFromFile("PRAGMA page_size");
    ASSERT_GT(page, 1);
    QFile file(mainDatabase());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 length = tail > 0 ? tail : size;
    ASSERT_TRUE(file.seek(page * size - length));
    file.write(QByteArray(int(length), tail > 0 ? '\x7f' : '\x5a'));
  }

  // The first trunk page of the free list, as the file's header names it.
  static qint64 freeListPage() {
    QFile file(mainDatabase());
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray header = file.read(100);
    return qint64(uchar(header[32])) << 24 | uchar(header[33]) << 16 | uchar(header[34]) << 8 | uchar(header[35]);
  }

  // The persons read by next() in `key`'s order (record order for null), and whether they came
  // in that order.
  struct Pass {
    int rows = 0;
    bool ordered = true;
  };
  static Pass readAll(TableAccess& person, const KeyDef* key) {
    Pass pass;
    person.setOrder(key);
    QStringList last;
    while (person.next()) {
      QStringList values;  // numbers padded, so that texts compare as the key does
      for (const FieldDef* f : key ? key->components : std::vector<const FieldDef*>{})
        values << (f->isText() ? person.record().text(f).toLower()
                               : QStringLiteral("%1").arg(person.record().get<qint64>(f), 12, 10, QChar(u'0')));
      values << QStringLiteral("%1").arg(person.record().rowId, 12, 10, QChar(u'0'));
      if (pass.rows++ > 0 && values < last) pass.ordered = false;
      last = values;
    }
    return pass;
  }
};

TEST_F(DamagedPages, EveryOrderReadsWhatCanBeReadAndEachDamageIsToldOnce) {
  struct Case {
    const char* what;
    const char* page;        // the page overwritten; null: the first page of the free list
    int tail;                // only the page's last bytes are overwritten
    bool rowsLost;           // the rows on the page cannot be read by any key
    const char* toldAt;      // the read that meets the damage; "" when none does
    const char* title;
  };
  const char* nameLeaf = "SELECT pageno FROM dbstat WHERE name='Person__KeyName' AND pagetype='leaf' LIMIT 1 OFFSET 1";
  const Case cases[] = {
      {"a leaf of the name key", nameLeaf, 0, false, "KeyName", "Key was not built"},
      // The key's rebuild only frees the page and writes the key anew: it works, and is the one
      // write to the file.
      {"the cells of a leaf of the name key", nameLeaf, 200, false, "KeyName", "Invalid Key"},
      {"a leaf of the id key", "SELECT pageno FROM dbstat WHERE name='Person__KeyId' AND pagetype='leaf' LIMIT 1 OFFSET 1",
       0, false, "KeyId", "Key was not built"},
      {"a page of the table's rows", "SELECT pageno FROM dbstat WHERE name='Person' AND pagetype='leaf' LIMIT 1 OFFSET 3",
       0, true, "record order", "File Access Error"},
      {"a page of the free list", nullptr, 0, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeDatabase();
    const qint64 page = c.page ? numberFromFile(c.page) : freeListPage();
    const qint64 onPage =
        c.rowsLost ? numberFromFile(QByteArray(c.page).replace("SELECT pageno", "SELECT ncell").constData()) : 0;
    overwritePage(page, c.tail);
    const QByteArray damaged = fileBytes();
    const size_t promptsBefore = prompts_.shown().size();

    TableAccess& person = table("Person");
    ASSERT_TRUE(person.open());
    const std::pair<const char*, const KeyDef*> orders[] = {{"record order", nullptr},
                                                            {"KeyId", person.key(u"KeyId")},
                                                            {"KeyName", person.key(u"KeyName")},
                                                            {"KeyCode", person.key(u"KeyCode")},
                                                            {"KeySport", person.key(u"KeySport")}};
    QStringList toldAt;
    for (int run = 0; run < 2; ++run) {
      for (const auto& [name, key] : orders) {
        const size_t before = prompts_.shown().size();
        const Pass pass = readAll(person, key);
        if (prompts_.shown().size() > before) toldAt << QString::fromLatin1(name);
        EXPECT_TRUE(pass.ordered) << name;
        if (key)
          EXPECT_EQ(pass.rows, kPersons - onPage) << name;
        else if (c.rowsLost)
          EXPECT_LT(pass.rows, kPersons) << name;  // as far as SQLite reads on in record order
        else
          EXPECT_EQ(pass.rows, kPersons) << name;
      }
    }
    // A look-up by each unique key finds every person that can be read.
    for (const auto& [name, key] : orders) {
      if (!key || !key->unique) continue;
      int found = 0;
      for (int i = 1; i <= kPersons; ++i) {
        setPerson(person, i);
        if (person.fetch(key) && person.record().get<int>(person.field(u"ID")) == i) ++found;
      }
      EXPECT_EQ(found, kPersons - onPage) << name;
    }
    if (!c.rowsLost) {
      EXPECT_EQ(person.records(), kPersons);
    }
    person.close();

    EXPECT_EQ(toldAt, *c.toldAt ? QStringList{QString::fromLatin1(c.toldAt)} : QStringList{});
    EXPECT_EQ(prompts_.shown().size() - promptsBefore, *c.toldAt ? 1u : 0u);
    if (*c.title && prompts_.shown().size() > promptsBefore) {
      EXPECT_EQ(prompts_.shown().back().title, QString::fromLatin1(c.title));
      const QString text = prompts_.texts().last();
      const bool rebuilt = c.tail > 0;
      for (const char* part : {"Person", "malformed", rebuilt ? "It was rebuilt" : "Run the data check, or put back"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << text.toStdString();
      if (!c.rowsLost) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.toldAt))) << text.toStdString();
      }
    }
    context_.releaseSlots();
    Databases::closeAll();
    if (c.tail > 0) {
      EXPECT_EQ(numberFromFile("SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
    } else {
      EXPECT_TRUE(fileBytes() == damaged) << "the damaged file was written to";
    }
  }
}

// A reader that tells the user itself (a browse) gets the damage back once, at the read that
// meets it, and reads on through the next call; nobody is told twice.
TEST_F(DamagedPages, ASilentReaderGetsTheDamageOnceAndReadsOn) {
  makeDatabase();
  overwritePage(numberFromFile("SELECT rootpage FROM sqlite_schema WHERE name='Person__KeyName'"));
  TableAccess& person = table("Person");
  ASSERT_TRUE(person.open());
  person.setReadPrompting(Prompting::Silent);
  const KeyDef* byName = person.key(u"KeyName");
  setPerson(person, 17);
  EXPECT_FALSE(person.fetch(byName));
  EXPECT_EQ(person.errorCode(), error::DamageFound);
  for (const char* part : {"Person", "PER:KeyName", "malformed", "Run the data check"})
    EXPECT_TRUE(person.errorText().contains(QString::fromLatin1(part))) << person.errorText().toStdString();
  setPerson(person, 17);
  ASSERT_TRUE(person.fetch(byName));
  EXPECT_EQ(person.record().get<int>(person.field(u"ID")), 17);
  std::vector<int64_t> rows;
  ASSERT_TRUE(person.rowsInOrder(byName, 0, rows));
  EXPECT_EQ(rows.size(), size_t(kPersons));
  int scanned = 0;
  ASSERT_TRUE(person.scanInOrder(byName, 0, [&](Record&) { return ++scanned > 0; }));
  EXPECT_EQ(scanned, kPersons);
  // Another reader of the table, which tells the user, is told nothing again.
  TableAccess& other = inOther("Person");
  ASSERT_TRUE(other.open());
  const Pass pass = readAll(other, byName);
  EXPECT_EQ(pass.rows, kPersons);
  EXPECT_TRUE(pass.ordered);
  EXPECT_TRUE(prompts_.shown().empty()) << prompts_.texts().join(u'\n').toStdString();
  other.close();
  person.close();
}

}  // namespace
}  // namespace kinovar::tables::testing
