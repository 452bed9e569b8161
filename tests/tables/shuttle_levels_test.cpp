// The level table of the shuttle run: written at first start, read back as the shuttle test reads
// it (in record order) and as the shuttle form fetches it (by level and shuttle).
#include "tables/catalogue/catalogue.h"
#include "tables/reference_files.h"
#include "tables/shuttle_levels.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <bit>
#include <gtest/gtest.h>

namespace kinovar::tables {
namespace {

struct ExpectedRow {
  int level, shuttle, totalShuttles;
  uint32_t interval, totalTime, vo2;  // 4-byte reals, as stored
};

const ExpectedRow kExpected[] = {
#include "reference/shuttle_levels.inc"
};

uint32_t bitsOf(double stored) { return std::bit_cast<uint32_t>(float(stored)); }

class ShuttleLevels : public ::testing::Test {
 protected:
  ShuttleLevels() { QDir(home_.root()).mkpath(QStringLiteral("lang")); }
  ~ShuttleLevels() override {
    context_.releaseSlots();
    Databases::closeAll();
  }

  TableAccess& levels() { return TableAccess::of(*dictionary_.table(u"ShuttleData"), context_); }
  bool install() {
    QString error;
    const bool done = installReferenceTables(catalogue::referenceTables(), &error);
    EXPECT_TRUE(done) << error.toStdString();
    return done;
  }
  // Every row in record order, as the shuttle test loads the table.
  std::vector<ExpectedRow> stored() {
    std::vector<ExpectedRow> rows;
    TableAccess& t = levels();
    EXPECT_TRUE(t.open());
    const auto field = [&](const char* label) { return t.field(QString::fromLatin1(label)); };
    t.scan([&](Record& r) {
      rows.push_back({r.get<int>(field("SHUD:LEVEL")), r.get<int>(field("SHUD:SHUTTLE")),
                      r.get<int>(field("SHUD:TOTSHUTTLES")), bitsOf(r.number(field("SHUD:TIMEINTERVAL"))),
                      bitsOf(r.number(field("SHUD:TOTALTIME"))), bitsOf(r.number(field("SHUD:VO2")))});
      return true;
    });
    t.close();
    return rows;
  }

  kinovar::testing::TempHome home_;
  Dictionary dictionary_{catalogue::referenceTables()};
  ThreadContext context_{QStringLiteral("test")};
  ScriptedPrompts prompts_;
};

TEST_F(ShuttleLevels, RowsMatchTheReferenceInRunningOrder) {
  ASSERT_TRUE(install());
  const std::vector<ExpectedRow> rows = stored();
  ASSERT_EQ(rows.size(), std::size(kExpected));
  ASSERT_EQ(rows.size(), 237u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].level, kExpected[i].level);
    EXPECT_EQ(rows[i].shuttle, kExpected[i].shuttle);
    EXPECT_EQ(rows[i].totalShuttles, kExpected[i].totalShuttles);
    EXPECT_EQ(rows[i].interval, kExpected[i].interval);
    EXPECT_EQ(rows[i].totalTime, kExpected[i].totalTime);
    EXPECT_EQ(rows[i].vo2, kExpected[i].vo2);
  }
  // Level 1: seven shuttles of 72 / 8.5 s, the level ending near one minute.
  EXPECT_FLOAT_EQ(std::bit_cast<float>(rows[6].totalTime), float(7 * 72.0 / 8.5));
  EXPECT_NEAR(std::bit_cast<float>(rows[6].totalTime), 59.29, 0.005);
  EXPECT_NEAR(std::bit_cast<float>(rows[0].interval), 8.4706, 0.0001);
  EXPECT_EQ(rows[7].level, 2);
  EXPECT_NEAR(std::bit_cast<float>(rows.front().vo2), 23.58, 0.005);
  EXPECT_EQ(rows.back().level, 21);
  EXPECT_EQ(rows.back().shuttle, 15);
  EXPECT_NEAR(std::bit_cast<float>(rows.back().vo2), 83.61, 0.005);
}

TEST_F(ShuttleLevels, FetchedByLevelAndShuttle) {
  ASSERT_TRUE(install());
  TableAccess& t = levels();
  ASSERT_TRUE(t.open());
  EXPECT_TRUE(t.isReadOnly());
  struct Case {
    int level, shuttle;
    bool found;
  };
  for (const Case& c : {Case{1, 7, true}, Case{1, 8, false}, Case{5, 9, true}, Case{21, 15, true},
                        Case{21, 16, false}, Case{22, 1, false}, Case{0, 0, false}}) {
    t.record().clear();
    t.record().set(u"SHUD:LEVEL", c.level);
    t.record().set(u"SHUD:SHUTTLE", c.shuttle);
    EXPECT_EQ(t.fetch(t.key(u"SHUD:KeyLevShut")), c.found) << c.level << "/" << c.shuttle;
  }
  t.close();
}

// Opening the table before it was installed leaves an empty file behind; the next start must
// write the rows into it all the same.
TEST_F(ShuttleLevels, AnEmptyFileIsWrittenAgain) {
  TableAccess& t = levels();
  ASSERT_TRUE(t.open());
  EXPECT_EQ(t.records(), 0);
  t.close();
  Databases::closeAll();
  ASSERT_TRUE(QFile::exists(home_.path(QStringLiteral("lang/shutdat.dat"))));
  ASSERT_TRUE(install());
  EXPECT_EQ(stored().size(), 237u);

  // A zero-byte file, as a copy cut short leaves, is taken for empty as well.
  Databases::closeAll();
  QFile::remove(home_.path(QStringLiteral("lang/shutdat.dat")));
  QFile(home_.path(QStringLiteral("lang/shutdat.dat"))).open(QIODevice::WriteOnly);
  ASSERT_TRUE(install());
  EXPECT_EQ(stored().size(), 237u);
}

TEST_F(ShuttleLevels, AFileWithRowsOrOfAnotherKindIsKept) {
  ASSERT_TRUE(install());
  Databases::closeAll();
  const QString path = home_.path(QStringLiteral("lang/shutdat.dat"));
  const auto contents = [&] {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray before = contents();
  ASSERT_TRUE(install());
  EXPECT_EQ(contents(), before);

  Databases::closeAll();
  QFile::remove(path);
  {
    QFile own(path);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the user's own file");
  }
  ASSERT_TRUE(install());
  EXPECT_EQ(contents(), QByteArray("the user's own file"));
}

}  // namespace
}  // namespace kinovar::tables
