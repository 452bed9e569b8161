/*
 * Binds each flywheel setting to its key with a default and a range, so the test window and the
 * report window load and keep the same values.
 */
#include "field_test/spin_setup.h"

#include <limits>

#include "trials/window_settings.h"

namespace kinovar::field_test {

void bindSpinSetup(trials::WindowSettings& settings, SpinSetup& s) {
  constexpr int32_t most = std::numeric_limits<int32_t>::max();
  constexpr int32_t least = std::numeric_limits<int32_t>::min();
  // The two flags take the whole int32 range as their bounds, so no stored value of theirs falls
  // back to the default; the other integers need at least 1.
  settings.bind(QStringLiteral("AutoSave"), &s.autoSave, 0, least, most);
  settings.bind(QStringLiteral("SetPause"), &s.setPause, 60, 1, most);
  settings.bind(QStringLiteral("Sensor"), &s.sensor, QString());
  settings.bind(QStringLiteral("BarCol"), &s.barColour, 1, 1, most);
  settings.bind(QStringLiteral("BackgroundCol"), &s.background, 7, 1, most);
  settings.bind(QStringLiteral("FirstAsRef"), &s.firstAsRef, 0, least, most);
  settings.bind(QStringLiteral("SpinFilter"), &s.spinFilter, 3.0F, 1.0F, std::numeric_limits<float>::max());
  settings.bind(QStringLiteral("GroupPos"), &s.groupPos, 1, 1, most);
}

}  // namespace kinovar::field_test
