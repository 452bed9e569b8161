// The tapping test's settings (subkey FittsSetup) and the index of difficulty that ties target
// size and target distance together: LD = log2(2 x distance / size), one of the three held fixed
// while a change of another recomputes the third. And the pads' sensors of the sensor register.
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "field_test/tapping_test.h"

namespace kinovar::trials {
class WindowSettings;
}

namespace kinovar::field_test {

inline constexpr int32_t kMinTargetSize = 10, kMaxTargetSize = 150;          // mm
inline constexpr int32_t kMinTargetDistance = 20, kMaxTargetDistance = 1000;  // mm
inline constexpr double kMaxLD = 10.0;

enum class FixedLD { None = 0, PadWidth = 1, PadAmplitude = 2, LD = 3 };

struct TappingSetup {
  std::array<QString, 4> padSensor{};  // the sensor description of pads 1 to 4
  int32_t fixLD = 0;                   // FixedLD
  int32_t targetSize = 60;
  int32_t targetDistance = 500;
  double ld = 0;
  int32_t duration = 10;  // s
  int32_t cycles = 10;
  int32_t side = 3;       // 1 both, 2 left, 3 right

  FixedLD fixed() const { return FixedLD(fixLD); }
};

// Binds the settings in their stored order. A missing, zero or unreadable value reads as its
// default; a Duration outside 1 to 120 s reads 10 s (0 would end a test at its first contact); an
// LD that is missing or 0 is worked out from size and distance, so a test never stores LD 0.
void bindTappingSetup(trials::WindowSettings& settings, TappingSetup& setup);

double Log2(double x);
// LD of a size and distance, rounded to the two decimals its control shows.
double difficultyOf(int32_t targetSize, int32_t targetDistance);

// The index-of-difficulty rules, on a change of LD, the target size or the target distance. A
// computed size or distance stays within its control's range, and LD is then worked out again
// from the values kept.
void onLDChanged(TappingSetup& setup);
void onTargetSizeChanged(TappingSetup& setup);
void onTargetDistanceChanged(TappingSetup& setup);

// A pad's calibration from the sensor of that description (SEN:OFFSETP[1] the contact level,
// [2] the reference level, truncated). Not found when no sensor has the description, or its two
// levels are equal (`uncalibrated`): no position can be taken on such a pad.
struct PadLookup {
  TappingPad pad;
  bool uncalibrated = false;
};
PadLookup LoadFittsPad(const QString& description);

// The descriptions of the pad sensors (type 7) in the register's order.
QStringList tappingPadSensors();

}  // namespace kinovar::field_test
