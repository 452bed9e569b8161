// The result rows of the curve windows: for every curve of the loaded test the statistics of its
// samples between the cursors, as the result list shows them and the exports and the print hand
// them on (ResultQueue), and each row's first, last and mean value kept by slot (CursorValues).
#pragma once
#include <QString>
#include <vector>

#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_contents.h"
#include "numeric/statistics.h"

namespace kinovar::curve_analysis {

// One row: the caption (curve name and unit, at most 15 characters) and 13 cells of text.
struct ResultRow {
  QString item;
  QString y1, y2;  // first and last value
  QString minimum, minimumAt, maximum, maximumAt;
  QString mean, standardDeviation, rms, slope, integral, span, path;
};
using ResultQueue = std::vector<ResultRow>;

// CursorValues slots of the rows. A row with kNoSlot keeps nothing: the force plate window keeps
// only its force, X and Z rows, whose slots 21 and 22 are the advanced window's EMG slots.
inline constexpr int kNoSlot = 0;
inline constexpr int kForceSlot = 1;          // force rows 1, 2, ...; the calculated force 1
inline constexpr int kAngleSlot = 11;         // angle rows 11, 12
inline constexpr int kEmgSlot = 21;           // EMG rows 21 .. 28
inline constexpr int kVelocitySlot = 31;
inline constexpr int kPowerSlot = 41;
inline constexpr int kPositionSlot = 51;
inline constexpr int kAngularVelocitySlot = 61;  // 61, 62
inline constexpr int kAccelerationSlot = 81;     // acceleration rows 81, 82, ...
inline constexpr int kResultCaptionLength = 15;

// The 13 cells of `row` from `stats`, each in FormatByMagnitude's form.
void FormatResultRow(const SeriesStats& stats, ResultRow& row);

// Builds result rows over the cursors' interval of a test with the sample times `times` (at least
// one), one row a curve, reusing one work array; sets the cursor times and keeps each row's first,
// last and mean in its CursorValues slot (none for kNoSlot).
class IntervalRows {
 public:
  IntervalRows(const std::vector<float>& times, float interval, CursorState& state, ResultQueue& rows);
  // The row of values x factor - shift. `hasPath`: the path cell shows the path, else "n/a".
  // `differenceAsMean`: the slot's mean is |last - first| (the angle rows).
  void add(const QString& caption, const std::vector<float>& values, float factor, int slot, bool hasPath,
           bool differenceAsMean = false, float shift = 0);

 private:
  float interval_;
  CursorState& state_;
  ResultQueue& rows_;
  size_t first_ = 0;
  size_t last_ = 0;
  std::vector<float> work_;
};

// The rows of every curve between the cursors in their fixed order (velocity, position, A/D
// channels, calculated force, power, angles with their angular velocities, EMG), the captions from
// the curve names in `graphs`. Updates the cursor times and CursorValues in `state`. An interval
// of one sample gives blank cells (its CursorValues the sample's value); no samples, no rows.
ResultQueue ComputeIntervalStatistics(const LoadedTest& test, const DisplayChoices& choices,
                                      const GraphParameters& graphs, CursorState& state);

}  // namespace kinovar::curve_analysis
