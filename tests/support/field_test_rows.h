// Stored field and rehab tests for the report windows' tests: each function stores one test as
// its test window stores it (through storeRecord) and gives its number.
#pragma once

#include <initializer_list>

#include "support/stored_rows.h"

namespace kinovar::testing {

// The flywheel test (VuVeSpin1 with a VuVeSpin2 row per repetition, numbered from 1): `reps` holds
// each repetition's work and power.
struct StoredSpinRep {
  double work = 0;
  double power = 0;
};
struct StoredSpinTest {
  int person = 0;
  int exercise = 0;
  int side = 1;
  int date = 0;
  int time = 0;
  int group = 0;
};
inline int storeSpinTest(const StoredSpinTest& test, std::initializer_list<StoredSpinRep> reps) {
  // The test number is numbered but not the primary key: it is read from the primed record.
  tables::TableAccess& headers = tables::TableAccess::of(u"VuVeSpin1");
  EXPECT_TRUE(headers.open());
  EXPECT_TRUE(headers.primeNewRecord(tables::Prompting::Silent));
  tables::Record& r = headers.record();
  r.set(u"YOSP1:PERSONID", int32_t(test.person));
  r.set(u"YOSP1:EXERCISEID", int32_t(test.exercise));
  r.set(u"YOSP1:GROUPNO", int32_t(test.group));
  r.set(u"YOSP1:SIDE", int16_t(test.side));
  r.set(u"YOSP1:DATE", int32_t(test.date));
  r.set(u"YOSP1:TIME", int32_t(test.time));
  const int testNo = r.get<int32_t>(u"YOSP1:TESTNO");
  EXPECT_TRUE(r.rowId ? headers.update(tables::Prompting::Silent) : headers.insert(tables::Prompting::Silent));
  headers.close();
  int repNo = 0;
  for (const StoredSpinRep& rep : reps)
    storeRecord("VuVeSpin2", {{"YOSP2:TESTNO", testNo},
                              {"YOSP2:REPNO", ++repNo},
                              {"YOSP2:WORK", rep.work},
                              {"YOSP2:WORKTIME", 0.5},
                              {"YOSP2:POWER", rep.power}});
  return testNo;
}

}  // namespace kinovar::testing
