/*
 * Sets up and fills the force-platform graphs. A fixed table gives each graph kind its title, Y
 * title, fixed legends and colours, and InitPlatformGraphKinds resets the kinds from it.
 * SetPlatformDisplayRange picks the rows between the two cursors, then rebuilds the X values and
 * every kind's curves from the loaded test, with the sway curves shifted by the reference. The
 * builders keep the legends set at initialisation and take the angle and EMG names from the test's
 * channel descriptions.
 */
#include "curve_analysis/platform_graphs.h"

#include <algorithm>

#include "curve_analysis/curve_cursors.h"
#include "platform/shown_text.h"
#include "translation/tp_str.h"

namespace kinovar::curve_analysis {

namespace {

// One row per graph kind. Colours are listed one per curve: eight for the EMG kind and two for
// each angle kind.
struct PlatformKindRow {
  int kind;
  const char* title;
  const char* yTitle;
  std::vector<const char*> legends;  // the fixed curves; the angle and EMG kinds take the test's
  std::vector<int> colours;
};

const std::vector<PlatformKindRow>& platformKindTable() {
  static const std::vector<PlatformKindRow> table{
      {kPlatformForceGraph, shownText("Vertical force"), shownText("Force[N]"), {shownText("Force")}, {1}},
      {kSwayPathGraph, shownText("Sway path of CG"), shownText("Z-position[mm]"), {}, {0}},
      {kSwayGraph, shownText("XZ-position of CG"), shownText("Sway[mm]"), {shownText("R(+) L(-)"), shownText("F(+) B(-)")}, {4, 2}},
      {kPlatformAngleGraph, shownText("Joint angle"), shownText("Angle[degrees]"), {}, {5, 0}},
      {kPlatformEmgGraph, shownText("EMGrms"), shownText("EMG[mV]"), {}, {12, 9, 2, 1, 10, 5, 4, 0}},
      {kPlatformVelocityGraph, shownText("Velocity"), shownText("Velocity[m/s]"), {shownText("Velocity")}, {2}},
      {kPlatformPowerGraph, shownText("Power"), shownText("Power[W]"), {shownText("Power")}, {4}},
      {kPlatformPositionGraph, shownText("Y-Position of CG"), shownText("Position of CG[cm]"), {shownText("Y-Position")}, {1}},
      {kPlatformAngularVelocityGraph, shownText("Angular velocity"), shownText("Angular velocity [degrees/s]"), {}, {2, 0}},
      {kPlatformAccelerationGraph, shownText("Acceleration"), shownText("Acceleration[m/s2]"), {shownText("Accel.")}, {1}},
  };
  return table;
}

GraphCurve platformCurve(const PlatformTest& test, const std::vector<float>& values, const GraphParameters& graphs,
                         const QString& name, float factor = 1, float shift = 0) {
  // Each curve is drawn against the time column, using the extremes kept for its own column.
  return displayedCurve(values, extremesOf(test.curves, values), test.curves.time, factor, graphs, name, shift);
}

}  // namespace

void InitPlatformGraphKinds(GraphParameters& graphs) {
  graphs.windowKind = 1;
  for (const PlatformKindRow& row : platformKindTable()) {
    KindGraph& kind = graphs.kind(row.kind);
    // Reset first, so no curves, titles or flags from earlier use remain.
    kind = KindGraph{};
    kind.title = translated(row.title);
    kind.yTitle = translated(row.yTitle);
    kind.colours = row.colours;
    // The sway path is the only XY plot, so it alone keeps its own X title when
    // BuildPlatformXAxisData sets the X titles of the other kinds.
    kind.xy = row.kind == kSwayPathGraph;
    if (kind.xy) kind.xTitle = translated("X-Position[mm]");
    for (const char* legend : row.legends) kind.curves.push_back(GraphCurve{.legend = translated(legend)});
  }
}

void SetPlatformDisplayRange(const PlatformTest& test, const DisplayChoices& choices, SwayReference reference,
                             const CursorState& cursors, GraphParameters& graphs) {
  // Rows are chosen first, because every builder below reads graphs.rows.
  setDisplayedRows(int32_t(test.curves.size()), cursors.cursors.index1, cursors.cursors.index2, test.curves.time,
                   graphs);
  BuildPlatformXAxisData(test, graphs);
  BuildPlatformMotionGraphData(test, reference, graphs);
  BuildPlatformAngleGraphData(test, graphs);
  BuildPlatformEmgGraphData(test, choices, graphs);
}

void BuildPlatformXAxisData(const PlatformTest& test, GraphParameters& graphs) {
  const PlatformSampleQueue& q = test.curves;
  static const std::vector<float> none;
  // Time is used unless an angle mode is chosen. An angle the test lacks gives an empty column,
  // which yields X values of 0 and a title without a description.
  const std::vector<float>* column = &q.time;
  QString title = translated("Time[s]");
  if (graphs.xAxisMode == XAxisMode::JointAngle1 || graphs.xAxisMode == XAxisMode::JointAngle2) {
    const int slot = test.angleSlotOf(graphs.xAxisMode == XAxisMode::JointAngle1 ? 1 : 2);
    column = slot >= 0 ? &q.angle[size_t(slot)] : &none;
    title = translated("Joint Angle:") + (slot >= 0 ? test.angles[size_t(slot)].description : QString());
    // Kept as the window has always drawn it: in mode 3 the range reaches 0 even when every angle
    // is negative, in mode 4 it does not.
    graphs.angleLeast = 10000;
    graphs.angleGreatest = graphs.xAxisMode == XAxisMode::JointAngle1 ? 0 : -10000;
    // The range covers every angle slot over the displayed rows, not only the slot on the X axis.
    for (size_t k = 0; k < test.angles.size(); ++k)
      for (int32_t row : graphs.rows) {
        graphs.angleLeast = std::min(graphs.angleLeast, double(q.angle[k][size_t(row - 1)]));
        graphs.angleGreatest = std::max(graphs.angleGreatest, double(q.angle[k][size_t(row - 1)]));
      }
  }
  graphs.x.clear();
  for (int32_t row : graphs.rows) {
    // Rows count from 1.
    const size_t i = size_t(row - 1);
    graphs.x.push_back(i < column->size() ? double((*column)[i]) : 0.0);
  }
  for (KindGraph& kind : graphs.kinds) {
    if (!kind.xy) kind.xTitle = title;
    // Every kind gets the number of displayed rows as its point count.
    kind.points = int32_t(graphs.rows.size());
  }
}

void BuildPlatformMotionGraphData(const PlatformTest& test, SwayReference reference, GraphParameters& graphs) {
  const PlatformSampleQueue& q = test.curves;
  // Replaces a kind's curves with a single curve, keeping the legend its first curve had, if there
  // was one.
  const auto one = [&](int kind, const std::vector<float>& values, float shift = 0) {
    KindGraph& graph = graphs.kind(kind);
    const QString legend = graph.curves.empty() ? QString() : graph.curves.front().legend;
    graph.curves = {platformCurve(test, values, graphs, legend, 1, shift)};
  };
  one(kPlatformForceGraph, q.force);
  one(kPlatformAccelerationGraph, q.acceleration);
  one(kPlatformVelocityGraph, q.velocity);
  one(kPlatformPositionGraph, q.position);
  one(kPlatformPowerGraph, q.power);
  KindGraph& sway = graphs.kind(kSwayGraph);
  const QString xLegend = sway.curves.size() > 0 ? sway.curves[0].legend : QString();
  const QString zLegend = sway.curves.size() > 1 ? sway.curves[1].legend : QString();
  // The sway curves take the reference as a shift, so with the interval means as the reference
  // they are centred on 0.
  sway.curves = {platformCurve(test, q.swayX, graphs, xLegend, 1, reference.x),
                 platformCurve(test, q.swayZ, graphs, zLegend, 1, reference.z)};
  // The sway path plots Z against X row by row, whatever the X axis mode.
  KindGraph& path = graphs.kind(kSwayPathGraph);
  GraphCurve plot;
  plot.legend = path.curves.empty() ? QString() : path.curves.front().legend;
  for (int32_t row : graphs.rows) {
    const size_t i = size_t(row - 1);
    // The path subtracts the reference itself, because it builds its points directly rather than
    // through platformCurve.
    plot.x.push_back(double(q.swayX[i]) - reference.x);
    plot.y.push_back(double(q.swayZ[i]) - reference.z);
  }
  path.curves = {std::move(plot)};
}

void BuildPlatformAngleGraphData(const PlatformTest& test, GraphParameters& graphs) {
  KindGraph& angle = graphs.kind(kPlatformAngleGraph);
  KindGraph& velocity = graphs.kind(kPlatformAngularVelocityGraph);
  angle.curves.clear();
  velocity.curves.clear();
  // The angle and angular velocity curves take the same slot's description, so both graphs list
  // the channels in slot order.
  for (size_t slot = 0; slot < test.angles.size(); ++slot) {
    const QString& name = test.angles[slot].description;
    angle.curves.push_back(platformCurve(test, test.curves.angle[slot], graphs, name));
    velocity.curves.push_back(platformCurve(test, test.curves.angularVelocity[slot], graphs, name));
  }
}

void BuildPlatformEmgGraphData(const PlatformTest& test, const DisplayChoices& choices, GraphParameters& graphs) {
  KindGraph& emg = graphs.kind(kPlatformEmgGraph);
  emg.curves.clear();
  // The Y title follows the EMG scale choice.
  emg.yTitle = translated(choices.emgScale == EmgScale::Percent ? "EMG[%]" : "EMG[mV]");
  for (size_t slot = 0; slot < test.emg.size(); ++slot) {
    const EmgSlot& channel = test.emg[slot];
    GraphCurve curve = platformCurve(test, test.curves.emg[slot], graphs, channel.description,
                                     emgFactor(test.emg, slot, choices));
    // emgShown is indexed by channel number, not by slot: with only EMG channels 3 and 5, slot 0
    // reads emgShown[2]. A hidden channel keeps its curve but carries kEmgHidden.
    curve.pointFlag = choices.emgShown[size_t(channel.channel - 1)] ? 0 : kEmgHidden;
    emg.curves.push_back(std::move(curve));
  }
}

}  // namespace kinovar::curve_analysis
