// The knee and ankle analysis of flywheel exercises, without the workbook: a loaded advanced
// test's flywheel velocity cut into repetitions, and each repetition's values, either the peaks
// of the standard report or the means inside a joint-angle range. knee_ankle_excel.h writes them.
#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "curve_analysis/loaded_test.h"

namespace kinovar::curve_analysis {

enum class KneeAnkleReport : int { Standard = 1, WithinAngleRange = 2 };
enum class MuscleSet : int { Thigh = 1, Calf = 2 };
enum class TargetJoint : int { Knee = 1, Ankle = 2 };

inline constexpr int kStandardValues = 27;
inline constexpr int kAngleRangeValues = 22;

// One repetition's samples (0-based): its start, the velocity peak that ends the concentric
// phase, and its end.
struct Repetition {
  size_t start = 0;
  size_t peak = 0;
  size_t end = 0;
};

// The flywheel velocity (rev/s) cut into at most `most` repetitions. The first starts where the
// velocity first rises while below 5; each peak is the first fall after its start while above 5,
// each end the first rise after the peak while below 2, and the next repetition starts there.
// The searches stop at the last sample: a repetition whose peak or end is not found ends the list.
std::vector<Repetition> CutRepetitions(std::span<const float> velocity, int most);

// The curves the analysis reads, each taken from its named channel; a missing channel is empty
// and gives 0.
struct KneeAnkleCurves {
  std::span<const float> velocity{};  // flywheel, rev/s
  std::span<const float> force{};     // the first force channel, N
  std::span<const float> power{};     // W
  std::array<std::span<const float>, 2> angle{};            // knee (angle 1), ankle (angle 2), degrees
  std::array<std::span<const float>, 2> angularVelocity{};  // degrees/s
  std::array<std::vector<float>, 4> emg{};                  // EMG channels 1 to 4 in mV
  float externalLoadKg = 0;  // as stored: the flywheel's moment of inertia
};

// The curves of a loaded test by channel, EMG scaled to mV by `emgDivisor` raw words per mV.
KneeAnkleCurves kneeAnkleCurves(const LoadedTest& test, float emgDivisor);

// The 27 values of the standard report for one repetition (peaks, the angles where they occur,
// the flywheel energy, the EMG means of both phases).
std::array<float, kStandardValues> StandardValues(const KneeAnkleCurves& curves, const Repetition& rep);

struct AngleRange {
  TargetJoint joint = TargetJoint::Knee;
  int start = 0;  // degrees from the angle at the start (concentric) or the end (eccentric)
  int end = 10;
};

// The 22 means inside the angle range: 11 channels over the concentric window, then the same 11
// over the eccentric window, each found by closest-value searches (the first sample met wins).
std::array<float, kAngleRangeValues> AngleRangeValues(const KneeAnkleCurves& curves, const Repetition& rep,
                                                      const AngleRange& range);

}  // namespace kinovar::curve_analysis
