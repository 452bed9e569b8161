/*
 * Cuts a flywheel velocity curve into repetitions and measures each one over a fixed set of
 * channel curves. kneeAnkleCurves gathers the channels from a loaded test as spans into its sample
 * columns, plus EMG copies scaled to mV. Those spans stay valid only while the test's columns live
 * unchanged. CutRepetitions gives each repetition's start, peak and end samples, and
 * StandardValues and AngleRangeValues read only those indices and curves. The helpers read past a
 * curve's end as 0, so a missing channel yields zeros.
 */
#include "curve_analysis/knee_ankle_analysis.h"

#include <algorithm>
#include <cmath>

#include "curve_analysis/graph_contents.h"

namespace kinovar::curve_analysis {

namespace {

// The velocity thresholds of the repetition cut, rev/s.
constexpr float kPeakVelocity = 5.0f;
constexpr float kStartVelocity = 5.0f;
constexpr float kEndVelocity = 2.0f;
// 2 pi, as the flywheel energy has always been worked out.
constexpr float kTurn = 6.283f;
// The distance a closest-value search starts from.
constexpr float kFarAway = 10000.0f;

// The first i from `from` with a rise (or fall) into the wanted side of `threshold`; n when none.
size_t firstRiseBelow(std::span<const float> v, size_t from, float threshold) {
  for (size_t i = from; i + 1 < v.size(); ++i)
    if (v[i] < v[i + 1] && v[i + 1] < threshold) return i;
  return v.size();
}
size_t firstFallAbove(std::span<const float> v, size_t from, float threshold) {
  for (size_t i = from; i + 1 < v.size(); ++i)
    if (v[i] > v[i + 1] && v[i + 1] > threshold) return i;
  return v.size();
}

// Any index outside the curve reads 0; an empty span therefore reads 0 everywhere.
float at(std::span<const float> curve, size_t i) { return i < curve.size() ? curve[i] : 0.0f; }

struct Extreme {
  float value = 0;
  size_t at = 0;
};

// The greatest (or least) value over samples [a, b] and where it first occurs; 0 at a for a
// missing curve.
template <class Better>
Extreme extremeOf(std::span<const float> curve, size_t a, size_t b, Better better) {
  // The search starts from sample a and replaces it only on a strictly better value, so the first
  // occurrence wins. On an empty curve the loop never runs and the result is 0 at a.
  Extreme e{at(curve, a), a};
  for (size_t i = a + 1; i <= b && i < curve.size(); ++i)
    if (better(curve[i], e.value)) e = {curve[i], i};
  return e;
}
Extreme maximumOf(std::span<const float> curve, size_t a, size_t b) {
  return extremeOf(curve, a, b, [](float x, float best) { return x > best; });
}
Extreme minimumOf(std::span<const float> curve, size_t a, size_t b) {
  return extremeOf(curve, a, b, [](float x, float best) { return x < best; });
}

float meanOf(std::span<const float> curve, size_t a, size_t b) {
  // The bounds may come in either order, and b is clamped to the last sample. For example, a = 8
  // and b = 20 on 10 samples average samples 8 and 9; a past the end gives 0.
  if (b < a) std::swap(a, b);
  if (a >= curve.size()) return 0;
  b = std::min(b, curve.size() - 1);
  double sum = 0;
  for (size_t i = a; i <= b; ++i) sum += curve[i];
  return float(sum / double(b - a + 1));
}

// The sample of [first, last] (walked from `first` towards `last`, either way) whose value is
// closest to `target`; the first one met wins a tie.
size_t closestSample(std::span<const float> curve, size_t first, size_t last, float target) {
  size_t best = first;
  float bestDistance = kFarAway;
  // The walk may run backwards and stops only on reaching last. Because distances start at
  // kFarAway, a target more than 10000 away from every sample leaves first as the answer.
  const int step = last >= first ? 1 : -1;
  for (size_t i = first;; i = size_t(ptrdiff_t(i) + step)) {
    const float distance = std::fabs(at(curve, i) - target);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
    if (i == last) break;
  }
  return best;
}

}  // namespace

std::vector<Repetition> CutRepetitions(std::span<const float> velocity, int most) {
  std::vector<Repetition> reps;
  // For example, velocity 0, 1, 2, 6, 7, 6, 3, 1, 1.5 gives start 0 (the rise to 1 below 5), peak
  // 4 (the fall to 6 above 5) and end 7 (the rise to 1.5 below 2), so the repetition is {0, 4, 7}.
  size_t start = firstRiseBelow(velocity, 0, kStartVelocity);
  for (int r = 0; r < most && start < velocity.size(); ++r) {
    const size_t peak = firstFallAbove(velocity, start, kPeakVelocity);
    if (peak >= velocity.size()) break;
    const size_t end = firstRiseBelow(velocity, peak, kEndVelocity);
    if (end >= velocity.size()) break;
    reps.push_back({start, peak, end});
    // Each repetition starts at the previous one's end, so neighbours share that sample.
    start = end;
  }
  return reps;
}

KneeAnkleCurves kneeAnkleCurves(const LoadedTest& test, float emgDivisor) {
  KneeAnkleCurves curves;
  const SampleQueue& q = test.curves;
  // Only a flywheel supplies velocity. Other encoders leave it empty, so the velocity and energy
  // values read 0.
  if (test.encoder == Encoder::Flywheel) curves.velocity = q.velocity;
  for (size_t slot = 0; slot < test.ad.size(); ++slot)
    if (test.ad[slot].force()) {
      curves.force = q.ad[slot];
      break;
    }
  // A default DisplayChoices has the millivolt scale, so emgFactor gives 1 / emgDivisor whatever
  // the window shows.
  DisplayChoices millivolts;
  millivolts.emgDivisor = emgDivisor;
  if (const std::optional<PowerCurve> power = powerCurveOf(test, millivolts)) curves.power = q.power[power->slot];
  // Angle channel 1 fills the knee place and channel 2 the ankle place; a negative slot means the
  // channel was not recorded.
  for (int channel : {1, 2})
    if (const int slot = test.angleSlotOf(channel); slot >= 0) {
      curves.angle[size_t(channel - 1)] = q.angle[size_t(slot)];
      curves.angularVelocity[size_t(channel - 1)] = q.angularVelocity[size_t(slot)];
    }
  for (size_t slot = 0; slot < test.emg.size(); ++slot) {
    const int channel = test.emg[slot].channel;
    // Only EMG channels 1 to 4 have a place; any other channel is left out.
    if (channel < 1 || channel > 4) continue;
    const float factor = emgFactor(test, slot, millivolts);
    std::vector<float>& mv = curves.emg[size_t(channel - 1)];
    mv.reserve(q.emg[slot].size());
    for (float raw : q.emg[slot]) mv.push_back(raw * factor);
  }
  curves.externalLoadKg = test.externalLoadKg;
  return curves;
}

std::array<float, kStandardValues> StandardValues(const KneeAnkleCurves& c, const Repetition& rep) {
  const auto [s, p, e] = rep;
  const auto& angle = c.angle;
  std::array<float, kStandardValues> v{};
  const Extreme concentricForce = maximumOf(c.force, s, p);
  const Extreme eccentricForce = maximumOf(c.force, p, e);
  const Extreme concentricPower = maximumOf(c.power, s, p);
  size_t k = 0;
  // v[0..8] holds, for the concentric force, eccentric force and concentric power peaks, each
  // peak's value followed by the knee and ankle angles at its sample.
  for (const Extreme& peak : {concentricForce, eccentricForce, concentricPower}) {
    v[k++] = peak.value;
    v[k++] = at(angle[0], peak.at);
    v[k++] = at(angle[1], peak.at);
  }
  const float velocity = maximumOf(c.velocity, s, e).value;
  // The energy uses the repetition's peak flywheel velocity as angular speed 2 pi x v. For
  // example, a load of 0.05 and v = 5 give 0.05 x 31.415^2 / 2 ≈ 24.67 at v[9], with v itself at
  // v[10].
  v[k++] = c.externalLoadKg * (velocity * kTurn) * (velocity * kTurn) / 2.0f;
  v[k++] = velocity;
  // v[11..14] holds each joint's peak angular velocity and that joint's angle at the peak, then
  // v[15..18] holds each joint's greatest and least angle.
  for (size_t joint : {0u, 1u}) {
    const Extreme peak = maximumOf(c.angularVelocity[joint], s, e);
    v[k++] = peak.value;
    v[k++] = at(angle[joint], peak.at);
  }
  for (size_t joint : {0u, 1u}) {
    v[k++] = maximumOf(angle[joint], s, e).value;
    v[k++] = minimumOf(angle[joint], s, e).value;
  }
  // v[19..22] holds the concentric EMG means of channels 1 to 4, and v[23..26] the eccentric
  // means, filling all 27 values.
  for (const std::vector<float>& emg : c.emg) v[k++] = meanOf(emg, s, p);
  for (const std::vector<float>& emg : c.emg) v[k++] = meanOf(emg, p, e);
  return v;
}

std::array<float, kAngleRangeValues> AngleRangeValues(const KneeAnkleCurves& c, const Repetition& rep,
                                                      const AngleRange& range) {
  const auto [s, p, e] = rep;
  const std::span<const float> a = c.angle[range.joint == TargetJoint::Knee ? 0 : 1];
  const float atStart = at(a, s), atEnd = at(a, e);
  // i1 is searched in the first half of the concentric phase, and i2 from i1 to halfway between i1
  // and the peak. For example, s = 0, p = 100 and i1 = 10 search samples [0, 50], then [10, 55].
  const size_t i1 = closestSample(a, s, s + (p - s) / 2, atStart + float(range.start));
  const size_t i2 = closestSample(a, i1, i1 + (p - i1) / 2, atStart + float(range.end));
  // The eccentric searches walk backwards from the end to halfway into that phase, with targets
  // taken from the angle at the end. For example, p = 100 and e = 200 search from 200 down to 150.
  const size_t eccentricLast = p + (e - p) / 2;
  const size_t i3 = closestSample(a, e, eccentricLast, atEnd + float(range.start));
  const size_t i4 = closestSample(a, e, eccentricLast, atEnd + float(range.end));

  const std::array<std::span<const float>, 11> channels{
      c.force, c.power, c.velocity, c.angle[0], c.angularVelocity[0], c.angle[1], c.angularVelocity[1],
      c.emg[0], c.emg[1], c.emg[2], c.emg[3]};
  std::array<float, kAngleRangeValues> v{};
  for (size_t k = 0; k < channels.size(); ++k) {
    v[k] = meanOf(channels[k], i1, i2);
    // Indices 0..10 hold the concentric means in channel order and 11..21 the eccentric ones.
    // Since i4 may come after i3, meanOf's swap covers either order.
    v[k + channels.size()] = meanOf(channels[k], i4, i3);
  }
  return v;
}

}  // namespace kinovar::curve_analysis
