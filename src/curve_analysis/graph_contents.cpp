/*
 * Turns a loaded test's sample columns into the points the curve windows draw. SetDisplayRange
 * runs the steps in order: setDisplayedRows picks the rows shown (the whole test, or the cursor
 * interval with ten rows either side) at a step that keeps them within kMostDisplayPoints, then
 * BuildXAxisData fills the shared X values and titles, and each other builder clears and refills
 * the curves of its graph kinds. Every curve goes through displayedCurve: outside time mode one
 * value per displayed row, in time mode the least and greatest of each row's stretch of samples in
 * the order they occur, read through the column's block reduction when it matches. All builders
 * read graphs.rows, step and end, so they depend on setDisplayedRows having run first.
 */
#include "curve_analysis/graph_contents.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "curve_analysis/curve_cursors.h"
#include "numeric/person_maths.h"
#include "translation/tp_str.h"

namespace kinovar::curve_analysis {

namespace {

// Value i of a column; an unused column reads as 0.
float at(const std::vector<float>& values, size_t i) { return i < values.size() ? values[i] : 0.0f; }

// Takes the block reduction the test's queue keeps for this column, or none when the vector is not
// one of its columns, in which case the extremes are scanned; the times are always the queue's
// time column.
GraphCurve displayed(const std::vector<float>& values, float factor, const LoadedTest& test,
                     const GraphParameters& graphs, const QString& name) {
  return displayedCurve(values, extremesOf(test.curves, values), test.curves.time, factor, graphs, name);
}

// Only the curve lists are emptied; titles and the other fields of the kinds stay as the last
// build left them.
void clearKinds(GraphParameters& graphs, std::initializer_list<int> kinds) {
  for (int k : kinds) graphs.kind(k).curves.clear();
}

}  // namespace

// Builds one curve, each y being the value times factor less shift. Outside time mode x stays
// empty and the curve pairs with graphs.x by position; in time mode each displayed row gives the
// extremes of its samples up to the next displayed row (cut at graphs.end), so a peak between
// displayed rows is still drawn.
GraphCurve displayedCurve(const std::vector<float>& values, const ColumnExtremes* reduction,
                          const std::vector<float>& times, float factor, const GraphParameters& graphs,
                          const QString& name, float shift) {
  GraphCurve curve;
  curve.legend = legendOf(name);
  const bool time = graphs.xAxisMode == XAxisMode::Time;
  // Two points per row only in time mode with a step above 1: a stretch of one sample has its
  // least and greatest at one place.
  const size_t most = graphs.rows.size() * (time && graphs.step > 1 ? 2 : 1);
  curve.y.reserve(most);
  if (time) curve.x.reserve(most);
  // An unused column reads as zeros.
  const bool filled = values.size() >= size_t(graphs.end);
  const auto y = [&](float v) { return double(v) * factor - shift; };
  const auto addExtremes = [&](const Extremes& e) {
    // The extremes go in the order they occur, so x never runs back within a stretch: least at 103
    // and greatest at 97 give (times[97], greatest) then (times[103], least); one shared place
    // gives one point.
    const bool leastFirst = e.leastAt <= e.greatestAt;
    curve.x.push_back(times[leastFirst ? e.leastAt : e.greatestAt]);
    curve.y.push_back(y(leastFirst ? e.least : e.greatest));
    if (e.leastAt != e.greatestAt) {
      curve.x.push_back(times[leastFirst ? e.greatestAt : e.leastAt]);
      curve.y.push_back(y(leastFirst ? e.greatest : e.least));
    }
  };
  std::optional<Extremes> pending;  // time mode: the point whose times are read next
  for (int32_t row : graphs.rows) {
    // Rows are 1-based; first is the 0-based index of the row's sample.
    const size_t first = size_t(row - 1);
    if (!filled) {
      if (time) curve.x.push_back(times[first]);
      curve.y.push_back(0);
      continue;
    }
    if (!time) {
      curve.y.push_back(y(values[first]));
      continue;
    }
    // graphs.end, the 1-based last row, is also the 0-based end past the last sample: step 16, end
    // 40 and row 33 give samples 32 to 39, eight of them.
    const size_t end = std::min(first + size_t(graphs.step), size_t(graphs.end));
    const Extremes e = extremesIn(values, reduction, first, end);
    // A point's times are read one point later, once the next point's extremes are found: the
    // times lie anywhere in the step, and waiting for their memory cost most of the walk.
    __builtin_prefetch(&times[e.leastAt]);
    __builtin_prefetch(&times[e.greatestAt]);
    if (pending) addExtremes(*pending);
    pending = e;
  }
  // The last point found has no later point to wait for, so it is added here.
  if (pending) addExtremes(*pending);
  return curve;
}

// Rows stay within 1..n; times must hold at least n values, since timeStart and timeEnd are read
// from it at start and end.
void setDisplayedRows(int32_t n, int32_t index1, int32_t index2, const std::vector<float>& times,
                      GraphParameters& graphs) {
  // No samples: start 1 and end 0 leave rows empty and both times at 0.
  if (n == 0) {
    graphs.start = 1;
    graphs.end = 0;
    graphs.step = 1;
  } else if (graphs.zoomFull) {
    graphs.start = 1;
    graphs.end = n;
    graphs.step = RoundUpMinOne(float(n - 1) / kMostDisplayPoints);
  } else {
    // Ten rows either side of the cursors, clamped into the test: n 1000, index1 5 and index2 200
    // give start 1 and end 210.
    graphs.start = std::clamp(index1 - 10, 1, n);
    graphs.end = std::clamp(index2 + 10, graphs.start, n);
    graphs.step = RoundUpMinOne(float(graphs.end - graphs.start) / kMostDisplayPoints);
  }
  graphs.rows.clear();
  // The count cap keeps rows within kMostDisplayPoints whatever the step; the last row need not be
  // end, and in time mode its stretch still runs to end.
  for (int32_t row = graphs.start; row <= graphs.end && graphs.rows.size() < size_t(kMostDisplayPoints);
       row += graphs.step)
    graphs.rows.push_back(row);
  graphs.timeStart = n > 0 ? times[size_t(graphs.start - 1)] : 0;
  graphs.timeEnd = n > 0 ? times[size_t(graphs.end - 1)] : 0;
}

// Millivolts divide values by emgDivisor. Percent multiplies by 100 over the slot's reference, so
// a reference of 250 gives 0.4 and a value of 250 shows as 100. A zero divisor, a zero reference
// or a slot past the list gives 0, a flat curve.
float emgFactor(const std::vector<EmgSlot>& emg, size_t slot, const DisplayChoices& choices) {
  if (choices.emgScale == EmgScale::Millivolts) return choices.emgDivisor != 0 ? 1.0f / choices.emgDivisor : 0.0f;
  const int32_t reference = slot < emg.size() ? emg[slot].reference : 0;
  return reference != 0 ? 100.0f / float(reference) : 0.0f;
}

// Position columns hold metres; centimetres shows them times 100.
float positionFactor(const DisplayChoices& choices) {
  return choices.positionUnit == PositionUnit::Centimetres ? 100.0f : 1.0f;
}

// The first case that holds picks the power column and legend; a linear encoder whose calcPower
// channel has no A/D slot, or any other encoder, gives no power curve. trimmed() drops the
// trailing blank when the flywheel's channel 1 has no slot.
std::optional<PowerCurve> powerCurveOf(const LoadedTest& test, const DisplayChoices& choices) {
  const QString power = translated("Power");
  if (test.exerciseType == kExternalLoadPower) return PowerCurve{0, power};
  if (test.calculatedForce) return PowerCurve{0, power + QStringLiteral("1")};
  if (test.encoder == Encoder::Flywheel) {
    const int slot = test.adSlotOf(1);
    return PowerCurve{0, (power + u' ' + (slot >= 0 ? test.ad[size_t(slot)].description : QString())).trimmed()};
  }
  if (test.encoder == Encoder::Linear) {
    const int slot = test.adSlotOf(choices.calcPower);
    if (slot >= 0) return PowerCurve{size_t(slot), (power + u' ' + test.ad[size_t(slot)].description).trimmed()};
  }
  return std::nullopt;
}

// The rows come first because every builder after reads graphs.rows, step and end; BuildXAxisData
// also sets each kind's point count from that row count.
void SetDisplayRange(const LoadedTest& test, const DisplayChoices& choices, const CursorState& cursors,
                     GraphParameters& graphs) {
  setDisplayedRows(int32_t(test.curves.size()), cursors.cursors.index1, cursors.cursors.index2, test.curves.time,
                   graphs);
  BuildXAxisData(test, choices, graphs);
  BuildVelocityGraphData(test, choices, graphs);
  BuildForcePowerGraphData(test, choices, graphs);
  BuildAngleGraphData(test, graphs);
  BuildEmgGraphData(test, choices, graphs);
}

// X values are the column's value at each displayed row's first sample, not its extremes; an angle
// channel without a slot reads through at() as a column of zeros.
void BuildXAxisData(const LoadedTest& test, const DisplayChoices& choices, GraphParameters& graphs) {
  const SampleQueue& q = test.curves;
  const std::vector<float>* column = &q.time;
  float factor = 1;
  QString title;
  const auto angleColumn = [&](int channel) -> const std::vector<float>* {
    static const std::vector<float> none;
    const int slot = test.angleSlotOf(channel);
    return slot >= 0 ? &q.angle[size_t(slot)] : &none;
  };
  const auto angleTitle = [&](int channel) {
    const int slot = test.angleSlotOf(channel);
    return translated("Joint Angle:") + (slot >= 0 ? test.angles[size_t(slot)].description : QString());
  };
  switch (graphs.xAxisMode) {
    case XAxisMode::Time:
      title = translated("Time[s]");
      graphs.kind(kPositionGraph).yTitle =
          translated(choices.positionUnit == PositionUnit::Centimetres ? "Position[cm]" : "Position[m]");
      break;
    case XAxisMode::Distance:
      column = &q.position;
      factor = positionFactor(choices);
      title = translated(choices.positionUnit == PositionUnit::Centimetres ? "Load position[cm]" : "Position[m]");
      break;
    case XAxisMode::JointAngle1:
    case XAxisMode::JointAngle2: {
      const int channel = graphs.xAxisMode == XAxisMode::JointAngle1 ? 1 : 2;
      column = angleColumn(channel);
      title = angleTitle(channel);
      break;
    }
  }
  graphs.x.clear();
  graphs.x.reserve(graphs.rows.size());
  for (int32_t row : graphs.rows) graphs.x.push_back(double(at(*column, size_t(row - 1))) * factor);
  for (KindGraph& kind : graphs.kinds) {
    if (!kind.xy) kind.xTitle = title;
    kind.points = int32_t(graphs.rows.size());
  }
  // With no rows the bounds stay at their starting 100000 and -100000.
  if (graphs.xAxisMode == XAxisMode::Distance) {
    graphs.distanceLeast = 100000;
    graphs.distanceGreatest = -100000;
    for (double x : graphs.x) {
      graphs.distanceLeast = std::min(graphs.distanceLeast, x);
      graphs.distanceGreatest = std::max(graphs.distanceGreatest, x);
    }
  } else if (graphs.xAxisMode != XAxisMode::Time) {
    // Kept as the window has always drawn it: in mode 3 the range reaches 0 even when every angle
    // is negative, in mode 4 it does not.
    graphs.angleLeast = 10000;
    graphs.angleGreatest = graphs.xAxisMode == XAxisMode::JointAngle1 ? 0 : -10000;
    // The angle bounds span every angle column at the displayed rows, not only the column on the X
    // axis.
    for (const std::vector<float>& angle : q.angle)
      for (int32_t row : graphs.rows)
        if (size_t(row - 1) < angle.size()) {
          graphs.angleLeast = std::min(graphs.angleLeast, double(angle[size_t(row - 1)]));
          graphs.angleGreatest = std::max(graphs.angleGreatest, double(angle[size_t(row - 1)]));
        }
  }
}

// A linear encoder draws velocity in m/s and a load position curve; a flywheel draws revolutions
// per second and no position. No encoder leaves both kinds empty.
void BuildVelocityGraphData(const LoadedTest& test, const DisplayChoices& choices, GraphParameters& graphs) {
  clearKinds(graphs, {kVelocityGraph, kPositionGraph});
  if (test.encoder == Encoder::None) return;
  KindGraph& velocity = graphs.kind(kVelocityGraph);
  const bool linear = test.encoder == Encoder::Linear;
  velocity.title = translated(linear ? "Velocity" : "Flywheel Velocity");
  velocity.yTitle = translated(linear ? "Velocity[m/s]" : "Rev/s");
  velocity.curves.push_back(displayed(test.curves.velocity, 1, test, graphs, translated("Velocity")));
  if (!linear) return;
  KindGraph& position = graphs.kind(kPositionGraph);
  position.yTitle = translated(choices.positionUnit == PositionUnit::Centimetres ? "Position[cm]" : "Position[m]");
  position.curves.push_back(displayed(test.curves.position, positionFactor(choices), test, graphs, translated("Load pos")));
}

// Every power source text starts as n/a and, for each A/D slot drawn, is overwritten at index
// channel - 1 with its curve's legend.
void BuildForcePowerGraphData(const LoadedTest& test, const DisplayChoices& choices, GraphParameters& graphs) {
  clearKinds(graphs, {kForceGraph, kAccelerationGraph, kPowerGraph});
  graphs.powerSourceTexts.fill(translated("n/a"));
  const SampleQueue& q = test.curves;
  if (test.exerciseType != kExternalLoadPower) {
    for (size_t slot = 0; slot < test.ad.size(); ++slot) {
      const AdSlot& ad = test.ad[slot];
      KindGraph& kind = graphs.kind(ad.force() ? kForceGraph : kAccelerationGraph);
      // An unnamed slot is numbered within its own graph: the second unnamed force slot becomes
      // Force2.
      const QString name = !ad.description.isEmpty()
                               ? ad.description
                               : translated(ad.force() ? "Force" : "Acc") + QString::number(kind.curves.size() + 1);
      kind.curves.push_back(displayed(q.ad[slot], 1, test, graphs, name));
      graphs.powerSourceTexts[size_t(ad.channel - 1)] = kind.curves.back().legend;
    }
    // A calculated force adds q.ad[0] again as Force1, the column that smoothing kind 12 writes as
    // force.
    if (test.calculatedForce)
      graphs.kind(kForceGraph).curves.push_back(displayed(q.ad[0], 1, test, graphs, translated("Force") + QStringLiteral("1")));
  }
  if (const std::optional<PowerCurve> power = powerCurveOf(test, choices))
    graphs.kind(kPowerGraph).curves.push_back(displayed(q.power[power->slot], 1, test, graphs, power->legend));
}

// Each angle slot gives a joint angle curve and an angular velocity curve under one name, in slot
// order.
void BuildAngleGraphData(const LoadedTest& test, GraphParameters& graphs) {
  clearKinds(graphs, {kJointAngleGraph, kAngularVelocityGraph});
  for (size_t slot = 0; slot < test.angles.size(); ++slot) {
    const QString& name = test.angles[slot].description;
    graphs.kind(kJointAngleGraph).curves.push_back(displayed(test.curves.angle[slot], 1, test, graphs, name));
    graphs.kind(kAngularVelocityGraph)
        .curves.push_back(displayed(test.curves.angularVelocity[slot], 1, test, graphs, name));
  }
}

void BuildEmgGraphData(const LoadedTest& test, const DisplayChoices& choices, GraphParameters& graphs) {
  clearKinds(graphs, {kEmgGraph});
  KindGraph& emg = graphs.kind(kEmgGraph);
  emg.yTitle = translated(choices.emgScale == EmgScale::Percent ? "EMG[%]" : "EMG[mV]");
  for (size_t slot = 0; slot < test.emg.size(); ++slot) {
    const EmgSlot& channel = test.emg[slot];
    GraphCurve curve = displayed(test.curves.emg[slot], emgFactor(test, slot, choices), test, graphs, channel.description);
    // A hidden channel still gets its curve, marked kEmgHidden; emgShown is indexed by the 1-based
    // channel number.
    curve.pointFlag = choices.emgShown[size_t(channel.channel - 1)] ? 0 : kEmgHidden;
    emg.curves.push_back(std::move(curve));
  }
}

}  // namespace kinovar::curve_analysis
