// What the flywheel window's bar chart shows: in the Normal kind a bar per repetition of the list,
// in the History kind a bar per day of the training log (the first labelled with its date, the
// others with their days since it); both in the bar colour on the chosen background, with the
// person's reference level and 80 % of it as dashed lines when asked for.
#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "charts/chart_model.h"
#include "field_test/spin_detector.h"
#include "field_test/spin_save.h"

namespace kinovar::field_windows {

enum class SpinGraph { Normal = 1, History = 2 };

// The most bars the chart shows.
inline constexpr size_t kMostSpinBars = 500;

struct SpinChartOf {
  SpinGraph kind = SpinGraph::History;
  field_test::SpinMeasure measure = field_test::SpinMeasure::Power;
  const std::vector<field_test::SpinRepetition>& rows;
  const std::vector<field_test::SpinLogDay>& days;
  int barColour = 1;
  int background = 7;
  std::optional<float> referenceLevel{};  // the lines, when shown
};

// The History labels: the first day as month/day/year, the others as days since it.
std::vector<QString> spinHistoryLabels(const std::vector<field_test::SpinLogDay>& days);

// An empty model (no bar) when there is nothing to show. Titles are translated here.
charts::ChartModel spinChartModel(const SpinChartOf& chart);

}  // namespace kinovar::field_windows
