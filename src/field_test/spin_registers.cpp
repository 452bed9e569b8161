#include "field_test/spin_registers.h"

#include <algorithm>
#include <functional>

#include "core/thread_context.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"

namespace kinovar::field_test {
namespace {

using tables::Record;
using tables::TableAccess;

// The record of `key` whose components `prepare` set, read by `take`; false when there is none.
bool readRecord(QStringView table, QStringView key, const std::function<void(Record&)>& prepare,
                const std::function<void(Record&)>& take) {
  const tables::TableDef* def = tables::Dictionary::instance().table(table);
  if (!def) return false;
  TableAccess access(*def, ThreadContext::current());
  if (!access.open()) return false;
  access.record().clear();
  prepare(access.record());
  const bool found = access.fetch(access.key(key));
  if (found) take(access.record());
  access.close();
  return found;
}

}  // namespace

std::vector<SpinSensor> spinSensors(int32_t type) {
  std::vector<SpinSensor> found;
  const tables::TableDef* def = tables::Dictionary::instance().table(u"Sensor");
  if (!def) return found;
  TableAccess sensors(*def, ThreadContext::current());
  if (!sensors.open()) return found;
  sensors.scan([&](Record& r) {
    if (r.get<int32_t>(u"SEN:SENSORTYPE") == type)
      found.push_back({r.text(sensors.field(u"SEN:SENSORDESCR")).trimmed(), r.get<int32_t>(u"SEN:ENCODERTICKSREV")});
    return true;
  });
  sensors.close();
  std::sort(found.begin(), found.end(), [](const SpinSensor& a, const SpinSensor& b) {
    return a.description.compare(b.description, Qt::CaseInsensitive) < 0;
  });
  return found;
}

std::optional<SpinSensor> findSpinSensor(const QString& description) {
  if (description.trimmed().isEmpty()) return std::nullopt;
  std::optional<SpinSensor> sensor;
  readRecord(
      u"Sensor", u"SEN:SensorDescrKey", [&](Record& r) { r.setText(r.table().field(u"SEN:SENSORDESCR"), description); },
      [&](Record& r) { sensor = SpinSensor{description.trimmed(), r.get<int32_t>(u"SEN:ENCODERTICKSREV")}; });
  return sensor;
}

std::optional<SpinPerson> readSpinPerson(int32_t id) {
  if (id == 0) return std::nullopt;
  std::optional<SpinPerson> person;
  readRecord(
      u"ATHLETE", u"ATH:AthIdCodeKey", [&](Record& r) { r.set(u"ATH:ATHID", id); },
      [&](Record& r) { person = SpinPerson{id, r.bytes(r.table().field(u"ATH:GENERALDATA"))}; });
  return person;
}

std::optional<SpinExercise> readSpinExercise(int32_t id) {
  if (id == 0) return std::nullopt;
  std::optional<SpinExercise> exercise;
  readRecord(
      u"MACHINE", u"MAC:MachineIdKey", [&](Record& r) { r.set(u"MAC:MACHINEID", id); },
      [&](Record& r) {
        exercise = SpinExercise{id, r.get<int32_t>(u"MAC:STDMACHINEID"), r.get<float>(u"MAC:INERTIAOFWHEEL")};
      });
  return exercise;
}

float readSpinRefLevel(int32_t person, int32_t exercise) {
  float level = 0;
  readRecord(
      u"RefLevel", u"REF:KeyPerExe",
      [&](Record& r) {
        r.set(u"REF:PERSONID", person);
        r.set(u"REF:EXERCISEID", exercise);
      },
      [&](Record& r) { level = r.get<float>(u"REF:REFLEVEL"); });
  return level;
}

QByteArray standardExercisePicture(const SpinExercise& exercise) {
  const int32_t id = exercise.standardId >= 2 ? exercise.standardId : 1;
  QByteArray picture;
  readRecord(
      u"STDMacPic", u"STDMAC2:KeySTDMachineId", [&](Record& r) { r.set(u"STDMAC2:STDMACHINEID", id); },
      [&](Record& r) { picture = r.value(r.table().field(u"STDMAC2:BLOB1")).toByteArray(); });
  return picture;
}

}  // namespace kinovar::field_test
