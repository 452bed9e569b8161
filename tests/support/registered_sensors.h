// Sensors a test registers in the Sensor register: any sensor with its calibration, the default
// linear encoder, and the default force platform, whose four cells share one offset and gain.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <functional>

#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::testing {

// A sensor of `type`; `fill` sets the fields of its kind.
inline void registerSensor(int type, const QString& description, const std::function<void(tables::Record&)>& fill) {
  tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
  ASSERT_TRUE(sensors.open());
  tables::Record& r = sensors.record();
  r.clear();
  r.set(u"SEN:SENSORTYPE", type);
  r.setText(r.table().field(u"SEN:SENSORDESCR"), description);
  fill(r);
  EXPECT_TRUE(sensors.add());
  sensors.close();
}

// A sensor with its calibration: gain and offset, and a linear encoder's counts per metre.
inline void registerSensor(int type, const QString& description, float gain, float offset, uint32_t ticksPerMetre = 0) {
  registerSensor(type, description, [&](tables::Record& r) {
    r.set(u"SEN:GAIN", gain);
    r.set(u"SEN:OFFSET", offset);
    r.set(u"SEN:ENCODERTICKSMETER", ticksPerMetre);
  });
}

// The default sensor of `type`.
inline void registerDefaultSensor(int type, const QString& description, const std::function<void(tables::Record&)>& fill) {
  registerSensor(type, description, [&](tables::Record& r) {
    r.set(u"SEN:DEFAULT", uint8_t(1));
    fill(r);
  });
}

inline void registerDefaultEncoder(uint32_t ticksPerMetre) {
  registerDefaultSensor(4, QStringLiteral("Encoder A"),
                        [&](tables::Record& r) { r.set(u"SEN:ENCODERTICKSMETER", ticksPerMetre); });
}

inline void registerDefaultPlatform(float offset, float gain) {
  registerDefaultSensor(6, QStringLiteral("Platform"), [&](tables::Record& r) {
    for (int c = 0; c < 4; ++c) {
      r.set(u"SEN:OFFSETP", offset, c);
      r.set(u"SEN:GAINP", gain, c);
    }
  });
}

}  // namespace kinovar::testing
