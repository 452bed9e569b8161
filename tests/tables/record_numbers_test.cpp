// A 4-byte real counts as the decimal it was stored for, and a packed decimal takes a value
// rounded once, half away from zero, as its decimal reads; the database keeps the real as it is,
// so a key of one still finds the rows stored before.
#include "table_fixture.h"

#include "tables/record.h"

namespace kinovar::tables::testing {
namespace {

TEST_F(TableTest, AStoredRealReadsAsTheDecimalItWasStoredFor) {
  Record r(def("Lift"));
  const FieldDef* load = def("Lift").field(u"LOAD");
  r.set(load, 8.155f);
  EXPECT_EQ(r.get<double>(load), 8.155);           // not 8.15499973297119
  EXPECT_EQ(r.value(load).toDouble(), 8.155);
  EXPECT_EQ(r.get<float>(load), 8.155f);           // the real itself, as kept
  EXPECT_EQ(r.storedReal(load), 8.155f);
  r.setValue(load, r.value(load));                 // a copy through its decimal keeps the real
  EXPECT_EQ(r.storedReal(load), 8.155f);
}

TEST_F(TableTest, APackedDecimalRoundsOnceAsTheDecimalReads) {
  const FieldDef* time = def("Lift").field(u"TIME");
  struct Case {
    const char* what;
    std::function<void(Record&)> set;
    int64_t scaled;
  };
  const Case cases[] = {
      {"a stored real on the half: 8.155 kept as 8.1549997", [time](Record& r) { r.set(time, 8.155f); }, 816},
      {"a double just below its decimal half: 1.005", [time](Record& r) { r.set(time, 1.005); }, 101},
      {"half away from zero below it: -2.675", [time](Record& r) { r.set(time, -2.675); }, -268},
      {"off the half rounds to the nearer: 23.3149776", [time](Record& r) { r.set(time, 23.3149776f); }, 2331},
      {"a real read from another field", [time](Record& r) {
         Record lift(r.table());
         lift.set(lift.table().field(u"LOAD"), 0.225f);
         r.set(time, lift.get<double>(lift.table().field(u"LOAD")));
       }, 23},
  };
  for (const Case& c : cases) {
    Record r(def("Lift"));
    c.set(r);
    EXPECT_EQ(r.scaled(time), c.scaled) << c.what;
  }
}

TEST_F(TableTest, AKeyOfARealFindsTheRowsStoredBefore) {
  TableAccess& lifts = table("Lift");
  ASSERT_TRUE(lifts.open());
  const FieldDef* load = lifts.field(u"LFT:LOAD");
  // As an earlier version stored it: the real's own value.
  lifts.record().clear();
  lifts.record().set(lifts.field(u"LFT:TESTNO"), 1);
  lifts.record().setNumber(load, double(30.05f));
  ASSERT_TRUE(lifts.insert(Prompting::Silent));
  lifts.record().clear();
  lifts.record().set(load, 30.05f);
  ASSERT_TRUE(lifts.fetch(lifts.key(u"LFT:KeyLoad")));
  EXPECT_EQ(lifts.record().get<int>(lifts.field(u"LFT:TESTNO")), 1);
  lifts.record().clear();
  lifts.record().setValue(load, 30.05);  // typed as its decimal
  EXPECT_TRUE(lifts.fetch(lifts.key(u"LFT:KeyLoad")));
  lifts.close();
}

}  // namespace
}  // namespace kinovar::tables::testing
