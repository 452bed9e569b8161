/*
 * Summarises one endurance test: repetitions are sorted by number, then total time, work, average
 * power, frequency, per-field means and a power-over-time regression with its fatigue indices are
 * derived.
 */
#include "reports_strength_jump/train_summary.h"

#include <algorithm>

#include "numeric/regression.h"
#include "reports_strength_jump/power_maths.h"

namespace kinovar::reports_strength_jump {

TrainSummary SummariseTrainTest(std::vector<Repetition> repetitions, double loadKg) {
  TrainSummary s;
  const size_t n = repetitions.size();
  if (n == 0) return s;
  // A stable sort keeps repetitions with equal numbers in their given order; the last one then
  // supplies the total time.
  std::stable_sort(repetitions.begin(), repetitions.end(),
                   [](const Repetition& a, const Repetition& b) { return a.repNo < b.repNo; });
  s.repetitions = uint16_t(std::min<size_t>(n, UINT16_MAX));
  const Repetition& last = repetitions.back();
  s.totalTime = last.values[kRepTime] + last.values[kRepTimeCon];
  // x values first, then y values: the point array of the regression.
  std::vector<double> points(2 * n);
  for (size_t i = 0; i < n; ++i) {
    const auto& v = repetitions[i].values;
    // Displacement is stored in cm, so dividing by 100 gives metres and the work comes out in
    // joules.
    s.totalWork += loadKg * kGravity * v[kRepDisplacement] / 100.0;
    points[i] = v[kRepTime] + v[kRepTimeCon];
    points[i + n] = v[kRepAvgP];
    for (size_t f = 1; f < v.size(); ++f) s.means[f] += v[f];
  }
  s.totalAveragePower = ratioOrZero(s.totalWork, s.totalTime);
  // Each repetition's point is its end time (TIME + TIMECON) against its average power; the fit's
  // slope is the loss in watts per second.
  const LinearFit line = LinearRegression(points, int32_t(n), int32_t(n));
  s.slope = line.slope;
  s.intercept = line.intercept;
  s.frequency = ratioOrZero(double(n), s.totalTime);
  s.wattPerSecond = line.slope;
  s.percentPerSecond = ratioOrZero(line.slope, line.intercept) * 100.0;
  s.wattPerRepetition = line.slope * s.totalTime / double(n);
  s.percentPerRepetition = ratioOrZero(s.wattPerRepetition, line.intercept) * 100.0;
  // Eccentric fields are averaged over n − 1 repetitions, or over 1 when the test has a single
  // repetition.
  const double eccentricCount = n >= 2 ? double(n - 1) : 1.0;
  for (size_t f = 1; f < s.means.size(); ++f) {
    const bool eccentric = f >= size_t(kRepFirstEccentric) && f <= size_t(kRepLastEccentric);
    s.means[f] /= eccentric ? eccentricCount : double(n);
  }
  return s;
}

}  // namespace kinovar::reports_strength_jump
