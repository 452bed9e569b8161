// Expected values computed once with numpy, scipy and statistics (tests/reference/), so the
// routines are checked against an independent implementation rather than against themselves.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace kinovar::reference {

struct MeanSdCase {
  std::vector<double> values;
  double mean, populationSd, sampleSd;
};
struct SeriesCase {
  std::vector<float> values;
  float start, interval;
  std::array<double, 13> expected;  // in the order of SeriesStats
};
struct LineCase {
  std::vector<double> x, y;
  double slope, intercept;
};
struct ParabolaCase {
  std::vector<double> x, y;
  double c0, c1, c2, r;
};
struct DeterminantCase {
  std::array<double, 9> matrix;
  double determinant;
};
struct FtCase {
  int sex, flag;
  float age, height1, height2;
  double estimate;
};
struct FormatCase {
  double value;
  const char* text;
};
struct SavgolCase {
  int np, nl, nr, ld, m;
  std::vector<double> coefficients;
};
struct SmoothCase {
  int np, nl, nr, m;
  std::vector<float> data;
  std::vector<double> smoothed;
};
struct LeastSquaresCase {
  int rows, columns;
  std::vector<double> matrix, rhs, solution;
};
struct RiseCase {
  std::vector<float> samples;
  float interval;
  double peak, peakTime, minimum, minimumTime, slope;
};

// The curve windows' smoothing and result rows (tests/curve_analysis).
struct CurveSmoothingCase {
  int rate;
  float totalLoad, externalLoad;
  std::vector<float> velocity, angle;
  struct Kind {
    int kind;
    std::vector<double> smoothed;
  };
  std::vector<Kind> kinds;
};
struct CurveRowCase {
  int rate;
  std::vector<uint16_t> words;
  int index1, index2;
  std::array<double, 11> expected;  // first, last, min, its time, max, its time, mean, SD, RMS, slope, integral
};
// The force plate's centre of pressure: a noisy sway smoothed with order 2 over nine points on the
// padded series, and the sway path of the smoothed positions.
struct SwaySmoothingCase {
  std::vector<float> x, z;
  std::vector<double> smoothedX, smoothedZ;
  double path;
};

#include "reference/numeric_reference.inc"

}  // namespace kinovar::reference
