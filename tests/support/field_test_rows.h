// Stored field and rehab tests for the report windows' tests: each function stores one test as
// its test window stores it (through storeRecord) and gives its number.
#pragma once

#include <cstdint>
#include <vector>

#include "support/stored_rows.h"

namespace kinovar::testing {

// ---- Sprint tests: SprintTest1 with its SprintTest2 splits and, with the velocity meter, one
// SprintTest3 curve, the fields as the sprint window's save writes them.
struct StoredSplit {
  int16_t distance = 0;  // whole metres
  float time = 0;        // s
};

struct SprintTestRows {
  int32_t person = 0;
  int32_t group = 0;
  int32_t date = 80000;
  int32_t time = 9 * 360000;
  int16_t startMode = 2;  // 1 stepping on, 2 leaving the mat, 3 flying start
  float totalDistance = -1;  // -1: the last split's distance
  float totalTime = -1;      // -1: the last split's time
  int16_t photocells = 4;
  std::vector<StoredSplit> splits;
  bool velocityMeter = false;  // a SprintTest3 curve of 1,500 rows
};

// Average velocity distance / time up to each split, interval velocity over the interval before.
inline int storeSprintTest(const SprintTestRows& test) {
  const StoredSplit last = test.splits.empty() ? StoredSplit{} : test.splits.back();
  const int testNo = storeRecord(
      "SprintTest1", {{"SPRT1:GROUPNO", test.group},
                      {"SPRT1:ATHLETEID", test.person},
                      {"SPRT1:AGE", 24},
                      {"SPRT1:SEX", 1},
                      {"SPRT1:BODYWEIGHT", 72.5},
                      {"SPRT1:DATE", test.date},
                      {"SPRT1:TIME", test.time},
                      {"SPRT1:TOTALDISTANCE", test.totalDistance < 0 ? double(last.distance) : test.totalDistance},
                      {"SPRT1:TOTALTIME", test.totalTime < 0 ? double(last.time) : test.totalTime},
                      {"SPRT1:STARTMODE", test.startMode},
                      {"SPRT1:NOOFPHOTOCELLS", test.photocells},
                      {"SPRT1:USEVELOCITYMETER", int16_t(test.velocityMeter)}});
  StoredSplit before{};
  for (const StoredSplit& split : test.splits) {
    const double interval = split.time - before.time;
    storeRecord("SprintTest2",
                {{"SPRT2:TESTNO", testNo},
                 {"SPRT2:DISTANCE", split.distance},
                 {"SPRT2:TIME", split.time},
                 {"SPRT2:AVGVEL", split.time > 0 ? split.distance / split.time : 0.0},
                 {"SPRT2:INTVEL", interval > 0 ? (split.distance - before.distance) / interval : 0.0}});
    before = split;
  }
  if (test.velocityMeter) {
    tables::TableAccess& curves = tables::TableAccess::of(QStringLiteral("SprintTest3"));
    EXPECT_TRUE(curves.open());
    curves.record().clear();
    curves.record().set(u"SPRT3:TESTNO", int32_t(testNo));
    const tables::FieldDef* data = curves.field(u"SPRT3:VELDATA");
    for (int i = 0; i < 1500; ++i) {
      curves.record().set(data, float(i % 90) / 10.0F, 2 * i);
      curves.record().set(data, float(i) / 50.0F, 2 * i + 1);
    }
    EXPECT_TRUE(curves.insert(tables::Prompting::Silent));
    curves.close();
  }
  return testNo;
}

}  // namespace kinovar::testing
