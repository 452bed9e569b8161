// The rehab window's result chart (?GRAPHREH): the first 20 listed trials as curves in their
// side's colours, aligned on the largest shift point (time 0 there), power over time or over each
// trial's own displacements for the dynamic test, force over time for the isometric test. A cell
// whose value is exactly 0 is left out of its curve (a clipped part of a power curve).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "charts/chart_model.h"
#include "multichannel_test/rehab_choices.h"
#include "multichannel_windows/rehab_trial_rows.h"

namespace kinovar::multichannel_windows {

inline constexpr int kRehabChartedTrials = 20;

enum class RehabXAxis : int32_t { Time = 1, Position = 2 };

// What RefreshRehabResults works out for the chart from the listed trials' records.
struct RehabChartData {
  int points = 0;  // N: the points on the time axis
  int offset = 0;  // A: the largest shift point of the listed rows
  std::vector<double> time;  // 0.01 s per point, 0 at the shift points
  struct Curve {
    int color = 1;
    std::vector<double> values{};     // N points
    std::vector<double> positions{};  // N points, m
    std::vector<bool> hidden{};       // N points: no sample there, or a value of exactly 0
  };
  std::vector<Curve> curves;
};

// The curve of one charted row: its record's samples (value, displacement pairs).
struct RehabChartTrial {
  const RehabRow* row = nullptr;
  int32_t samples = 0;
  std::vector<float> data{};  // 2 per sample: value, displacement
};

// The chart data of the listed rows (`trials` holds the first 20 with their samples).
RehabChartData rehabChartData(const std::vector<RehabRow>& rows, const std::vector<RehabChartTrial>& trials);
// Reads the samples of the first 20 rows from Rehab1D (a row whose record is gone has none).
std::vector<RehabChartTrial> readChartTrials(const std::vector<RehabRow>& rows);

// DrawRehabChart: the chart model; empty (nothing drawn) while there are no points.
charts::ChartModel rehabChartModel(const RehabChartData& data, multichannel_test::RehabType type, RehabXAxis axis);

}  // namespace kinovar::multichannel_windows
