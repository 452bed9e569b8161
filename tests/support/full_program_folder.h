// A program folder as a user has it after some use: one person in one group, an exercise, a sensor
// of every kind and one stored test of every test kind, each with a few rows and, where the test
// keeps them, raw curves. For the walk over every window and the benchmark of opening them, so it
// asks nothing of GoogleTest: `fillProgramFolder` names what it could not store.
#pragma once
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "core/day_time.h"
#include "tables/raw_curve_blocks.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::testing {

class ProgramFolderFiller {
 public:
  // Stores one record of `label`; its numbered key's value, or 0.
  int put(const char* label, std::initializer_list<std::pair<const char*, QVariant>> fields) {
    tables::TableAccess& access = tables::TableAccess::of(QString::fromLatin1(label));
    if (!access.open() || !access.primeNewRecord(tables::Prompting::Silent)) return fail(label, access);
    for (const auto& [name, value] : fields) {
      const tables::FieldDef* field = access.field(QString::fromLatin1(name));
      if (!field) {
        failures << QStringLiteral("%1: no field %2").arg(QLatin1String(label), QLatin1String(name));
        continue;
      }
      access.record().setValue(field, value);
    }
    // A numbered table stored the primed record already; any other gets its first write here.
    const bool stored = access.record().rowId ? access.update(tables::Prompting::Silent)
                                              : access.insert(tables::Prompting::Silent);
    if (!stored) return fail(label, access);
    // The test number of a flywheel set is numbered without being the primary key.
    int id = 0;
    for (const tables::KeyDef& key : access.table().keys)
      if (key.numberedField()) {
        id = access.record().get<int>(key.numberedField());
        break;
      }
    access.close();
    return id;
  }

  // Raw curve blocks of one test: `words` cut into blocks of `perSample` words a sample.
  void curves(const char16_t* label, int32_t testNo, int16_t code, const std::vector<uint16_t>& words,
              size_t perSample = 1) {
    tables::RawCurveBlocks blocks(tables::TableAccess::of(label));
    if (!blocks.table().open()) {
      fail("curves", blocks.table());
      return;
    }
    const size_t blockWords = tables::kBlockSamples * perSample;
    for (size_t at = 0, block = 1; at < words.size(); at += blockWords, ++block)
      if (!blocks.append(testNo, int32_t(block), code,
                         std::span(words).subspan(at, std::min(blockWords, words.size() - at))))
        failures << QStringLiteral("curve block %1 of %2").arg(block).arg(QString::fromUtf16(label));
    blocks.table().close();
  }

  QStringList failures;

 private:
  int fail(const char* label, tables::TableAccess& access) {
    failures << QStringLiteral("%1: %2").arg(QLatin1String(label), access.errorText());
    access.close();
    return 0;
  }
};

// A smooth curve of `samples` words around `middle`, as a sensor gives.
inline std::vector<uint16_t> sensorCurve(int samples, double middle, double swing) {
  std::vector<uint16_t> words;
  for (int i = 0; i < samples; ++i) words.push_back(uint16_t(std::lround(middle + swing * std::sin(i / 40.0))));
  return words;
}

// Fills the program folder's tables (on the current logical thread); what failed, or nothing.
inline QStringList fillProgramFolder() {
  ProgramFolderFiller f;
  const int day = daytime::today() - 10;
  const int time = 10 * 360000;
  const int person = f.put("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Lund, Maria")},
                                       {"ATH:LASTNAME", QStringLiteral("Lund")},
                                       {"ATH:FIRSTNAME", QStringLiteral("Maria")},
                                       {"ATH:BIRTH", day - 25 * 365},
                                       {"ATH:SEX", 2},
                                       {"ATH:SUBJECTHEIGHT", 172.0},
                                       {"ATH:BODYWEIGHT", 64.5},
                                       {"ATH:LEGLENGTH", 91.0}});
  const int group = f.put("Group", {{"GRO:GROUPDESCR", QStringLiteral("Juniors")}});
  f.put("Group2", {{"GRO2:GROUPNO", group}, {"GRO2:ATHID", person}});
  const int exercise = f.put("MACHINE", {{"MAC:MACHINE", QStringLiteral("Squat")},
                                         {"MAC:MACHINETYPE", 1},
                                         {"MAC:ENCODERNO", 2},
                                         {"MAC:SENSORDESCR", QStringLiteral("Linear Encoder")}});
  const char* sensors[] = {"Angle", "Force", "Rotary Encoder", "Linear Encoder", "Accelerometer", "Force Platform",
                           "Fitts Pad"};
  for (int type = 1; type <= 7; ++type)
    f.put("Sensor", {{"SEN:SENSORTYPE", type},
                     {"SEN:SENSORDESCR", QString::fromLatin1(sensors[type - 1])},
                     {"SEN:DEFAULT", 1},
                     {"SEN:GAIN", 1.0},
                     {"SEN:ENCODERTICKSREV", 1000},
                     {"SEN:ENCODERTICKSMETER", 10000}});

  // The jump test: one counter-movement jump and one rebound series.
  f.put("JumpTest1", {{"JUMP1:ATHID", person}, {"JUMP1:JUMPTYPE", 2}, {"JUMP1:DATE", day}, {"JUMP1:TIME", time},
                      {"JUMP1:SIDE", 1}, {"JUMP1:HCG", 32.5}, {"JUMP1:TF", 515}, {"JUMP1:SENSORTYPE", 1}});
  const int series = f.put("JumpTest1", {{"JUMP1:ATHID", person}, {"JUMP1:JUMPTYPE", 4}, {"JUMP1:DATE", day},
                                         {"JUMP1:TIME", time + 6000}, {"JUMP1:TESTDURATION", 5.0},
                                         {"JUMP1:NOOFJUMPS", 3}, {"JUMP1:AVGHCG", 28.0}, {"JUMP1:SENSORTYPE", 1}});
  for (int jump = 0; jump < 4; ++jump)
    f.put("JumpTest2", {{"JUMP2:TESTNO", series}, {"JUMP2:JUMPNO", jump}, {"JUMP2:JUMPTIME", 1.2 * jump},
                        {"JUMP2:HCG", 27.0 + jump}, {"JUMP2:TC", 180}, {"JUMP2:TF", 470 + 5 * jump},
                        {"JUMP2:POWER", 40.0}});

  // The load test: a lift and an endurance set with its repetitions.
  f.put("TESTDATA", {{"TES:ATHLETEID", person}, {"TES:MACHINEID", exercise}, {"TES:DATE", day}, {"TES:TIME", time},
                     {"TES:SIDE", 1}, {"TES:TESTTYPE", 1}, {"TES:LOAD", 60.0}, {"TES:EXTERNALLOAD", 60.0},
                     {"TES:BODYWEIGHT", 64.5}, {"TES:AVGV", 0.8}, {"TES:AVGF", 900.0}, {"TES:AVGP", 720.0},
                     {"TES:DISPLACEMENT", 45.0}});
  const int set = f.put("TRAIN1", {{"TR1:ATHLETEID", person}, {"TR1:MACHINEID", exercise}, {"TR1:DATE", day},
                                   {"TR1:TIME", time}, {"TR1:SIDE", 1}, {"TR1:LOAD", 40.0},
                                   {"TR1:EXTERNALLOAD", 40.0}});
  for (int rep = 1; rep <= 3; ++rep)
    f.put("TRAIN2", {{"TR2:TESTNO", set}, {"TR2:REPNO", rep}, {"TR2:TIME", 2.0 * rep}, {"TR2:TIMECON", 0.6},
                     {"TR2:AVGP", 500.0 - 20 * rep}, {"TR2:DISPLACEMENT", 45.0}, {"TR2:TIMEECC", 0.7}});

  // The advanced test: an encoder and a force channel of 1,000 samples.
  f.put("Advanced1", {{"ADV1:TESTNO", 1}, {"ADV1:SUBJECTIDCODE", person}, {"ADV1:DATE", day}, {"ADV1:TIME", time},
                      {"ADV1:SAMPLERATE", 500}, {"ADV1:SAMPLES", 1000}, {"ADV1:ENCODER", 1},
                      {"ADV1:ENCODERTICKSMETER", 10000}, {"ADV1:ADCH1", 1}, {"ADV1:AD1TYPE", 2},
                      {"ADV1:AD1GAIN", 1.0}, {"ADV1:AD1DESCR", QStringLiteral("Force")}});
  f.curves(u"Advanced2", 1, 1, sensorCurve(1000, 20000, 3000));
  f.curves(u"Advanced2", 1, 2, sensorCurve(1000, 2000, 800));

  // The force-platform test: four load cells of 1,000 samples.
  f.put("ForcePlatformTest1", {{"FPLT1:TESTNO", 1}, {"FPLT1:SUBJECTIDCODE", person}, {"FPLT1:DATE", day},
                               {"FPLT1:TIME", time}, {"FPLT1:SAMPLERATE", 500}, {"FPLT1:SAMPLES", 1000},
                               {"FPLT1:WEIGHT", 632.0}, {"FPLT1:DIMX", 400}, {"FPLT1:DIMZ", 600}});
  std::vector<uint16_t> cells;
  for (uint16_t word : sensorCurve(1000, 1500, 300)) cells.insert(cells.end(), {word, word, word, word});
  f.curves(u"ForcePlatformTest2", 1, 11, cells, 4);

  // The rehab test: a dynamic test of 300 samples.
  f.put("Rehab1", {{"REH1:TESTNO", 1}, {"REH1:SUBJECTIDCODE", person}, {"REH1:EXERCISENO", exercise},
                   {"REH1:TESTTYPE", 1}, {"REH1:SUBTYPE", 12}, {"REH1:DATE", day}, {"REH1:TIME", time},
                   {"REH1:SIDE", 2}, {"REH1:SAMPLES", 300}, {"REH1:SAMPLERATE", 100}, {"REH1:EXTERNALLOAD", 20.0},
                   {"REH1:TOTALLOAD", 20.0}, {"REH1:MAXCON", 400.0}, {"REH1:AVGCON", 250.0}});

  // The sprint test with its splits.
  const int sprint = f.put("SprintTest1", {{"SPRT1:GROUPNO", group}, {"SPRT1:ATHLETEID", person},
                                           {"SPRT1:DATE", day}, {"SPRT1:TIME", time}, {"SPRT1:TOTALDISTANCE", 30.0},
                                           {"SPRT1:TOTALTIME", 4.4}, {"SPRT1:STARTMODE", 2},
                                           {"SPRT1:NOOFPHOTOCELLS", 3}});
  for (auto [distance, seconds] : {std::pair{10, 1.9}, std::pair{30, 4.4}})
    f.put("SprintTest2", {{"SPRT2:TESTNO", sprint}, {"SPRT2:DISTANCE", distance}, {"SPRT2:TIME", seconds},
                          {"SPRT2:AVGVEL", distance / seconds}});

  // The running analysis with its contact and flight times.
  const int run = f.put("RunAnalyse1", {{"RUN1:ATHLETEID", person}, {"RUN1:GROUPNO", group}, {"RUN1:DATE", day},
                                        {"RUN1:TIME", time}, {"RUN1:DISTANCE", 20.0}, {"RUN1:TOTALTIME", 3.2},
                                        {"RUN1:AVGVEL", 6.25}, {"RUN1:LEGLENGTH", 91.0}, {"RUN1:SEX", 2},
                                        {"RUN1:BODYWEIGHT", 64.5}});
  for (int kind : {1, 2})
    for (int step = 0; step < 4; ++step)
      f.put("RunAnalyse2", {{"RUN2:TESTNO", run}, {"RUN2:RESULTTYPE", kind}, {"RUN2:RESULT", kind == 1 ? 0.11 : 0.14}});

  // The flywheel test: a set of three repetitions.
  const int spin = f.put("VuVeSpin1", {{"YOSP1:PERSONID", person}, {"YOSP1:EXERCISEID", exercise},
                                       {"YOSP1:GROUPNO", group}, {"YOSP1:SIDE", 1}, {"YOSP1:DATE", day},
                                       {"YOSP1:TIME", time}});
  for (int rep = 1; rep <= 3; ++rep)
    f.put("VuVeSpin2", {{"YOSP2:TESTNO", spin}, {"YOSP2:REPNO", rep}, {"YOSP2:WORK", 300.0 + rep},
                        {"YOSP2:WORKTIME", 0.5}, {"YOSP2:POWER", 600.0 + rep}});

  // The reaction test, the shuttle run and the stair test.
  const int reaction = f.put("React1", {{"REA1:DATE", day}, {"REA1:TIME", time}, {"REA1:ATHLETEID", person},
                                        {"REA1:GROUPNO", group}, {"REA1:SIDE", 2}, {"REA1:DOMINANTSIDE", 3},
                                        {"REA1:NOOFRUNS", 3}, {"REA1:VISUAL", 1}});
  for (int trial = 1; trial <= 3; ++trial)
    f.put("React2", {{"REA2:TESTNO", reaction}, {"REA2:TRIALNO", trial}, {"REA2:REACTIONTIME", 0.2 + 0.01 * trial}});
  f.put("ShuttleRun", {{"SHUT:ATHLETEID", person}, {"SHUT:GROUPNO", group}, {"SHUT:DATE", day}, {"SHUT:TIME", time},
                       {"SHUT:LEVEL", 9}, {"SHUT:SHUTTLE", 4}, {"SHUT:VO2", 44.6}, {"SHUT:AGE", 25}});
  const int stair = f.put("StairTest1", {{"STAIR1:PERSONID", person}, {"STAIR1:GROUPNO", group},
                                         {"STAIR1:DATE", day}, {"STAIR1:TIME", time}, {"STAIR1:TESTTYPE", 1},
                                         {"STAIR1:NOOFSTEPS", 3}, {"STAIR1:STEPHIGHT", 170},
                                         {"STAIR1:STEPDEPTH", 280}, {"STAIR1:TOTALTIME", 2.1}});
  for (int step = 1; step <= 3; ++step)
    f.put("StairTest2", {{"STAIR2:TESTNO", stair}, {"STAIR2:STEPNO", step}, {"STAIR2:SIDE", 2 + step % 2},
                         {"STAIR2:STEPTIME", 0.7 * step}});

  // The tapping test with its hits.
  const int tapping = f.put("FittsPad1", {{"FITS1:TESTTYPE", 1}, {"FITS1:GROUPNO", group}, {"FITS1:ATHID", person},
                                          {"FITS1:NOOFTARGETS", 2}, {"FITS1:SETTYPE", 1}, {"FITS1:SETDURATION", 20},
                                          {"FITS1:NOOFTRIALS", 3}, {"FITS1:NOOFHITS", 3}, {"FITS1:DATE", day},
                                          {"FITS1:TIME", time}, {"FITS1:SIDE", 1}});
  for (int hit = 1; hit <= 3; ++hit)
    f.put("FittsPad2", {{"FITS2:TESTNO", tapping}, {"FITS2:HITNO", hit}, {"FITS2:TIME", 0.4 * hit},
                        {"FITS2:PADNO", 1 + hit % 2}, {"FITS2:DTIME", 0.4}, {"FITS2:PASS", 1}});
  return f.failures;
}

}  // namespace kinovar::testing
