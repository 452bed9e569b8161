// Stored load tests for report tests: TESTDATA lifts and TRAIN1 endurance sets with their TRAIN2
// repetitions, with the fields the load test's save writes (loads in kilograms), through
// storeRecord().
#pragma once
#include <cstdint>
#include <vector>

#include "support/stored_rows.h"

namespace kinovar::testing {

// The values one TESTDATA record gets from storeLift(); each field feeds the column of the same
// meaning.
struct StoredLift {
  int32_t person = 0;
  int32_t exercise = 0;
  int32_t date = 0;
  int32_t time = 0;
  int16_t side = 1;      // 1 both, 2 left, 3 right
  int16_t testType = 1;  // 1 concentric, 2 eccentric-concentric
  float load = 0;        // kg
  float bodyWeight = 0;
  float percentBw = 0;
  float velocity = 0;
  float force = 0;
  float power = 0;
  float displacement = 40;
  int32_t age = 0;
  int16_t sex = 0;
  float height = 0;
};

// Writes one TESTDATA record and returns the number storeRecord() gives it, which is 0 when the
// table's primary key has no numbered field.
inline int storeLift(const StoredLift& l) {
  return storeRecord("TESTDATA", {{"TES:ATHLETEID", l.person},
                                  {"TES:MACHINEID", l.exercise},
                                  {"TES:DATE", l.date},
                                  {"TES:TIME", l.time},
                                  {"TES:SIDE", l.side},
                                  {"TES:TESTTYPE", l.testType},
                                  {"TES:LOAD", l.load},
                                  {"TES:EXTERNALLOAD", l.load - l.bodyWeight * l.percentBw / 100},
                                  {"TES:BODYWEIGHT", l.bodyWeight},
                                  {"TES:PERCENTBW", l.percentBw},
                                  {"TES:AVGV", l.velocity},
                                  {"TES:AVGF", l.force},
                                  {"TES:AVGP", l.power ? l.power : l.force * l.velocity},
                                  {"TES:DISPLACEMENT", l.displacement},
                                  {"TES:AGE", l.age},
                                  {"TES:SEX", l.sex},
                                  {"TES:SUBJECTHEIGHT", l.height}});
}

// One TRAIN2 record of a set, numbered by its place in StoredEnduranceSet::repetitions.
struct StoredRepetition {
  float time = 0;     // s from the start of the set to the start of the lift
  float timeCon = 0;  // s
  float power = 0;    // W
  float displacement = 40;  // cm
  float timeEcc = 0;
};

// A TRAIN1 set record and, in order, the repetitions stored under it.
struct StoredEnduranceSet {
  int32_t person = 0;
  int32_t exercise = 0;
  int32_t date = 0;
  int32_t time = 0;
  int16_t side = 1;
  float load = 0;  // kg
  int32_t age = 0;
  int16_t sex = 0;
  std::vector<StoredRepetition> repetitions{};
};

inline int storeEnduranceSet(const StoredEnduranceSet& s) {
  // The set is stored first because its number links every repetition through TR2:TESTNO; external
  // load equals the load here.
  const int testNo = storeRecord("TRAIN1", {{"TR1:ATHLETEID", s.person},
                                            {"TR1:MACHINEID", s.exercise},
                                            {"TR1:DATE", s.date},
                                            {"TR1:TIME", s.time},
                                            {"TR1:SIDE", s.side},
                                            {"TR1:LOAD", s.load},
                                            {"TR1:EXTERNALLOAD", s.load},
                                            {"TR1:AGE", s.age},
                                            {"TR1:SEX", s.sex}});
  // Repetitions are numbered 1, 2, 3 … in vector order; an empty vector stores the set alone.
  int repNo = 1;
  for (const StoredRepetition& r : s.repetitions)
    storeRecord("TRAIN2", {{"TR2:TESTNO", testNo},
                           {"TR2:REPNO", repNo++},
                           {"TR2:TIME", r.time},
                           {"TR2:TIMECON", r.timeCon},
                           {"TR2:AVGP", r.power},
                           {"TR2:DISPLACEMENT", r.displacement},
                           {"TR2:TIMEECC", r.timeEcc}});
  // With no numbered key on TRAIN1 this is 0, and every repetition then carries TESTNO 0.
  return testNo;
}

}  // namespace kinovar::testing
