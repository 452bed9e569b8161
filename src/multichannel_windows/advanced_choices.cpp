#include "multichannel_windows/advanced_choices.h"

#include <functional>

#include "core/thread_context.h"
#include "numeric/person_maths.h"
#include "tables/dictionary.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_windows {
namespace {

using tables::Record;
using tables::TableAccess;

// A table object of its own, so the window's buffers and reading positions stay put.
bool withTable(QStringView label, const std::function<void(TableAccess&)>& use) {
  const tables::TableDef* def = tables::Dictionary::instance().table(label);
  if (!def) return false;
  TableAccess table(*def, ThreadContext::current());
  if (!table.open()) return false;
  use(table);
  table.close();
  return true;
}

// The record of `key` whose fields `prepare` set; `take` reads it.
bool readOne(QStringView label, QStringView key, const std::function<void(Record&)>& prepare,
             const std::function<void(const Record&)>& take) {
  bool found = false;
  withTable(label, [&](TableAccess& table) {
    table.record().clear();
    prepare(table.record());
    found = table.fetch(table.key(key));
    if (found) take(table.record());
  });
  return found;
}

}  // namespace

QStringList sensorDescriptions(int32_t type) {
  QStringList descriptions;
  withTable(u"Sensor", [&](TableAccess& sensors) {
    sensors.scan([&](Record& r) {
      if (r.get<int32_t>(u"SEN:SENSORTYPE") == type) descriptions << r.text(sensors.field(u"SEN:SENSORDESCR")).trimmed();
      return true;
    });
  });
  descriptions.sort(Qt::CaseInsensitive);
  return descriptions;
}

std::optional<SensorFacts> readSensor(const QString& description) {
  if (description.trimmed().isEmpty()) return std::nullopt;
  std::optional<SensorFacts> facts;
  readOne(
      u"Sensor", u"SEN:SensorDescrKey", [&](Record& r) { r.setText(r.table().field(u"SEN:SENSORDESCR"), description); },
      [&](const Record& r) {
        facts = SensorFacts{.type = r.get<int32_t>(u"SEN:SENSORTYPE"),
                            .gain = r.get<float>(u"SEN:GAIN"),
                            .offset = r.get<float>(u"SEN:OFFSET"),
                            .ticksPerMetre = r.get<uint32_t>(u"SEN:ENCODERTICKSMETER"),
                            .ticksPerRevolution = r.get<int32_t>(u"SEN:ENCODERTICKSREV"),
                            .sizeX = r.get<int16_t>(u"SEN:XP"),
                            .sizeZ = r.get<int16_t>(u"SEN:ZP")};
        for (int c = 0; c < 4; ++c) {
          facts->cellOffset[size_t(c)] = r.get<float>(u"SEN:OFFSETP", c);
          facts->cellGain[size_t(c)] = r.get<float>(u"SEN:GAINP", c);
        }
      });
  return facts;
}

std::optional<ExerciseFacts> readExercise(int32_t id) {
  std::optional<ExerciseFacts> facts;
  readOne(
      u"MACHINE", u"MAC:MachineIdKey", [&](Record& r) { r.set(u"MAC:MACHINEID", id); },
      [&](const Record& r) {
        facts = ExerciseFacts{.machineType = r.get<int32_t>(u"MAC:MACHINETYPE"),
                              .bodyWeightPercent = r.get<int32_t>(u"MAC:BODYWEIGHTPERCENT"),
                              .sensor = r.text(r.table().field(u"MAC:SENSORDESCR")).trimmed(),
                              .encoderNo = r.get<uint8_t>(u"MAC:ENCODERNO")};
      });
  return facts;
}

float bodyWeightKg(int32_t person) {
  float kilograms = 0;
  readOne(
      u"ATHLETE", u"ATH:AthIdCodeKey", [&](Record& r) { r.set(u"ATH:ATHID", person); },
      [&](const Record& r) { kilograms = r.get<float>(u"ATH:BODYWEIGHT"); });
  return kilograms;
}

LoadEntries loadEntriesOf(int32_t machineType) {
  if (machineType == kFlywheelMachine) return LoadEntries::Inertia;
  if (machineType == kErgometer) return LoadEntries::Resistance;
  return LoadEntries::Load;
}

float ergometerResistance(float bodyWeightKg, int32_t perMille, int32_t loadUnit) {
  return ConvertLoad(kLoadFromKilograms, bodyWeightKg * float(perMille) / 1000.0F, loadUnit);
}

AdvancedLoads ComputeAdvancedLoads(const LoadChoices& c) {
  AdvancedLoads loads{.percentBw = float(c.bodyWeightPercent)};
  if (c.machineType == kErgometer) {
    // The resistance load is shown in the load unit (it was preset so), and stored in kg.
    loads.totalShown = c.frictionLoad;
    loads.externalStored = loads.totalStored = ConvertLoad(kLoadToKilograms, c.frictionLoad, c.loadUnit);
    return loads;
  }
  if (c.bodyWeightKg != 0)
    loads.bwPercentLoad = ConvertLoad(kLoadFromKilograms, c.bodyWeightKg, c.loadUnit) * loads.percentBw / 100.0F;
  loads.totalShown = c.externalLoad + loads.bwPercentLoad;
  loads.externalStored =
      c.machineType == kFlywheelMachine ? c.wheelInertia : ConvertLoad(kLoadToKilograms, c.externalLoad, c.loadUnit);
  loads.totalStored = ConvertLoad(kLoadToKilograms, loads.totalShown, c.loadUnit);
  return loads;
}

}  // namespace kinovar::multichannel_windows
