/*
 * Reads from the registers what the load test window needs when a person or an exercise is chosen,
 * and works out the load figures from it. The sensor, exercise and person readers go through
 * readOwnRecord, with one callback that sets the key field and one that reads the record found.
 * FindDefaultEncoder scans the Sensor table instead. Each result starts empty or 0 and keeps that
 * when no record is read.
 */
#include "load_test/load_choices.h"

#include "core/decimal_rounding.h"
#include "numeric/load_share.h"
#include "numeric/person_maths.h"
#include "numeric/sensor_type.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::load_test {
using tables::readOwnRecord;

std::optional<uint32_t> FindDefaultEncoder() {
  std::optional<uint32_t> ticks;
  tables::withOwnTable(u"Sensor", [&](tables::TableAccess& sensors) {
    sensors.scan([&](tables::Record& r) {
      // Returning true passes over any record that is not a default linear encoder; returning
      // false stops at the first one that is.
      if (r.get<int32_t>(u"SEN:SENSORTYPE") != kSensorLinearEncoder || r.get<uint8_t>(u"SEN:DEFAULT") != 1) return true;
      ticks = r.get<uint32_t>(u"SEN:ENCODERTICKSMETER");
      return false;
    });
  });
  return ticks;
}

std::optional<uint32_t> encoderOfSensor(const QString& description) {
  std::optional<uint32_t> ticks;
  // The key SEN:SensorDescrKey is filled with the description as text before the lookup.
  readOwnRecord(
      u"Sensor", u"SEN:SensorDescrKey", [&](tables::Record& r) { r.setText(r.table().field(u"SEN:SENSORDESCR"), description); },
      [&](const tables::Record& r) { ticks = r.get<uint32_t>(u"SEN:ENCODERTICKSMETER"); });
  return ticks;
}

std::optional<ExerciseFacts> readExercise(int32_t id) {
  std::optional<ExerciseFacts> facts;
  readOwnRecord(
      u"MACHINE", u"MAC:MachineIdKey", [&](tables::Record& r) { r.set(u"MAC:MACHINEID", id); },
      [&](const tables::Record& r) {
        facts = ExerciseFacts{.bodyWeightPercent = float(r.get<int32_t>(u"MAC:BODYWEIGHTPERCENT")),
                              .sensor = r.text(r.table().field(u"MAC:SENSORDESCR")).trimmed(),
                              .encoderNo = r.get<uint8_t>(u"MAC:ENCODERNO")};
      });
  return facts;
}

double bodyWeightOf(int32_t person, int16_t loadUnit) {
  float kilograms = 0;
  readOwnRecord(
      u"ATHLETE", u"ATH:AthIdCodeKey", [&](tables::Record& r) { r.set(u"ATH:ATHID", person); },
      [&](const tables::Record& r) { kilograms = r.get<float>(u"ATH:BODYWEIGHT"); });
  // A person who is not found leaves 0 kg here, which the header gives as 0 in any load unit.
  return ConvertLoad(kLoadFromKilograms, storedDecimal(kilograms), loadUnit);
}

LoadFigures UpdateLoads(float externalLoad, double bodyWeight, float bwPercentInclude) {
  // Both float inputs go in as their stored decimals; the results are turned back into floats
  // below.
  const LoadShare loads = loadShare(storedDecimal(externalLoad), bodyWeight, storedDecimal(bwPercentInclude));
  return {.bwPercentInclude = bwPercentInclude,
          // keptReal, not the nearest real: in pounds the share is a long decimal, and the nearest
          // real to 163.6499923 lb (114.2 kg x 65 %) reads as the half 163.65, shown 163.7 where
          // every report of the stored 74.23 kg prints 163.6.
          .bwPercentLoad = keptReal(loads.share),
          .totalLoad = keptReal(loads.total),
          .bwPercent = keptReal(loads.percentOfWeight)};
}

}  // namespace kinovar::load_test
