/*
 * Turns a loaded force plate test into result rows between the cursors, and derives the
 * centre-of-gravity motion curves from its force column. ComputePlatformStatistics feeds each
 * curve through IntervalRows, with captions built from the legends held in GraphParameters. The
 * two calc buttons copy the cursor row and the force row's cursor values into the test's
 * CgCalculation. This means setCalculationStart and setCalculationEnd read what the last
 * statistics pass left in those slots. CalculateCgMotion then checks that calculation against the
 * body weight and, if it passes, rewrites the acceleration, velocity, power and position columns.
 */
#include "curve_analysis/platform_results.h"

#include <algorithm>
#include <cmath>

#include "core/picture.h"
#include "platform/prompt.h"
#include "translation/tp_str.h"

namespace kinovar::curve_analysis {

namespace {

// Standard gravity in m/s²; the mean force divided by it gives the body mass in kg.
constexpr double kCgGravity = 9.81;

// The first failing check's message, empty when all pass.
QString calculationRefusal(const CgCalculation& c, int32_t n, float weight) {
  // True when the weight lies within the share on either side of the force: with weight 700 N and
  // share 0.02, forces from about 686.3 N to 714.3 N pass.
  const auto near = [weight](double force, double share) {
    return force * (1 - share) <= weight && weight <= force * (1 + share);
  };
  // The weight in the n7.1 picture, trimmed, with its unit, appended to the two force messages.
  const QString shownWeight = u' ' + shownPicture(u"n7.1", weight).trimmed() + u' ' + QStringLiteral("[N]");
  // Indices count rows from 1, and the checks run in this order with the first failure winning, so
  // an out-of-range start is reported before a reversed interval.
  if (c.startIndex < 1 || c.startIndex > n) return translated("Set calculation start position");
  if (c.startIndex >= c.endIndex) return translated("Set calculation interval");
  if (c.endIndex > n) return translated("Set calculation end position");
  if (!near(c.startForce, 0.02)) return translated("Force at startposition must be close to") + shownWeight;
  if (!near(c.endForce, 0.02)) return translated("Force at end position must be close to") + shownWeight;
  // The mass divides: a mean force or a weight not above 0 describes no interval to integrate.
  if (!near(c.meanForce, 0.1) || c.meanForce <= 0 || weight <= 0) return translated("Force interval not consistent");
  return {};
}

}  // namespace

ResultQueue ComputePlatformStatistics(const PlatformTest& test, const DisplayChoices& choices, SwayReference reference,
                                      const GraphParameters& graphs, CursorState& state) {
  ResultQueue rows;
  const PlatformSampleQueue& q = test.curves;
  // Only the force, X and Z rows keep their values: the sway reference and the sway plot's cursor
  // marks read slots 21 and 22, which another row would overwrite.
  if (q.size() == 0) return rows;
  // IntervalRows reads the time column and the sample interval, and writes into the cursor state
  // and the rows as each curve is added.
  IntervalRows make(q.time, test.sampleInterval(), state, rows);
  const auto caption = [&](int kind, int curve, const QString& unit) {
    return graphs.legend(kind, curve) + u' ' + unit;
  };
  // The force row fills kForceSlot, which setCalculationStart and setCalculationEnd read back.
  make.add(caption(kPlatformForceGraph, 1, QStringLiteral("[N]")), q.force, 1, kForceSlot, false);
  make.add(caption(kPlatformAccelerationGraph, 1, QStringLiteral("[m/s2]")), q.acceleration, 1, kNoSlot,
           false);
  make.add(caption(kPlatformVelocityGraph, 1, QStringLiteral("[m/s]")), q.velocity, 1, kNoSlot, false);
  make.add(caption(kPlatformPositionGraph, 1, QStringLiteral("[cm]")), q.position, 1, kNoSlot, true);
  make.add(caption(kPlatformPowerGraph, 1, QStringLiteral("[W]")), q.power, 1, kNoSlot, false);
  // X and Z are curves 1 and 2 of the sway graph; their interval means land in slots 21 and 22,
  // where swayReferenceOf reads them, and the reference component is passed along with each.
  make.add(caption(kSwayGraph, 1, QStringLiteral("[mm]")), q.swayX, 1, kSwayXSlot, true, false, reference.x);
  make.add(caption(kSwayGraph, 2, QStringLiteral("[mm]")), q.swayZ, 1, kSwayZSlot, true, false, reference.z);
  // Legend curve numbers count from 1 by angle slot.
  for (size_t slot = 0; slot < test.angles.size(); ++slot) {
    const int curve = int(slot) + 1;
    make.add(caption(kPlatformAngleGraph, curve, translated("[Deg]")), q.angle[slot], 1, kNoSlot, true);
    make.add(caption(kPlatformAngularVelocityGraph, curve, translated("[Deg/s]")), q.angularVelocity[slot], 1,
             kNoSlot, false);
  }
  // EMG rows take their scale from emgFactor for the slot and the display choices, and their
  // captions carry no unit.
  for (size_t slot = 0; slot < test.emg.size(); ++slot)
    make.add(graphs.legend(kPlatformEmgGraph, int(slot) + 1), q.emg[slot], emgFactor(test.emg, slot, choices),
             kNoSlot, false);
  return rows;
}

SwayReference swayReferenceOf(bool checked, const CursorValues& values) {
  if (!checked) return {};
  return {values.mean[kSwayXSlot], values.mean[kSwayZSlot]};
}

void setCalculationStart(PlatformTest& test, const CursorState& state) {
  CgCalculation& calculation = test.calculation;
  // The cursor time divided by the sample interval gives the 1-based row: at 0.005 s per sample,
  // t1 = 1.2 s gives row 240.
  calculation.startIndex = int32_t(std::lround(state.cursors.t1 / test.sampleInterval()));
  // Both buttons overwrite the mean force, so the interval shown at the last press decides the
  // mass CalculateCgMotion uses.
  calculation.meanForce = state.values.mean[kForceSlot];
  calculation.startForce = state.values.first[kForceSlot];
}

void setCalculationEnd(PlatformTest& test, const CursorState& state) {
  CgCalculation& calculation = test.calculation;
  calculation.endIndex = int32_t(std::lround(state.cursors.t2 / test.sampleInterval()));
  calculation.meanForce = state.values.mean[kForceSlot];
  calculation.endForce = state.values.last[kForceSlot];
}

bool CalculateCgMotion(PlatformTest& test, float weight) {
  const CgCalculation& c = test.calculation;
  PlatformSampleQueue& q = test.curves;
  const int32_t n = int32_t(q.size());
  if (const QString refusal = calculationRefusal(c, n, weight); !refusal.isEmpty()) {
    PromptService::tell(refusal);
    return false;
  }
  // Zero-based rows of the interval, inclusive at both ends; the refusal checks ensure 0 <= s < e
  // < n.
  const size_t s = size_t(c.startIndex - 1), e = size_t(c.endIndex - 1);
  const double dt = test.sampleInterval();
  // The mean force over the cursor interval is taken as body weight: 686.7 N gives 70 kg.
  const double mass = c.meanForce / kCgGravity;
  // Net acceleration is force minus weight, over mass: 756.7 N at 70 kg gives 1 m/s².
  const auto accelerationAt = [&](size_t i) { return (double(q.force[i]) - c.meanForce) / mass; };
  // The interval's mean acceleration is taken off before integrating, so a constant offset does
  // not grow into a velocity ramp.
  double meanAcceleration = 0;
  for (size_t i = s; i <= e; ++i) meanAcceleration += accelerationAt(i);
  meanAcceleration /= double(e - s + 1);

  // All four columns are reset to n zeros, so rows outside the interval read 0 and earlier results
  // are replaced.
  for (std::vector<float>* column : {&q.acceleration, &q.velocity, &q.power, &q.position})
    column->assign(size_t(n), 0.0f);
  double v = 0, velocitySum = 0;
  for (size_t i = s; i <= e; ++i) {
    // Each row adds its acceleration times the sample interval.
    v += (accelerationAt(i) - meanAcceleration) * dt;
    q.velocity[i] = float(v);
    // The power keeps the velocity before the drift of the mean is taken off.
    q.power[i] = float(v * q.force[i]);
    // The stored acceleration keeps the mean that the velocity integration removed.
    q.acceleration[i] = float(accelerationAt(i));
    velocitySum += q.velocity[i];
  }
  double meanVelocity = velocitySum / double(e - s + 1);
  // A larger mean is the person moving, not drift of the integration.
  if (std::fabs(meanVelocity) > kMostDriftVelocity) meanVelocity = 0;
  double p = 0;
  for (size_t i = s; i <= e; ++i) {
    q.velocity[i] = float(q.velocity[i] - meanVelocity);
    // Position is in cm: at 0.5 m/s and 0.001 s per sample, each row adds 0.05 cm.
    p += dt * 100 * q.velocity[i];
    q.position[i] = float(p);
  }
  // Each rewritten column passes through reduceColumn only after all four are complete.
  for (const std::vector<float>* column : {&q.acceleration, &q.velocity, &q.power, &q.position})
    reduceColumn(q, *column);
  return true;
}

}  // namespace kinovar::curve_analysis
