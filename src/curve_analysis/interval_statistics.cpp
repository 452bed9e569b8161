/*
 * Turns each curve of a loaded test into one result row of statistics over the cursors' interval,
 * and records that row's first, last and mean values in the cursor state by slot. IntervalRows
 * fixes the interval once from the cursor indices and the sample times. Each add call then takes
 * one column, scales it when needed, runs SeriesStatistics and appends a row.
 * ComputeIntervalStatistics chooses which curves get rows and in what order. Its captions come
 * from the curve names already written into GraphParameters, which are empty until the graph
 * builders have filled them.
 */
#include "curve_analysis/interval_statistics.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "numeric/number_text.h"
#include "translation/tp_str.h"

namespace kinovar::curve_analysis {

namespace {

}  // namespace

IntervalRows::IntervalRows(const std::vector<float>& times, float interval, CursorState& state, ResultQueue& rows)
    : interval_(interval), state_(state), rows_(rows) {
  const int32_t samples = int32_t(times.size());
  // The cursor indices are 1-based and are clamped into 1..samples. For example, index1 = 0 and
  // index2 = 500 on 300 samples give first_ 0 and last_ 299. The clamp range is valid only because
  // there is at least one time.
  first_ = size_t(std::clamp(state.cursors.index1, 1, samples) - 1);
  last_ = size_t(std::clamp(state.cursors.index2, 1, samples) - 1);
  // The cursor times are read before the swap, so timeAt1 stays the time of cursor 1 even when
  // that cursor lies to the right of cursor 2.
  state.timeAt1 = times[first_];
  state.timeAt2 = times[last_];
  // The cursors may be in either order, but the interval is always walked forward.
  if (last_ < first_) std::swap(first_, last_);
  work_.resize(last_ - first_ + 1);
}

void IntervalRows::add(const QString& caption, const std::vector<float>& values, float factor, int slot,
                       bool hasPath, bool differenceAsMean, float shift) {
  // A column in its own unit is measured where it lies; a scaled or shifted one through the work
  // array.
  std::span<const float> interval;
  // An unscaled column that covers the whole interval is read in place, without copying. Any other
  // column is copied into work_ as value x factor - shift, and rows past the column's end read 0.
  // For example, factor 100 turns 0.25 m into 25 cm.
  if (factor == 1 && shift == 0 && last_ < values.size()) {
    interval = std::span(values).subspan(first_, work_.size());
  } else {
    for (size_t i = 0; i < work_.size(); ++i)
      work_[i] = first_ + i < values.size() ? values[first_ + i] * factor - shift : 0.0f;
    interval = work_;
  }
  ResultRow row;
  row.item = caption.left(kResultCaptionLength);
  SeriesStats stats;
  const size_t s = size_t(slot);
  // The statistics get the time of cursor 1 as the interval's start and the sample interval as the
  // spacing. On false, the row keeps its blank cells.
  const bool measured = SeriesStatistics(interval, state_.timeAt1, interval_, stats);
  if (measured) {
    FormatResultRow(stats, row);
    if (!hasPath) row.path = translated("n/a");
  }
  rows_.push_back(std::move(row));
  // A kNoSlot row is still listed; it only keeps nothing in CursorValues.
  if (slot == kNoSlot) return;
  if (measured) {
    state_.values.first[s] = stats.first;
    state_.values.last[s] = stats.last;
    // The angle rows keep the range covered rather than the mean. For example, 30 at the first
    // sample and 90 at the last give 60.
    state_.values.mean[s] = differenceAsMean ? std::fabs(stats.last - stats.first) : stats.mean;
  } else {
    // One sample has no statistics: the cells stay blank rather than show another row's.
    state_.values.first[s] = state_.values.last[s] = interval[0];
    state_.values.mean[s] = differenceAsMean ? 0.0f : interval[0];
  }
}

void FormatResultRow(const SeriesStats& stats, ResultRow& row) {
  row.y1 = FormatByMagnitude(stats.first);
  row.y2 = FormatByMagnitude(stats.last);
  row.minimum = FormatByMagnitude(stats.minimum);
  row.minimumAt = FormatByMagnitude(stats.minimumTime);
  row.maximum = FormatByMagnitude(stats.maximum);
  row.maximumAt = FormatByMagnitude(stats.maximumTime);
  row.mean = FormatByMagnitude(stats.mean);
  row.standardDeviation = FormatByMagnitude(stats.standardDeviation);
  row.rms = FormatByMagnitude(stats.rms);
  row.slope = FormatByMagnitude(stats.slope);
  row.integral = FormatByMagnitude(stats.integral);
  row.span = FormatByMagnitude(stats.span);
  row.path = FormatByMagnitude(stats.path);
}

ResultQueue ComputeIntervalStatistics(const LoadedTest& test, const DisplayChoices& choices,
                                      const GraphParameters& graphs, CursorState& state) {
  ResultQueue rows;
  const SampleQueue& q = test.curves;
  // With no samples, the queue is returned empty before IntervalRows is built, since its
  // constructor indexes the times.
  if (q.size() == 0) return rows;
  IntervalRows make(q.time, test.sampleInterval(), state, rows);

  if (test.encoder != Encoder::None)
    make.add(graphs.legend(kVelocityGraph, 1) + (test.encoder == Encoder::Linear ? "[m/s]" : "[rev/s]"), q.velocity,
             1, kVelocitySlot, false);
  if (test.encoder == Encoder::Linear)
    make.add(graphs.legend(kPositionGraph, 1) +
                 (choices.positionUnit == PositionUnit::Centimetres ? "[cm]" : "[m]"),
             q.position, positionFactor(choices), kPositionSlot, true);
  int forces = 0, accelerations = 0;
  // A/D channels are counted separately by kind. For example, channels force, acceleration, force
  // get slots 1, 81, 2 and the captions of force curve 1, acceleration curve 1 and force curve 2.
  for (size_t slot = 0; slot < test.ad.size(); ++slot) {
    if (test.ad[slot].force()) {
      ++forces;
      make.add(graphs.legend(kForceGraph, forces) + "[N]", q.ad[slot], 1, kForceSlot + forces - 1, false);
    } else {
      ++accelerations;
      make.add(graphs.legend(kAccelerationGraph, accelerations) + "[m/s2]", q.ad[slot], 1,
               kAccelerationSlot + accelerations - 1, false);
    }
  }
  // The calculated force reads A/D column 0 and writes slot kForceSlot, the same slot as the first
  // force row.
  if (test.calculatedForce) make.add(graphs.legend(kForceGraph, 1) + "[N]", q.ad[0], 1, kForceSlot, false);
  // A power row needs both a power graph with curves and a power curve chosen by powerCurveOf.
  if (!graphs.kind(kPowerGraph).curves.empty())
    if (const std::optional<PowerCurve> power = powerCurveOf(test, choices))
      make.add(graphs.legend(kPowerGraph, 1) + "[W]", q.power[power->slot], 1, kPowerSlot, false);
  for (size_t slot = 0; slot < test.angles.size(); ++slot) {
    // Angle rows show the path and keep |last - first| as their mean. Their angular velocity rows
    // follow each one directly, with the captions marked by 'a' and 'v'.
    make.add(u'a' + graphs.legend(kJointAngleGraph, int(slot) + 1) + u' ' + translated("[Deg]"), q.angle[slot], 1,
             kAngleSlot + int(slot), true, true);
    make.add(u'v' + graphs.legend(kAngularVelocityGraph, int(slot) + 1) + u' ' + translated("[Deg/s]"),
             q.angularVelocity[slot], 1, kAngularVelocitySlot + int(slot), false);
  }
  // EMG rows follow the window's mV or percent choice through emgFactor.
  for (size_t slot = 0; slot < test.emg.size(); ++slot)
    make.add(graphs.legend(kEmgGraph, int(slot) + 1), q.emg[slot], emgFactor(test, slot, choices),
             kEmgSlot + int(slot), false);
  return rows;
}

}  // namespace kinovar::curve_analysis
