#include "multichannel_test/register_reads.h"

#include "core/thread_context.h"
#include "tables/dictionary.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_test {

using tables::Record;
using tables::TableAccess;

bool withRegister(QStringView label, const std::function<void(TableAccess&)>& use) {
  const tables::TableDef* def = tables::Dictionary::instance().table(label);
  if (!def) return false;
  TableAccess table(*def, ThreadContext::current());
  if (!table.open()) return false;
  use(table);
  table.close();
  return true;
}

bool readRegisterRecord(QStringView label, QStringView key, const std::function<void(Record&)>& prepare,
                        const std::function<void(const Record&)>& take) {
  bool found = false;
  withRegister(label, [&](TableAccess& table) {
    table.record().clear();
    prepare(table.record());
    found = table.fetch(table.key(key));
    if (found) take(table.record());
  });
  return found;
}

std::optional<SensorFacts> readSensor(const QString& description) {
  if (description.trimmed().isEmpty()) return std::nullopt;
  std::optional<SensorFacts> facts;
  readRegisterRecord(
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

}  // namespace kinovar::multichannel_test
