// The force plate curve window's results between the cursors (ComputePlatformStatistics), the
// sway reference, the two calc buttons and the centre-of-gravity motion (CalculateCgMotion), which
// integrates the platform force between two rests at body weight into the vertical acceleration,
// velocity, power and position of the centre of gravity.
#pragma once
#include <QString>
#include <cstdint>

#include "curve_analysis/graph_parameters.h"
#include "curve_analysis/interval_statistics.h"
#include "curve_analysis/platform_curves.h"
#include "curve_analysis/platform_graphs.h"

namespace kinovar::curve_analysis {

// CursorValues slots of the platform rows besides the force (kForceSlot).
inline constexpr int kSwayXSlot = 21;
inline constexpr int kSwayZSlot = 22;

// The rows force, acceleration, velocity, position, power, X, Z (less the sway reference), angle
// and angular velocity per angle slot, EMG per slot, captions from the legends in `graphs`.
// Updates the cursor times and CursorValues slots 1, 21 and 22. No samples, no rows.
ResultQueue ComputePlatformStatistics(const PlatformTest& test, const DisplayChoices& choices, SwayReference reference,
                                      const GraphParameters& graphs, CursorState& state);

// The box "sway reference to average": checked, the interval means of X and Z (slots 21, 22);
// unchecked, (0, 0).
SwayReference swayReferenceOf(bool checked, const CursorValues& values);

// "Start calc = t1" and "End calc = t2" into the test's calculation: the row of the cursor's time,
// the force there and the mean force of the force row (CursorValues slot 1).
void setCalculationStart(PlatformTest& test, const CursorState& state);
void setCalculationEnd(PlatformTest& test, const CursorState& state);

// The mean velocity above which it is taken as a real drift of the person, not of the integration.
inline constexpr float kMostDriftVelocity = 0.1f;

// "Calculate": the six checks in order, the first that fails told through the prompt service
// (false, the curves untouched); then ACCDQ, VELDQ, POWERDQ and POSDQ between the start and the
// end row of the test's calculation, 0 outside. `weight` is the body weight in N as shown
// (editable, not stored).
bool CalculateCgMotion(PlatformTest& test, float weight);

}  // namespace kinovar::curve_analysis
