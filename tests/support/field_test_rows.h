// Stored field and rehab tests for the report windows' tests: each function stores one test as
// its test window stores it (through storeRecord) and gives its number.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/stored_rows.h"
#include "tables/record.h"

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

// ---- Running analyses (RunAnalyse1 with its RunAnalyse2 times) and rehab tests (Rehab1) ----
struct StoredRunAnalysis {
  int32_t person = 0;
  int32_t date = 0;
  int32_t time = 0;
  float distance = 20;      // m
  float totalTime = 4;      // s
  float legLengthCm = 94.5;
  int16_t sex = 1;
  float bodyWeight = 70;
  int32_t group = 0;
  std::vector<float> contacts{};  // s
  std::vector<float> flights{};   // s
};

inline int storeRunAnalysis(const StoredRunAnalysis& run) {
  const int testNo = storeRecord("RunAnalyse1", {{"RUN1:ATHLETEID", run.person},
                                                 {"RUN1:GROUPNO", run.group},
                                                 {"RUN1:DATE", run.date},
                                                 {"RUN1:TIME", run.time},
                                                 {"RUN1:DISTANCE", run.distance},
                                                 {"RUN1:TOTALTIME", run.totalTime},
                                                 {"RUN1:AVGVEL", run.distance / run.totalTime},
                                                 {"RUN1:LEGLENGTH", run.legLengthCm},
                                                 {"RUN1:SEX", run.sex},
                                                 {"RUN1:BODYWEIGHT", run.bodyWeight}});
  for (const auto& [kind, times] : {std::pair{1, &run.contacts}, std::pair{2, &run.flights}})
    for (float time : *times)
      storeRecord("RunAnalyse2", {{"RUN2:TESTNO", testNo}, {"RUN2:RESULTTYPE", kind}, {"RUN2:RESULT", time}});
  return testNo;
}

struct StoredRehabTest {
  int32_t testNo = 0;  // Rehab1 numbers nothing itself: the test window gives the number
  int32_t person = 0;
  int32_t exercise = 0;
  int32_t date = 0;
  int32_t time = 0;
  int32_t testType = 1;  // 1 dynamic with load, 3 isometric
  int32_t subType = 13;  // 12 concentric, 13 eccentric-concentric, 0 isometric
  int16_t side = 1;
  int32_t shiftPoint = 0;
  float totalLoad = 20;     // kg
  float externalLoad = 20;  // kg
  float bodyWeight = 70;
  float maxConAt = 0;
  QString description{};
  std::vector<double> positions{};  // m, one per sample (dynamic tests)
  std::vector<double> forces{};     // N, one per sample
};

// Stores the test with SAMPLES the longer of its two curves.
inline int storeRehabTest(const StoredRehabTest& t) {
  tables::TableAccess& tests = tables::TableAccess::of(u"Rehab1");
  EXPECT_TRUE(tests.open());
  tables::Record& r = tests.record();
  r.clear();
  r.set(u"REH1:TESTNO", t.testNo);
  r.set(u"REH1:SUBJECTIDCODE", t.person);
  r.set(u"REH1:EXERCISENO", t.exercise);
  r.set(u"REH1:DATE", t.date);
  r.set(u"REH1:TIME", t.time);
  r.set(u"REH1:TESTTYPE", t.testType);
  r.set(u"REH1:SUBTYPE", t.subType);
  r.set(u"REH1:SIDE", t.side);
  r.set(u"REH1:SAMPLERATE", 100);
  r.set(u"REH1:SHIFTPOINT", t.shiftPoint);
  r.set(u"REH1:TOTALLOAD", t.totalLoad);
  r.set(u"REH1:EXTERNALLOAD", t.externalLoad);
  r.set(u"REH1:BODYWEIGHT", t.bodyWeight);
  r.set(u"REH1:MAXCONAT", t.maxConAt);
  r.setText(tests.field(u"REH1:TESTDESCR"), t.description);
  const tables::FieldDef* data = tests.field(u"REH1:DATA");
  const size_t samples = std::max(t.positions.size(), t.forces.size());
  r.set(u"REH1:SAMPLES", int32_t(samples));
  for (size_t i = 0; i < t.forces.size(); ++i) r.set(data, t.forces[i], int(2 * i));
  for (size_t i = 0; i < t.positions.size(); ++i) r.set(data, t.positions[i], int(2 * i + 1));
  EXPECT_TRUE(tests.insert(tables::Prompting::Silent));
  tests.close();
  return t.testNo;
}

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
