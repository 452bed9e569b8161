/*
 * Builds the data behind the force-velocity graph. readGraphSets loads up to five sets with their
 * measured points from two tables; the constructor derives each set's body-weight divisor, load
 * share and intercepts, then fillCurves fills the fixed 200-row tables for both fits. Readers such
 * as visibleCurves and the chart pick tables by the options. The marker state is shared: press
 * sets each set's marker velocity, or a picked load whose velocities are sought on the load fit,
 * and listRow evaluates the fits at that velocity. The constructor must finish before any reader,
 * since it fills every table once.
 */
#include "reports_strength_jump/fv_graph_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/picture.h"
#include "numeric/load_share.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_strength_jump {

namespace {

// The grid row (0-based) of a whole-part row number counted from 1; -1 outside the grid.
int gridIndex(int row) { return row >= 1 && row <= kCurveRows ? row - 1 : -1; }

// The coefficient field holds three elements, read into c0, c1 and c2 in that order.
Coefficients coefficientsOf(const tables::Record& r, const char16_t* label) {
  Coefficients c{};
  for (int e = 0; e < 3; ++e) c[size_t(e)] = r.get<double>(label, e);
  return c;
}

}  // namespace

// A linear fit gives -c0/c1; e.g. 2000 - 500 v gives 4 m/s. A quadratic is divided by c2 and
// solved as v² + p v + q; e.g. 2000 - 1000 v + 100 v² gives p = -10, q = 20, discriminant 5 and,
// with c2 > 0, the smaller root 5 - 2.236 ≈ 2.764.
double velocityIntercept(const Coefficients& force) {
  const auto [c0, c1, c2] = force;
  double vz = std::numeric_limits<double>::quiet_NaN();
  if (c2 == 0.0) {
    if (c1 != 0.0) vz = -c0 / c1;
  } else {
    const double p = c1 / c2, q = c0 / c2;
    const double discriminant = (p / 2) * (p / 2) - q;
    if (discriminant >= 0) vz = c2 > 0 ? -p / 2 - std::sqrt(discriminant) : -p / 2 + std::sqrt(discriminant);
  }
  // No real zero: the force stays above (or below) zero over the whole grid.
  if (!std::isfinite(vz)) return kMaxIntercept;
  // A negative root becomes 0 and a root past the grid becomes 9.95.
  return std::clamp(vz, 0.0, kMaxIntercept);
}

// Returns an empty list when either table cannot be opened; the first table is closed again if
// only the second fails.
std::vector<GraphSetData> readGraphSets() {
  std::vector<GraphSetData> sets;
  tables::TableAccess& heads = tables::TableAccess::of(u"MaxPowRep1a");
  tables::TableAccess& loads = tables::TableAccess::of(u"MaxPowRep1b");
  if (!heads.open()) return sets;
  if (!loads.open()) {
    heads.close();
    return sets;
  }
  // Set numbers run from 1; the first missing number ends the list even if higher numbers exist.
  for (int n = 1; n <= kMaxGraphSets; ++n) {
    heads.record().clear();
    heads.record().set(u"POWREP1A:SETNO", n);
    if (!heads.fetch(heads.key(u"POWREP1A:KeySetNo"))) break;
    const tables::Record& r = heads.record();
    GraphSetData set;
    set.name = r.text(heads.field(u"POWREP1A:NAME"));
    set.machine = r.text(heads.field(u"POWREP1A:MACHINE"));
    set.testType = r.text(heads.field(u"POWREP1A:TESTTYPE"));
    set.side = r.text(heads.field(u"POWREP1A:SIDE"));
    set.date = r.get<int32_t>(u"POWREP1A:DATE");
    set.bodyWeight = r.get<double>(u"POWREP1A:BW");
    set.percentBw = r.get<double>(u"POWREP1A:PERCENTBW");
    set.force = coefficientsOf(r, u"POWREP1A:FORCECOEFFS");
    set.force2 = coefficientsOf(r, u"POWREP1A:FORCECOEFFS2");
    set.load = coefficientsOf(r, u"POWREP1A:LOADCOEFFS");
    set.load2 = coefficientsOf(r, u"POWREP1A:LOADCOEFFS2");
    set.oneRm1 = r.get<double>(u"POWREP1A:ONERM1");
    set.oneRm2 = r.get<double>(u"POWREP1A:ONERM2");
    loads.record().clear();
    loads.record().set(u"POWREP1B:SETNO", n);
    // Each row the scan meets under this set number becomes one measured point, in key order.
    loads.scanInOrder(loads.key(u"POWREP1B:KeySetNo"), 1, [&](tables::Record& load) {
      set.points.push_back({load.get<double>(u"POWREP1B:FORCE"), load.get<double>(u"POWREP1B:LOAD"),
                            load.get<double>(u"POWREP1B:VELOCITY")});
      return true;
    });
    sets.push_back(std::move(set));
  }
  // Closed in the reverse order of opening.
  loads.close();
  heads.close();
  return sets;
}

ForceVelocityGraph::ForceVelocityGraph(std::vector<GraphSetData> sets) {
  // Sets past the fifth are dropped, since colours, symbols and the chart are sized for five.
  if (sets.size() > size_t(kMaxGraphSets)) sets.resize(size_t(kMaxGraphSets));
  for (GraphSetData& data : sets) {
    Set set;
    // Below 1.0 the body weight is not known: nothing is divided by it and no part of it is load.
    const bool known = data.bodyWeight >= 1.0;
    // Stays true only if every set has a body weight; with no sets it stays true.
    bodyWeightKnown_ = bodyWeightKnown_ && known;
    set.bw = known ? data.bodyWeight : 1.0;
    // The part of the body weight counted as load comes from loadShare on the body weight and
    // percentBw; it is later subtracted from total loads to give external loads.
    set.bwPart = known ? loadShare(0.0, data.bodyWeight, data.percentBw).share : 0.0;
    // Intercepts must be set before fillCurves, which bounds its rows by them.
    set.intercept = {velocityIntercept(data.force), velocityIntercept(data.force2)};
    set.data = std::move(data);
    fillCurves(set);
    sets_.push_back(std::move(set));
  }
}

void ForceVelocityGraph::fillCurves(Set& set) {
  const double vzn = set.intercept[0], vze = set.intercept[1];
  // The rows of the power-load columns run downwards as the velocity rises, so that they are
  // ordered by rising load. With the intercepts within the grid they stay within its 200 rows.
  const int rowsFrom[2] = {int(std::floor(vzn / kGridStep + 2.0)), int(std::floor(vze / kGridStep + 2.0))};
  for (int h = 1; h <= kCurveRows; ++h) {
    const double v = (h - 1) * kGridStep;
    // The loop ends at the extended intercept or when the extended column has no row left, so rows
    // past that keep their initial zero.
    if (!(v < vze && rowsFrom[1] - h >= 1)) break;
    for (FitKind fit : {FitKind::Normal, FitKind::Extended}) {
      const int f = int(fit);
      // The normal fit is filled only up to its own intercept; its later rows keep zero.
      if (fit == FitKind::Normal && v > vzn) continue;
      const Coefficients& forceFit = fit == FitKind::Normal ? set.data.force : set.data.force2;
      const Coefficients& loadFit = fit == FitKind::Normal ? set.data.load : set.data.load2;
      // Force and load fits are clamped at 0, so a fit that turns negative past its zero draws as
      // 0.
      const double force = std::max(0.0, fitValue(forceFit, v));
      const double power = v * force;
      // The load fit is in the display unit; times kGravity it becomes a force.
      const double loadForce = std::max(0.0, fitValue(loadFit, v)) * kGravity;
      const double values[3] = {force, power, loadForce};
      for (int g = 0; g < 3; ++g) {
        set.curves[size_t(f)][size_t(g)][size_t(h - 1)] = values[g];
        set.curvesPerBw[size_t(f)][size_t(g)][size_t(h - 1)] = values[g] / set.bw;
      }
      if (const int row = gridIndex(rowsFrom[f] - h); row >= 0) {
        set.power[size_t(f)][size_t(row)] = power;
        set.powerPerBw[size_t(f)][size_t(row)] = power / set.bw;
        // Total load from the fit minus the body-weight part, e.g. 100 total with 40 counted from
        // the body weight gives 60.
        set.externalLoad[size_t(f)][size_t(row)] = loadForce / kGravity - set.bwPart;
      }
    }
    // The grid is shared by all sets, so it ends up as long as the set that ran furthest; rows
    // beyond stay 0.
    velocity_[size_t(h - 1)] = v;
  }
}

double ForceVelocityGraph::externalOneRm(int i, FitKind fit) const {
  const Set& s = sets_[size_t(i)];
  return (fit == FitKind::Normal ? s.data.oneRm1 : s.data.oneRm2) - s.bwPart;
}

QString ForceVelocityGraph::legend(int i) const {
  const GraphSetData& d = sets_[size_t(i)].data;
  return d.name.trimmed() + QStringLiteral(", ") + formatPicture(u"@D6", d.date) + QStringLiteral(", ") +
         d.testType.trimmed() + QStringLiteral(", ") + d.side.trimmed();
}

// Machine text is cut to 32 characters.
QString ForceVelocityGraph::title() const { return sets_.empty() ? QString() : sets_.back().data.machine.left(32); }

const std::array<double, kCurveRows>& ForceVelocityGraph::curve(int i, FitKind fit, CurveGroup group, bool perBw) const {
  const Set& s = sets_[size_t(i)];
  return (perBw ? s.curvesPerBw : s.curves)[size_t(fit)][size_t(group)];
}

const std::array<double, kCurveRows>& ForceVelocityGraph::powerByLoad(int i, FitKind fit, bool perBw) const {
  const Set& s = sets_[size_t(i)];
  return (perBw ? s.powerPerBw : s.power)[size_t(fit)];
}

const std::array<double, kCurveRows>& ForceVelocityGraph::externalLoads(int i, FitKind fit) const {
  return sets_[size_t(i)].externalLoad[size_t(fit)];
}

// E.g. an intercept of 2.0 shows 40 rows (velocities 0 to 1.95); the clamp keeps 0 to 200.
int ForceVelocityGraph::shownRows(int i, FitKind fit) const {
  return std::clamp(int(std::lround(intercept(i, fit) / kGridStep)), 0, kCurveRows);
}

// Power-load mode gives one power curve per set over its external loads; force-velocity mode gives
// up to three per set, in force, power, load order, over the shared grid. Curves of one set stay
// adjacent, which the chart's legend naming relies on.
std::vector<GraphCurve> ForceVelocityGraph::visibleCurves() const {
  std::vector<GraphCurve> curves;
  const FitKind fit = options.fit;
  const bool perBw = options.correctForBw;
  for (int i = 0; i < setCount(); ++i) {
    const int rows = shownRows(i, fit);
    if (!options.forceVelocity) {
      curves.push_back({i, fit, CurveGroup::Power, perBw, &powerByLoad(i, fit, perBw), &externalLoads(i, fit), rows});
      continue;
    }
    const std::pair<bool, CurveGroup> groups[] = {{options.showForce, CurveGroup::Force},
                                                  {options.showPower, CurveGroup::Power},
                                                  {options.showLoad, CurveGroup::LoadForce}};
    for (const auto& [shown, group] : groups)
      if (shown) curves.push_back({i, fit, group, perBw, &curve(i, fit, group, perBw), &velocity_, rows});
  }
  return curves;
}

void ForceVelocityGraph::placeMarkerAt(double origin) {
  marker_ = origin;
  markerPlaced_ = true;
}

// A press outside the axis only moves the marker to the nearer end; marker velocities and the
// picked load keep their values, so the list does not change.
void ForceVelocityGraph::press(double x, double left, double right) {
  markerPlaced_ = true;
  if (x < left || x > right) {
    marker_ = x < left ? left : right;
    return;
  }
  marker_ = x;
  if (options.forceVelocity) {
    for (Set& s : sets_) s.markerVelocity = x;
  } else {
    pickedLoad_ = x;
    // In power-load mode the same external load maps to a different velocity for each set.
    for (int i = 0; i < setCount(); ++i) sets_[size_t(i)].markerVelocity = velocityAtLoad(i, x);
  }
}

double ForceVelocityGraph::velocityAtLoad(int i, double externalLoad) const {
  const Set& s = sets_[size_t(i)];
  // E.g. a normal intercept of 2.0 m/s gives 400 steps of 0.005.
  const long steps = std::lround(s.intercept[0] / kSearchStep);
  // best starts at 10000, so an error of 10000 or more at velocity 0 returns 0 at once.
  double best = 10000.0, previous = 0.0;
  for (long n = 0; n < steps; ++n) {
    const double k = n * kSearchStep;
    const double error = std::fabs(externalLoad - (fitValue(s.data.load, k) - s.bwPart));
    // The first step whose error does not fall, or is NaN, ends the walk at the step before it.
    if (!(error < best)) return previous;
    best = error;
    previous = k;
  }
  // If the error keeps falling up to the intercept, the intercept's step count is returned.
  return steps * kSearchStep;
}

MarkerListRow ForceVelocityGraph::listRow(int i) const {
  const Set& s = sets_[size_t(i)];
  const bool normal = options.fit == FitKind::Normal;
  // Set by press; it starts at 0 until the first press inside the axis.
  const double v = s.markerVelocity;
  const double divisor = options.correctForBw ? s.bw : 1.0;
  MarkerListRow row;
  row.name = s.data.name.left(20);
  row.colour = kSetColours[size_t(i)];
  row.date = s.data.date;
  row.condition = s.data.testType;
  row.side = s.data.side;
  row.bw = s.bw;
  // Force is clamped at 0 and divided by the body weight when correcting, so power below is per
  // body weight then too.
  row.force = std::max(0.0, fitValue(normal ? s.data.force : s.data.force2, v)) / divisor;
  row.power = row.force * v;
  if (options.forceVelocity) {
    row.totalLoad = std::max(0.0, fitValue(normal ? s.data.load : s.data.load2, v));
    row.externalLoad = row.totalLoad - s.bwPart;
  } else {
    // In power-load mode the picked load is used as is, and its total adds the body-weight part
    // back.
    row.externalLoad = pickedLoad_;
    row.totalLoad = pickedLoad_ + s.bwPart;
  }
  row.velocity = v;
  row.oneRm = externalOneRm(i, options.fit);
  // The whole part of the share, 0 where there is no 1RM to share.
  const double share = ratioOrZero(row.totalLoad * 100, row.oneRm + s.bwPart);
  // Truncated and clamped to the 16-bit range; a non-finite share shows as 0.
  row.percentOfOneRm = std::isfinite(share) ? int(std::clamp(std::trunc(share), -32768.0, 32767.0)) : 0;
  return row;
}

}  // namespace kinovar::reports_strength_jump
