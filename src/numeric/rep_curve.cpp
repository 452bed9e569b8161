#include "numeric/rep_curve.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "numeric/regression.h"

namespace kinovar {

namespace {

constexpr int32_t kMinimumSamples = 10;
constexpr float kPeakSearchStart = -1.0e6f;
constexpr float kMinimumSearchStart = 1.0e6f;

struct Extreme {
  float value;
  size_t index = 0;  // 1-based; 0 when no sample passed the start value
};

Extreme findPeak(std::span<const float> x, size_t end) {
  Extreme peak{kPeakSearchStart};
  for (size_t i = 0; i < end; ++i)
    if (x[i] > peak.value) peak = {x[i], i + 1};
  return peak;
}

Extreme findMinimum(std::span<const float> x, size_t end) {
  Extreme minimum{kMinimumSearchStart};
  for (size_t i = 0; i < end; ++i)
    if (x[i] < minimum.value) minimum = {x[i], i + 1};
  return minimum;
}

float time(size_t index, float interval) { return float(double(index) * double(interval)); }

// Mean of the 0-based samples first .. last - 1; 0 for an empty range.
float meanOf(std::span<const float> x, size_t first, size_t last) {
  if (last <= first) return 0;
  double sum = 0;
  for (size_t i = first; i < last; ++i) sum += x[i];
  return float(sum / double(last - first));
}

// The positive phase ends at the first sample at or below 0 from the peak on: it and every later
// sample become 0. Returns the 0-based index of that sample, or the sample count when the curve
// never falls back.
size_t cutAfterPeak(std::span<float> x, size_t peakIndex) {
  size_t cut = x.size();
  for (size_t i = peakIndex > 0 ? peakIndex - 1 : 0; i < x.size(); ++i)
    if (x[i] <= 0) {
      cut = i;
      break;
    }
  for (size_t i = cut; i < x.size(); ++i) x[i] = 0;
  return cut;
}

void analyseOnePhase(std::span<float> x, bool clipNegative, float interval,
                     RepCurveAnalysis& out) {
  const Extreme peak = findPeak(x, x.size());
  if (clipNegative)
    for (float& v : x) v = std::max(v, 0.0f);
  out.peakValue = peak.value;
  out.peakTime = time(peak.index, interval);
  out.firstMean = meanOf(x, 0, cutAfterPeak(x, peak.index));
}

void analyseTwoPhase(std::span<float> x, float interval, RepCurveAnalysis& out) {
  const Extreme minimum = findMinimum(x, x.size());
  const Extreme peak = findPeak(x, x.size());
  out.minimumValue = minimum.value;
  out.minimumTime = time(minimum.index, interval);
  out.peakValue = peak.value;
  out.peakTime = time(peak.index, interval);

  // Shift point: the first sample from the minimum towards the peak that is not negative.
  size_t shift = 0;  // 1-based
  if (minimum.index > 0)
    for (size_t m = minimum.index; m <= peak.index; ++m)
      if (x[m - 1] >= 0) {
        shift = m;
        break;
      }

  // The negative phase starts after the last non-negative sample before the minimum; that
  // sample and everything before it become 0.
  std::optional<size_t> zeroed;  // 0-based
  for (size_t i = minimum.index > 1 ? minimum.index - 1 : 0; i-- > 0;)
    if (x[i] >= 0) {
      zeroed = i;
      break;
    }
  if (zeroed)
    for (size_t i = 0; i <= *zeroed; ++i) x[i] = 0;

  const size_t cut = cutAfterPeak(x, peak.index);
  if (shift == 0) return;  // no shift point: the phases are not defined
  out.endPosition = int32_t(shift);
  out.peakTime = time(peak.index, interval) - time(shift, interval);
  // The mean of the negative phase takes in the zeroed sample and the one before it.
  if (!zeroed)
    out.secondMean = meanOf(x, 0, shift - 1);
  else if (*zeroed > 0)
    out.secondMean = meanOf(x, *zeroed - 1, shift - 1);
  out.firstMean = meanOf(x, shift - 1, cut);
}

void analyseRise(std::span<const float> x, float interval, RepCurveAnalysis& out) {
  const Extreme peak = findPeak(x, x.size());
  const Extreme before = findMinimum(x, peak.index);
  out.peakValue = peak.value;
  out.peakTime = time(peak.index, interval);
  const double range = double(peak.value) - double(before.value);
  const double low = double(before.value) + 0.1 * range;
  const double high = double(before.value) + 0.9 * range;

  constexpr int32_t kRow = 640;
  std::vector<double> points(2 * std::max<size_t>(kRow, peak.index), 0.0);
  const auto row = int32_t(points.size() / 2);
  int32_t count = 0;
  for (size_t m = 1; m <= peak.index; ++m)
    if (x[m - 1] >= low && x[m - 1] <= high) {
      points[size_t(count)] = double(m) * double(interval);
      points[size_t(count + row)] = x[m - 1];
      ++count;
    }
  if (count >= 2) out.slope = float(LinearRegression(points, row, count).slope);

  const Extreme minimum = findMinimum(x, x.size());
  out.minimumValue = minimum.value;
  out.minimumTime = time(minimum.index, interval);
}

}  // namespace

int32_t AnalyseRepCurve(std::span<float> samples, int32_t type, float interval,
                        RepCurveAnalysis& out) {
  out = {};
  if (samples.size() < size_t(kMinimumSamples)) return 0;
  switch (type) {
    case kRepOnePhase: analyseOnePhase(samples, true, interval, out); return 1;
    case kRepOnePhaseUnclipped: analyseOnePhase(samples, false, interval, out); return 1;
    case kRepTwoPhase: analyseTwoPhase(samples, interval, out); return 1;
    case kRepRise: analyseRise(samples, interval, out); return 1;
    default: return 0;
  }
}

}  // namespace kinovar
