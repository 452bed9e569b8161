/*
 * Reads sensors, persons, exercises, reference levels and pictures from the registers. Each
 * single-record reader fills the key fields in one callback and copies the matching record in a
 * second. A result left empty, 0 or blank therefore means that no record matched.
 */
#include "field_test/spin_registers.h"

#include <algorithm>

#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::field_test {

using tables::Record;
using tables::TableAccess;
using tables::readOwnRecord;

std::vector<SpinSensor> spinSensors(int32_t type) {
  std::vector<SpinSensor> found;
  tables::withOwnTable(u"Sensor", [&](TableAccess& sensors) {
    sensors.scan([&](Record& r) {
      // The callback returns true on every record, so the whole Sensor table is scanned and only
      // the asked type is kept.
      if (r.get<int32_t>(u"SEN:SENSORTYPE") == type)
        found.push_back({r.text(sensors.field(u"SEN:SENSORDESCR")).trimmed(), r.get<int32_t>(u"SEN:ENCODERTICKSREV")});
      return true;
    });
  });
  // Sorting ignores case, so "encoder" and "Encoder" sort together whatever order the table holds
  // them in.
  std::sort(found.begin(), found.end(), [](const SpinSensor& a, const SpinSensor& b) {
    return a.description.compare(b.description, Qt::CaseInsensitive) < 0;
  });
  return found;
}

std::optional<SpinSensor> findSpinSensor(const QString& description) {
  // A blank or all-space description returns nothing without a lookup.
  if (description.trimmed().isEmpty()) return std::nullopt;
  std::optional<SpinSensor> sensor;
  readOwnRecord(
      u"Sensor", u"SEN:SensorDescrKey", [&](Record& r) { r.setText(r.table().field(u"SEN:SENSORDESCR"), description); },
      [&](const Record& r) { sensor = SpinSensor{description.trimmed(), r.get<int32_t>(u"SEN:ENCODERTICKSREV")}; });
  return sensor;
}

std::optional<SpinPerson> readSpinPerson(int32_t id) {
  // Id 0 returns nothing without reading the table; readSpinExercise does the same.
  if (id == 0) return std::nullopt;
  std::optional<SpinPerson> person;
  readOwnRecord(
      u"ATHLETE", u"ATH:AthIdCodeKey", [&](Record& r) { r.set(u"ATH:ATHID", id); },
      [&](const Record& r) { person = SpinPerson{id, r.bytes(r.table().field(u"ATH:GENERALDATA"))}; });
  return person;
}

std::optional<SpinExercise> readSpinExercise(int32_t id) {
  if (id == 0) return std::nullopt;
  std::optional<SpinExercise> exercise;
  readOwnRecord(
      u"MACHINE", u"MAC:MachineIdKey", [&](Record& r) { r.set(u"MAC:MACHINEID", id); },
      [&](const Record& r) {
        exercise = SpinExercise{id, r.get<int32_t>(u"MAC:STDMACHINEID"), r.get<float>(u"MAC:INERTIAOFWHEEL")};
      });
  return exercise;
}

float readSpinRefLevel(int32_t person, int32_t exercise) {
  // Stays 0 when no RefLevel record matches the person and exercise.
  float level = 0;
  readOwnRecord(
      u"RefLevel", u"REF:KeyPerExe",
      [&](Record& r) {
        r.set(u"REF:PERSONID", person);
        r.set(u"REF:EXERCISEID", exercise);
      },
      [&](const Record& r) { level = r.get<float>(u"REF:REFLEVEL"); });
  return level;
}

QByteArray standardExercisePicture(const SpinExercise& exercise) {
  // Ids below 2 fall back to record 1: standardId 0 or 1 reads STDMACHINEID 1, and 5 reads 5.
  const int32_t id = exercise.standardId >= 2 ? exercise.standardId : 1;
  QByteArray picture;
  readOwnRecord(
      u"STDMacPic", u"STDMAC2:KeySTDMachineId", [&](Record& r) { r.set(u"STDMAC2:STDMACHINEID", id); },
      [&](const Record& r) { picture = r.value(r.table().field(u"STDMAC2:BLOB1")).toByteArray(); });
  return picture;
}

}  // namespace kinovar::field_test
