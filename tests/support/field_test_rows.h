// Stored field and rehab tests for the report windows' tests: each function stores one test as
// its test window stores it (through storeRecord) and gives its number.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "support/stored_rows.h"
#include "tables/record.h"

namespace kinovar::testing {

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
  set("REH1:SAMPLES", t.samples);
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
  for (int i = 0; i < std::min(t.samples, 640); ++i) {
    r.set(data, t.value(i), 2 * i);
    r.set(data, t.position(i), 2 * i + 1);
  }
  EXPECT_TRUE(access.insert(tables::Prompting::Silent)) << access.errorText().toStdString();
  access.close();
  return t.testNo;
}

}  // namespace kinovar::testing
