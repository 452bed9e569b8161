// Stored field and rehab tests for the report windows' tests: each function stores one test as
// its test window stores it (through storeRecord) and gives its number.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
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

// ---- Running analyses (RunAnalyse1 with its RunAnalyse2 times) ----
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

// ---- Rehab tests (Rehab1), as the rehab test window stores them ----------------------------------

struct StoredRehabTest {
  int32_t testNo = 0;
  int32_t person = 0;
  int32_t exercise = 0;
  int32_t testType = 1;  // 1 dynamic with load, 3 isometric
  int32_t subType = 12;  // 12 concentric only, 13 eccentric then concentric
  int32_t date = 80000;
  int32_t time = 360000;
  int16_t side = 2;      // 1 both, 2 left, 3 right
  int32_t samples = 0;   // as stored; the curve holds at most 640
  int32_t shiftPoint = 0;
  float externalLoad = 0, totalLoad = 0, percentBw = 0, bodyWeight = 0, threshold = 0;
  int16_t adChannel = 0, adType = 0;
  int16_t useAngle = 0;
  float setAngle = 0, angleStart = 0, angleShift = 0, angleEnd = 0;
  QString angleDescription{};
  QString description{};
  float maxEcc = 0, avgEcc = 0, maxCon = 0, avgCon = 0, maxEccAt = 0, maxConAt = 0, rfd = 0;
  // Sample i (from 0) of the stored curve: its value and position in m.
  std::function<float(int)> value = [](int i) { return 100.0f + float(i); };
  std::function<float(int)> position = [](int i) { return 0.001f * float(i); };
  // Or the curve as lists (a missing one stores 0): SAMPLES is then the longer of the two.
  std::vector<double> positions{};
  std::vector<double> forces{};
};

inline int storeRehabTest(const StoredRehabTest& t) {
  tables::TableAccess& access = tables::TableAccess::of(u"Rehab1");
  EXPECT_TRUE(access.open());
  tables::Record& r = access.record();
  r.clear();
  const auto set = [&](const char* field, const QVariant& value) {
    r.setValue(access.field(QString::fromLatin1(field)), value);
  };
  set("REH1:TESTNO", t.testNo);
  set("REH1:SUBJECTIDCODE", t.person);
  set("REH1:EXERCISENO", t.exercise);
  set("REH1:TESTTYPE", t.testType);
  set("REH1:SUBTYPE", t.subType);
  set("REH1:DATE", t.date);
  set("REH1:TIME", t.time);
  set("REH1:SIDE", t.side);
  const bool lists = !t.positions.empty() || !t.forces.empty();
  const int32_t samples = lists ? int32_t(std::max(t.positions.size(), t.forces.size())) : t.samples;
  set("REH1:SAMPLES", samples);
  set("REH1:SHIFTPOINT", t.shiftPoint);
  set("REH1:SAMPLERATE", 100);
  set("REH1:EXTERNALLOAD", t.externalLoad);
  set("REH1:TOTALLOAD", t.totalLoad);
  set("REH1:PERCENTBW", t.percentBw);
  set("REH1:BODYWEIGHT", t.bodyWeight);
  set("REH1:THRESHOLD", t.threshold);
  set("REH1:ADCH1", t.adChannel);
  set("REH1:AD1TYPE", t.adType);
  set("REH1:USEANGLE1", t.useAngle);
  set("REH1:SETANGLE", t.setAngle);
  set("REH1:ANGLESTART", t.angleStart);
  set("REH1:ANGLESHIFT", t.angleShift);
  set("REH1:ANGLEEND", t.angleEnd);
  set("REH1:ANGLEDESCR", t.angleDescription);
  set("REH1:TESTDESCR", t.description);
  set("REH1:MAXECC", t.maxEcc);
  set("REH1:AVGECC", t.avgEcc);
  set("REH1:MAXCON", t.maxCon);
  set("REH1:AVGCON", t.avgCon);
  set("REH1:MAXECCAT", t.maxEccAt);
  set("REH1:MAXCONAT", t.maxConAt);
  set("REH1:RFD", t.rfd);
  const tables::FieldDef* data = access.field(u"REH1:DATA");
  if (lists) {
    for (size_t i = 0; i < t.forces.size(); ++i) r.set(data, t.forces[i], int(2 * i));
    for (size_t i = 0; i < t.positions.size(); ++i) r.set(data, t.positions[i], int(2 * i + 1));
  } else {
    for (int i = 0; i < std::min(t.samples, 640); ++i) {
      r.set(data, t.value(i), 2 * i);
      r.set(data, t.position(i), 2 * i + 1);
    }
  }
  EXPECT_TRUE(access.insert(tables::Prompting::Silent)) << access.errorText().toStdString();
  access.close();
  return t.testNo;
}

// ---- Reaction time, shuttle run and stair tests ----------------------------------------------

// A reaction test (React1) with a React2 row per reaction time, trials numbered from 1.
struct StoredReactionTest {
  int person = 0;
  int group = 0;
  int date = 80000;
  int time = 3600000;  // 10:00
  int side = 2;
  int dominantSide = 3;
  int visual = 1;
  int audible = 0;
  int failures = 0;
  std::vector<double> times{};  // s
};

inline int storeReactionTest(const StoredReactionTest& t) {
  const int testNo =
      storeRecord("React1", {{"REA1:DATE", t.date}, {"REA1:TIME", t.time}, {"REA1:ATHLETEID", t.person},
                             {"REA1:GROUPNO", t.group}, {"REA1:SIDE", t.side}, {"REA1:DOMINANTSIDE", t.dominantSide},
                             {"REA1:NOOFRUNS", int(t.times.size())}, {"REA1:VISUAL", t.visual},
                             {"REA1:AUDIBLE", t.audible}, {"REA1:FAILURES", t.failures}, {"REA1:PROTOCOL", 0}});
  for (size_t i = 0; i < t.times.size(); ++i)
    storeRecord("React2", {{"REA2:TESTNO", testNo}, {"REA2:TRIALNO", int(i + 1)}, {"REA2:REACTIONTIME", t.times[i]}});
  return testNo;
}

// One runner's shuttle run test (ShuttleRun).
struct StoredShuttleRun {
  int person = 0;
  int group = 0;
  int date = 80000;
  int time = 3600000;
  QString description{};
  int level = 0;
  int shuttle = 0;
  double vo2 = 0;
  int age = 0;
};

inline int storeShuttleRun(const StoredShuttleRun& t) {
  return storeRecord("ShuttleRun", {{"SHUT:ATHLETEID", t.person}, {"SHUT:GROUPNO", t.group}, {"SHUT:TIME", t.time},
                                    {"SHUT:DATE", t.date}, {"SHUT:DESCRIPTION", t.description},
                                    {"SHUT:LEVEL", t.level}, {"SHUT:SHUTTLE", t.shuttle}, {"SHUT:VO2", t.vo2},
                                    {"SHUT:AGE", t.age}});
}

// A stair test (StairTest1) with a StairTest2 row per step, under the step numbers given.
struct StoredStairStep {
  int number = 0;
  int side = 0;  // 1 both, 2 left, 3 right
  double time = 0;  // s
};
struct StoredStairTest {
  int person = 0;
  int group = 0;
  int date = 80000;
  int time = 3600000;
  QString comments{};
  int support = 0;
  int testType = 1;
  int stepHeight = 170;  // mm
  int stepDepth = 280;   // mm
  double totalTime = 0;
  std::vector<StoredStairStep> steps{};
};

inline int storeStairTest(const StoredStairTest& t) {
  const int testNo = storeRecord(
      "StairTest1", {{"STAIR1:PERSONID", t.person}, {"STAIR1:GROUPNO", t.group}, {"STAIR1:DATE", t.date},
                     {"STAIR1:TIME", t.time}, {"STAIR1:COMMENTS", t.comments}, {"STAIR1:SUPPORT", t.support},
                     {"STAIR1:TESTTYPE", t.testType}, {"STAIR1:NOOFSTEPS", int(t.steps.size())},
                     {"STAIR1:STEPHIGHT", t.stepHeight}, {"STAIR1:STEPDEPTH", t.stepDepth},
                     {"STAIR1:TOTALTIME", t.totalTime}});
  for (const StoredStairStep& step : t.steps)
    storeRecord("StairTest2", {{"STAIR2:TESTNO", testNo}, {"STAIR2:STEPNO", step.number}, {"STAIR2:SIDE", step.side},
                               {"STAIR2:STEPTIME", step.time}});
  return testNo;
}

}  // namespace kinovar::testing
