// A scratch program folder with persons, groups, exercises and jump and max power tests, and
// plain SQL reads of exchange files, independent of the code that wrote them.
#pragma once
#include "support/register_fixture.h"

#include <QDir>
#include <QVariant>
#include <sqlite3.h>

namespace kinovar::exchange::testing {

// Adds record-making helpers and direct sqlite3 access to exchange files to the register fixture.
// Being static, the helpers can be called from the captureless lambdas the import tests pass to
// exportFrom.
class ExchangeTest : public kinovar::testing::RegisterFixture {
 protected:
  // A jump test with `jumps` rows numbered from `firstJump`; its test number.
  static int jumpTest(int person, int group, int type, int date, int jumps = 3, int firstJump = 1) {
    // TF is 500 plus the date's last two digits, so a person's tests on different days differ. For
    // example, date 70001 gives TF 501.
    const int test = store("JumpTest1", {{"JUMP1:ATHID", person}, {"JUMP1:GROUPNO", group},
                                         {"JUMP1:JUMPTYPE", type}, {"JUMP1:DATE", date},
                                         {"JUMP1:TIME", 3600 * 100}, {"JUMP1:TF", 500 + date % 100},
                                         {"JUMP1:AVGHCG", 30.5}, {"JUMP1:JUMPDESCR", QStringLiteral("CMJ")}});
    // Jump rows are numbered from firstJump upward, with HCG rising by 1 from 20.0. With jumps 5
    // and firstJump 0, the rows are 0 to 4.
    for (int j = 0; j < jumps; ++j) {
      tables::TableAccess& rows = table("JumpTest2");
      // Clearing before each row keeps every inserted jump to the three fields set here.
      rows.record().clear();
      rows.record().set(u"JUMP2:TESTNO", test);
      rows.record().set(u"JUMP2:JUMPNO", firstJump + j);
      rows.record().set(u"JUMP2:HCG", 20.0 + j);
      EXPECT_TRUE(rows.insert(tables::Prompting::Silent));
    }
    return test;
  }
  static int maxPowerTest(int person, int exercise, int group, int date) {
    tables::TableAccess& tests = table("TESTDATA");
    tests.record().clear();
    tests.record().set(u"TES:ATHLETEID", person);
    tests.record().set(u"TES:MACHINEID", exercise);
    tests.record().set(u"TES:GROUPNO", group);
    tests.record().set(u"TES:DATE", date);
    tests.record().set(u"TES:TIME", 4200);
    tests.record().set(u"TES:AVGV", 1.25);
    // With Numbering::Next the insert chooses the test number, which is then read back from the
    // record.
    EXPECT_TRUE(tests.insert(tables::Prompting::Silent, tables::TableAccess::Numbering::Next));
    return tests.record().get<int>(u"TES:TESTNO");
  }
  static void level(int person, int exercise, double value) {
    tables::TableAccess& levels = table("RefLevel");
    levels.record().clear();
    levels.record().set(u"REF:PERSONID", person);
    levels.record().set(u"REF:EXERCISEID", exercise);
    levels.record().set(u"REF:REFLEVEL", value);
    EXPECT_TRUE(levels.insert(tables::Prompting::Silent));
  }

  QString exportPath(const QString& file) const { return QDir(home.root()).filePath(QStringLiteral("export/") + file); }

  // The text keys' collation, as a reader of the file outside this program would make it.
  static int caseless(void*, int lengthA, const void* a, int lengthB, const void* b) {
    // SQLite passes lengths with the bytes and need not terminate them, so each side is decoded
    // with its given length.
    return QString::fromUtf8(static_cast<const char*>(a), lengthA)
        .compare(QString::fromUtf8(static_cast<const char*>(b), lengthB), Qt::CaseInsensitive);
  }

  // One value read with plain SQL from a file; an invalid QVariant when the query fails.
  static QVariant sqlValue(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QVariant value;
    // The file is opened read-only so reading cannot change it. The collation is registered
    // because schema objects in the file use LATIN1_NOCASE, and SQLite refuses statements that
    // need an unknown collation.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_create_collation(db, "LATIN1_NOCASE", SQLITE_UTF8, nullptr, caseless);
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
          sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_type(stmt, 0) == SQLITE_TEXT
                    ? QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))))
                    : QVariant(qlonglong(sqlite3_column_int64(stmt, 0)));
      // sqlite3_finalize accepts a null statement, so this call also covers a failed prepare.
      sqlite3_finalize(stmt);
    }
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on every
    // path.
    sqlite3_close(db);
    return value;
  }
  static bool sqlExec(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    // The chain stops at the first failing step. sqlite3_exec also stops at the first failing
    // statement of a multi-statement text, so ok is true only when every step succeeds.
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
              sqlite3_create_collation(db, "LATIN1_NOCASE", SQLITE_UTF8, nullptr, caseless) == SQLITE_OK &&
              sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
  }
  static qlonglong rows(const QString& path, const QString& table) {
    // A failed query yields an invalid QVariant, which toLongLong turns into 0.
    return sqlValue(path, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toLongLong();
  }
};

}  // namespace kinovar::exchange::testing
