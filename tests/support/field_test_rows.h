// Stored field and rehab tests for the report windows' tests: each function stores one test as
// its test window stores it (through storeRecord) and gives its number.
#pragma once

#include <QString>
#include <vector>

#include "support/stored_rows.h"

namespace kinovar::testing {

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
