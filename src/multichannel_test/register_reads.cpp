/*
 * Looks up one sensor in the Sensor register by its description and copies its type, calibration,
 * encoder resolution, four cells' offsets and gains, and size into a SensorFacts; the lookup goes
 * through readOwnRecord, with one lambda setting the key's description field and another copying
 * the record found.
 */
#include "multichannel_test/register_reads.h"

#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_test {

using tables::Record;

std::optional<SensorFacts> readSensor(const QString& description) {
  // A description of blanks only counts as none, so the register is not read at all.
  if (description.trimmed().isEmpty()) return std::nullopt;
  std::optional<SensorFacts> facts;
  // `facts` is only set inside the second lambda, so it stays empty whenever that lambda is not
  // run.
  tables::readOwnRecord(
      u"Sensor", u"SEN:SensorDescrKey", [&](Record& r) { r.setText(r.table().field(u"SEN:SENSORDESCR"), description); },
      [&](const Record& r) {
        facts = SensorFacts{.type = r.get<int32_t>(u"SEN:SENSORTYPE"),
                            .gain = r.get<float>(u"SEN:GAIN"),
                            .offset = r.get<float>(u"SEN:OFFSET"),
                            .ticksPerMetre = r.get<uint32_t>(u"SEN:ENCODERTICKSMETER"),
                            .ticksPerRevolution = r.get<int32_t>(u"SEN:ENCODERTICKSREV"),
                            .sizeX = r.get<int16_t>(u"SEN:XP"),
                            .sizeZ = r.get<int16_t>(u"SEN:ZP")};
        // Each cell's offset and gain is element c of the OFFSETP and GAINP fields, four cells in
        // all.
        for (int c = 0; c < 4; ++c) {
          facts->cellOffset[size_t(c)] = r.get<float>(u"SEN:OFFSETP", c);
          facts->cellGain[size_t(c)] = r.get<float>(u"SEN:GAINP", c);
        }
      });
  return facts;
}

}  // namespace kinovar::multichannel_test
