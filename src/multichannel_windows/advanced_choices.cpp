/*
 * Reads an exercise's facts from MACHINE and a person's body weight from ATHLETE through
 * readOwnRecord. Each read takes one callback that sets the key and another that reads the fields.
 * loadEntriesOf picks which load entries an exercise shows from its machine type.
 * ComputeAdvancedLoads turns the chosen values into shown figures (load unit) and stored ones
 * (kg). It takes a separate path for an ergometer, whose resistance load stands alone.
 */
#include "multichannel_windows/advanced_choices.h"

#include "multichannel_test/register_reads.h"
#include "multichannel_test/rehab_sensors.h"
#include "core/decimal_rounding.h"
#include "numeric/load_share.h"
#include "numeric/person_maths.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_windows {

using tables::readOwnRecord;
using tables::Record;

QStringList sensorDescriptions(int32_t type) {
  QStringList descriptions = multichannel_test::rehabSensorList(type, false);
  // Case-insensitive, so the order of the list ignores capitals.
  descriptions.sort(Qt::CaseInsensitive);
  return descriptions;
}

std::optional<ExerciseFacts> readExercise(int32_t id) {
  std::optional<ExerciseFacts> facts;
  readOwnRecord(
      u"MACHINE", u"MAC:MachineIdKey", [&](Record& r) { r.set(u"MAC:MACHINEID", id); },
      [&](const Record& r) {
        // `facts` is set only here, so if the reading callback never runs the result stays
        // nullopt.
        facts = ExerciseFacts{.machineType = r.get<int32_t>(u"MAC:MACHINETYPE"),
                              .bodyWeightPercent = r.get<int32_t>(u"MAC:BODYWEIGHTPERCENT"),
                              .sensor = r.text(r.table().field(u"MAC:SENSORDESCR")).trimmed(),
                              .encoderNo = r.get<uint8_t>(u"MAC:ENCODERNO")};
      });
  return facts;
}

float bodyWeightKg(int32_t person) {
  // Starts at 0 so that a person not read gives a body weight of 0.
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
  // Body weight times per mille over 1000, then converted from kg into `loadUnit`. For example, 80
  // kg at 50 per mille gives 4 kg before conversion.
  return keptReal(ConvertLoad(kLoadFromKilograms, storedDecimal(bodyWeightKg) * perMille / 1000.0, loadUnit));
}

AdvancedLoads ComputeAdvancedLoads(const LoadChoices& c) {
  // Copied for every machine type, so for an ergometer it holds the per mille value as it stands.
  AdvancedLoads loads{.percentBw = float(c.bodyWeightPercent)};
  if (c.machineType == kErgometer) {
    // The resistance load is shown in the load unit (it was preset so), and stored in kg.
    loads.totalShown = c.frictionLoad;
    // For an ergometer the external and total stored loads are the same kg figure, and
    // bwPercentLoad stays 0.
    loads.externalStored = loads.totalStored =
        keptKilograms(storedDecimal(c.frictionLoad), c.loadUnit);
    return loads;
  }
  // Body weight is converted into the load unit first, so it and the external load are added in
  // one unit.
  const LoadShare shares = loadShare(storedDecimal(c.externalLoad),
                                     ConvertLoad(kLoadFromKilograms, storedDecimal(c.bodyWeightKg), c.loadUnit),
                                     double(c.bodyWeightPercent));
  // Kept so the label reads as the decimal does (163.6499923 lb shows 163.6, as the 74.23 kg
  // stored below prints in every report), never as the nearest real's shorter decimal, 163.65.
  loads.bwPercentLoad = keptReal(shares.share);
  loads.totalShown = keptReal(shares.total);
  // A flywheel stores its inertia here instead of a kg load, while totalStored still comes from
  // the share's total.
  loads.externalStored =
      c.machineType == kFlywheelMachine ? c.wheelInertia
                                        : keptKilograms(storedDecimal(c.externalLoad), c.loadUnit);
  loads.totalStored = keptKilograms(shares.total, c.loadUnit);
  return loads;
}

}  // namespace kinovar::multichannel_windows
