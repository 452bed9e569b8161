// The registers a window test needs and the rows a window stored, through the table layer:
// storeRecord() adds one record (the fields by label) and gives its number, storedRows() reads a
// table back in the order of its first key. And the bytes of unit commands, to compare with what a
// simulated unit received.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "link/unit_commands.h"
#include "tables/table_access.h"
#include "numeric/sensor_type.h"

namespace kinovar::testing {

inline int storeRecord(const char* label, std::initializer_list<std::pair<const char*, QVariant>> fields) {
  tables::TableAccess& access = tables::TableAccess::of(QString::fromLatin1(label));
  EXPECT_TRUE(access.open());
  EXPECT_TRUE(access.primeNewRecord(tables::Prompting::Silent));
  for (const auto& [field, value] : fields) access.record().setValue(access.field(QString::fromLatin1(field)), value);
  // A numbered table stored the primed record already; any other gets its first write here.
  const bool stored = access.record().rowId ? access.update(tables::Prompting::Silent)
                                            : access.insert(tables::Prompting::Silent);
  EXPECT_TRUE(stored) << label;
  const tables::KeyDef* primary = access.table().primaryKey();
  const int id = primary && primary->numberedField() ? access.record().get<int>(primary->numberedField()) : 0;
  access.close();
  return id;
}

// A tapping pad's sensor (type 7): its contact and reference levels are SEN:OFFSETP[1] and [2].
inline void storePadSensor(const char* description, double contact, double reference) {
  tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
  ASSERT_TRUE(sensors.open());
  sensors.record().clear();
  sensors.record().set(u"SEN:SENSORTYPE", int32_t(kSensorFittsPad));
  sensors.record().setText(&sensors.table().requireField(u"SEN:SENSORDESCR"), QString::fromLatin1(description));
  sensors.record().set(u"SEN:OFFSETP", contact, 0);
  sensors.record().set(u"SEN:OFFSETP", reference, 1);
  EXPECT_TRUE(sensors.insert(tables::Prompting::Silent));
  sensors.close();
}

inline std::vector<std::map<QString, QVariant>> storedRows(const char* label) {
  std::vector<std::map<QString, QVariant>> rows;
  tables::TableAccess& access = tables::TableAccess::of(QString::fromLatin1(label));
  EXPECT_TRUE(access.open());
  access.setOrder(&access.table().keys.front());
  while (access.next()) {
    std::map<QString, QVariant> row;
    for (const tables::FieldDef* field : access.table().columns()) row[field->label] = access.record().value(field);
    rows.push_back(row);
  }
  access.close();
  return rows;
}

inline std::vector<uint8_t> commandBytes(std::initializer_list<std::pair<uint8_t, uint8_t>> commands) {
  std::vector<uint8_t> wire;
  for (auto [code, argument] : commands)
    for (uint8_t b : unitCommandBytes(code, argument)) wire.push_back(b);
  return wire;
}

inline bool endsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& tail) {
  return bytes.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), bytes.rbegin());
}

}  // namespace kinovar::testing
