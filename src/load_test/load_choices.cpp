#include "load_test/load_choices.h"

#include <functional>

#include "core/thread_context.h"
#include "numeric/person_maths.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"

namespace kinovar::load_test {
namespace {

using tables::TableAccess;

// Reads one record of `label` through a table object of its own (the window's buffers stay put):
// `prepare` sets the key fields, `take` reads the record found.
template <class Take>
bool readOne(QStringView label, QStringView key, const std::function<void(tables::Record&)>& prepare, Take take) {
  const tables::TableDef* def = tables::Dictionary::instance().table(label);
  if (!def) return false;
  TableAccess table(*def, ThreadContext::current());
  if (!table.open()) return false;
  table.record().clear();
  prepare(table.record());
  const bool found = table.fetch(table.key(key));
  if (found) take(table.record());
  table.close();
  return found;
}

}  // namespace

std::optional<uint32_t> FindDefaultEncoder() {
  const tables::TableDef* def = tables::Dictionary::instance().table(u"Sensor");
  if (!def) return std::nullopt;
  TableAccess sensors(*def, ThreadContext::current());
  if (!sensors.open()) return std::nullopt;
  std::optional<uint32_t> ticks;
  sensors.scan([&](tables::Record& r) {
    if (r.get<int32_t>(u"SEN:SENSORTYPE") != kLinearEncoder || r.get<uint8_t>(u"SEN:DEFAULT") != 1) return true;
    ticks = r.get<uint32_t>(u"SEN:ENCODERTICKSMETER");
    return false;
  });
  sensors.close();
  return ticks;
}

std::optional<uint32_t> encoderOfSensor(const QString& description) {
  std::optional<uint32_t> ticks;
  readOne(
      u"Sensor", u"SEN:SensorDescrKey", [&](tables::Record& r) { r.setText(r.table().field(u"SEN:SENSORDESCR"), description); },
      [&](tables::Record& r) { ticks = r.get<uint32_t>(u"SEN:ENCODERTICKSMETER"); });
  return ticks;
}

std::optional<ExerciseFacts> readExercise(int32_t id) {
  std::optional<ExerciseFacts> facts;
  readOne(
      u"MACHINE", u"MAC:MachineIdKey", [&](tables::Record& r) { r.set(u"MAC:MACHINEID", id); },
      [&](tables::Record& r) {
        facts = ExerciseFacts{.bodyWeightPercent = float(r.get<int32_t>(u"MAC:BODYWEIGHTPERCENT")),
                              .sensor = r.text(r.table().field(u"MAC:SENSORDESCR")).trimmed(),
                              .encoderNo = r.get<uint8_t>(u"MAC:ENCODERNO")};
      });
  return facts;
}

double bodyWeightOf(int32_t person, int16_t loadUnit) {
  float kilograms = 0;
  readOne(
      u"ATHLETE", u"ATH:AthIdCodeKey", [&](tables::Record& r) { r.set(u"ATH:ATHID", person); },
      [&](tables::Record& r) { kilograms = r.get<float>(u"ATH:BODYWEIGHT"); });
  return ConvertLoad(kLoadFromKilograms, kilograms, loadUnit);
}

LoadFigures UpdateLoads(float externalLoad, double bodyWeight, float bwPercentInclude) {
  LoadFigures f{.bwPercentInclude = bwPercentInclude};
  if (bodyWeight != 0) {
    f.bwPercent = float(externalLoad * 100.0 / bodyWeight);
    f.bwPercentLoad = float(bodyWeight * bwPercentInclude / 100.0);
  }
  f.totalLoad = externalLoad + f.bwPercentLoad;
  return f;
}

}  // namespace kinovar::load_test
