// The flywheel settings, subkey VuVeSpinSetup, which the flywheel test window and the flywheel
// report window share: bound on the window's WindowSettings in their stored order, each missing
// or too small value read as its default.
#pragma once
#include <QString>
#include <cstdint>

namespace kinovar::trials {
class WindowSettings;
}

namespace kinovar::field_test {

struct SpinSetup {
  int32_t autoSave = 0;
  int32_t setPause = 60;       // s between set starts
  QString sensor;              // the rotary encoder's description
  int32_t barColour = 1;       // colour index
  int32_t background = 7;      // colour index
  int32_t firstAsRef = 0;      // the reference lines on the chart
  float spinFilter = 3.0F;     // rev/s a peak must exceed
  int32_t groupPos = 1;        // the row of the group list chosen at opening
};

void bindSpinSetup(trials::WindowSettings& settings, SpinSetup& setup);

}  // namespace kinovar::field_test
