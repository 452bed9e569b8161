#include "conversion/earlier_figures.h"

#include "conversion/conversion_chain.h"
#include "numeric/load_share.h"
#include "numeric/person_maths.h"
#include "numeric/phase_averages.h"
#include "numeric/sensor_calibration.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace kinovar::conversion {

using tables::Record;
using tables::TableAccess;

namespace {

// The data file's own stamp (SQLite's user_version of the main file): at this level or above,
// its stored figures have been mended, so the next data check does not read them again.
constexpr int kFiguresOnDecimals = 1;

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
Loads loadsOf(const Record& r, const Fields& f) {
  const float stored = r.get<float>(f.load);
  const float external = r.get<float>(f.externalLoad);
  const float weight = r.get<float>(f.bodyWeight);
  const float percent = r.get<float>(f.percentBw);
  const float now = float(loadShare(external, weight, percent).total);
  if (sameBits(stored, earlierTotalLoad(external, weight, percent)) && !sameBits(stored, now)) return {stored, now};
  return {stored, stored};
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

}  // namespace

qint64 mendEarlierFigures(ConversionView& view, QStringList& problems) {
  tables::SqliteDatabase* db = tables::Databases::forKind(tables::Database::Main, {}, nullptr);
  if (!db || db->readOnly()) return 0;
  const int64_t level = dataLevel(*db);
  if (level >= kFiguresOnDecimals) return 0;
  if (level < 0 || !db->begin()) {
    problems << QStringLiteral("The stored figures of %1 could not be checked. %2")
                    .arg(tables::Databases::mainFile(), db->errorText());
    return 0;
  }
  view.showInfo(QStringLiteral("Checking stored figures"));
  Mend mend(view, problems);
  bool ok = mend.pass(u"TESTDATA", [](Record& r) {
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
  ok = ok && db->exec("PRAGMA user_version = " + std::to_string(kFiguresOnDecimals));
  if (ok && db->commit()) {
    view.showInfo(QStringLiteral("Complete"));
    return mend.mended;
  }
  if (ok) problems << QStringLiteral("The mended figures of %1 could not be stored. %2")
                          .arg(tables::Databases::mainFile(), db->errorText());
  db->rollback();
  problems << QStringLiteral("The stored figures were left as they were; the next start tries again.");
  return 0;
}

}  // namespace kinovar::conversion
