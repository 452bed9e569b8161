// What the force-velocity graph window shows, without its widgets: up to five sets of
// MaxPowRep1a with their measured loads from MaxPowRep1b, the curve tables drawn from their fits
// (force, power and load force against velocity, or power against external load), which of them
// the options show, the marker and the list of each set's values at the marker.
//
// Every fit is c0 + c1 v + c2 v² at the velocity v in m/s (force in N, load in the display unit).
// The tables run on a velocity grid of 200 rows of 0.05 m/s; a velocity intercept is kept within
// the grid (0 to 9.95 m/s), and a force fit that never reaches zero takes the grid's end.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "reports_strength_jump/power_maths.h"

namespace kinovar::reports_strength_jump {

inline constexpr int kMaxGraphSets = 5;
inline constexpr int kCurveRows = 200;
inline constexpr double kGridStep = 0.05;                                  // m/s per row
inline constexpr double kMaxIntercept = (kCurveRows - 1) * kGridStep;    // 9.95 m/s
inline constexpr double kSearchStep = 0.005;                              // m/s
// The colour index of set i, in every curve group and for its measured points and list row.
inline constexpr std::array<int, kMaxGraphSets> kSetColours{1, 4, 2, 0, 5};

enum class FitKind { Normal = 0, Extended = 1 };

// The velocity at which a force fit is zero: the smaller root for c2 > 0, the larger for c2 < 0,
// -c0/c1 for c2 exactly 0; kept within 0 to 9.95 m/s, 9.95 without a real root.
double velocityIntercept(const Coefficients& force);

// A measured load of a set (MaxPowRep1b).
struct MeasuredPoint {
  double force = 0;     // N
  double load = 0;      // total load, display unit
  double velocity = 0;  // m/s
};

// A MaxPowRep1a row as the window reads it.
struct GraphSetData {
  QString name, machine, testType, side;
  int32_t date = 0;
  double bodyWeight = 0;  // POWREP1A:BW, display unit
  double percentBw = 0;
  Coefficients force{}, force2{}, load{}, load2{};
  double oneRm1 = 0, oneRm2 = 0;  // total load
  std::vector<MeasuredPoint> points;
};

// Reads MaxPowRep1a by SETNO 1, 2 ... up to the first missing number or the fifth set, each with
// every MaxPowRep1b row of its number.
std::vector<GraphSetData> readGraphSets();

// The curve groups of a set, per fit: force, power and load force (total load x 9.81).
enum class CurveGroup { Force = 0, Power = 1, LoadForce = 2 };

struct GraphOptions {
  bool forceVelocity = true;  // "Force vs. &Velocity"; false: "Power vs. &External Load"
  bool correctForBw = false;  // "Correct for &Bodyweight"
  bool showMarker = true;
  bool showTests = true;
  bool showForce = true;
  bool showPower = true;
  bool showLoad = false;
  FitKind fit = FitKind::Normal;  // "&Normal line fit" / "E&xtended line fit"
};

// One row of the list below the graph (FVMarkerQueue).
struct MarkerListRow {
  QString name;
  int colour = 0;
  int32_t date = 0;
  QString condition, side;
  double bw = 0, oneRm = 0, externalLoad = 0, totalLoad = 0;
  int percentOfOneRm = 0;
  double power = 0, force = 0, velocity = 0;
};

// A curve the graph draws: its set, fit and group, its values per grid row (of velocity, or of
// the external-load column in power-load mode) and how many leading rows it shows.
struct GraphCurve {
  int set = 0;
  FitKind fit = FitKind::Normal;
  CurveGroup group = CurveGroup::Force;
  bool perBodyWeight = false;
  const std::array<double, kCurveRows>* values = nullptr;
  const std::array<double, kCurveRows>* x = nullptr;  // the velocity grid, or the set's external loads
  int shownRows = 0;
};

class ForceVelocityGraph {
 public:
  explicit ForceVelocityGraph(std::vector<GraphSetData> sets);

  int setCount() const { return int(sets_.size()); }
  const GraphSetData& set(int i) const { return sets_[size_t(i)].data; }
  double bw(int i) const { return sets_[size_t(i)].bw; }
  double bwPart(int i) const { return sets_[size_t(i)].bwPart; }
  double intercept(int i, FitKind fit) const { return sets_[size_t(i)].intercept[int(fit)]; }
  double externalOneRm(int i, FitKind fit) const;
  QString legend(int i) const;
  // The machine of the last set; empty without sets.
  QString title() const;
  // Every set has a body weight: "Correct for &Bodyweight" may be chosen.
  bool bodyWeightKnown() const { return bodyWeightKnown_; }

  // The curve tables: the velocity grid, a set's curve of one fit and group (per body weight
  // or not), and its power-load columns (rising external load by row).
  const std::array<double, kCurveRows>& velocityGrid() const { return velocity_; }
  const std::array<double, kCurveRows>& curve(int i, FitKind fit, CurveGroup group, bool perBw) const;
  const std::array<double, kCurveRows>& powerByLoad(int i, FitKind fit, bool perBw) const;
  const std::array<double, kCurveRows>& externalLoads(int i, FitKind fit) const;
  // Rows shown of a set's curves of `fit`: up to the nearest whole number to its intercept / 0.05.
  int shownRows(int i, FitKind fit) const;

  GraphOptions options;
  // Whether the four "Show" items other than the marker may be chosen (force-velocity mode).
  bool showItemsEnabled() const { return options.forceVelocity; }
  // The curves the options show.
  std::vector<GraphCurve> visibleCurves() const;

  // The marker in chart data (a velocity, or an external load in power-load mode); placed at the
  // axis origin by the first drawing.
  bool markerPlaced() const { return markerPlaced_; }
  double marker() const { return marker_; }
  void placeMarkerAt(double origin);
  // A press at `x` on a plot whose x axis runs from `left` to `right`: outside, the marker moves
  // to the nearer end and the list keeps its values; inside, every set's marker velocity becomes
  // x (force-velocity mode), or x is the picked external load and each set's velocity is sought.
  void press(double x, double left, double right);
  double markerVelocity(int i) const { return sets_[size_t(i)].markerVelocity; }
  double pickedLoad() const { return pickedLoad_; }

  // The velocity of set i at an external load on its normal total-load fit, in steps of
  // 0.005 m/s while the error falls.
  double velocityAtLoad(int i, double externalLoad) const;

  // The list row of set i at its marker velocity under the current options.
  MarkerListRow listRow(int i) const;

 private:
  struct Set {
    GraphSetData data;
    double bw = 1, bwPart = 0;
    std::array<double, 2> intercept{};
    std::array<std::array<std::array<double, kCurveRows>, 3>, 2> curves{};       // [fit][group]
    std::array<std::array<std::array<double, kCurveRows>, 3>, 2> curvesPerBw{};  // [fit][group]
    std::array<std::array<double, kCurveRows>, 2> power{}, powerPerBw{}, externalLoad{};  // [fit]
    double markerVelocity = 0;
  };
  void fillCurves(Set& set);

  std::vector<Set> sets_;
  std::array<double, kCurveRows> velocity_{};
  bool bodyWeightKnown_ = true;
  bool markerPlaced_ = false;
  double marker_ = 0;
  double pickedLoad_ = 0;
};

}  // namespace kinovar::reports_strength_jump
