/*
 * Scan visits every Person record in the order the records were stored, not by name. It stops as
 * soon as the callback returns false and leaves that record current, so next() continues after it.
 * On a closed table it returns false and sets NotOpen.
 */
#include "tables/table_messages.h"
#include "table_fixture.h"

namespace kinovar::tables::testing {
namespace {

TEST_F(TableTest, ScanReadsEveryRecordInRecordOrderAndNextGoesOn) {
  TableAccess& person = table("Person");
  ASSERT_TRUE(person.open());
  const FieldDef* name = person.field(u"NAME");
  // The names are stored out of alphabetical order, so a scan in name order would start with Ann.
  for (const char* n : {"Cid", "Ann", "Bob", "Dan"}) {
    ASSERT_TRUE(person.primeNewRecord(Prompting::Interactive));
    person.record().setText(name, QString::fromLatin1(n));
    ASSERT_TRUE(person.update(Prompting::Interactive));
  }
  QStringList seen;
  ASSERT_TRUE(person.scan([&](Record& r) {
    seen << r.text(name);
    return true;
  }));
  EXPECT_EQ(seen, (QStringList{"Cid", "Ann", "Bob", "Dan"}));

  seen.clear();
  ASSERT_TRUE(person.scan([&](Record& r) {
    seen << r.text(name);
    return seen.size() < 2;  // stop after the second
  }));
  EXPECT_EQ(seen, (QStringList{"Cid", "Ann"}));
  EXPECT_EQ(person.record().text(name), QStringLiteral("Ann"));
  ASSERT_TRUE(person.next());
  EXPECT_EQ(person.record().text(name), QStringLiteral("Bob"));

  person.close();
  EXPECT_FALSE(person.scan([](Record&) { return true; }));
  EXPECT_EQ(person.errorCode(), error::NotOpen);
}

}  // namespace
}  // namespace kinovar::tables::testing
