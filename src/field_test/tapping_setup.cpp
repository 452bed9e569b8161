/*
 * Loads the tapping settings into a TappingSetup and keeps target size, target distance and LD
 * consistent. LD is log2(2 x distance / size), rounded to two places and clamped to 0..kMaxLD, and
 * the three on...Changed handlers recompute whichever value the FixLD choice leaves free. Pad
 * calibrations and pad sensor names are read from the Sensor table, each through a TableAccess
 * opened and closed within the call.
 */
#include "field_test/tapping_setup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/decimal_rounding.h"
#include "core/thread_context.h"
#include "numeric/sensor_calibration.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "trials/window_settings.h"

namespace kinovar::field_test {
namespace {

// Lets Cycles take any nonzero int32 value; only 0 is replaced by the default.
constexpr int32_t kAny = std::numeric_limits<int32_t>::max();

// A stored value of 0 reads as the default too.
void bindTappingValue(trials::WindowSettings& settings, const char* name, int32_t& value, int32_t fallback, int32_t low,
                 int32_t high) {
  settings.bind(QString::fromLatin1(name), &value, fallback, low, high);
  if (value == 0) value = fallback;
}

// 2^LD, as the rules raise it.
double powerOf(double ld) { return std::pow(2.0, ld); }

}  // namespace

double Log2(double x) { return std::log(x) / std::log(2.0); }

double difficultyOf(int32_t targetSize, int32_t targetDistance) {
  // Size 60, distance 500: log2(1000 / 60) = 4.0589, kept as 4.06. A distance under half the size
  // gives a negative log, clamped to 0.
  const double ld = Log2(2.0 * double(targetDistance) / double(targetSize));
  return std::clamp(roundedToPlaces(ld, 2), 0.0, kMaxLD);
}

void bindTappingSetup(trials::WindowSettings& settings, TappingSetup& setup) {
  for (int k = 0; k < 4; ++k)
    settings.bind(QStringLiteral("Fitt%1SensorDescr").arg(k + 1), &setup.padSensor[size_t(k)], QString());
  settings.bind(QStringLiteral("FixLD"), &setup.fixLD, 0, 0, 3);
  bindTappingValue(settings, "TargetSize", setup.targetSize, 60, kMinTargetSize, kMaxTargetSize);
  bindTappingValue(settings, "TargetDistance", setup.targetDistance, 500, kMinTargetDistance, kMaxTargetDistance);
  settings.bind(QStringLiteral("LD"), &setup.ld, 0.0, 0.0, kMaxLD);
  // LD is bound after size and distance, so a missing or zero LD is worked from the values just
  // read.
  if (setup.ld <= 0) setup.ld = difficultyOf(setup.targetSize, setup.targetDistance);
  settings.bind(QStringLiteral("Duration"), &setup.duration, 10, 1, 120);
  bindTappingValue(settings, "Cycles", setup.cycles, 10, -kAny, kAny);
  bindTappingValue(settings, "Side", setup.side, 3, 1, 3);
}

namespace {

// The distance that gives LD with the size kept, or the size with the distance kept; held within
// its control's range, LD is then worked out again from the values kept.
void distanceFromSize(TappingSetup& setup) {
  // Size 60, LD 4.06: 60 x 16.68 / 2 = 500.4, cut to 500. Size 150 at LD 10 asks for 76800, which
  // is held at 1000, and LD becomes 3.74.
  const auto distance = int32_t(std::trunc(double(setup.targetSize) * powerOf(setup.ld) / 2.0));
  setup.targetDistance = std::clamp(distance, kMinTargetDistance, kMaxTargetDistance);
  if (setup.targetDistance != distance) setup.ld = difficultyOf(setup.targetSize, setup.targetDistance);
}

void sizeFromDistance(TappingSetup& setup) {
  // Truncation can lose a millimetre: distance 500 at LD 4.06 gives 1000 / 16.68 = 59.95, so 59.
  const auto size = int32_t(std::trunc(2.0 * double(setup.targetDistance) / powerOf(setup.ld)));
  setup.targetSize = std::clamp(size, kMinTargetSize, kMaxTargetSize);
  if (setup.targetSize != size) setup.ld = difficultyOf(setup.targetSize, setup.targetDistance);
}

}  // namespace

void onLDChanged(TappingSetup& setup) {
  // With the pad width fixed the distance moves; with None, PadAmplitude or LD fixed the size
  // does.
  if (setup.fixed() == FixedLD::PadWidth) distanceFromSize(setup);
  else sizeFromDistance(setup);
}

void onTargetSizeChanged(TappingSetup& setup) {
  // With LD fixed the distance follows the new size; otherwise LD follows it and both lengths
  // stay.
  if (setup.fixed() == FixedLD::LD) distanceFromSize(setup);
  else setup.ld = difficultyOf(setup.targetSize, setup.targetDistance);
}

void onTargetDistanceChanged(TappingSetup& setup) {
  if (setup.fixed() == FixedLD::LD) sizeFromDistance(setup);
  else setup.ld = difficultyOf(setup.targetSize, setup.targetDistance);
}

PadLookup LoadFittsPad(const QString& description) {
  PadLookup found;
  const tables::TableDef* def = tables::Dictionary::instance().table(u"Sensor");
  // A blank description or no Sensor table returns the default lookup, not marked uncalibrated.
  if (!def || description.trimmed().isEmpty()) return found;
  // A table object of its own: the window's sensor buffer stays as it is.
  tables::TableAccess sensors(*def, ThreadContext::current());
  if (!sensors.open()) return found;
  tables::Record& r = sensors.record();
  // Cleared first, so no value from an earlier use sits beside the description.
  r.clear();
  r.setText(&r.table().requireField(u"SEN:SENSORDESCR"), description.trimmed());
  if (sensors.fetch(sensors.key(u"SEN:SensorDescrKey"))) {
    found.pad.contact = int32_t(std::trunc(r.get<double>(u"SEN:OFFSETP", 0)));
    found.pad.reference = int32_t(std::trunc(r.get<double>(u"SEN:OFFSETP", 1)));
    // Equal levels leave pad.found false and mark the lookup uncalibrated; a missed fetch leaves
    // both at their defaults.
    found.uncalibrated = found.pad.contact == found.pad.reference;
    found.pad.found = !found.uncalibrated;
  }
  sensors.close();
  return found;
}

QStringList tappingPadSensors() {
  QStringList names;
  const tables::TableDef* def = tables::Dictionary::instance().table(u"Sensor");
  if (!def) return names;
  tables::TableAccess sensors(*def, ThreadContext::current());
  if (!sensors.open()) return names;
  sensors.scan([&](tables::Record& r) {
    // Lists only rows of type kSensorFittsPad, each description trimmed.
    if (r.get<int32_t>(u"SEN:SENSORTYPE") == kSensorFittsPad)
      names.push_back(r.text(&r.table().requireField(u"SEN:SENSORDESCR")).trimmed());
    return true;
  });
  sensors.close();
  return names;
}

}  // namespace kinovar::field_test
