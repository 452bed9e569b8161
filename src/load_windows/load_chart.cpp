/*
 * Builds the load test's result chart models from the lists of a LoadTest. DrawLoadChart picks the
 * list by test type and gives no model for a list beyond its drawn limit. Otherwise the helpers
 * fill a ResultData with titles, then values, colours and labels row by row, and
 * charts::resultChartModel turns it into a model. For endurance with feedback on, the target power
 * goes in as the reference level. A second line at 1.3 times the target is then added to the
 * finished model, with the y range raised to take it.
 */
#include "load_windows/load_chart.h"

#include <algorithm>
#include <array>

#include "charts/result_chart.h"
#include "translation/tp_str.h"

namespace kinovar::load_windows {
namespace {

using load_test::EnduranceRow;
using load_test::LiftRow;
using load_test::LoadTest;
using load_test::LoadTestType;

constexpr double kUpperFeedback = 1.3;  // the second dashed line, above the target

// Colour index of a side code: both 1, left 2, right 4.
int sideColor(int16_t side) { return side == 2 ? 2 : side == 3 ? 4 : 1; }

// A row whose side name is "Left" with trial 3 is labelled "L3".
QString sideLetter(const LiftRow& row) { return row.side.trimmed().left(1); }

charts::ResultData titled(charts::ResultKind kind, const char* x, const char* xUnit, const char* y, const char* yUnit) {
  charts::ResultData d;
  d.kind = kind;
  d.title = translated("Results");
  d.xTitle = translated(x) + QString::fromLatin1(xUnit);
  d.yTitle = translated(y) + QString::fromLatin1(yUnit);
  return d;
}

charts::ResultData liftBars(const std::vector<LiftRow>& rows) {
  charts::ResultData d = titled(charts::ResultKind::Bars, "Trial number", "", "Power", "[W]");
  for (const LiftRow& r : rows) {
    d.values.push_back(r.avgPower);
    d.colors.push_back(sideColor(r.sideCode));
    d.labels.push_back(sideLetter(r) + QString::number(r.trialNo));
  }
  return d;
}

// Three sets, both, right and left: the k-th lift of a side is its set's k-th point; a set with
// fewer lifts than the longest shows its missing points as "X", not drawn.
charts::ResultData forceVelocity(const std::vector<LiftRow>& rows) {
  charts::ResultData d = titled(charts::ResultKind::Sets, "Velocity", "[m/s]", "Force", "[N]");
  // The order matches the names below; sideColor gives the three sets the colours 1, 4 and 2.
  const std::array<int16_t, 3> sides{1, 3, 2};
  const std::array<const char*, 3> names{"Both", "Right", "Left"};
  size_t longest = 0;
  for (size_t s = 0; s < sides.size(); ++s) {
    charts::ResultSet set{.name = translated(names[s]), .color = sideColor(sides[s])};
    for (const LiftRow& r : rows) {
      if (r.sideCode != sides[s]) continue;
      set.x.push_back(r.avgVelocity);
      set.y.push_back(r.avgForce);
      set.hidden.push_back(false);
      set.labels.push_back(sideLetter(r) + QString::number(r.trialNo));
    }
    longest = std::max(longest, set.x.size());
    d.sets.push_back(std::move(set));
  }
  // Each set is padded to the longest: 3 lifts of both sides and 1 right lift give the right set
  // two hidden points at 0, labelled "X".
  for (charts::ResultSet& set : d.sets) {
    set.x.resize(longest, 0);
    set.y.resize(longest, 0);
    set.hidden.resize(longest, true);
    set.labels.resize(longest, QStringLiteral("X"));
  }
  return d;
}

charts::ChartModel endurance(const LoadTest& test, bool line) {
  const std::vector<EnduranceRow>& rows = test.endurance.rows();
  charts::ResultData d = titled(line ? charts::ResultKind::Curve : charts::ResultKind::Bars, "Repetition", "",
                                "Power", "[W]");
  // The side stored in the set's summary once it is non-zero, else the side now chosen in the
  // controls.
  const int color = sideColor(test.set.summary.sideUsed ? test.set.summary.sideUsed : test.controls().side);
  for (const EnduranceRow& r : rows) {
    d.values.push_back(r.avgPower);
    d.colors.push_back(color);
    d.labels.push_back(QString::number(r.repNo));
    d.x.push_back(r.repNo);
  }
  const bool feedback = test.enduranceControls().feedbackOn;
  if (feedback) d.referenceLevel = test.feedbackPower;
  charts::ChartModel model = charts::resultChartModel(d);
  // The last line of the model is copied and moved up: a target of 200 W gives a second line at
  // 260 W, and y.high is raised to at least 260.
  if (feedback && !model.lines.empty()) {
    charts::ChartLine upper = model.lines.back();
    upper.from.setY(test.feedbackPower * kUpperFeedback);
    upper.to.setY(test.feedbackPower * kUpperFeedback);
    model.lines.push_back(upper);
    model.y.high = std::max(model.y.high, test.feedbackPower * kUpperFeedback);
  }
  return model;
}

}  // namespace

std::optional<charts::ChartModel> DrawLoadChart(const LoadTest& test, LoadTestType type, LoadChartChoice choice) {
  if (type == LoadTestType::Endurance) {
    // The size is checked before emptiness, so a list over the limit always gives no model.
    if (test.endurance.size() > kRepetitionsDrawn) return std::nullopt;
    if (test.endurance.empty()) return charts::ChartModel{};
    return endurance(test, choice.line);
  }
  // Every type but Concentric reads eccCon here; None returns an empty chart before the list is
  // used.
  const trials::TrialList<LiftRow>& list = type == LoadTestType::Concentric ? test.concentric : test.eccCon;
  if (type == LoadTestType::None) return charts::ChartModel{};
  if (list.size() > kLiftsDrawn) return std::nullopt;
  if (list.empty()) return charts::ChartModel{};
  return charts::resultChartModel(choice.forceVelocity ? forceVelocity(list.rows()) : liftBars(list.rows()));
}

}  // namespace kinovar::load_windows
