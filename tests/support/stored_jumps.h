// Stored jump tests for report tests: JumpTest1 headers and JumpTest2 jumps with the fields the
// jump test's save writes, through storeRecord(). A height comes with the flight time it takes
// (hcg = 9.81 tf^2 / 8), so the rows look like measured ones.
#pragma once
#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/stored_rows.h"

namespace kinovar::testing {

// The flight time in ms of a jump of `hcg` cm.
inline uint16_t flightTimeOf(double hcg) { return uint16_t(std::lround(std::sqrt(8.0 * hcg / 100.0 / 9.81) * 1000.0)); }

struct SingleJump {
  int32_t person = 0;
  int16_t type = 1;  // 1 SJ, 2 CMJ, 3 DJ, 5 LJ, 6 CMJas
  int32_t date = 0;
  int32_t time = 0;
  int16_t side = 1;  // 1 both, 2 left, 3 right
  float hcg = 0;
  float dropHeight = 0;  // drop jumps
  uint16_t tc = 0;       // drop jumps
  float power = 0;       // drop jumps
  int16_t loadJumpKind = 0;  // load jumps: 1 bw, 2 bw/2, others
  float load = 0;            // load jumps
  int32_t sensor = 1;
  int32_t age = 25;
  int16_t sex = 1;
};

inline int storeSingleJump(const SingleJump& j) {
  return storeRecord("JumpTest1", {{"JUMP1:ATHID", j.person},
                                   {"JUMP1:JUMPTYPE", j.type},
                                   {"JUMP1:DATE", j.date},
                                   {"JUMP1:TIME", j.time},
                                   {"JUMP1:SIDE", j.side},
                                   {"JUMP1:HCG", j.hcg},
                                   {"JUMP1:TF", flightTimeOf(j.hcg)},
                                   {"JUMP1:DROPHEIGHT", j.dropHeight},
                                   {"JUMP1:TC", j.tc},
                                   {"JUMP1:AVGPOWER", j.power},
                                   {"JUMP1:LJJUMPTYPE", j.loadJumpKind},
                                   {"JUMP1:LOAD", j.load},
                                   {"JUMP1:SENSORTYPE", j.sensor},
                                   {"JUMP1:AGE", j.age},
                                   {"JUMP1:SEX", j.sex}});
}

struct StoredJump {
  float time = 0;  // s from the start of the test
  float hcg = 0;
  uint16_t tc = 0;
  float power = 0;
};

// A rebound test (type 4, jumps numbered from 0) or a series (type 7, from 1) with its jumps.
struct JumpSeries {
  int32_t person = 0;
  int16_t type = 4;
  int32_t date = 0;
  int32_t time = 0;
  double duration = 0;
  int noOfJumps = -1;  // -1: the number of jumps given
  QString description{};
  float feedbackBase = 0, feedbackPercent = 0;
  float avgHcg = 0, avgPower = 0;
  double stiffness = 0;
  int32_t sensor = 1;
  std::vector<StoredJump> jumps{};
};

inline int storeJumpSeries(const JumpSeries& s) {
  const int count = s.noOfJumps >= 0 ? s.noOfJumps : int(s.jumps.size()) - (s.type == 4 ? 1 : 0);
  const int testNo = storeRecord("JumpTest1", {{"JUMP1:ATHID", s.person},
                                               {"JUMP1:JUMPTYPE", s.type},
                                               {"JUMP1:JUMPDESCR", s.description},
                                               {"JUMP1:DATE", s.date},
                                               {"JUMP1:TIME", s.time},
                                               {"JUMP1:TESTDURATION", s.duration},
                                               {"JUMP1:NOOFJUMPS", count},
                                               {"JUMP1:AVGHCG", s.avgHcg},
                                               {"JUMP1:AVGPOWER", s.avgPower},
                                               {"JUMP1:STIFFNESS", s.stiffness},
                                               {"JUMP1:FEEDBACKBASE", s.feedbackBase},
                                               {"JUMP1:FEEDBACKPERCENT", s.feedbackPercent},
                                               {"JUMP1:SENSORTYPE", s.sensor}});
  int jumpNo = s.type == 4 ? 0 : 1;
  for (const StoredJump& j : s.jumps)
    storeRecord("JumpTest2", {{"JUMP2:TESTNO", testNo},
                              {"JUMP2:JUMPNO", jumpNo++},
                              {"JUMP2:JUMPTIME", j.time},
                              {"JUMP2:HCG", j.hcg},
                              {"JUMP2:TC", j.tc},
                              {"JUMP2:TF", flightTimeOf(j.hcg)},
                              {"JUMP2:POWER", j.power}});
  return testNo;
}

}  // namespace kinovar::testing
