// Phases of one repetition curve (power or force against time) for the rehab and load tests.
#pragma once
#include <cstdint>
#include <span>

namespace kinovar {

enum RepCurveType : int32_t {
  kRepOnePhaseUnclipped = 2,  // one positive phase, negative samples before the peak kept
  kRepRise = 3,               // isometric: rate of rise before the peak, samples unchanged
  kRepOnePhase = 12,          // one positive phase, negative samples set to 0
  kRepTwoPhase = 13,          // a negative phase followed by a positive one
};

struct RepCurveAnalysis {
  float peakValue = 0;
  float peakTime = 0;  // type 13: from the shift point to the peak
  float minimumValue = 0;
  float minimumTime = 0;
  float firstMean = 0;   // positive phase
  float secondMean = 0;  // negative phase (type 13)
  float slope = 0;       // rise per second (type 3)
  int32_t endPosition = 0;  // type 13: 1-based sample where the negative phase ends
};

// Sample m (1-based) belongs to the time m x interval. Types 2, 12 and 13 cut the curve in
// place: samples outside the analysed phases become 0. Returns 1 when analysed, 0 with all
// outputs 0 and the samples untouched for fewer than 10 samples or an unknown type.
int32_t AnalyseRepCurve(std::span<float> samples, int32_t type, float interval,
                        RepCurveAnalysis& out);

}  // namespace kinovar
