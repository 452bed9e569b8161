// What the force plate curve window's ten graph kinds show: the kind table written into
// GraphParameters at opening (curve window kind 1; the result captions read its legends), the
// displayed range of the loaded platform test and the four builders of its curves.
#pragma once
#include "curve_analysis/graph_contents.h"
#include "curve_analysis/graph_parameters.h"
#include "curve_analysis/platform_curves.h"

namespace kinovar::curve_analysis {

struct CursorState;

enum PlatformGraphKind : int {
  kPlatformForceGraph = 1,
  kSwayPathGraph = 2,  // Z against X, the one XY kind
  kSwayGraph = 3,      // X and Z against the X axis
  kPlatformAngleGraph = 4,
  kPlatformEmgGraph = 5,
  kPlatformVelocityGraph = 6,
  kPlatformPowerGraph = 7,
  kPlatformPositionGraph = 8,
  kPlatformAngularVelocityGraph = 9,
  kPlatformAccelerationGraph = 10,
};

// The force plate window's kind table at opening: titles, axis titles, legends of the fixed
// curves, colour numbers and the XY flag of kind 2, translated; window kind 1.
void InitPlatformGraphKinds(GraphParameters& graphs);

void SetPlatformDisplayRange(const PlatformTest& test, const DisplayChoices& choices, SwayReference reference,
                             const CursorState& cursors, GraphParameters& graphs);
void BuildPlatformXAxisData(const PlatformTest& test, GraphParameters& graphs);
void BuildPlatformMotionGraphData(const PlatformTest& test, SwayReference reference, GraphParameters& graphs);
void BuildPlatformAngleGraphData(const PlatformTest& test, GraphParameters& graphs);
void BuildPlatformEmgGraphData(const PlatformTest& test, const DisplayChoices& choices, GraphParameters& graphs);

}  // namespace kinovar::curve_analysis
