#include "multichannel_windows/advanced_choices.h"

#include "multichannel_test/register_reads.h"
#include "multichannel_test/rehab_sensors.h"
#include "numeric/person_maths.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_windows {

using tables::readOwnRecord;
using tables::Record;

QStringList sensorDescriptions(int32_t type) {
  QStringList descriptions = multichannel_test::rehabSensorList(type, false);
  descriptions.sort(Qt::CaseInsensitive);
  return descriptions;
}

std::optional<ExerciseFacts> readExercise(int32_t id) {
  std::optional<ExerciseFacts> facts;
  readOwnRecord(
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
  readOwnRecord(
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
