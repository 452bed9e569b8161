/*
 * Builds the rehab result chart. readChartTrials fetches the samples of up to 20 listed rows from
 * Rehab1D by test number. rehabChartData lines these trials up so that every trial's shift point
 * lands on the same point, and rehabChartModel turns that into a chart model. Each trial keeps a
 * pointer into the caller's rows, so that vector must outlive the trials and stay unchanged.
 */
#include "multichannel_windows/rehab_chart.h"

#include <algorithm>

#include "platform/prompt.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::multichannel_windows {
namespace {

using multichannel_test::kRehabSamples;
using multichannel_test::RehabType;

}  // namespace

std::vector<RehabChartTrial> readChartTrials(const std::vector<RehabRow>& rows) {
  std::vector<RehabChartTrial> trials;
  tables::TableAccess& table = tables::TableAccess::of(u"Rehab1D");
  // A table that does not open gives no trials, and so a chart with no points.
  if (!table.open()) return trials;
  const tables::KeyDef* byNumber = table.key(u"REH1D:KEYTESTNO");
  const tables::FieldDef* data = table.field(u"REH1D:DATA");
  const size_t charted = std::min(rows.size(), size_t(kRehabChartedTrials));
  for (size_t q = 0; q < charted; ++q) {
    RehabChartTrial trial{.row = &rows[q]};
    table.record().clear();
    table.record().set(u"REH1D:TESTNO", rows[q].testNo);
    // A row whose record is not found is still pushed, with 0 samples.
    if (table.fetch(byNumber)) {
      const tables::Record& r = table.record();
      // The count is clamped to 0..kRehabSamples. DATA is read by index, with the value at 2i and
      // the displacement at 2i+1.
      trial.samples = std::clamp(r.get<int32_t>(u"REH1D:SAMPLES"), 0, kRehabSamples);
      trial.data.resize(size_t(2 * trial.samples));
      for (int i = 0; i < 2 * trial.samples; ++i) trial.data[size_t(i)] = r.get<float>(data, i);
    }
    trials.push_back(std::move(trial));
  }
  table.close();
  return trials;
}

RehabChartData rehabChartData(const std::vector<RehabRow>& rows, const std::vector<RehabChartTrial>& trials) {
  RehabChartData chart;
  // The offset is taken over all rows, not only the charted ones.
  for (const RehabRow& row : rows) chart.offset = std::max(chart.offset, row.shiftPoint);
  const int a = std::clamp(chart.offset, 0, kRehabSamples);
  int after = 0;  // the largest (SAMPLES - SHIFTPOINT) of the charted rows
  for (const RehabChartTrial& t : trials) after = std::max(after, t.samples - t.row->shiftPoint);
  // Example, with kRehabSamples at least 70: a = 30 and one trial with shift point 10 and 50
  // samples give after = 40 and 70 points.
  chart.points = trials.empty() ? 0 : std::clamp(a + after, 0, kRehabSamples);
  const auto n = size_t(chart.points);
  chart.time.resize(n);
  // 100 samples a second (kRehabInterval), worked out in double so that whole steps stay exact.
  // Point k holds sample k + 1 - a + SHIFTPOINT (samples count from 1), so a trial's shift-point
  // sample lies at time 0 and the first sample of a single rise at 0.01 s, where the analysis
  // times it.
  for (size_t k = 0; k < n; ++k) chart.time[k] = (double(k) + 1 - a) / 100.0;
  for (const RehabChartTrial& t : trials) {
    RehabChartData::Curve curve{.color = rehabCurveColour(*t.row)};
    curve.values.assign(n, 0);
    curve.positions.assign(n, 0);
    curve.hidden.assign(n, true);
    // For that trial shift is 20, so its samples fill points 20 to 69 and points 0 to 19 stay
    // hidden.
    const int shift = a - t.row->shiftPoint;
    for (int i = 0; i < t.samples; ++i) {
      const int k = i + shift;
      if (k < 0 || k >= chart.points) continue;  // points beyond the chart are left out
      const float value = t.data[size_t(2 * i)];
      curve.values[size_t(k)] = value;
      curve.positions[size_t(k)] = t.data[size_t(2 * i + 1)];
      // A value of exactly 0 is hidden too, though the 0 stays in values.
      curve.hidden[size_t(k)] = value == 0.0f;
    }
    chart.curves.push_back(std::move(curve));
  }
  return chart;
}

charts::ChartModel rehabChartModel(const RehabChartData& data, RehabType type, RehabXAxis axis) {
  charts::ChartModel model;
  model.background = QColor(0xC0, 0xC0, 0xC0);
  if (data.points < 1) return model;
  model.title = translated("Results");
  QFont title = model.titleFont;
  title.setBold(true);
  model.titleFont = title;
  // The isometric type always plots over time. Over position, each curve gets its own x from its
  // displacements and sharedX stays empty.
  const bool overPosition = type != RehabType::Isometric && axis == RehabXAxis::Position;
  const bool isometric = type == RehabType::Isometric;
  const QString unit = QString::fromLatin1(isometric ? "[N]" : "[W]");
  model.y.title = (isometric ? translated("Force") : translated("Power")) + unit;
  model.x.title = overPosition ? translated("Position[m]") : translated("Time[s]");
  if (!overPosition) model.sharedX = data.time;
  for (const RehabChartData::Curve& c : data.curves) {
    charts::ChartCurve curve{.color = c.color, .width = 1};
    curve.y = c.values;
    curve.hidden = c.hidden;
    if (overPosition) curve.x = c.positions;
    model.curves.push_back(std::move(curve));
  }
  return model;
}

}  // namespace kinovar::multichannel_windows
