#include "reports_strength_jump/force_velocity.h"

#include <cmath>

#include "core/picture.h"
#include "numeric/regression.h"

namespace kinovar::reports_strength_jump {

namespace {

// The mean R must fall by more than rounding noise to end the extension: an exact fit (every
// two-test set) has R = 1 up to rounding at every step.
constexpr double kCorrelationNoise = 1e-9;

bool sameSet(const PowerListRow& a, const ForceVelocitySetRow& ref) {
  return a.name == ref.name && a.date == ref.date && a.side == ref.side && a.testType == ref.testType;
}

// Points as the regressions take them: x values first, then y values.
struct Points {
  std::vector<double> x, y;
  void add(double px, double py) {
    x.push_back(px);
    y.push_back(py);
  }
  bool fit(Coefficients& c, double& r) const {
    std::vector<double> array(x);
    array.insert(array.end(), y.begin(), y.end());
    const int32_t n = int32_t(x.size());
    QuadraticFit out;
    if (QuadraticRegression(array, n, n, out) != kQuadraticFitted) return false;
    c = {out.c0, out.c1, out.c2};
    r = out.r;
    return true;
  }
};

double vertexOf(const Coefficients& c) { return -c[1] / (2 * c[2]); }

// ExtendFVFit: moves the zero-force point (the last one) of the force and load points to higher
// velocities while the mean correlation of the two parabolas does not fall and both vertices stay
// right of it; then fits the extended parabolas. False when a fit fails.
bool extendFit(Points force, Points load, ForceVelocityFit& fit) {
  double best = (fit.forceR + fit.loadR) / 2;
  Coefficients fc{}, lc{};
  double fr = 0, lr = 0;
  for (int step = 1; step <= kMaxExtendSteps; ++step) {
    fit.extendSteps = step;
    // From the step count, not a running sum, so the point lands where the count says.
    const double moved = fit.v0 + step * kVelocityStep;
    force.x.back() = moved;
    load.x.back() = moved;
    if (!force.fit(fc, fr) || !load.fit(lc, lr)) return false;
    const double mean = (fr + lr) / 2;
    if (best > mean + kCorrelationNoise || vertexOf(fc) < moved || vertexOf(lc) < moved) break;
    best = mean;
  }
  if (!force.fit(fit.force2, fit.force2R) || !load.fit(fit.load2, fit.load2R)) return false;
  return true;
}

// A line through nearly equal forces has a slope of rounding size and a V0 of millions of m/s;
// the scan down from it stops after this many steps (1,000 m/s) instead of running for hours.
constexpr long kMaxEstimateSteps = 100000;

// EstimateOneRMAndPower: scans the velocity down from 0.8 V0 in steps of 0.01 m/s for the first
// velocity where the fitted force no longer lifts the fitted load (the 1RM) and for the greatest
// power on each fit.
void estimate(ForceVelocityFit& fit) {
  bool rm1 = false, rm2 = false, power1 = false, power2 = false;
  double w1 = 0, w2 = 0;
  for (long k = 0;; ++k) {
    const double v = 0.8 * fit.v0 - double(k) * kVelocityStep;
    const double f1 = fitValue(fit.force, v), f2 = fitValue(fit.force2, v);
    w1 = kGravity * fitValue(fit.load, v);
    w2 = kGravity * fitValue(fit.load2, v);
    if (v <= 0 || k >= kMaxEstimateSteps) break;
    if (f1 <= w1 && !rm1) {
      fit.oneRm1 = w1 / kGravity;
      rm1 = true;
    }
    if (f2 <= w2 && !rm2) {
      fit.oneRm2 = w2 / kGravity;
      rm2 = true;
    }
    // A later, larger product still replaces the maximum after the power was marked done.
    if (f1 * v >= fit.maxPower1) {
      fit.maxPower1 = f1 * v;
      fit.maxPower1Load = w1 / kGravity;
    } else {
      power1 = true;
    }
    if (f2 * v >= fit.maxPower2) {
      fit.maxPower2 = f2 * v;
      fit.maxPower2Load = w2 / kGravity;
    } else {
      power2 = true;
    }
    if (rm1 && rm2 && power1 && power2) return;
  }
  if (!rm1) fit.oneRm1 = w1 / kGravity;
  if (!rm2) fit.oneRm2 = w2 / kGravity;
}

}  // namespace

ForceVelocitySetQueue BuildForceVelocitySets(const std::vector<PowerListRow>& rows) {
  ForceVelocitySetQueue queue;
  size_t setStart = 0;
  int32_t setNo = 0;
  ForceVelocitySetRow ref;
  // Drops the set begun at setStart unless it holds two tests at two loads.
  const auto closeSet = [&] {
    if (setStart == queue.size()) return;
    bool twoLoads = false;
    for (size_t i = setStart + 1; i < queue.size(); ++i) twoLoads = twoLoads || queue[i].load != queue[setStart].load;
    if (!twoLoads) {
      queue.resize(setStart);
      --setNo;
    }
  };
  for (const PowerListRow& row : rows) {
    if (!row.mark) continue;
    const bool startsSet = queue.size() == setStart || !sameSet(row, ref);
    if (startsSet) {
      closeSet();
      setStart = queue.size();
      ++setNo;
    } else if (!(row.load == ref.load || (row.load > ref.load && row.velocity < ref.velocity))) {
      continue;
    }
    ref = {setNo, row.testNo, row.name, row.side, row.testType, row.date, row.load, row.velocity};
    queue.push_back(ref);
  }
  closeSet();
  return queue;
}

ForceVelocityFit AnalyseForceVelocitySet(const std::vector<ForceVelocityTest>& tests) {
  ForceVelocityFit fit;
  Points force, load, velocityLoad, velocityExternal;
  for (const ForceVelocityTest& t : tests) {
    force.add(t.velocity, t.force);
    load.add(t.velocity, t.load);
    velocityLoad.add(t.load, t.velocity);
    velocityExternal.add(t.externalLoad, t.velocity);
  }
  std::vector<double> line(force.x);
  line.insert(line.end(), force.y.begin(), force.y.end());
  const int32_t n = int32_t(tests.size());
  const LinearFit straight = LinearRegression(line, n, n);
  const double v0 = -straight.intercept / straight.slope;
  if (straight.slope == 0 || !std::isfinite(v0) || v0 <= 0) return fit;
  fit.v0 = v0;
  fit.strSpeed = straight.slope;
  force.add(v0, 0);
  load.add(v0, 0);
  velocityLoad.add(0, v0);
  velocityExternal.add(0, v0);
  double unused = 0;
  if (!force.fit(fit.force, fit.forceR) || !load.fit(fit.load, fit.loadR) ||
      !velocityLoad.fit(fit.velocityLoad, unused) || !velocityExternal.fit(fit.velocityExternalLoad, unused) ||
      !extendFit(force, load, fit))
    return ForceVelocityFit{};
  estimate(fit);
  fit.fitted = true;
  return fit;
}

QString equationText(const Coefficients& c) {
  const auto sign = [](double value) { return value < 0 ? QStringLiteral(" - ") : QStringLiteral(" + "); };
  // Without thousands separators, and in full where even that does not fit: a force intercept
  // above 999.99 N is common, and a field of "#" would hide it.
  const auto number = [](const char16_t* picture, double value) {
    const QString text = formatPicture(picture, value);
    return text.contains(u'#') ? formatPicture(u"@n-_24.2", value).trimmed() : text;
  };
  const QString equation = number(u"@n-_8.2", c[2]) + QStringLiteral("V\u00B2") + sign(c[1]) +
                       number(u"@n_7.2", std::fabs(c[1])) + QStringLiteral("V") + sign(c[0]) +
                       number(u"@n_7.2", std::fabs(c[0]));
  return equation.left(32);
}

}  // namespace kinovar::reports_strength_jump
