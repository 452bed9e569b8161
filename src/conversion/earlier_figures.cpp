#include "conversion/earlier_figures.h"

#include "conversion/conversion_chain.h"
#include "numeric/load_share.h"
#include "numeric/movement_time.h"
#include "numeric/person_maths.h"
#include "numeric/phase_averages.h"
#include "numeric/reaction_times.h"
#include "numeric/run_economy.h"
#include "numeric/sensor_calibration.h"
#include "numeric/statistics.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace kinovar::conversion {

using tables::Record;
using tables::TableAccess;

namespace {

// A data file's own stamp (SQLite's user_version): a file at a level or above has had that
// level's figures mended, so the next data check does not read them again. A file below the last
// level has the later levels' figures mended, never an earlier level's a second time.
// The main file: 1, lifts' and sets' loads, lowering figures, runs' estimated leg lengths; 2,
// runs' velocities and the mean of tapping tests saved before their end; 3, the means of tapping
// and reaction tests worked out on the binary values of their times or summed in binary.
constexpr int kLoadsOnDecimals = 1;
constexpr int kRunsAndTappingMeans = 2;
constexpr int kMeansOnDecimals = 3;
// The module file: 1, the loads of lifts and sets parked unsaved.
constexpr int kParkedLoadsOnDecimals = 1;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The total load as earlier versions stored it: the share of body weight worked out on the
// binary values of the weight and the share, kept as a 4-byte real, added to the external load
// in 4-byte arithmetic. Kept here only to recognise figures stored so.
float earlierTotalLoad(float externalLoad, float bodyWeight, float percentOfBodyWeight) {
  float share = 0;
  if (bodyWeight != 0) share = float(double(bodyWeight) * percentOfBodyWeight / 100.0);
  return externalLoad + share;
}

// The lowering figures as earlier versions stored them, on the binary values of the time, the
// displacement and the load. Kept here only to recognise figures stored so.
StoredLowering earlierLowering(float timeEcc, float displEcc, float load) {
  StoredLowering e{.time = std::fabs(timeEcc), .displacement = std::fabs(displEcc)};
  if (e.time <= 0) return e;
  const double v = e.displacement / 100.0 / e.time;
  const double f = (v / e.time + kGravity) * load;
  e.velocity = float(v);
  e.force = float(f);
  e.power = float(f * v);
  return e;
}

// A run's estimated leg length as earlier versions stored it, 0.54 of the height's binary value.
// Kept here only to recognise figures stored so.
float earlierLegLength(float heightCm) { return float(double(heightCm) * 0.54); }

// A run's velocity as earlier versions stored it, the binary value of the distance over that of
// the run time. Kept here only to recognise figures stored so.
float earlierRunVelocity(float distance, float totalTime) { return float(double(distance) / totalTime); }

// The velocity the running model works out on the stored distance and run time, as a run stores it.
float runVelocity(float distance, float totalTime) {
  RunEconomyResult model;
  RunEconomyCalc(model, RunEconomyInput{.DISTANCE = storedDecimal(distance), .TOTTIME = storedDecimal(totalTime)});
  return model.VH;
}

// A tapping row as the mean movement time reads it.
struct StoredMovement {
  int32_t cycle = 0;
  float dt = 0;
};

// The mean movement times earlier versions stored, each a sum of doubles divided once over the
// movements (every row but a start contact): first of the times' binary values, then of the
// times as listed. Kept here only to recognise figures stored so.
std::vector<double> earlierMeanMovementTimes(const std::vector<StoredMovement>& rows) {
  if (rows.size() < 2) return {};
  double binary = 0, listed = 0;
  int movements = 0;
  for (const StoredMovement& row : rows) {
    if (row.cycle == 0) continue;
    binary += row.dt;
    listed += roundedToPlaces(storedDecimal(row.dt), kMovementTimePlaces);
    ++movements;
  }
  if (movements == 0) return {};
  return {binary / movements, listed / movements};
}

// A reaction test's mean and sample deviation as earlier versions stored them: the mean a sum of
// the times' doubles divided once, on their binary values and later on their decimals; the
// deviation on their binary values. Kept here only to recognise figures stored so.
struct EarlierReaction {
  std::vector<float> means;
  float sd = 0;
};
EarlierReaction earlierReaction(const std::vector<float>& times) {
  if (times.empty()) return {};
  std::vector<double> binary;
  double binarySum = 0, decimalSum = 0;
  for (const float time : times) {
    binary.push_back(time);
    binarySum += time;
    decimalSum += storedDecimal(time);
  }
  const auto n = double(times.size());
  double mean = 0, sd = 0;
  MeanAndSD(binary, kSampleSD, mean, sd);
  return {{float(binarySum / n), float(decimalSum / n)}, times.size() < 2 ? 0.0F : float(sd)};
}

// Field labels of one table's load figures and lowering figures (empty: none in that table).
struct Fields {
  const char16_t* load = nullptr;
  const char16_t* externalLoad = nullptr;
  const char16_t* percentBw = nullptr;
  const char16_t* bodyWeight = nullptr;
  const char16_t* timeEcc = nullptr;
  const char16_t* displEcc = nullptr;
  const char16_t* velocityEcc = nullptr;
  const char16_t* forceEcc = nullptr;
  const char16_t* powerEcc = nullptr;
};

// The load the record stores now and the load it should store: the same unless the stored one
// is the earlier arithmetic's figure on its own inputs.
struct Loads {
  float stored = 0, mended = 0;
};
Loads loadsOf(float stored, float external, float weight, float percent) {
  const float now = float(loadShare(external, weight, percent).total);
  if (sameBits(stored, earlierTotalLoad(external, weight, percent)) && !sameBits(stored, now)) return {stored, now};
  return {stored, stored};
}
Loads loadsOf(const Record& r, const Fields& f) {
  return loadsOf(r.get<float>(f.load), r.get<float>(f.externalLoad), r.get<float>(f.bodyWeight),
                 r.get<float>(f.percentBw));
}

// Sets the record's lowering figures to today's when they are the earlier arithmetic's on the
// stored load; whether it changed anything.
bool mendLowering(Record& r, const Fields& f, const Loads& load) {
  const float time = r.get<float>(f.timeEcc);
  const float displacement = r.get<float>(f.displEcc);
  const StoredLowering earlier = earlierLowering(time, displacement, load.stored);
  const StoredLowering now = storedLowering(time, displacement, load.mended);
  const float stored[] = {r.get<float>(f.velocityEcc), r.get<float>(f.forceEcc), r.get<float>(f.powerEcc)};
  const float was[] = {earlier.velocity, earlier.force, earlier.power};
  const float is[] = {now.velocity, now.force, now.power};
  bool earlierFigures = true;
  bool differs = false;
  for (int i = 0; i < 3; ++i) {
    earlierFigures = earlierFigures && sameBits(stored[i], was[i]);
    differs = differs || !sameBits(stored[i], is[i]);
  }
  if (!earlierFigures || !differs) return false;
  r.set(f.velocityEcc, now.velocity);
  r.set(f.forceEcc, now.force);
  r.set(f.powerEcc, now.power);
  return true;
}

class Mend {
 public:
  Mend(ConversionView& view, QStringList& problems) : view_(view), problems_(problems) {}

  // Every record of `table`: `change` sets the mended figures in the record and says whether it
  // set any; those are written back. False, with the reason in problems, when the table could not
  // be read or written.
  bool pass(const char16_t* label, const std::function<bool(Record&)>& change);

  qint64 mended = 0;

 private:
  ConversionView& view_;
  QStringList& problems_;
};

bool Mend::pass(const char16_t* label, const std::function<bool(Record&)>& change) {
  TableAccess& table = TableAccess::of(QStringView(label));
  if (!table.exists()) return true;
  if (!table.open(tables::Prompting::Silent)) {
    problems_ << QStringLiteral("%1 could not be opened. %2").arg(table.table().fileName(), table.errorText());
    return false;
  }
  // Read first, write after: a record is written back only through the row it was read from.
  std::vector<Record> changed;
  const qint64 count = table.records();
  qint64 read = 0;
  const bool scanned = table.scan([&](Record& r) {
    Record copy = r;
    if (change(copy)) changed.push_back(std::move(copy));
    ++read;
    view_.showCounts(count, read, count > 0 ? int(read * 100 / count) : 0);
    return true;
  });
  bool ok = scanned;
  for (size_t i = 0; ok && i < changed.size(); ++i) {
    table.record() = changed[i];
    ok = table.update(tables::Prompting::Silent);
  }
  if (!ok)
    problems_ << QStringLiteral("The figures of %1 could not be mended. %2").arg(table.table().fileName(), table.errorText());
  else
    mended += qint64(changed.size());
  table.close();
  return ok;
}

int64_t dataLevel(tables::SqliteDatabase& db) {
  tables::Statement* s = db.prepare("PRAGMA user_version");
  if (!s) return -1;
  const int64_t level = s->step() == SQLITE_ROW ? sqlite3_column_int64(s->get(), 0) : -1;
  s->reset();
  return level;
}

constexpr Fields kLifts{u"TES:LOAD",     u"TES:EXTERNALLOAD", u"TES:PERCENTBW", u"TES:BODYWEIGHT", u"TES:TIMEECC",
                        u"TES:DISPLECC", u"TES:AVGVECC",      u"TES:AVGFECC",   u"TES:AVGPECC"};
constexpr Fields kSets{u"TR1:LOAD", u"TR1:EXTERNALLOAD", u"TR1:PERCENTBW", u"TR1:BODYWEIGHT"};
constexpr Fields kRepetitions{.timeEcc = u"TR2:TIMEECC",
                              .displEcc = u"TR2:DISPLECC",
                              .velocityEcc = u"TR2:AVGVECC",
                              .forceEcc = u"TR2:AVGFECC",
                              .powerEcc = u"TR2:AVGPECC"};

// An ended tapping test's mean and a reaction test's mean and deviation, each when it equals bit
// for bit what an earlier arithmetic gave on the times stored with it; a figure typed since is
// left.
bool mendMeans(Mend& mend) {
  std::map<int32_t, std::vector<StoredMovement>> movements;
  bool ok = mend.pass(u"FittsPad2", [&movements](Record& r) {
    movements[r.get<int32_t>(u"FITS2:TESTNO")].push_back({r.get<int32_t>(u"FITS2:HITNO"), r.get<float>(u"FITS2:DTIME")});
    return false;
  });
  ok = ok && mend.pass(u"FittsPad1", [&movements](Record& r) {
    const auto rows = movements.find(r.get<int32_t>(u"FITS1:TESTNO"));
    if (rows == movements.end()) return false;
    const double stored = r.get<double>(u"FITS1:MEANMOVEMENTTIME");
    const double now = meanMovementTime(rows->second);
    const std::vector<double> earlier = earlierMeanMovementTimes(rows->second);
    if (stored == now || std::find(earlier.begin(), earlier.end(), stored) == earlier.end()) return false;
    r.set(u"FITS1:MEANMOVEMENTTIME", now);
    return true;
  });
  std::map<int32_t, std::vector<float>> trials;  // the times in the order stored
  ok = ok && mend.pass(u"React2", [&trials](Record& r) {
    trials[r.get<int32_t>(u"REA2:TESTNO")].push_back(r.get<float>(u"REA2:REACTIONTIME"));
    return false;
  });
  return ok && mend.pass(u"React1", [&trials](Record& r) {
    const auto rows = trials.find(r.get<int32_t>(u"REA1:TESTNO"));
    if (rows == trials.end()) return false;
    const EarlierReaction earlier = earlierReaction(rows->second);
    const ReactionSummary now = summariseReactionTimes(rows->second);
    const float mean = r.get<float>(u"REA1:AVERAGETIME"), sd = r.get<float>(u"REA1:STD");
    const bool meanMended = !sameBits(mean, now.mean) && std::any_of(earlier.means.begin(), earlier.means.end(),
                                                                       [mean](float e) { return sameBits(mean, e); });
    const bool sdMended = !sameBits(sd, now.sd) && sameBits(sd, earlier.sd);
    if (meanMended) r.set(u"REA1:AVERAGETIME", now.mean);
    if (sdMended) r.set(u"REA1:STD", now.sd);
    return meanMended || sdMended;
  });
}

// The passes of the main file below `level`.
bool mendMainFile(Mend& mend, int64_t level) {
  bool ok = true;
  if (level < kLoadsOnDecimals) {
    ok = mend.pass(u"TESTDATA", [](Record& r) {
      const Loads load = loadsOf(r, kLifts);
      const bool lowering = mendLowering(r, kLifts, load);
      if (!sameBits(load.mended, load.stored)) r.set(kLifts.load, load.mended);
      return lowering || !sameBits(load.mended, load.stored);
    });
    // A repetition's lowering moved its set's load: the loads each set stored and should store.
    std::map<int32_t, Loads> setLoads;
    ok = ok && mend.pass(u"TRAIN1", [&setLoads](Record& r) {
      const Loads load = loadsOf(r, kSets);
      setLoads[r.get<int32_t>(u"TR1:TESTNO")] = load;
      if (sameBits(load.mended, load.stored)) return false;
      r.set(kSets.load, load.mended);
      return true;
    });
    ok = ok && mend.pass(u"TRAIN2", [&setLoads](Record& r) {
      const auto set = setLoads.find(r.get<int32_t>(u"TR2:TESTNO"));
      return set != setLoads.end() && mendLowering(r, kRepetitions, set->second);
    });
    ok = ok && mend.pass(u"RunAnalyse1", [](Record& r) {
      if (r.get<int16_t>(u"RUN1:LEGLENGTHRECORDED") != kLegLengthEstimated) return false;
      const float height = r.get<float>(u"RUN1:SUBJECTHEIGHT");
      const float stored = r.get<float>(u"RUN1:LEGLENGTH");
      const float now = estimatedLegLengthCm(height);
      if (!sameBits(stored, earlierLegLength(height)) || sameBits(stored, now)) return false;
      r.set(u"RUN1:LEGLENGTH", now);
      return true;
    });
  }
  if (level < kRunsAndTappingMeans) {
    // A run not ended was stored with no time and no velocity.
    ok = ok && mend.pass(u"RunAnalyse1", [](Record& r) {
      const float distance = r.get<float>(u"RUN1:DISTANCE");
      const float total = r.get<float>(u"RUN1:TOTALTIME");
      const float stored = r.get<float>(u"RUN1:AVGVEL");
      if (!(total > 0)) return false;
      const float now = runVelocity(distance, total);
      if (!sameBits(stored, earlierRunVelocity(distance, total)) || sameBits(stored, now)) return false;
      r.set(u"RUN1:AVGVEL", now);
      return true;
    });
    // A tapping test saved before its end stored a mean of exactly 0 beside the rows it listed; an
    // ended test's mean is the mean of those rows, so a 0 stored with movements listed is such a
    // save's.
    std::map<int32_t, std::vector<StoredMovement>> listed;
    ok = ok && mend.pass(u"FittsPad2", [&listed](Record& r) {
      listed[r.get<int32_t>(u"FITS2:TESTNO")].push_back({r.get<int32_t>(u"FITS2:HITNO"), r.get<float>(u"FITS2:DTIME")});
      return false;
    });
    ok = ok && mend.pass(u"FittsPad1", [&listed](Record& r) {
      const auto rows = listed.find(r.get<int32_t>(u"FITS1:TESTNO"));
      if (rows == listed.end() || r.get<double>(u"FITS1:MEANMOVEMENTTIME") != 0) return false;
      const double mean = meanMovementTime(rows->second);
      if (mean == 0) return false;
      r.set(u"FITS1:MEANMOVEMENTTIME", mean);
      return true;
    });
  }
  if (level < kMeansOnDecimals) ok = ok && mendMeans(mend);
  return ok;
}

// What a parked lift or set is lifted with: the person's weight and the exercise's share of it,
// as the load window read them from the registers.
struct Registers {
  std::map<int32_t, float> weights;   // ATH:BODYWEIGHT by person
  std::map<int32_t, float> percents;  // MAC:BODYWEIGHTPERCENT by exercise
};

// The parked loads of the module file. A load parked in kilograms is the total the window worked
// out on the person's weight of the register, so it is mended when it equals bit for bit the
// earlier arithmetic on that weight (a weight changed since leaves it). A load parked in pounds
// is left: the pounds the earlier version kept cannot be told from a load typed so.
bool mendParkedLoads(Mend& mend, const Registers& reg) {
  const auto mended = [&reg](Record& r, const QString& p, const QString& load, const QString& external,
                              float percent) {
    if (r.get<int16_t>(p + QStringLiteral("LOADUNIT")) == kLoadUnitPounds) return false;
    const auto weight = reg.weights.find(r.get<int32_t>(p + QStringLiteral("PERSONID")));
    if (weight == reg.weights.end()) return false;
    const Loads loads = loadsOf(r.get<float>(load), r.get<float>(external), weight->second, percent);
    if (sameBits(loads.mended, loads.stored)) return false;
    r.set(load, loads.mended);
    return true;
  };
  const auto lifts = [&mended](const QString& p, const QString& ending) {
    return [&mended, p, ending](Record& r) {
      return mended(r, p, p + QStringLiteral("LOAD") + ending, p + QStringLiteral("EXTERNALLOAD") + ending,
                    r.get<float>(p + QStringLiteral("PERCENTBW") + ending));
    };
  };
  const QString set = QStringLiteral("DTRA1:");
  return mend.pass(u"DCon", lifts(QStringLiteral("DCON:"), QStringLiteral("MPC"))) &&
         mend.pass(u"DEccCon", lifts(QStringLiteral("DECON:"), QStringLiteral("MPE"))) &&
         mend.pass(u"DTra1", [&](Record& r) {
           const auto percent = reg.percents.find(r.get<int32_t>(u"DTRA1:EXERCISEID"));
           return percent != reg.percents.end() &&
                  mended(r, set, set + QStringLiteral("LOADUSEDT"), set + QStringLiteral("EXTERNALLOADUSEDT"),
                         percent->second);
         });
}

// Runs `passes` on the file of `kind` below `target` in one transaction and stamps the file;
// a failure undoes every change and leaves the stamp, with the reason in `problems`.
qint64 mendFile(tables::Database kind, const QString& fileName, int target, ConversionView& view,
                QStringList& problems, const std::function<bool(Mend&, int64_t level)>& passes) {
  tables::SqliteDatabase* db = tables::Databases::forKind(kind, {}, nullptr);
  if (!db || db->readOnly()) return 0;
  const int64_t level = dataLevel(*db);
  if (level >= target) return 0;
  if (level < 0 || !db->begin()) {
    problems << QStringLiteral("The stored figures of %1 could not be checked. %2").arg(fileName, db->errorText());
    return 0;
  }
  view.showInfo(QStringLiteral("Checking stored figures"));
  Mend mend(view, problems);
  const bool ok = passes(mend, level) && db->exec("PRAGMA user_version = " + std::to_string(target));
  if (ok && db->commit()) {
    view.showInfo(QStringLiteral("Complete"));
    return mend.mended;
  }
  if (ok) problems << QStringLiteral("The mended figures of %1 could not be stored. %2").arg(fileName, db->errorText());
  db->rollback();
  problems << QStringLiteral("The stored figures were left as they were; the next start tries again.");
  return 0;
}

}  // namespace

qint64 mendEarlierFigures(ConversionView& view, QStringList& problems) {
  qint64 mended = mendFile(tables::Database::Main, tables::Databases::mainFile(), kMeansOnDecimals, view, problems,
                           [](Mend& mend, int64_t level) { return mendMainFile(mend, level); });
  mended += mendFile(tables::Database::Module, tables::Databases::moduleFile(), kParkedLoadsOnDecimals, view, problems,
                     [](Mend& mend, int64_t) {
                       Registers reg;
                       return mend.pass(u"ATHLETE",
                                        [&reg](Record& r) {
                                          reg.weights[r.get<int32_t>(u"ATH:ATHID")] = r.get<float>(u"ATH:BODYWEIGHT");
                                          return false;
                                        }) &&
                              mend.pass(u"MACHINE",
                                        [&reg](Record& r) {
                                          reg.percents[r.get<int32_t>(u"MAC:MACHINEID")] =
                                              r.get<float>(u"MAC:BODYWEIGHTPERCENT");
                                          return false;
                                        }) &&
                              mendParkedLoads(mend, reg);
                     });
  return mended;
}

}  // namespace kinovar::conversion
